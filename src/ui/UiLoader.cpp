#include "ui/UiLoader.h"

namespace sw {

SW_REGISTER_COMPONENT(UiLoader);

void UiLoader::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("templates", templates);
}

void UiLoader::Awake() {
    for (auto& ref : templates) {
        auto t = ref.Get();
        if (!t) {
            Log::Error("UiLoader: interface template '{}' could not be loaded", ref.path);
            continue;
        }
        // At the scene root: canvases size themselves to the screen only as roots.
        if (GameObject* go = Instantiate(*t)) spawned.push_back(go);
    }
}

}  // namespace sw

#include "core/Spawn.h"

namespace sw {

GameObject* SpawnCopy(GameObject* prototype, Transform* parent) {
    if (!prototype) return nullptr;
    // Until the template cloner is available a copy is an empty object at the prototype's pose.
    auto* go = GameObject::Create(prototype->Name(), parent);
    go->transform()->SetPosition(prototype->transform()->Position());
    return go;
}

}  // namespace sw

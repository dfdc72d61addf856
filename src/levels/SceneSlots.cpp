#include "levels/SceneSlots.h"

#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/Template.h"

namespace sw {

SW_REGISTER_COMPONENT(TemplateSlot);
SW_REGISTER_COMPONENT(LoadSceneAfter);
SW_REGISTER_COMPONENT(DestroyAfter);
SW_REGISTER_COMPONENT(DeactivateAfter);
SW_REGISTER_COMPONENT(DestroyWhenInactive);

void TemplateSlot::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("template", templatePath);
    v("fallback", fallback);
}

void TemplateSlot::Awake() {
    std::string path = templatePath;
    if (path.empty() || !Resources::Exists(path)) {
        if (!fallback.empty()) Log::Info("{}: '{}' is not there yet, using '{}'", gameObject()->Name(), templatePath, fallback);
        path = fallback;
    }
    if (path.empty()) return;
    // The piece keeps its own layout: placed at its template's local position under the slot.
    auto t = Resources::Load<Template>(path);
    GameObject* go = t ? Instantiate(*t, transform()) : nullptr;
    if (!go) {
        Log::Error("{}: cannot spawn '{}'", gameObject()->Name(), path);
        return;
    }
    spawned_ = go;
}

void LoadSceneAfter::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("scene", scene);
    v("delay", delay);
}

void LoadSceneAfter::Start() { StartRoutine(Run()); }

Routine LoadSceneAfter::Run() {
    co_await Wait(delay);
    SceneManager::LoadSceneAsync(scene);
}

void DestroyAfter::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("seconds", seconds);
}

void DeactivateAfter::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("seconds", seconds);
}

void DeactivateAfter::OnEnable() { StartRoutine(Run()); }

Routine DeactivateAfter::Run() {
    co_await Wait(seconds);
    gameObject()->SetActive(false);
}

void DestroyWhenInactive::OnDisable() {
    if (!gameObject()->IsDestroying()) Destroy(gameObject());
}

}  // namespace sw

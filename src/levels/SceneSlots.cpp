/*
 * Fills scene slots from template files and ends objects or scenes on timers. A slot queues its
 * template load while its fields are being read, and Awake then spawns the result, or loads on the
 * spot if nothing was prepared. The small lifetime behaviours work independently of the slots and
 * differ in their trigger: first start, each activation, or deactivation.
 */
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
    // Read by a scene loading in the background: the piece is parsed on a loading frame, not in
    // the frame the scene becomes active.
    if (v.IsReading() && !prepared_) {
        // Held as a Ref because the slot may be gone by the time the queued step runs. The second
        // prepared_ check keeps a slot whose fields were read twice from loading twice.
        Ref<TemplateSlot> self = this;
        SceneManager::PrepareBeforeActivation([self] {
            if (self && !self->prepared_) self->prepared_ = self->LoadPiece();
        });
    }
}

std::string TemplateSlot::PiecePath() const {
    // An unset path and a missing asset both lead to the fallback. If that is empty too, the empty
    // result means there is nothing to spawn.
    if (!templatePath.empty() && Resources::Exists(templatePath)) return templatePath;
    if (!fallback.empty()) Log::Info("{}: '{}' is not there yet, using '{}'", gameObject()->Name(), templatePath, fallback);
    return fallback;
}

// Always returns a piece: an empty path marks a slot with nothing to do, while a path without a
// template marks a failed load, which Awake reports.
std::shared_ptr<TemplateSlot::Piece> TemplateSlot::LoadPiece() const {
    auto piece = std::make_shared<Piece>();
    piece->path = PiecePath();
    if (!piece->path.empty()) piece->t = Resources::Load<Template>(piece->path);
    return piece;
}

void TemplateSlot::Awake() {
    // Takes the piece out of the slot, so the slot's hold on the template ends with this call.
    auto piece = prepared_ ? std::move(prepared_) : LoadPiece();
    prepared_ = nullptr;
    if (piece->path.empty()) return;
    // The piece keeps its own layout: placed at its template's local position under the slot.
    GameObject* go = piece->t ? Instantiate(*piece->t, transform()) : nullptr;
    if (!go) {
        Log::Error("{}: cannot spawn '{}'", gameObject()->Name(), piece->path);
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

// Tied to OnEnable rather than Start, since a pooled object is activated many times and needs a
// new countdown for each use.
void DeactivateAfter::OnEnable() { StartRoutine(Run()); }

Routine DeactivateAfter::Run() {
    co_await Wait(seconds);
    gameObject()->SetActive(false);
}

void DestroyWhenInactive::OnDisable() {
    // Destruction can disable the object as well; the check avoids asking for it a second time.
    if (!gameObject()->IsDestroying()) Destroy(gameObject());
}

}  // namespace sw

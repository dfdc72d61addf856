/*
 * Gives enemies and obstacles null-tolerant access to the ship, the game state, templates and
 * pooled effects. SpawnField goes through TemplateField, which reports a bad path through
 * FieldError and returns null, so callers only test the result. Drift keeps a mover's speed in
 * step with pause and resume: Hook subscribes to the events, and Start marks the drift as active
 * so that a resume may restore it.
 */
#include "enemies/EnemyKit.h"

#include <cmath>
#include <set>

#include "audio/MusicsManager.h"
#include "core/GameController.h"
#include "core/GameEvents.h"
#include "core/Movers.h"
#include "core/Utilities.h"
#include "combat/KillableObject.h"

namespace sw::kit {

IShip* Ship() { return GameLinks::ship.Get(); }

Transform* ShipTransform() {
    auto* s = Ship();
    return s ? s->ShipTransform() : nullptr;
}

bool IsPlaying() {
    auto* gc = GameController::Instance.Get();
    return gc && gc->State == GameState::PLAYING;
}

bool WasPlayingBeforePause() {
    auto* gc = GameController::Instance.Get();
    return gc && gc->StateBeforePause == GameState::PLAYING;
}

bool IsOutsidePlayArea(Vector3 p) {
    auto* gc = GameController::Instance.Get();
    // Without a game controller there is no boundary to test, so the point counts as inside.
    return gc && gc->CheckOutsideBoundary(p.x, p.y);
}

namespace {
std::string ObjectPath(const GameObject* go) {
    std::string path = go->Name();
    for (Transform* t = go->transform()->Parent(); t; t = t->Parent()) path = t->gameObject()->Name() + "/" + path;
    return path;
}
}  // namespace

void FieldError(const Component* owner, const char* field, const std::string& what) {
    // Once per object and field: a missing template named by a repeating weapon says so once.
    static std::set<std::pair<const void*, std::string>> told;
    // Keeps the set from growing without limit as objects come and go; after a clear, an error
    // already told can be logged once more.
    if (told.size() > 4096) told.clear();
    if (!told.insert({owner, field}).second) return;
    Log::Error("{}: {}.{}: {}", ObjectPath(owner->gameObject()), owner->TypeName(), field, what);
}

std::shared_ptr<Template> TemplateField(const Component* owner, const char* field, const std::string& path) {
    if (path.empty()) return nullptr;
    if (!Resources::Exists(path)) {
        FieldError(owner, field, "no template '" + path + "'");
        return nullptr;
    }
    auto t = Resources::Load<Template>(path);
    if (!t) FieldError(owner, field, "the template '" + path + "' does not load");
    return t;
}

GameObject* SpawnField(const Component* owner, const char* field, const std::string& path, Vector3 position,
                       float eulerZ, Transform* parent) {
    auto t = TemplateField(owner, field, path);
    if (!t) return nullptr;
    return Instantiate(*t, position, EulerToQuat(Vector3(0, 0, eulerZ)), parent);
}

// The arguments are arranged so that straight down is 0: a target directly below gives atan2(0, 1)
// = 0 degrees, one directly to the right gives atan2(1, 0) = 90.
float FaceAngle(Vector3 from, Vector3 to) { return std::atan2(to.x - from.x, from.y - to.y) * Rad2Deg; }

uint32_t MaskOf(const std::vector<std::string>& layerNames) {
    uint32_t mask = 0;
    // Names that resolve to a negative index are skipped; layers 3 and 5 give 8 + 32 = 40.
    for (const auto& n : layerNames)
        if (int l = Layers::NameToLayer(n); l >= 0) mask |= 1u << l;
    return mask;
}

bool HasTag(GameObject* go, const std::vector<std::string>& tags) {
    for (const auto& t : tags)
        if (go->CompareTag(t)) return true;
    return false;
}

void HitFxAt(Vector3 position) {
    auto* pool = ObjectPool::Instance.Get();
    GameObject* fx = pool ? pool->GetHitFxPooledObject() : nullptr;
    if (!fx) return;
    // A pooled object still has the place and rotation of its last use, so both are set before it
    // is shown.
    fx->transform()->SetPosition(position);
    fx->transform()->SetRotation(Quaternion(1, 0, 0, 0));
    fx->SetActive(true);
}

void PlayEnemyHit() {
    if (auto* m = MusicsManager::Instance.Get()) m->PlayEnemyHit();
}

KillableObject* KillableOf(GameObject* go) { return go ? go->GetComponentInParent<KillableObject>() : nullptr; }

void Drift::Hook(Behaviour* owner) {
    if (!moving) moving = owner->GetComponent<DirectMoving>();
    auto* ev = GameEvents::Instance.Get();
    if (!ev) return;
    Ref<Behaviour> self = owner;
    // The handlers capture this Drift by raw pointer and only check the owner, so a Drift must
    // live inside its owner or at least as long.
    ev->OnPause.Add([this, self] { if (self) Set(0); }, owner);
    ev->OnResume.Add([this, self] { if (self && active && WasPlayingBeforePause()) Set(speed); }, owner);
}

void Drift::Start(Behaviour* owner) {
    if (!moving && owner) moving = owner->GetComponent<DirectMoving>();
    active = true;
    Set(speed);
}

// Changes the mover only and leaves the speed field alone, which is how a resume can restore the
// drift after Set(0).
void Drift::Set(float value) {
    if (auto* m = moving.Get()) m->speed = value;
}

}  // namespace sw::kit

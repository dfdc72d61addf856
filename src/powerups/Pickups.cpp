/*
 * Turns a coin event into coins that scatter, fly to the counter and vanish, and heals the ship
 * when it touches a repair item. Each coin runs its own Fly routine, which asks Target for its
 * destination once the scatter ends. The flight is visual: it changes no balance.
 */
#include "powerups/Pickups.h"

#include "platform/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include "core/CameraView.h"
#include "core/GameController.h"
#include "core/GameEvents.h"
#include "core/Spawning.h"
#include "projectiles/Contacts.h"
#include "projectiles/Effects.h"
#include "combat/DamageRule.h"
#include "player/Player.h"
#include "player/PlayerShipLoader.h"

namespace sw {

SW_REGISTER_COMPONENT(CoinSpawner);
SW_REGISTER_COMPONENT(CoinObject);
SW_REGISTER_COMPONENT(CoinCounterTarget);
SW_REGISTER_COMPONENT(RepairItem);

// --- coins ---

void CoinSpawner::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("coinObject", coinObject);
    v("endPos", endPos);
}

void CoinSpawner::Start() {
    if (auto* ev = GameEvents::Instance.Get()) ev->OnSpawnCoin.Add(this, &CoinSpawner::HandleSpawnCoin);
}

void CoinSpawner::HandleSpawnCoin(Vector3 position, int amount) {
    int n = CoinPickupCount(amount);
    auto* gc = GameController::Instance.Get();
    bool tutorial = gc && gc->IsShowTutorial();
    for (int i = 0; i < n; ++i) {
        GameObject* coin = SpawnTemplate(coinObject, position, 0, transform()->Parent());
        if (!coin) continue;
        ++spawned_;
        StartRoutine(Fly(coin, tutorial));
    }
}

// The coin is held by Ref and tested again after each wait, since it may be destroyed while the
// routine sleeps.
Routine CoinSpawner::Fly(Ref<GameObject> coin, bool tutorial) {
    if (!coin) co_return;
    Transform* t = coin->transform();
    t->SetLocalScale(Vector3(0, 0, 0));
    float s = Random::Range(0.2f, 0.4f);
    TweenScale(t, Vector3(s, s, s), 0.3f);
    TweenMove(t, t->Position() + Vector3(Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), 0), 0.3f);
    // As long as the two tweens above, so the flight starts from the scattered position and the
    // movements do not overlap.
    co_await Wait(0.3f);
    if (!coin) co_return;
    if (!tutorial) {
        float d = Random::Range(0.5f, 1.0f);
        // The destination is read once, so a counter that moves later is not followed. With no
        // counter and no endPos the coin shrinks where it is. In the tutorial this stage is
        // skipped and the coin goes right after scattering.
        TweenMove(coin->transform(), Target(coin->transform()->Position()), d);
        TweenScale(coin->transform(), Vector3(0.2f, 0.2f, 0.2f), d);
        co_await Wait(d);
    }
    if (coin) Destroy(coin.Get());
}

Vector3 CoinSpawner::Target(Vector3 fallback) const {
    if (auto* counter = CoinCounterTarget::Instance.Get(); counter && counter->gameObject()->ActiveInHierarchy())
        return counter->WorldPoint();
    return endPos ? endPos->Position() : fallback;
}

void CoinCounterTarget::Awake() {
    if (!Instance) Instance = this;
}

void CoinCounterTarget::OnDestroy() {
    if (Instance.Get() == this) Instance.Reset();
}

Vector3 CoinCounterTarget::WorldPoint() const {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    // Without a RectTransform under a Canvas, the position is already in world units and needs no
    // conversion.
    if (!rt || !gameObject()->GetComponentInParent<Canvas>()) return transform()->Position();
    // On a screen-space canvas the rect is in screen pixels.
    Rect r = rt->WorldRect();
    // The centre of the rect is converted: x 100 with width 40 gives screen x 120.
    Vector3 p = CameraView::ScreenToWorldPoint(Vector3(r.x + r.width / 2, r.y + r.height / 2, 0));
    // Puts the point at depth 0, whatever depth the camera conversion gave.
    p.z = 0;
    return p;
}

// --- repair ---

void RepairItem::OnTriggerEnter2D(Collider2D* other) {
    if (auto* go = ContactObject(other)) OnContact(go);
}

void RepairItem::OnContact(GameObject* other) {
    if (!other->CompareTag("Player")) return;
    // The tagged object may be a child of the ship, so the Player is looked for up through its
    // parents.
    if (auto* p = other->GetComponentInParent<Player>()) p->SetHealth(p->Health() + float(Random::Range(50, 100)));
    if (auto* ev = GameEvents::Instance.Get()) ev->UpdatePlayerHealthBar();
    // The item is used up by any object tagged Player, even when no Player component was found.
    Destroy(gameObject());
}

}  // namespace sw

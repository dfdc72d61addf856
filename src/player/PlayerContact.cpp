/*
 * Lets other code reach the ship through the shared ShipContact link without knowing its
 * components. Awake claims the link, and each call looks up Player or PlayerMoving on the same
 * object and forwards to it. A missing component makes actions do nothing and queries return zero,
 * false or default borders.
 */
#include "player/PlayerContact.h"

#include "enemies/Poison.h"
#include "player/Player.h"
#include "player/PlayerMoving.h"

namespace sw {

SW_REGISTER_COMPONENT(PlayerContact);

void PlayerContact::Awake() {
    // An existing holder keeps the link, so a second ship waking up does not take it over.
    ShipContact::link.SetIfEmpty(this);
    // The ship's poison effect: added where a ship template brings none.
    auto* poison = GetComponent<EffectTrungDoc>();
    if (!poison) poison = gameObject()->AddComponent<EffectTrungDoc>();
    if (auto* p = GetComponent<Player>(); p && !p->effectTrungDoc) p->effectTrungDoc = poison;
}

void PlayerContact::OnDestroy() {
    // Only the holder may clear the link.
    if (ShipContact::link.Get() == this) ShipContact::link.Reset();
}

void PlayerContact::TakeDamage(float damage) {
    if (auto* p = GetComponent<Player>()) p->GetDamage(damage);
}

void PlayerContact::SlowDown(float percents, float duration) {
    if (auto* m = GetComponent<PlayerMoving>()) m->SlowDown(percents, duration);
}

ShipBorders PlayerContact::Borders() const {
    ShipBorders b;
    if (auto* m = GetComponent<PlayerMoving>(); m && m->borders.maxX > m->borders.minX)
        b = {m->borders.minX, m->borders.maxX, m->borders.minY, m->borders.maxY};
    return b;
}

bool PlayerContact::IsKetLieuActived() const {
    auto* p = GetComponent<Player>();
    return p && p->IsKetLieuActived;
}

float PlayerContact::CurrentHealth() const {
    auto* p = GetComponent<Player>();
    return p ? p->Health() : 0;
}

float PlayerContact::CurrentMaxHealth() const {
    auto* p = GetComponent<Player>();
    return p ? p->MaxHealth : 0;
}

void PlayerContact::SetPoisoned(bool poisoned) {
    if (auto* p = GetComponent<Player>()) p->SetIsTrungDoc(poisoned);
}

}  // namespace sw

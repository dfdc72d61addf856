/*
 * Passes requests about the ship on to the Player and PlayerMoving of the same object, looked up
 * on each call. Either may be absent: actions then do nothing and queries return zero, false or
 * default borders. Awake offers this object through ShipTarget::link, and OnDestroy withdraws it.
 */
#include "player/PlayerTarget.h"

#include "enemies/Poison.h"
#include "player/Player.h"
#include "player/PlayerMoving.h"

namespace sw {

SW_REGISTER_COMPONENT(PlayerTarget);

void PlayerTarget::Awake() {
    ShipTarget::link.SetIfEmpty(this);
    // The ship's poison effect: added where a ship template brings none.
    auto* poison = GetComponent<EffectTrungDoc>();
    if (!poison) poison = gameObject()->AddComponent<EffectTrungDoc>();
    // A poison effect already assigned to the Player is kept.
    if (auto* p = GetComponent<Player>(); p && !p->effectTrungDoc) p->effectTrungDoc = poison;
}

void PlayerTarget::OnDestroy() {
    // Only the target that holds the link clears it, so destroying another one does not unhook the
    // current ship.
    if (ShipTarget::link.Get() == this) ShipTarget::link.Reset();
}

void PlayerTarget::TakeDamage(float damage) {
    if (auto* p = GetComponent<Player>()) p->GetDamage(damage);
}

void PlayerTarget::SlowDown(float percents, float duration) {
    if (auto* m = GetComponent<PlayerMoving>()) m->SlowDown(percents, duration);
}

ShipBorders PlayerTarget::Borders() const {
    ShipBorders b;
    // Both limits start at 0, so until a real width has been set the default ShipBorders are
    // returned.
    if (auto* m = GetComponent<PlayerMoving>(); m && m->borders.maxX > m->borders.minX)
        b = {m->borders.minX, m->borders.maxX, m->borders.minY, m->borders.maxY};
    return b;
}

bool PlayerTarget::IsKetLieuActived() const {
    auto* p = GetComponent<Player>();
    return p && p->IsKetLieuActived;
}

float PlayerTarget::CurrentHealth() const {
    auto* p = GetComponent<Player>();
    return p ? p->Health() : 0;
}

float PlayerTarget::CurrentMaxHealth() const {
    auto* p = GetComponent<Player>();
    return p ? p->MaxHealth : 0;
}

void PlayerTarget::SetPoisoned(bool poisoned) {
    if (auto* p = GetComponent<Player>()) p->SetIsTrungDoc(poisoned);
}

}  // namespace sw

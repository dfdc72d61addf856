#include "bot/BossSight.h"

#include "bosses/BaseShell.h"
#include "bosses/KhoanMay.h"
#include "bosses/Ronin.h"
#include "bot/AutoPlayHazards.h"

namespace sw {

namespace {
Vector2 XY(Vector3 v) { return {v.x, v.y}; }

// From its wind-up to the head's return the drill's line is where the head goes: the arm aims
// along it and locks half a second before the throw.
void AddDrill(const KhoanMay& drill, BotHazards& h) {
    const ChainController* chain = drill.chain.Get();
    if (!chain) return;
    const BaseAnimSpine* anim = drill.anim.Get();
    const AnimState s = anim ? anim->CurrentState() : AnimState::None;
    const bool windingUp = s == AnimState::StartAttack || s == AnimState::Attack;
    if (!windingUp && !chain->IsAttacking()) return;
    Vector3 d = chain->transform()->Down();
    h.lines.push_back({XY(chain->transform()->Position()), {d.x, d.y}, 0.7f, chain->IsAttacking() ? 9.0f : 7.0f});
    if (const Transform* head = chain->attacker.Get())
        h.discs.push_back({XY(head->Position()), 0.8f, 6.0f});
}
// A Ronin pattern says where its blow falls from the moment it is told (the body setting off, the
// reappearance, the end of the chase) until it is over: the bot keeps out of that circle.
void AddRonin(const RoninWeapon& weapon, BotHazards& h) {
    for (const auto* list : {&weapon.attackPatterns, &weapon.specialAttackPatterns})
        for (const auto& ref : *list) {
            auto* p = dynamic_cast<const RoninPattern*>(ref.Get());
            if (p && p->IsThreatening()) h.discs.push_back({XY(p->ThreatPoint()), p->ThreatRadius(), 9.0f});
        }
}
}  // namespace

void AddBossHazards(const BaseShell& boss, float shipY, BotHazards& h) {
    (void)shipY;
    if (!boss.isActive || boss.isDestroyed) return;
    for (const BaseBossWeapon* w : {boss.leftWeapon.Get(), boss.rightWeapon.Get()})
        if (auto* drill = dynamic_cast<const KhoanMay*>(w)) AddDrill(*drill, h);
        else if (auto* ronin = dynamic_cast<const RoninWeapon*>(w)) AddRonin(*ronin, h);
}

}  // namespace sw

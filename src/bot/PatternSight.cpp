#include "bot/PatternSight.h"

#include "bosses/BaseShell.h"
#include "bosses/BossWeapon.h"
#include "bosses/Watcher.h"
#include "bot/AutoPlayHazards.h"
#include "projectiles/Toxic.h"

namespace sw {

namespace {
Vector2 XY(Vector3 v) { return {v.x, v.y}; }

void AddThreats(const BaseBossWeapon* w, std::vector<AttackThreat>& out) {
    if (!w) return;
    for (const auto* list : {&w->attackPatterns, &w->specialAttackPatterns})
        for (const auto& ref : *list)
            if (auto* p = dynamic_cast<const PacedAttack*>(ref.Get())) p->Threats(out);
}
}  // namespace

void AddPatternHazards(const BotSight& sight, float shipY, BotHazards& h) {
    (void)shipY;
    std::vector<AttackThreat> threats;
    for (const BaseShell* b : sight.bosses) {
        if (!b->isActive || b->isDestroyed) continue;
        AddThreats(b->leftWeapon.Get(), threats);
        AddThreats(b->rightWeapon.Get(), threats);
    }
    for (const AttackThreat& t : threats) {
        if (t.line) h.lines.push_back({t.from, t.dir, t.radius, t.weight});
        else h.discs.push_back({t.from, t.radius, t.weight});
    }
    // An eye that has locked shows where its beam or bolts go until it lets go.
    for (const WatcherEyeController* e : sight.eyes)
        if (e->IsLocked() || e->IsBeaming())
            h.lines.push_back({XY(e->transform()->Position()), e->LockedDir(), e->beamWidth / 2 + 0.45f, e->IsBeaming() ? 9.0f : 7.0f});
    // A glob in the air lands on its mark and leaves a pool there.
    for (const ToxicBulletController* g : sight.globs)
        if (g->IsFlying()) h.discs.push_back({XY(g->LandingPoint()), g->splashRadius + 0.45f, 7});
    for (const ToxicZoneController* z : sight.zones)
        if (!z->IsFading()) h.discs.push_back({XY(z->transform()->Position()), z->Radius() + 0.3f, z->IsArmed() ? 6.0f : 4.0f});
}

}  // namespace sw

#include "bot/AutoPlayHazards.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "bosses/BaseShell.h"
#include "bosses/Watcher.h"
#include "bot/BossSight.h"
#include "bot/PatternSight.h"
#include "enemies/Bombs.h"
#include "enemies/Enemy.h"
#include "enemies/Hunters.h"
#include "enemies/Obstacles.h"
#include "projectiles/BulletController.h"
#include "projectiles/Toxic.h"

namespace sw {

namespace {
constexpr float SHIP_HALF_WIDTH = 0.55f;
Vector2 XY(Vector3 v) { return {v.x, v.y}; }

template <class... Ts> struct KindSet {
    static std::vector<Component*> Find() { return World::Get().FindObjectsOfKinds<Ts...>(); }
    static uint32_t Of(const Component* c) { return GameObject::ComponentKinds<Ts...>(c); }
};
// Bit i of Of(c): c is the i-th of these (the order of BotSight's lists).
using BotKinds = KindSet<BaseEnemy, BaseShell, BulletController, BaseEnemyHunter, EnemyTuSatCollision, TNT, Fence,
                         UndestroyableBlock, Meteorite, EnemyTuSatTNT, BaseBlock, WatcherEyeController,
                         ToxicZoneController, ToxicBulletController>;
}  // namespace

BotSight BotSight::Look() {
    BotSight s;
    for (Component* c : BotKinds::Find()) {
        const uint32_t kinds = BotKinds::Of(c);
        auto add = [&](auto& list, uint32_t bit) {
            using T = std::remove_pointer_t<typename std::remove_reference_t<decltype(list)>::value_type>;
            if (kinds & bit) list.push_back(dynamic_cast<T*>(c));
        };
        add(s.enemies, 1u << 0);
        add(s.bosses, 1u << 1);
        add(s.bullets, 1u << 2);
        add(s.hunters, 1u << 3);
        add(s.divers, 1u << 4);
        add(s.bombs, 1u << 5);
        add(s.fences, 1u << 6);
        add(s.walls, 1u << 7);
        add(s.meteorites, 1u << 8);
        add(s.diveBombs, 1u << 9);
        add(s.blocks, 1u << 10);
        add(s.eyes, 1u << 11);
        add(s.zones, 1u << 12);
        add(s.globs, 1u << 13);
    }
    return s;
}

BotHazards BotHazards::Gather(const BotSight& sight, float shipY) {
    BotHazards h;
    // Laser lines: a laser enemy that fires, or a sniper showing its aim, hurts along its down side.
    for (auto* e : sight.hunters) {
        if (e->isDestroyed || !e->IsLaser()) continue;
        bool aiming = e->isAttackLazer || (e->gun && e->gun->ActiveSelf());
        Vector3 d = e->transform()->Down();
        h.lines.push_back({XY(e->transform()->Position()), {d.x, d.y}, aiming ? 0.8f : 0.55f, aiming ? 6.0f : 1.5f});
    }
    // Divers: the dive line while diving or aiming, the body always.
    for (auto* d : sight.divers) {
        if (d->isDestroyed) continue;
        Vector3 dir = d->transform()->Down();
        h.lines.push_back({XY(d->transform()->Position()), {dir.x, dir.y}, 0.75f, d->dive.isAttacking ? 5.0f : 0.3f});
    }
    for (auto* b : sight.bombs) {
        if (b->isDestroyed && !b->isExploded) continue;
        Vector2 c = XY(b->transform()->Position());
        // A bomb's trigger ring arms it; its blast ring reaches attackRadius.
        float r = b->IsArmed() || b->isExploded ? b->attackRadius + 0.4f : b->detectRadius + 0.9f;
        h.discs.push_back({c, r, b->IsArmed() ? 8.0f : 4.0f});
        if (auto* dive = dynamic_cast<EnemyTuSatTNT*>(b); dive && !b->isExploded) {
            Vector3 dir = b->transform()->Down();
            h.lines.push_back({c, {dir.x, dir.y}, 0.9f, dive->dive.isAttacking ? 5.0f : 0.3f});
        }
    }
    for (auto* f : sight.fences) {
        if (f->IsBroken() || !f->blockLeft || !f->blockRight) continue;
        Vector3 a = f->blockLeft->transform()->Position(), b = f->blockRight->transform()->Position();
        h.spans.push_back({std::min(a.x, b.x), std::max(a.x, b.x), (a.y + b.y) / 2});
        h.fencePosts.push_back(XY(a));
        h.fencePosts.push_back(XY(b));
    }
    // The animated bosses' wind-ups (the drill's line, the Ronin's strikes).
    for (auto* b : sight.bosses) AddBossHazards(*b, shipY, h);
    // The later boss families' warnings: locked eyes, aim lines, landing marks, poison pools.
    AddPatternHazards(sight, shipY, h);
    for (auto* u : sight.walls) {
        Vector3 p = u->transform()->Position();
        if (p.y > shipY - 0.5f) h.discs.push_back({{p.x, std::max(p.y - 2.0f, shipY)}, 1.1f, 3.0f});
    }
    // What to shoot first in the lane: the lowest meteorite or block above the ship.
    auto consider = [&](Vector3 p) {
        if (p.y < shipY + 0.8f || p.y > 5.3f) return;
        if (p.y < h.laneTargetY) {
            h.laneTargetY = p.y;
            h.laneTargetX = p.x;
            h.hasLaneTarget = true;
        }
    };
    for (auto* m : sight.meteorites) {
        if (m->isDestroyed) continue;
        Vector3 p = m->transform()->Position();
        consider(p);
        if (std::fabs(p.y - shipY) < 2.2f) h.discs.push_back({XY(p), 1.0f, 4.0f});  // too close to ram
    }
    // A diver hovering before its dive is shot down from below; once it dives the line above says
    // where not to be.
    for (auto* d : sight.divers)
        if (!d->isDestroyed && !d->dive.isAttacking) consider(d->transform()->Position());
    for (auto* d : sight.diveBombs)
        if (!d->isExploded && !d->dive.isAttacking) consider(d->transform()->Position());
    for (auto* b : sight.blocks)
        if (!b->isDestroyed && !dynamic_cast<FenceBlock*>(b)) consider(b->transform()->Position());
    return h;
}

float BotHazards::Cost(float x, float shipY) const {
    float cost = 0;
    for (const auto& l : lines) {
        if (l.dir.y > -0.05f) continue;  // only what points down the screen reaches the ship
        float t = (shipY - l.from.y) / l.dir.y;
        if (t < 0) continue;
        float lx = l.from.x + l.dir.x * t;
        float gap = std::fabs(lx - x) - SHIP_HALF_WIDTH;
        if (gap < l.width) cost += l.weight * (1 - std::max(gap, 0.0f) / l.width);
    }
    for (const auto& s : spans) {
        float dy = s.y - shipY;
        if (dy < -0.8f || dy > 3.0f) continue;
        if (x > s.minX - SHIP_HALF_WIDTH && x < s.maxX + SHIP_HALF_WIDTH) cost += dy < 1.2f ? 8.0f : 2.0f;
    }
    for (const auto& d : discs) {
        float dx = std::fabs(d.centre.x - x), dy = d.centre.y - shipY;
        if (dy < -d.radius || dy > d.radius + 3.0f) continue;
        if (dx < d.radius + SHIP_HALF_WIDTH) cost += d.weight * (1 - dx / (d.radius + SHIP_HALF_WIDTH));
    }
    return cost;
}

bool BotHazards::FenceAim(float shipX, float shipY, float& aimX) const {
    bool found = false;
    float best = 1e9f;
    for (const auto& p : fencePosts) {
        if (p.y < shipY + 1.5f || p.y > 5.3f) continue;  // on screen, above the ship
        float d = std::fabs(p.x - shipX) + (p.y - shipY) * 0.2f;
        if (d < best) {
            best = d;
            aimX = p.x;
            found = true;
        }
    }
    return found;
}

}  // namespace sw

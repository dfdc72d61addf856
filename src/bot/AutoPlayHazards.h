#pragma once
// What the bot knows of the enemies and obstacles that hurt without bullets: laser lines, fences,
// bomb blast rings, divers' dive lines, indestructible blocks, and the meteorites and blocks in its
// lane that it should shoot first. Gathered once a frame; the bot adds the cost to each x it weighs.
#include <vector>

#include "platform/Engine.h"

namespace sw {

class BaseEnemy;
class BaseShell;
class BulletController;
class BaseEnemyHunter;
class EnemyTuSatCollision;
class TNT;
class Fence;
class UndestroyableBlock;
class Meteorite;
class EnemyTuSatTNT;
class BaseBlock;
class WatcherEyeController;
class ToxicZoneController;
class ToxicBulletController;

// Everything the bot weighs, found in one pass over the world's objects (a search of the world for
// each kind, a dozen a frame, cost more than all the rest the bot does). Each list is in the order
// a search of the world for that kind gives.
struct BotSight {
    std::vector<BaseEnemy*> enemies;
    std::vector<BaseShell*> bosses;
    std::vector<BulletController*> bullets;
    std::vector<BaseEnemyHunter*> hunters;
    std::vector<EnemyTuSatCollision*> divers;
    std::vector<TNT*> bombs;
    std::vector<Fence*> fences;
    std::vector<UndestroyableBlock*> walls;
    std::vector<Meteorite*> meteorites;
    std::vector<EnemyTuSatTNT*> diveBombs;
    std::vector<BaseBlock*> blocks;
    std::vector<WatcherEyeController*> eyes;
    std::vector<ToxicZoneController*> zones;
    std::vector<ToxicBulletController*> globs;

    static BotSight Look();
};

struct BotHazards {
    struct Line { Vector2 from, dir; float width; float weight; };  // a ray that hurts along its length
    struct Span { float minX, maxX, y; };                           // a fence's laser across the field
    struct Disc { Vector2 centre; float radius; float weight; };    // a blast or a body to keep out of
    std::vector<Line> lines;
    std::vector<Span> spans;
    std::vector<Disc> discs;
    float laneTargetX = 0;   // x of the obstacle to shoot first (valid when hasLaneTarget)
    float laneTargetY = 1e9f;
    bool hasLaneTarget = false;

    static BotHazards Gather(float shipY) { return Gather(BotSight::Look(), shipY); }
    static BotHazards Gather(const BotSight& sight, float shipY);
    // The cost of standing at x on the ship's row (0: safe).
    float Cost(float x, float shipY) const;
    // The x to aim for among fences: under the nearer post, which the guns can break.
    bool FenceAim(float shipX, float shipY, float& aimX) const;
    std::vector<Vector2> fencePosts;
};

}  // namespace sw

#pragma once
// What the bot knows of the enemies and obstacles that hurt without bullets: laser lines, fences,
// bomb blast rings, divers' dive lines, indestructible blocks, and the meteorites and blocks in its
// lane that it should shoot first. Gathered once a frame; the bot adds the cost to each x it weighs.
#include <vector>

#include "platform/Engine.h"

namespace sw {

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

    static BotHazards Gather(float shipY);
    // The cost of standing at x on the ship's row (0: safe).
    float Cost(float x, float shipY) const;
    // The x to aim for among fences: under the nearer post, which the guns can break.
    bool FenceAim(float shipX, float shipY, float& aimX) const;
    std::vector<Vector2> fencePosts;
};

}  // namespace sw

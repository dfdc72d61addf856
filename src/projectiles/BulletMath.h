#pragma once
// The geometry of the bullet kinds, kept apart from the components so it can be checked alone.
// Angles are degrees about the screen normal; 0 is straight up the screen.
#include <vector>

#include "platform/Math.h"

namespace sw {

// Headings of a spread: own z, then z + k*step for k = 1..halfCount, then z - k*step, where
// step = halfAngle / max(halfCount, 1) in integer division. Negative halfCount spawns nothing.
std::vector<float> SpreadAngles(float z, int halfCount, int halfAngle);

// n >= 1 small plasma bullets fanned evenly from z - deltaAngle to z + deltaAngle; one flies at z.
std::vector<float> PlasmaAngles(float z, int count, float deltaAngle);

struct HomingTurn {
    float angle = 0;      // heading to the target; the bullet's Euler z becomes -angle
    bool stopSeeking = false;
};
// angle = atan2(dx, dy); more than 135 degrees off means the target is behind: turn to 135 and stop.
HomingTurn HomingAngle(Vector2 bullet, Vector2 target);
// The homing kinds' SetAngle: |value| > 135 clamps to 135 and stops seeking.
HomingTurn ClampHomingAngle(float value);

// Sine wobble heading of the sine-homing bullet at t seconds after activation.
float SinWobbleAngle(float A, float speed, float sign, float t);

// The side bullets' swing: for the z component q of their rotation quaternion,
// t = (|q| + 5) / 100; wait t*0.5, swing to -5 (q >= 0) or +5 over 7t, wait t, then home.
struct LanToaTiming {
    bool seekAtOnce = false;
    float firstWait = 0, swingTime = 0, secondWait = 0, swingTo = 0;
};
LanToaTiming LanToaSchedule(float quatZ);

// A bounce off the screen edges: the new Euler angles, or none when not at an edge.
// After a bounce the offset is 0 for one step so the same wall is not hit twice in a row.
struct Bounce {
    bool bounced = false;
    Vector3 euler{0, 0, 0};
    float offset = 0;  // the offset to use on the next step
};
Bounce BounceStep(Vector2 pos, Vector3 euler, float offset, float initOffset, float minX, float maxX,
                  float minY, float maxY);

}  // namespace sw

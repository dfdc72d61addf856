/*
 * Pure angle and timing functions for the bullet components: fans, homing, wobble, swing and edge
 * bounces. They hold no state, so whatever must last between steps, such as the bounce offset, is
 * returned for the caller to store and pass back.
 */
#include "projectiles/BulletMath.h"

#include <algorithm>
#include <cmath>

namespace sw {

std::vector<float> SpreadAngles(float z, int halfCount, int halfAngle) {
    std::vector<float> out;
    if (halfCount < 0) return out;
    // The max avoids dividing by zero for a single bullet. Integer division drops the remainder:
    // halfCount 2 and halfAngle 45 give step 22, so the fan reaches 44 degrees either side.
    int step = halfAngle / std::max(halfCount, 1);
    for (int k = 0; k <= halfCount; ++k) out.push_back(z + float(k * step));
    for (int k = 1; k <= halfCount; ++k) out.push_back(z - float(k * step));
    return out;
}

std::vector<float> PlasmaAngles(float z, int count, float deltaAngle) {
    int n = std::max(count, 1);
    std::vector<float> out;
    // A lone bullet has no gaps to divide by, so it leaves before n - 1 becomes a divisor.
    if (n == 1) { out.push_back(z); return out; }
    // Both ends are included: 5 bullets with deltaAngle 30 give step 60 / 4 = 15, hence z-30,
    // z-15, z, z+15, z+30.
    float step = 2.0f * deltaAngle / float(n - 1);
    for (int i = 0; i < n; ++i) out.push_back(z - deltaAngle + step * float(i));
    return out;
}

HomingTurn ClampHomingAngle(float value) {
    if (std::fabs(value) > 135.0f) return {135.0f, true};
    return {value, false};
}

HomingTurn HomingAngle(Vector2 bullet, Vector2 target) {
    // The x difference comes first so that 0 means straight up; a target at (+1, +1) from the
    // bullet gives 45.
    float a = std::atan2(target.x - bullet.x, target.y - bullet.y) * Rad2Deg;
    return ClampHomingAngle(a);
}

float SinWobbleAngle(float A, float speed, float sign, float t) {
    // The arctangent turns the slope of a sine path into a heading, so A bounds the swing: A = 4
    // peaks near 76 degrees.
    return std::atan(A * std::cos(speed * t)) * sign * 180.0f / PI;
}

LanToaTiming LanToaSchedule(float q) {
    LanToaTiming s;
    if (q == 0) { s.seekAtOnce = true; return s; }
    // A quaternion component lies within -1..1, so t stays between 0.05 and 0.06 s. For q = 0.5, t
    // is 0.055: wait 0.0275, swing 0.385, wait 0.055.
    float t = (std::fabs(q) + 5.0f) / 100.0f;
    s.firstWait = t * 0.5f;
    s.swingTime = 7.0f * t;
    s.secondWait = t;
    s.swingTo = q >= 0 ? -5.0f : 5.0f;
    return s;
}

Bounce BounceStep(Vector2 p, Vector3 e, float offset, float initOffset, float minX, float maxX,
                  float minY, float maxY) {
    Bounce b;
    b.euler = e;
    if (p.x < minX + offset || p.x > maxX - offset) {
        b.bounced = true;
        // A side wall mirrors the heading, 30 becoming -30. Returning here means a corner hit
        // counts as a side hit only.
        b.euler = {-e.x, -e.y, -e.z};
        b.offset = 0;
        return b;
    }
    b.offset = initOffset;
    if (p.y < minY + initOffset || p.y > maxY - initOffset) {
        b.bounced = true;
        // Top and bottom edges flip the vertical direction: heading 30 becomes 150.
        b.euler = {-e.x, -e.y, 180.0f - e.z};
        b.offset = 0;
    }
    return b;
}

}  // namespace sw

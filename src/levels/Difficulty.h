#pragma once
// Difficulty scaling of a wave's enemies: health is multiplied by the factor, bullet damage grows
// by 5 for every whole 5 of the factor, rounded half to even (2.5 -> 2, 0.5 -> 0, 1.5 -> 2).
#include "platform/Math.h"

namespace sw {

inline int DifficultyDamageSteps(float difficulty) { return mathf::RoundToInt(difficulty / 5.0f); }
inline float DifficultyHealth(float health, float difficulty) { return health * difficulty; }
inline float DifficultyDamage(float damage, float difficulty) {
    return damage + 5.0f * float(DifficultyDamageSteps(difficulty));
}

}  // namespace sw

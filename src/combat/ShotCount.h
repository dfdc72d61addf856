#pragma once
// The label an enemy may carry over its sprite (its shotCountText): a count of the contacts it
// took, or the damage it has taken so far coloured by what is left of its health.
#include "platform/ui/Text.h"

namespace sw {

// Red below 20 % of health left, yellow below 55 %, else white. No maximum health counts as none left.
Color DamageTakenColor(float health, float maxHealth);
// "{taken}" (MaxHealth - max(Health, 0), rounded, halves to even) in DamageTakenColor.
void ShowDamageTaken(Text* label, float health, float maxHealth);
// "{count}".
void ShowShotCount(Text* label, int count);

}  // namespace sw

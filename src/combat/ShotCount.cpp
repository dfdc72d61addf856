/*
 * Turns health figures and hit counts into the text and colour of an optional label, and does
 * nothing when there is no label.
 */
#include "combat/ShotCount.h"

#include <algorithm>
#include <string>

namespace sw {

Color DamageTakenColor(float health, float maxHealth) {
    float ratio = maxHealth > 0 ? health / maxHealth : 0;
    return ratio < 0.2f ? Color(1, 0, 0, 1) : ratio < 0.55f ? Color::Yellow() : Color::White();
}

void ShowDamageTaken(Text* label, float health, float maxHealth) {
    if (!label) return;
    // Health below zero counts as zero, so overkill cannot show more than maxHealth.
    label->SetText(std::to_string(mathf::RoundToInt(maxHealth - std::max(health, 0.0f))));
    label->color = DamageTakenColor(health, maxHealth);
}

void ShowShotCount(Text* label, int count) {
    if (label) label->SetText(std::to_string(count));
}

}  // namespace sw

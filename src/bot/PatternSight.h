#pragma once
// What the bot reads of the later boss families as a player reads their wind-ups: a pattern's own
// warning (a gun pod's aim line, a ring about to burst), an eye's locked red line and its beam,
// where a lobbed glob will land, and the poison pools on the field. Each adds the places to keep
// out of to the bot's hazards.
#include "platform/Engine.h"

namespace sw {

struct BotHazards;
struct BotSight;

void AddPatternHazards(const BotSight& sight, float shipY, BotHazards& hazards);

}  // namespace sw

#pragma once
// What the bot reads of the animated bosses: their wind-ups, as a player reads them. A drill arm
// winding up shows where its head will strike (the arm's line); the Ronin's poses say when and
// where its sword comes down. Each adds the places to keep out of to the bot's hazards.
#include "platform/Engine.h"

namespace sw {

class BaseShell;
struct BotHazards;

// Adds what this boss is about to hit (nothing while it only moves or is dead).
void AddBossHazards(const BaseShell& boss, float shipY, BotHazards& hazards);

}  // namespace sw

#pragma once
#include <cstdint>

namespace sw {

// Read by everything that only acts while a level runs (State == PLAYING).
enum class GameState : int32_t { PAUSE = 0, PLAYING = 1, VICTORY = 2, GAMEOVER = 3 };

// Control schemes: CONTROL_1 the ship goes to the finger, CONTROL_2 relative drag.
enum class Controll : int32_t { CONTROL_1 = 0, CONTROL_2 = 1 };

}  // namespace sw

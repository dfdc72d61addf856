#pragma once
// What a power-up wave asks of the power-up choice (built with the power-ups). Until a controller
// registers, the wave hands straight back so a level never stalls on a missing panel.
#include "core/GameLinks.h"

namespace sw {

class IPowerupChoice {
public:
    virtual ~IPowerupChoice() = default;
    // Opens the three-card choice; when the player has picked and the panel has closed, calls
    // LoadWaveFromSubLevel() of subLevel.
    virtual void ShowPowerupPanel(ISubLevel* subLevel, bool isShowFullSelection, bool isTutorial) = 0;
};

struct PowerupLinks {
    static inline Link<IPowerupChoice> choice;
};

void ShowPowerupChoice(ISubLevel* subLevel, bool isShowFullSelection, bool isTutorial);

}  // namespace sw

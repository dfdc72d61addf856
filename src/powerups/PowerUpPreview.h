#pragma once
// Developer preview of the power-up choice (scenes/UiPreviewPowerUps.json): opens the panel on a
// list with every row at a chosen level, so that a headless screenshot shows the cards spinning
// (about frame 60) or settled (frame 150 on). Writes the "tuto" key: run it with a scratch
// --data-dir.
#include <string>

#include "platform/Engine.h"

namespace sw {

class PowerUpPreview : public Behaviour {
    SW_COMPONENT(PowerUpPreview)
public:
    std::string list = "data/powerups/Ship0.json";
    int level = 0;  // every row is offered at this level (above 1 shows the high-level mark)

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;

private:
    Routine Run();
};

}  // namespace sw

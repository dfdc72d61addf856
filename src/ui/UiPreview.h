#pragma once
// Developer preview of the interface (the UiPreview* scenes): puts the screens into a chosen
// state so that a headless screenshot shows them. Writes the saved keys it needs ("tuto",
// "num-of-ads-reward"), so run it with a scratch --data-dir.
#include <string>

#include "platform/Engine.h"

namespace sw {

class UiPreview : public Behaviour {
    SW_COMPONENT(UiPreview)
public:
    // "home", "hud", "victory", "defeat", "settings" or "pause".
    std::string show = "home";
    int coins = 340;        // the level's coins (victory)
    int level = 3;          // the stored level the preview plays
    float health = 0.35f;   // HUD: share of the health bar

    void Fields(FieldVisitor& v) override;
    void Start() override;

private:
    Routine Run();
};

}  // namespace sw

#pragma once
// Keeping the interface out of the screen's covered edges (Screen::safeInsets: a notch, a camera
// cut-out, rounded corners, the gesture bar).
//
//   SafeArea    on a rect under a screen-space canvas: its anchors follow the safe area, so
//               everything laid out inside it (a HUD, a menu, a panel) stays clear of the edges.
//   ScreenBleed on a stretched backdrop inside a SafeArea: it reaches back out to the screen's
//               edges, so a dimmed panel dims the covered strips too.
//   FitInside   on a fixed-size rect (a panel's card): scaled down, never up, so that it fits its
//               parent with a margin on a short safe area.
// The UI service applies all three each time it lays the canvases out, after the root canvases
// are fitted to the screen, so a change of screen or insets follows at once.
#include "platform/GameObject.h"

namespace sw {

class RectTransform;

class SafeArea : public Behaviour {
    SW_COMPONENT(SafeArea)
public:
    void OnEnable() override;
    void OnDisable() override;
    void Fields(FieldVisitor& v) override { Behaviour::Fields(v); }
    void Apply();
};

class ScreenBleed : public Behaviour {
    SW_COMPONENT(ScreenBleed)
public:
    void OnEnable() override;
    void OnDisable() override;
    void Fields(FieldVisitor& v) override { Behaviour::Fields(v); }
    void Apply();
};

class FitInside : public Behaviour {
    SW_COMPONENT(FitInside)
public:
    float margin = 24;  // canvas units kept free on every side
    void OnEnable() override;
    void OnDisable() override;
    void Fields(FieldVisitor& v) override;
    void Apply();
};

namespace ui {
// Applies every enabled SafeArea, then every ScreenBleed, then every FitInside of the world.
void ApplyScreenFits();
}  // namespace ui

}  // namespace sw

#pragma once
// The full-screen dark layer of boss fights: laser shots and some boss attacks dim the
// background so that bullets and beams stand out. Sits above the background and below enemies,
// bullets and the ship. Drawn as one blended fill of its colour, skipped while (nearly) clear.
#include "platform/Engine.h"

namespace sw {

class ColorLayer;

class DarknightController : public Behaviour {
    SW_COMPONENT(DarknightController)
public:
    Ref<ColorLayer> layer;      // the dark fill (this object's when unset)
    float darkAlpha = 0.65f;    // alpha of OnDarknight(true)
    float fadeDuration = 0.5f;  // s of OnDarknight fades

    void Fields(FieldVisitor& v) override;
    void Start() override;
    void OnDestroy() override;

    void HandleDarknight(bool isDark);
    void HandleDarknightCustom(bool isDark, float endAlpha, float duration);
    void Hide();  // at once: home, game over
    float Alpha() const;

private:
    void FadeTo(float alpha, float duration);
    bool subscribed_ = false;
};

}  // namespace sw

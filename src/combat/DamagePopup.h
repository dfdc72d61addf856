#pragma once
// The damage numbers that rise from a hit target and fade.
#include <vector>

#include "platform/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace sw {

class DamageTextController : public Behaviour {
    SW_COMPONENT(DamageTextController)
};

class DamageTextPopup : public Behaviour {
    SW_COMPONENT(DamageTextPopup)
public:
    static constexpr int CRETICAL_COLOR_INDEX = 1;
    Ref<Text> text;
    Ref<CanvasGroup> canvasGroup;  // faded group
    std::vector<Color> damageColors{Color(1, 1, 1, 1), Color::FromHex(0xffd23f)};
    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void Setup(Vector3 position, float damage, bool isCritical);
    float endScale = 1;  // of the running popup

private:
    Routine Popup(bool isCritical);
    Vector3 worldPos_{0, 0, 0};  // where the number belongs in the world
};

}  // namespace sw

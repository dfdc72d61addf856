/*
 * Dims and clears one colour layer in answer to game events. Start makes the layer clear and
 * subscribes; from then on each handler only picks a target alpha and a duration, and FadeTo sets
 * the alpha or starts the tween towards it.
 */
#include "bosses/DarknightController.h"

#include "core/GameEvents.h"
#include "platform/Renderers.h"
#include "platform/Tween.h"

namespace sw {

SW_REGISTER_COMPONENT(DarknightController);

void DarknightController::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("layer", layer);
    v("darkAlpha", darkAlpha);
    v("fadeDuration", fadeDuration);
}

void DarknightController::Start() {
    if (!layer) layer = gameObject()->GetComponent<ColorLayer>();
    if (auto* l = layer.Get()) l->color.a = 0;
    auto* ev = Events();
    if (!ev) return;
    ev->OnDarknight.Add(this, &DarknightController::HandleDarknight);
    ev->OnDarknightCustom.Add(this, &DarknightController::HandleDarknightCustom);
    ev->OnHideDarkNight.Add(this, &DarknightController::Hide);
    ev->OnGameOver.Add(this, &DarknightController::Hide);
    subscribed_ = true;
}

void DarknightController::OnDestroy() {
    // Set only when Start found the event hub, so without it there is nothing to remove.
    if (!subscribed_) return;
    if (auto* ev = Events()) {
        ev->OnDarknight.Remove(this, &DarknightController::HandleDarknight);
        ev->OnDarknightCustom.Remove(this, &DarknightController::HandleDarknightCustom);
        ev->OnHideDarkNight.Remove(this, &DarknightController::Hide);
        ev->OnGameOver.Remove(this, &DarknightController::Hide);
    }
    subscribed_ = false;
}

float DarknightController::Alpha() const { return layer ? layer->color.a : 0; }

void DarknightController::FadeTo(float alpha, float duration) {
    ColorLayer* l = layer.Get();
    if (!l) return;
    // An older fade still running would go on writing the alpha over the new value, so it is
    // stopped first, even before an immediate set.
    Tween::KillTarget(l);
    if (duration <= 0) {
        l->color.a = alpha;
        return;
    }
    Tween::Fade(l, alpha, duration).SetEase(Ease::Linear).SetTarget(l);
}

void DarknightController::HandleDarknight(bool isDark) { FadeTo(isDark ? darkAlpha : 0, fadeDuration); }

void DarknightController::HandleDarknightCustom(bool isDark, float endAlpha, float duration) {
    FadeTo(isDark ? endAlpha : 0, duration);
}

// Zero duration takes FadeTo's immediate branch, so the layer is clear on return.
void DarknightController::Hide() { FadeTo(0, 0); }

}  // namespace sw

/*
 * Shows the number of a hit as a short animated label. Setup writes the text, picks the colour and
 * places the label, then starts Popup, which grows, drifts and fades it. Both work from worldPos_,
 * a world point that is converted to canvas pixels only when a position is set. The object ends up
 * deactivated rather than destroyed, so it can be shown again.
 */
#include "combat/DamagePopup.h"

#include "platform/Camera.h"
#include "platform/ui/RectTransform.h"
#include "projectiles/Effects.h"

namespace sw {

SW_REGISTER_COMPONENT(DamageTextController);
SW_REGISTER_COMPONENT(DamageTextPopup);

namespace {
// A number on a screen-space canvas (where its label can be drawn) sits at the screen pixel of
// its world point; one in the world sits at the point itself.
Vector3 PlaceAt(Transform* t, Vector3 world) {
    if (!dynamic_cast<RectTransform*>(t) || !t->gameObject()->GetComponentInParent<Canvas>()) return world;
    Camera* cam = Camera::Main();
    if (!cam) return world;
    Vector3 s = cam->WorldToScreenPoint(world);
    return {s.x, s.y, 0};
}
}  // namespace

void DamageTextPopup::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("text", text);
    v("canvasGroup", canvasGroup);
    v("damageColors", damageColors);
}

void DamageTextPopup::Awake() { transform()->SetLocalScale(Vector3(0, 0, 0)); }

void DamageTextPopup::Setup(Vector3 position, float damage, bool isCritical) {
    if (auto* label = text.Get()) {
        label->SetText(std::to_string(int(damage)));
        size_t i = isCritical ? CRETICAL_COLOR_INDEX : 0;
        if (i < damageColors.size()) label->color = damageColors[i];
    }
    worldPos_ = position;
    transform()->SetPosition(PlaceAt(transform(), position));
    // A routine is started only on an object that is active along with its parents; otherwise the
    // number is switched off at once.
    if (gameObject()->ActiveInHierarchy()) StartRoutine(Popup(isCritical));
    else gameObject()->SetActive(false);
}

Routine DamageTextPopup::Popup(bool isCritical) {
    float dx = Random::Range(-0.5f, 0.5f), dy = Random::Range(0.5f, 1.0f);
    endScale = isCritical ? 1.2f : Random::Range(0.5f, 1.0f);
    SetGroupAlpha(canvasGroup.Get(), 0.7f);
    transform()->SetLocalScale(Vector3(0, 0, 0));
    TweenScale(transform(), Vector3(endScale, endScale, endScale), 0.2f);
    // The drift is added in world units before the conversion, so it covers the same world
    // distance on a canvas.
    TweenMove(transform(), PlaceAt(transform(), worldPos_ + Vector3(dx, dy, 0)), 0.4f);
    co_await Wait(0.2f);
    // The fade starts as the growth ends, and finishes with the drift at 0.4 s.
    TweenGroupAlpha(canvasGroup.Get(), 0, 0.2f);
    co_await Wait(0.2f);
    gameObject()->SetActive(false);
}

}  // namespace sw

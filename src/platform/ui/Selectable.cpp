/*
 * Turns pointer input into widget state, clicks and slider values. The pointer handlers only set
 * flags; RefreshState folds these and the interactable checks into one state and starts a colour
 * fade when that state changes. A slider's pointer position becomes a fraction, then a value that
 * passes through Set, which clamps and stores it, moves the anchors and finally raises the event.
 * Enabling a slider or reading its fields writes the value directly and raises nothing.
 */
#include "platform/ui/Selectable.h"

#include <cmath>

namespace sw {

SW_REGISTER_COMPONENT(Button);
SW_REGISTER_COMPONENT(Slider);

// --- Selectable ------------------------------------------------------------------------

bool Selectable::IsInteractable() const { return interactable && GroupStateAt(gameObject()).interactable; }

// A disabled component reports 1, so only an enabled widget that can't be used is dimmed.
float Selectable::SubtreeAlpha() const { return IsEnabled() && !IsInteractable() ? disabledAlpha : 1.0f; }

void Selectable::Awake() {
    EnsureRectTransform(gameObject());
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() { RefreshState(true); }

// Clearing both flags keeps a press held at this moment from showing as Pressed after the next
// enable. Dropping stateApplied_ makes OnEnable tint again even if the state is the same.
void Selectable::OnDisable() {
    pointerDown_ = pointerInside_ = false;
    if (Graphic* g = targetGraphic.Get(); g && transition == Transition::ColorTint) g->CrossFadeColor(Color::White(), 0);
    stateApplied_ = false;
}

// Polled because interactable is a plain public field and the group state comes from elsewhere, so
// either can change without a call here.
void Selectable::Update() { RefreshState(false); }

void Selectable::RefreshState(bool instant) {
    // Order sets the priority: Disabled beats Pressed, which beats Highlighted. A held press stays
    // Pressed when the pointer slides off, as pointerInside_ is read only when pointerDown_ is
    // false.
    State s = !IsInteractable() ? State::Disabled
              : pointerDown_     ? State::Pressed
              : pointerInside_   ? State::Highlighted
                                 : State::Normal;
    // state_ starts as Normal, so without stateApplied_ the first Normal tint would be skipped.
    if (s == state_ && stateApplied_) return;
    state_ = s;
    stateApplied_ = true;
    if (transition != Transition::ColorTint) return;
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    Color c = s == State::Disabled ? disabledColor : s == State::Pressed ? pressedColor
              : s == State::Highlighted ? highlightedColor : normalColor;
    // Alpha is scaled too: a multiplier of 0.5 turns an opaque colour half transparent.
    c = {c.r * colorMultiplier, c.g * colorMultiplier, c.b * colorMultiplier, c.a * colorMultiplier};
    g->CrossFadeColor(c, instant ? 0 : fadeDuration);
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pointerDown_ = true;
    RefreshState(false);
}

// Has no interactable check, unlike the press, so a widget switched off while held doesn't come
// back pressed.
void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown_ = false;
    RefreshState(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    RefreshState(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    RefreshState(false);
}

void Selectable::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("interactable", interactable);
    v("transition", transition);
    v("targetGraphic", targetGraphic);
    v("normalColor", normalColor);
    v("highlightedColor", highlightedColor);
    v("pressedColor", pressedColor);
    v("disabledColor", disabledColor);
    v("colorMultiplier", colorMultiplier);
    v("fadeDuration", fadeDuration);
    v("disabledAlpha", disabledAlpha);
}

// --- Button ------------------------------------------------------------------------------

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Raise();
}

// --- Slider ------------------------------------------------------------------------------

float Slider::ClampValue(float v) const {
    // minValue may be the larger one, so the bounds are sorted before clamping.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = mathf::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

// An empty range gives 0 instead of dividing by zero. A reversed range works as well: from 10 to
// 0, the value 7 gives -3 / -10 = 0.3.
float Slider::NormalizedValue() const {
    if (mathf::Approximately(minValue, maxValue)) return 0;
    return mathf::Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * mathf::Clamp01(n)); }

void Slider::Set(float v, bool notify) {
    v = ClampValue(v);
    // The anchors are refreshed even for an equal value, since the range or direction may have
    // changed. No event is raised, which also ends the loop when a listener writes the same value
    // back.
    if (v == value_) { UpdateVisuals(); return; }
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Raise(value_);
}

void Slider::UpdateVisuals() {
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = vertical ? 1 : 0;
    const float n = NormalizedValue();
    if (RectTransform* f = fillRect.Get()) {
        Vector2 mn{0, 0}, mx{1, 1};
        // At n = 0.3 a reversed fill spans 0.7 to 1, a normal one 0 to 0.3.
        if (reverse) mn[axis] = 1 - n;
        else mx[axis] = n;
        f->SetAnchors(mn, mx);
    }
    if (RectTransform* h = handleRect.Get()) {
        Vector2 mn{0, 0}, mx{1, 1};
        mn[axis] = mx[axis] = reverse ? 1 - n : n;
        h->SetAnchors(mn, mx);
    }
}

// Measures in the parent of the fill, else of the handle, else in the slider itself. UpdateVisuals
// sets anchors as fractions of that parent, so the pointer has to be read against the same rect.
void Slider::UpdateDrag(const PointerEventData& e) {
    RectTransform* area = nullptr;
    if (RectTransform* f = fillRect.Get()) area = dynamic_cast<RectTransform*>(f->Parent());
    if (!area)
        if (RectTransform* h = handleRect.Get()) area = dynamic_cast<RectTransform*>(h->Parent());
    if (!area) area = static_cast<RectTransform*>(transform());
    Rect r = area->GetRect();
    Vector2 local = area->ScreenToLocal(e.position);
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    float size = vertical ? r.height : r.width;
    if (size <= 0) return;
    float n = vertical ? (local.y - r.y) / size : (local.x - r.x) / size;
    // With r.x = -100, a width of 200 and local.x = -40, n is 0.3; over a range of 0 to 10 that
    // sets 3, or 7 when reversed. Positions past the ends are clamped.
    SetNormalizedValue(reverse ? 1 - n : n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) UpdateDrag(e);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    value_ = ClampValue(value_);
    UpdateVisuals();
}

void Slider::Fields(FieldVisitor& v) {
    Selectable::Fields(v);
    v("fillRect", fillRect);
    v("handleRect", handleRect);
    v("direction", direction);
    v("minValue", minValue);
    v("maxValue", maxValue);
    v("wholeNumbers", wholeNumbers);
    float val = value_;
    v("value", val);
    // Must follow the visits to minValue, maxValue and wholeNumbers, because ClampValue uses all
    // three.
    if (v.IsReading()) value_ = ClampValue(val);
}

}  // namespace sw

/*
 * Moves a content rect behind a view by drag, wheel, scrollbar and glide. The input handlers move
 * the content at once; LateUpdate then springs it back or lets it glide, measures drag speed, and
 * reports changes to the scrollbars and listeners. Both rects are kept as boxes in the view's
 * local space, and CalculateOffset reads those stored boxes, so UpdateBounds has to run after
 * anything moves and before an offset is asked for.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "platform/Time.h"

namespace sw {

SW_REGISTER_COMPONENT(ScrollRect);

namespace {

// Resistance past the edge: the result grows ever more slowly and stays below viewSize. An
// overshoot of 100 in a view of 400 gives about 48.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

// Damped spring step; velocity is carried between calls through the reference. The polynomial in e
// approximates exp(-x), which keeps the step stable for a long dt.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True once the step has reached or passed the target from either side; landing on it with
    // zero velocity prevents oscillation.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}

}  // namespace

// The fallback cast is unchecked and relies on Awake having ensured a RectTransform.
RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return static_cast<RectTransform*>(transform());
}

void ScrollRect::Awake() { EnsureRectTransform(gameObject()); }

void ScrollRect::UpdateBounds() {
    RectTransform* v = View();
    Rect vr = v->GetRect();
    view_ = {{vr.x, vr.y}, {vr.xMax(), vr.yMax()}};
    RectTransform* c = content.Get();
    // Equal boxes mean nothing is hidden and no offset is needed.
    if (!c) { content_ = view_; return; }
    Vector3 corners[4];
    c->GetWorldCorners(corners);
    Vector2 mn{1e30f, 1e30f}, mx{-1e30f, -1e30f};
    for (auto& w : corners) {
        // Going through world corners takes the content's own scale and rotation into account; the
        // result is the box around all four.
        Vector2 l = v->ScreenToLocal({w.x, w.y});
        mn = glm::min(mn, l);
        mx = glm::max(mx, l);
    }
    // Content smaller than the view behaves as if it filled it, grown around its pivot.
    Vector2 viewSize = view_.max - view_.min, size = mx - mn;
    for (int a = 0; a < 2; ++a) {
        // With a view of 400, content of 300 and pivot 1, the min edge moves out by 100 and the
        // max edge stays, so short content keeps to its pivot's side.
        float excess = viewSize[a] - size[a];
        if (excess > 0) {
            float pivot = c->Pivot()[a];
            mn[a] -= excess * pivot;
            mx[a] += excess * (1 - pivot);
        }
    }
    content_ = {mn, mx};
}

// Gives the correction that would close a gap between content and view edges if the content first
// moved by delta. With the view at 0..400, content at -50..750 and delta 80, the left edge lands
// at 30 and the offset is -30.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset{0, 0};
    if (movementType == MovementType::Unrestricted) return offset;
    Vector2 mn = content_.min + delta, mx = content_.max + delta;
    if (horizontal) {
        float maxOffset = view_.max.x - mx.x, minOffset = view_.min.x - mn.x;
        if (minOffset < -0.001f) offset.x = minOffset;
        else if (maxOffset > 0.001f) offset.x = maxOffset;
    }
    if (vertical) {
        float maxOffset = view_.max.y - mx.y, minOffset = view_.min.y - mn.y;
        if (maxOffset > 0.001f) offset.y = maxOffset;
        else if (minOffset < -0.001f) offset.y = minOffset;
    }
    return offset;
}

// A locked axis keeps its current value, whatever the caller computed for it.
void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
    RectTransform* c = content.Get();
    if (!c) return;
    Vector2 cur = c->AnchoredPosition();
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    if (p != cur) {
        c->SetAnchoredPosition(p);
        UpdateBounds();
    }
}

// 0 means the left or bottom edges meet, 1 the right or top ones. With the view at 0..400 and
// content at -100..900, 600 is hidden and the result is 100 / 600. It is not clamped, so overshoot
// gives values outside 0..1.
Vector2 ScrollRect::NormalizedPosition() {
    UpdateBounds();
    Vector2 n{0, 0};
    for (int a = 0; a < 2; ++a) {
        float hidden = (content_.max[a] - content_.min[a]) - (view_.max[a] - view_.min[a]);
        if (hidden <= 0.001f) n[a] = view_.min[a] > content_.min[a] + 0.001f ? 1.0f : 0.0f;
        else n[a] = (view_.min[a] - content_.min[a]) / hidden;
    }
    return n;
}

void ScrollRect::SetNormalizedAxis(float value, int axis) {
    RectTransform* c = content.Get();
    if (!c) return;
    UpdateBounds();
    float hidden = (content_.max[axis] - content_.min[axis]) - (view_.max[axis] - view_.min[axis]);
    // Inverse of NormalizedPosition: 0.5 with 600 hidden puts the content's min edge 300 before
    // the view's.
    float minPos = view_.min[axis] - value * hidden;
    float delta = minPos - content_.min[axis];
    Vector2 p = c->AnchoredPosition();
    p[axis] += delta;
    if (std::fabs(delta) > 0.01f) {
        c->SetAnchoredPosition(p);
        // Otherwise a glide still running would carry the content away from the value just set.
        velocity_[axis] = 0;
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {0, 0}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!IsActiveAndEnabled() || !content) return;
    UpdateBounds();
    // From where the finger went down, so the content stays under it past the drag threshold.
    pointerStart_ = View()->ScreenToLocal(e.pressPosition);
    contentStart_ = content->AnchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !IsActiveAndEnabled() || !content) return;
    UpdateBounds();
    Vector2 local = View()->ScreenToLocal(e.position);
    // Computed from the drag's start, not added up per event, so rubber-band resistance does not
    // accumulate.
    Vector2 position = contentStart_ + (local - pointerStart_);
    Vector2 offset = CalculateOffset(position - content->AnchoredPosition());
    position += offset;
    // The offset has already pulled the content back to the edge; this lets part of the overshoot
    // return. Dragged 100 past the edge of a 400 view, it rests about 48 past.
    if (movementType == MovementType::Elastic) {
        Vector2 viewSize = view_.max - view_.min;
        if (offset.x != 0) position.x -= RubberDelta(offset.x, viewSize.x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, viewSize.y);
    }
    SetContentAnchoredPosition(position);
}

// The velocity stays, and LateUpdate turns it into the glide.
void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!IsActiveAndEnabled() || !content) return;
    UpdateBounds();
    Vector2 delta = e.scrollDelta;
    delta.y *= -1;  // wheel up shows what is above: the content moves down
    // With one axis enabled, the stronger wheel direction drives it, so a sideways wheel can
    // scroll a vertical list.
    if (vertical && !horizontal) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vector2 position = content->AnchoredPosition() + delta * scrollSensitivity;
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->AnchoredPosition());
    // Softens the spring in the next LateUpdate, which clears the flag again.
    scrolling_ = true;
    SetContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate() {
    BindScrollbars();
    RectTransform* c = content.Get();
    if (!c) return;
    UpdateBounds();
    // Unscaled, so scrolling does not depend on the game's time scale.
    const float dt = Time::unscaledDeltaTime;
    Vector2 offset = CalculateOffset({0, 0});
    if (!dragging_ && dt > 0 && (offset != Vector2(0, 0) || velocity_ != Vector2(0, 0))) {
        Vector2 position = c->AnchoredPosition();
        for (int a = 0; a < 2; ++a) {
            // The spring takes precedence over inertia while an axis is out of bounds.
            if (movementType == MovementType::Elastic && offset[a] != 0) {
                float speed = velocity_[a];
                float smooth = scrolling_ ? elasticity * 3 : elasticity;
                position[a] = SmoothDamp(position[a], position[a] + offset[a], speed, smooth, dt);
                if (std::fabs(speed) < 1) speed = 0;
                velocity_[a] = speed;
            } else if (inertia) {
                // The rate is the share of speed left after one second, whatever the frame rate:
                // 0.1 takes 1000 down to 100.
                velocity_[a] *= std::pow(decelerationRate, dt);
                if (std::fabs(velocity_[a]) < 1) velocity_[a] = 0;
                position[a] += velocity_[a] * dt;
            } else {
                velocity_[a] = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            offset = CalculateOffset(position - c->AnchoredPosition());
            position += offset;
        }
        SetContentAnchoredPosition(position);
    }
    // Blends in the speed since the last stored position: a dt of 0.02 gives the new sample a
    // weight of 0.2, and 0.1 or more replaces the old speed. Holding still before release
    // therefore fades the glide.
    if (dragging_ && inertia && dt > 0) {
        Vector2 v = (c->AnchoredPosition() - prevPosition_) / dt;
        velocity_ = velocity_ + (v - velocity_) * std::min(1.0f, dt * 10);
    }
    // A resized view or content changes the normalized position too, so the boxes are compared as
    // well as the position.
    if (!hasPrev_ || !(view_ == prevView_) || !(content_ == prevContent_) || c->AnchoredPosition() != prevPosition_) {
        Vector2 n = NormalizedPosition();
        UpdateScrollbars(n);
        onValueChanged.Raise(n);
        UpdatePrevData();
    }
    scrolling_ = false;
}

void ScrollRect::UpdatePrevData() {
    if (RectTransform* c = content.Get()) prevPosition_ = c->AnchoredPosition();
    prevView_ = view_;
    prevContent_ = content_;
    hasPrev_ = true;
}

// While the flag is set, the callbacks from BindScrollbars do nothing; otherwise a bar update
// could come back as a scroll command and zero the velocity.
void ScrollRect::UpdateScrollbars(Vector2 n) {
    updatingBars_ = true;
    if (Slider* h = horizontalScrollbar.Get()) h->SetValueWithoutNotify(n.x);
    if (Slider* v = verticalScrollbar.Get()) v->SetValueWithoutNotify(n.y);
    updatingBars_ = false;
}

void ScrollRect::BindScrollbars() {
    // Refs may be set after the component was enabled (objects built in code): bind lazily.
    if (Slider* h = horizontalScrollbar.Get(); h && boundH_.Get() != h) {
        if (Slider* old = boundH_.Get()) old->onValueChanged.Remove(hToken_);
        hToken_ = h->onValueChanged.Add([this](float v) { if (!updatingBars_) SetNormalizedAxis(v, 0); }, this);
        boundH_ = h;
    }
    if (Slider* v = verticalScrollbar.Get(); v && boundV_.Get() != v) {
        if (Slider* old = boundV_.Get()) old->onValueChanged.Remove(vToken_);
        vToken_ = v->onValueChanged.Add([this](float x) { if (!updatingBars_) SetNormalizedAxis(x, 1); }, this);
        boundV_ = v;
    }
}

void ScrollRect::OnEnable() { BindScrollbars(); }

void ScrollRect::OnDisable() {
    if (Slider* h = boundH_.Get()) h->onValueChanged.Remove(hToken_);
    if (Slider* v = boundV_.Get()) v->onValueChanged.Remove(vToken_);
    // Clearing these lets the next OnEnable subscribe again.
    boundH_ = nullptr;
    boundV_ = nullptr;
    dragging_ = false;
    velocity_ = {0, 0};
}

void ScrollRect::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("content", content);
    v("viewport", viewport);
    v("horizontal", horizontal);
    v("vertical", vertical);
    v("movementType", movementType);
    v("elasticity", elasticity);
    v("inertia", inertia);
    v("decelerationRate", decelerationRate);
    v("scrollSensitivity", scrollSensitivity);
    v("horizontalScrollbar", horizontalScrollbar);
    v("verticalScrollbar", verticalScrollbar);
}

}  // namespace sw

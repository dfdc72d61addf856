#pragma once
// A scroll view: content moved inside a viewport by dragging (with inertia), the wheel, or a
// scroll-bar value. Positions and velocities are in the viewport's local units; time is real
// time, so a paused game still scrolls.
#include "platform/Event.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"

namespace sw {

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
    SW_COMPONENT(ScrollRect)
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;     // default: this object's rect
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;         // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f; // velocity kept after one second
    float scrollSensitivity = 40;    // units per wheel notch
    Ref<Slider> horizontalScrollbar; // 0..1 sliders kept in step both ways
    Ref<Slider> verticalScrollbar;

    // The normalized position: 0 left/bottom, 1 right/top; raised after any move.
    Event<Vector2> onValueChanged;

    Vector2 Velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {0, 0}; }
    bool IsDragging() const { return dragging_; }

    Vector2 NormalizedPosition();
    void SetNormalizedPosition(Vector2 p) { SetNormalizedAxis(p.x, 0); SetNormalizedAxis(p.y, 1); }
    float HorizontalNormalizedPosition() { return NormalizedPosition().x; }
    float VerticalNormalizedPosition() { return NormalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedAxis(v, 0); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedAxis(v, 1); }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void Fields(FieldVisitor& v) override;

private:
    struct Bounds { Vector2 min{0, 0}, max{0, 0}; bool operator==(const Bounds&) const = default; };
    RectTransform* View() const;
    void UpdateBounds();
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 p);
    void SetNormalizedAxis(float value, int axis);
    void UpdateScrollbars(Vector2 n);
    void UpdatePrevData();

    Bounds view_, content_;
    Bounds prevView_, prevContent_;
    Vector2 prevPosition_{0, 0};
    Vector2 velocity_{0, 0};
    Vector2 pointerStart_{0, 0};
    Vector2 contentStart_{0, 0};
    bool dragging_ = false;
    bool scrolling_ = false;
    bool hasPrev_ = false;
    void BindScrollbars();
    Ref<Slider> boundH_, boundV_;
    uint64_t hToken_ = 0, vToken_ = 0;
    bool updatingBars_ = false;
};

}  // namespace sw

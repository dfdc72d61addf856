#pragma once
// The transform of UI objects: a rectangle placed inside its parent's rectangle by anchors.
//
// Units are canvas units (the canvas scales them to pixels). The rect is in local space around
// the pivot; a RectTransform under a screen-space canvas has its world space in screen pixels
// with the origin at the bottom-left and y up (the convention of Input and touch positions).
//
//   size            = parent size * (anchorMax - anchorMin) + sizeDelta
//   localPosition   = parent rect min + parent size * (anchorMin + (anchorMax - anchorMin) * pivot)
//                     + anchoredPosition
// anchoredPosition stays what it was set to when the parent resizes; setting the local or world
// position of the transform directly moves anchoredPosition with it.
#include "platform/GameObject.h"

namespace sw {

class RectTransform : public Transform {
    SW_COMPONENT(RectTransform)
public:
    Vector2 AnchorMin() const { return anchorMin_; }
    Vector2 AnchorMax() const { return anchorMax_; }
    Vector2 Pivot() const { return pivot_; }
    Vector2 AnchoredPosition() const { return anchoredPosition_; }
    Vector2 SizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetSizeDelta(Vector2 v);
    // Sets sizeDelta so the rect has this size along the axis (0 x, 1 y).
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Stretch to fill the parent with margins (left, bottom, right, top in canvas units).
    void StretchToParent(float left = 0, float bottom = 0, float right = 0, float top = 0);

    // Local rect around the pivot, canvas units.
    Rect GetRect() const;
    Vector2 Size() const { Rect r = GetRect(); return {r.width, r.height}; }
    // The four corners in world space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 out[4]) const;
    // Axis-aligned bounds of the world corners; screen pixels (bottom-left origin) under a
    // screen-space canvas.
    Rect WorldRect() const;
    // Same rect with a top-left origin, as the painter wants it.
    Rect PaintRect() const;
    // Whether a screen point (bottom-left origin) lies inside the rect (rotation respected).
    bool ContainsScreenPoint(Vector2 screenPoint) const;
    // Screen point to a point in this rect's local space (around the pivot).
    Vector2 ScreenToLocal(Vector2 screenPoint) const;

    void Fields(FieldVisitor& v) override;

protected:
    void OnTransformChanged() override;

private:
    Rect ParentRect() const;
    Vector2 AnchorReference() const;  // local position of anchoredPosition (0, 0)
    void Sync();                      // local position from anchoredPosition
    void LayoutChanged();             // own rect changed: re-place self and children

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_{0, 0};
    Vector2 sizeDelta_{100, 100};
    Vector2 syncedLocal_{0, 0};
    bool syncing_ = false;
};

}  // namespace sw

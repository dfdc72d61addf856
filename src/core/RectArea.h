#pragma once
// World-space rectangles the game tests against (play area, bullet area) and fits to the camera
// (the boss-zoom canvas). Content names them as IRectArea references; WorldRect is the usual one:
// the RectTransform of its own object, outside any canvas, in world units.
#include "core/GameLinks.h"
#include "platform/ui/RectTransform.h"

namespace sw {

// A RectTransform measured in world units.
struct RectArea {
    static void Measure(const RectTransform& rt, Vector3& centre, Vector2& size) {
        Vector3 corners[4];
        rt.GetWorldCorners(corners);
        Vector3 lo = corners[0], hi = corners[0];
        for (auto& p : corners) { lo = glm::min(lo, p); hi = glm::max(hi, p); }
        centre = (lo + hi) * 0.5f;
        size = {hi.x - lo.x, hi.y - lo.y};
    }
    static void Resize(RectTransform& rt, Vector2 size) {
        Vector3 scale = rt.LossyScale();
        rt.SetSizeWithCurrentAnchors(0, scale.x != 0 ? size.x / scale.x : size.x);
        rt.SetSizeWithCurrentAnchors(1, scale.y != 0 ? size.y / scale.y : size.y);
    }
    // False for no rectangle.
    static bool Get(const IRectArea* area, Vector3& centre, Vector2& size) {
        if (!area) return false;
        centre = area->AreaWorldPosition();
        size = area->AreaSize();
        return true;
    }
    static Vector2 Size(const IRectArea* area) { return area ? area->AreaSize() : Vector2(0, 0); }
    static void SetSize(IRectArea* area, Vector2 size) {
        if (area) area->SetAreaSize(size);
    }
};

// The RectTransform of its own object as an IRectArea. An object without one is a content error
// (logged when the component wakes) and measures nothing.
class WorldRect : public Behaviour, public IRectArea {
    SW_COMPONENT(WorldRect)
public:
    void Awake() override;
    Vector3 AreaWorldPosition() const override;
    Vector2 AreaSize() const override;
    void SetAreaSize(Vector2 size) override;

private:
    RectTransform* Rect() const { return dynamic_cast<RectTransform*>(transform()); }
};

}  // namespace sw

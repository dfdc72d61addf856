#pragma once
// World-space rectangles the game tests against (play area, bullet area) and fits to the camera
// (the boss-zoom canvas): a RectTransform outside any canvas (world units), or any component
// implementing IRectArea.
#include "core/GameLinks.h"
#include "platform/ui/RectTransform.h"

namespace sw {

struct RectArea {
    // False when the component is neither.
    static bool Get(const Component* c, Vector3& centre, Vector2& size) {
        if (auto* area = dynamic_cast<const IRectArea*>(c)) {
            centre = area->AreaWorldPosition();
            size = area->AreaSize();
            return true;
        }
        if (auto* rt = dynamic_cast<const RectTransform*>(c)) {
            Vector3 corners[4];
            rt->GetWorldCorners(corners);
            Vector3 lo = corners[0], hi = corners[0];
            for (auto& p : corners) { lo = glm::min(lo, p); hi = glm::max(hi, p); }
            centre = (lo + hi) * 0.5f;
            size = {hi.x - lo.x, hi.y - lo.y};
            return true;
        }
        return false;
    }
    static Vector2 Size(const Component* c) {
        Vector3 centre;
        Vector2 size{0, 0};
        Get(c, centre, size);
        return size;
    }
    // Size in world units.
    static void SetSize(Component* c, Vector2 size) {
        if (auto* area = dynamic_cast<IRectArea*>(c)) {
            area->SetAreaSize(size);
        } else if (auto* rt = dynamic_cast<RectTransform*>(c)) {
            Vector3 scale = rt->LossyScale();
            rt->SetSizeWithCurrentAnchors(0, scale.x != 0 ? size.x / scale.x : size.x);
            rt->SetSizeWithCurrentAnchors(1, scale.y != 0 ? size.y / scale.y : size.y);
        }
    }
};

}  // namespace sw

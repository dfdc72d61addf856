/*
 * Answers area queries from the object's own RectTransform, measured anew on each call, so moves
 * and resizes show at once.
 */
#include "core/RectArea.h"

namespace sw {

SW_REGISTER_COMPONENT(WorldRect);

void WorldRect::Awake() {
    if (!Rect()) Log::Error("content: object '{}': WorldRect needs a RectTransform on its object", gameObject()->Name());
}

Vector3 WorldRect::AreaWorldPosition() const {
    // Without a RectTransform the centre falls back to the object's position, while AreaSize
    // reports zero.
    Vector3 centre = transform()->Position();
    Vector2 size;
    if (auto* rt = Rect()) RectArea::Measure(*rt, centre, size);
    return centre;
}

Vector2 WorldRect::AreaSize() const {
    Vector3 centre;
    Vector2 size{0, 0};
    if (auto* rt = Rect()) RectArea::Measure(*rt, centre, size);
    return size;
}

void WorldRect::SetAreaSize(Vector2 size) {
    if (auto* rt = Rect()) RectArea::Resize(*rt, size);
}

}  // namespace sw

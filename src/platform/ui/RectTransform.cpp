/*
 * Derives a rectangle from the parent's rectangle, the anchors and sizeDelta, and keeps the local
 * position and anchoredPosition in step in both directions. Setters store layout values and then
 * push the position through Sync or LayoutChanged; OnTransformChanged goes the other way when the
 * position was changed from elsewhere. syncedLocal_ holds the last x and y that both sides agreed
 * on, and syncing_ keeps a push from being read back as an outside change. Rects are computed on
 * request, so a size query walks up the chain of RectTransform parents.
 */
#include "platform/ui/RectTransform.h"

#include "platform/Screen.h"

namespace sw {

SW_REGISTER_COMPONENT(RectTransform);

Rect RectTransform::ParentRect() const {
    if (auto* p = dynamic_cast<const RectTransform*>(Parent())) return p->GetRect();
    return {};
}

Rect RectTransform::GetRect() const {
    Rect pr = ParentRect();
    // Parent width 200, anchors 0.25 to 0.75 and sizeDelta 10 give a width of 110; with pivot 0.5
    // the rect starts at x -55, which puts the pivot at the local origin.
    Vector2 size = Vector2(pr.width, pr.height) * (anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference() const {
    Rect pr = ParentRect();
    Vector2 psize{pr.width, pr.height};
    return Vector2(pr.x, pr.y) + psize * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

void RectTransform::Sync() {
    Vector2 local = AnchorReference() + anchoredPosition_;
    syncedLocal_ = local;
    Vector3 cur = LocalPosition();
    if (cur.x == local.x && cur.y == local.y) return;
    syncing_ = true;
    SetLocalPosition({local.x, local.y, cur.z});
    syncing_ = false;
}

void RectTransform::LayoutChanged() {
    Sync();
    // Children are anchored to this rect, so they must be placed again after it changes. The
    // descent stops at a child that is not a RectTransform.
    for (auto* c : Children())
        if (auto* rt = dynamic_cast<RectTransform*>(c)) rt->LayoutChanged();
}

void RectTransform::OnTransformChanged() {
    if (syncing_) return;
    // Someone moved the transform itself (a tween on the local position, SetPosition, a new
    // parent): anchoredPosition follows.
    Vector3 cur = LocalPosition();
    if (cur.x != syncedLocal_.x || cur.y != syncedLocal_.y) {
        syncedLocal_ = {cur.x, cur.y};
        anchoredPosition_ = syncedLocal_ - AnchorReference();
    }
}

void RectTransform::SetAnchorMin(Vector2 v) { anchorMin_ = v; LayoutChanged(); }
void RectTransform::SetAnchorMax(Vector2 v) { anchorMax_ = v; LayoutChanged(); }
void RectTransform::SetAnchors(Vector2 min, Vector2 max) { anchorMin_ = min; anchorMax_ = max; LayoutChanged(); }
void RectTransform::SetPivot(Vector2 v) { pivot_ = v; LayoutChanged(); }
// A move leaves the rect's size alone, and children depend only on that rect, so they need no new
// layout.
void RectTransform::SetAnchoredPosition(Vector2 v) { anchoredPosition_ = v; Sync(); }
void RectTransform::SetSizeDelta(Vector2 v) {
    if (v == sizeDelta_) return;
    sizeDelta_ = v;
    LayoutChanged();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Rect pr = ParentRect();
    float parentSize = axis == 0 ? pr.width : pr.height;
    Vector2 sd = sizeDelta_;
    // The size formula solved for sizeDelta: 300 wanted in a parent 200 wide with anchors 0 to 1
    // gives 100.
    sd[axis] = size - parentSize * (anchorMax_[axis] - anchorMin_[axis]);
    SetSizeDelta(sd);
}

void RectTransform::StretchToParent(float left, float bottom, float right, float top) {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    // Margins of 10 left and 30 right in a parent 200 wide give a width of 160; with pivot 0.5 the
    // anchored x is -10, so the edges land at 10 and 170.
    sizeDelta_ = {-(left + right), -(bottom + top)};
    // The offset of the pivot point from the centre of the margins.
    anchoredPosition_ = {left * (1 - pivot_.x) - right * pivot_.x, bottom * (1 - pivot_.y) - top * pivot_.y};
    LayoutChanged();
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    Rect r = GetRect();
    const glm::mat4& m = LocalToWorldMatrix();
    out[0] = Vector3(m * glm::vec4(r.x, r.y, 0, 1));
    out[1] = Vector3(m * glm::vec4(r.x, r.yMax(), 0, 1));
    out[2] = Vector3(m * glm::vec4(r.xMax(), r.yMax(), 0, 1));
    out[3] = Vector3(m * glm::vec4(r.xMax(), r.y, 0, 1));
}

Rect RectTransform::WorldRect() const {
    Vector3 c[4];
    GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x); x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y); y1 = std::max(y1, c[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect RectTransform::PaintRect() const {
    Rect r = WorldRect();
    // yMax is the upper edge while y points up: on a screen 1000 high, a rect from 100 to 300
    // starts 700 below the top.
    return {r.x, float(Screen::height) - r.yMax(), r.width, r.height};
}

Vector2 RectTransform::ScreenToLocal(Vector2 p) const {
    glm::vec4 l = glm::inverse(LocalToWorldMatrix()) * glm::vec4(p.x, p.y, 0, 1);
    return {l.x, l.y};
}

bool RectTransform::ContainsScreenPoint(Vector2 p) const {
    Rect r = GetRect();
    Vector2 l = ScreenToLocal(p);
    return l.x >= r.x && l.x <= r.xMax() && l.y >= r.y && l.y <= r.yMax();
}

void RectTransform::Fields(FieldVisitor& v) {
    Transform::Fields(v);
    v("anchorMin", anchorMin_);
    v("anchorMax", anchorMax_);
    v("pivot", pivot_);
    v("anchoredPosition", anchoredPosition_);
    v("sizeDelta", sizeDelta_);
    // Reading fills the members without the setters, so the position is brought in line once all
    // of them are in.
    if (v.IsReading()) LayoutChanged();
}

}  // namespace sw

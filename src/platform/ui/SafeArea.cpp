/*
 * Fits rects to the screen's covered edges by rewriting their anchors, offsets or scale. Enabled
 * components sit in per-world lists held by a ScreenFits service: OnEnable adds a component and
 * applies it at once, OnDisable takes it off. ApplyScreenFits repeats Apply on the listed ones,
 * and its order matters because bleeds and fits measure their parent's rect, which a SafeArea may
 * just have changed. Apply compares before it writes, so a pass with nothing new leaves the rects
 * untouched.
 */
#include "platform/ui/SafeArea.h"

#include <algorithm>
#include <vector>

#include "platform/Screen.h"
#include "platform/World.h"
#include "platform/ui/RectTransform.h"

namespace sw {

SW_REGISTER_COMPONENT(SafeArea);
SW_REGISTER_COMPONENT(ScreenBleed);
SW_REGISTER_COMPONENT(FitInside);

namespace {

struct ScreenFits : WorldService {
    std::vector<Ref<SafeArea>> areas;
    std::vector<Ref<ScreenBleed>> bleeds;
    std::vector<Ref<FitInside>> fits;
    static ScreenFits& Get() { return World::Get().Service<ScreenFits>(); }
};

// Scans first, so enabling a component twice still leaves one entry and one Apply per pass.
template <class T> void Add(std::vector<Ref<T>>& list, T* c) {
    for (auto& r : list)
        if (r.Get() == c) return;
    list.emplace_back(c);
}
// Also sweeps out refs whose component is gone.
template <class T> void Drop(std::vector<Ref<T>>& list, T* c) {
    std::erase_if(list, [c](const Ref<T>& r) { return !r || r.Get() == c; });
}

// Null when the transform is not a RectTransform; Apply then returns without touching anything.
RectTransform* OwnRect(Component* c) { return dynamic_cast<RectTransform*>(c->transform()); }
RectTransform* ParentRect(RectTransform* rt) { return rt ? dynamic_cast<RectTransform*>(rt->Parent()) : nullptr; }

bool Near(Vector2 a, Vector2 b) { return std::abs(a.x - b.x) < 1e-4f && std::abs(a.y - b.y) < 1e-4f; }

}  // namespace

// --- SafeArea ------------------------------------------------------------------------

void SafeArea::OnEnable() {
    Add(ScreenFits::Get().areas, this);
    Apply();
}
void SafeArea::OnDisable() {
    if (auto* f = World::Get().FindService<ScreenFits>()) Drop(f->areas, this);
}

void SafeArea::Apply() {
    RectTransform* rt = OwnRect(this);
    RectTransform* parent = ParentRect(rt);
    if (!parent) return;
    Rect p = parent->WorldRect();
    if (p.width <= 0 || p.height <= 0) return;
    Rect s = Screen::SafeArea();
    // Turns a screen position into a fraction of the parent: with a parent 1000 wide at x 0 and a
    // safe area from 50 to 1000, the anchors become 0.05 and 1.
    auto fx = [&](float x) { return std::clamp((x - p.x) / p.width, 0.0f, 1.0f); };
    auto fy = [&](float y) { return std::clamp((y - p.y) / p.height, 0.0f, 1.0f); };
    Vector2 mn{fx(s.x), fy(s.y)}, mx{fx(s.xMax()), fy(s.yMax())};
    if (!Near(rt->AnchorMin(), mn) || !Near(rt->AnchorMax(), mx)) rt->SetAnchors(mn, mx);
}

// --- ScreenBleed -----------------------------------------------------------------------

void ScreenBleed::OnEnable() {
    Add(ScreenFits::Get().bleeds, this);
    Apply();
}
void ScreenBleed::OnDisable() {
    if (auto* f = World::Get().FindService<ScreenFits>()) Drop(f->bleeds, this);
}

void ScreenBleed::Apply() {
    RectTransform* rt = OwnRect(this);
    RectTransform* parent = ParentRect(rt);
    if (!parent) return;
    // Out by the insets themselves (not to wherever the screen's edge is now), so a backdrop
    // that flies in with its panel still flies with it.
    Rect local = parent->GetRect(), world = parent->WorldRect();
    if (local.width <= 0 || local.height <= 0 || world.width <= 0 || world.height <= 0) return;
    // Insets are in pixels, offsets in canvas units: a parent 500 units wide covering 1000 pixels
    // gives ux 0.5, so an inset of 90 becomes 45.
    float ux = local.width / world.width, uy = local.height / world.height;  // canvas units per pixel
    const ScreenInsets& in = Screen::safeInsets;
    float l = in.left * ux, r = in.right * ux, b = in.bottom * uy, t = in.top * uy;
    Vector2 pivot = rt->Pivot();
    Vector2 size{l + r, b + t};
    // With l 45, r 0 and pivot 0.5, size.x is 45 and pos.x is -22.5, which puts the left edge 45
    // outside the parent and leaves the right edge on it.
    Vector2 pos{-l + size.x * pivot.x, -b + size.y * pivot.y};
    if (Near(rt->AnchorMin(), {0, 0}) && Near(rt->AnchorMax(), {1, 1}) && Near(rt->SizeDelta(), size) &&
        Near(rt->AnchoredPosition(), pos))
        return;
    rt->StretchToParent(-l, -b, -r, -t);
}

// --- FitInside -------------------------------------------------------------------------

void FitInside::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("margin", margin);
}
void FitInside::OnEnable() {
    Add(ScreenFits::Get().fits, this);
    Apply();
}
void FitInside::OnDisable() {
    if (auto* f = World::Get().FindService<ScreenFits>()) Drop(f->fits, this);
}

void FitInside::Apply() {
    RectTransform* rt = OwnRect(this);
    RectTransform* parent = ParentRect(rt);
    if (!parent) return;
    Rect room = parent->GetRect();
    Vector2 size = rt->Size();
    if (size.x <= 0 || size.y <= 0) return;
    // A card of 800 x 600 in a room of 1000 x 500 with margin 24 gives 1.19 and 0.753, so 0.753
    // wins; the 1 keeps small cards from growing.
    float s = std::min({1.0f, (room.width - 2 * margin) / size.x, (room.height - 2 * margin) / size.y});
    // Margins wider than the room would give a zero or negative scale.
    s = std::max(s, 0.05f);
    Vector3 now = rt->LocalScale();
    if (std::abs(now.x - s) > 1e-4f || std::abs(now.y - s) > 1e-4f) rt->SetLocalScale({s, s, now.z});
}

namespace ui {

void ApplyScreenFits() {
    auto* f = World::Get().FindService<ScreenFits>();
    if (!f) return;
    // Copies: applying one may enable or disable another.
    auto areas = f->areas;
    // Each ref is checked again here, since an earlier Apply may have disabled or destroyed its
    // component.
    for (auto& r : areas)
        if (SafeArea* a = r.Get(); a && a->IsActiveAndEnabled()) a->Apply();
    auto bleeds = f->bleeds;
    for (auto& r : bleeds)
        if (ScreenBleed* b = r.Get(); b && b->IsActiveAndEnabled()) b->Apply();
    auto fits = f->fits;
    for (auto& r : fits)
        if (FitInside* c = r.Get(); c && c->IsActiveAndEnabled()) c->Apply();
}

}  // namespace ui
}  // namespace sw

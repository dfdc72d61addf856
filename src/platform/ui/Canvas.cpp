/*
 * Fits root canvases to the screen, then draws and ray casts the interface through one shared tree
 * walk. Canvases register while enabled; DrawOrder picks the sorting roots among them, and Walk
 * descends from each, carrying alpha, ray-cast blocking and clip down to every graphic it reaches.
 * Paint and RaycastAll differ only in the callback they give Walk, so what is drawn and what is
 * touched follow the same order and masks. The system updates the layout before both pointer
 * handling and drawing, since both depend on current rects. PrepareHidden has its own walk,
 * because it must also reach inactive objects.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/Input.h"
#include "platform/RenderSystem.h"
#include "platform/Screen.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace sw {

SW_REGISTER_COMPONENT(Canvas);
SW_REGISTER_COMPONENT(CanvasGroup);
SW_REGISTER_COMPONENT(RectMask2D);

RectTransform* EnsureRectTransform(GameObject* go) {
    if (auto* rt = dynamic_cast<RectTransform*>(go->transform())) return rt;
    return go->UseTransform<RectTransform>();
}

// --- Canvas ----------------------------------------------------------------------

void Canvas::Awake() { EnsureRectTransform(gameObject()); }

void Canvas::OnEnable() {
    UiSystem::Get().Register(this);
    // Fits at once, so code that runs before the next UpdateCanvases already sees the right scale
    // and size.
    if (IsRootCanvas()) UpdateRoot();
}

void Canvas::OnDisable() {
    // FindService can come back empty, unlike UiSystem::Get, which would make the service just to
    // remove a canvas from it.
    if (auto* ui = World::Get().FindService<UiSystem>()) ui->Unregister(this);
}

// A disabled canvas above does not count, so disabling a parent canvas turns its nested canvases
// into roots.
bool Canvas::IsRootCanvas() const {
    for (Transform* t = transform()->Parent(); t; t = t->Parent())
        for (auto* c : t->gameObject()->GetComponents<Canvas>())
            if (c->IsEnabled()) return false;
    return true;
}

Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    // Goes on to the top instead of stopping at the first match, so the outermost enabled canvas
    // wins.
    for (Transform* t = transform()->Parent(); t; t = t->Parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->IsEnabled()) root = c;
    return root;
}

float Canvas::ComputeScaleFactor(float w, float h) const {
    // The floor keeps the scale above zero, as UpdateRoot divides by it.
    if (scaleMode == ScaleMode::ConstantPixelSize) return std::max(1e-4f, scaleFactor);
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || w <= 0 || h <= 0) return 1;
    float logW = std::log2(w / referenceResolution.x);
    float logH = std::log2(h / referenceResolution.y);
    float m = mathf::Clamp01(matchWidthOrHeight);
    // Blending logarithms lets opposite ratios cancel: a 2160x960 screen against 1080x1920 gives
    // logs 1 and -1, and a match of 0.5 yields exp2(0) = 1, where averaging the ratios 2 and 0.5
    // would give 1.25.
    return std::exp2(logW + (logH - logW) * m);
}

// Reports the scale last stored by UpdateRoot on the outermost enabled canvas, which is 1 until
// that has run.
float Canvas::ScaleFactor() const {
    const Canvas* root = this;
    for (Transform* t = transform()->Parent(); t; t = t->Parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->IsEnabled()) root = c;
    return root->appliedScale_;
}

int Canvas::EffectiveSortingOrder() const {
    if (IsSortingRoot()) return sortingOrder;
    // A nested canvas without overrideSorting is drawn as part of the nearest sorting root above
    // it, so it reports that one's order.
    for (Transform* t = transform()->Parent(); t; t = t->Parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->IsEnabled() && c->IsSortingRoot())
            return c->sortingOrder;
    return sortingOrder;
}

void Canvas::UpdateRoot() {
    auto* rt = rectTransform();
    if (!rt || !IsRootCanvas()) return;
    float w = float(Screen::width), h = float(Screen::height);
    float s = ComputeScaleFactor(w, h);
    appliedScale_ = s;
    // The comparisons here and below skip setters when nothing changed, as this runs several times
    // a frame.
    if (rt->LocalScale() != Vector3(s, s, 1)) rt->SetLocalScale({s, s, 1});
    if (rt->AnchorMin() != Vector2(0, 0) || rt->AnchorMax() != Vector2(0, 0)) rt->SetAnchors({0, 0}, {0, 0});
    if (rt->Pivot() != Vector2(0.5f, 0.5f)) rt->SetPivot({0.5f, 0.5f});
    // Size is in canvas units and position in pixels: a 2160x3840 screen at scale 2 gives a
    // 1080x1920 rect whose centre pivot sits at (1080, 1920).
    rt->SetSizeDelta({w / s, h / s});
    rt->SetAnchoredPosition({w * 0.5f, h * 0.5f});
}

void Canvas::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("scaleMode", scaleMode);
    v("referenceResolution", referenceResolution);
    v("matchWidthOrHeight", matchWidthOrHeight);
    v("scaleFactor", scaleFactor);
    v("sortingOrder", sortingOrder);
    v("overrideSorting", overrideSorting);
}

void CanvasGroup::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("alpha", alpha);
    v("interactable", interactable);
    v("blocksRaycasts", blocksRaycasts);
    v("ignoreParentGroups", ignoreParentGroups);
}

// Walks up from the object itself, multiplying alpha, so 0.5 inside 0.5 gives 0.25; one group that
// forbids interaction or ray casts forbids it for the whole chain. Disabled groups are passed
// over.
GroupState GroupStateAt(const GameObject* go) {
    GroupState s;
    for (Transform* t = go->transform(); t; t = t->Parent()) {
        auto* g = t->gameObject()->GetComponent<CanvasGroup>();
        if (g && g->IsEnabled()) {
            s.alpha *= g->alpha;
            s.interactable = s.interactable && g->interactable;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
            // Comes after the group's own values are applied: it cuts off its ancestors, not
            // itself.
            if (g->ignoreParentGroups) break;
        }
    }
    return s;
}

// --- tree walk -------------------------------------------------------------------

namespace {

// Walk passes this by value, so what one child's groups and masks change never leaks to its
// siblings.
struct WalkState {
    float alpha = 1;
    bool blocks = true;
    bool clipped = false;
    Rect clip;  // world (screen, bottom-left) rect
};

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Rects that do not meet get size 0 rather than a negative one: spans 0..10 and 20..30 give x0
    // = 20, x1 = 10 and width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The state a sorting root starts with, from the groups and masks above it.
WalkState InitialState(Canvas* root) {
    WalkState st;
    // Starts at the parent because Walk applies the root's own group itself; starting at the root
    // would count its alpha twice.
    if (Transform* p = root->transform()->Parent()) {
        GroupState g = GroupStateAt(p->gameObject());
        st.alpha = g.alpha;
        st.blocks = g.blocksRaycasts;
    }
    return st;
}

// The components of one object the walk looks at, found once (by cast) and kept on the object
// until its components change.
struct UiParts : GameObject::ComponentCache {
    Canvas* canvas = nullptr;
    CanvasGroup* group = nullptr;
    RectMask2D* mask = nullptr;
    RectTransform* rect = nullptr;
    std::vector<const SubtreeFade*> fades;
    std::vector<Graphic*> graphics;
};

const UiParts& PartsOf(GameObject* go) {
    // The cast relies on UiParts being the one kind of cache stored on objects that reach this
    // walk.
    if (auto* cached = static_cast<UiParts*>(go->GetComponentCache())) return *cached;
    auto parts = std::make_unique<UiParts>();
    parts->rect = dynamic_cast<RectTransform*>(go->transform());
    for (auto& c : go->Components()) {
        Component* raw = c.get();
        // The first canvas, group and mask on an object count; fades and graphics are all
        // collected, in component order.
        if (!parts->canvas) parts->canvas = dynamic_cast<Canvas*>(raw);
        if (!parts->group) parts->group = dynamic_cast<CanvasGroup*>(raw);
        if (!parts->mask) parts->mask = dynamic_cast<RectMask2D*>(raw);
        if (auto* f = dynamic_cast<const SubtreeFade*>(raw)) parts->fades.push_back(f);
        if (auto* g = dynamic_cast<Graphic*>(raw)) parts->graphics.push_back(g);
    }
    // Taken before the move: ownership passes to the object, but the parts stay at the same
    // address.
    const UiParts& out = *parts;
    go->SetComponentCache(std::move(parts));
    return out;
}

// Cached pointers can name a component that is already marked for destruction, so the walk checks
// before using one.
template <class T> bool Live(const T* c) { return c && !c->IsDestroying(); }

template <class Fn>
void Walk(Transform* t, WalkState st, bool isRoot, Fn& fn) {
    GameObject* go = t->gameObject();
    if (!go->ActiveInHierarchy() || go->IsDestroying()) return;
    const UiParts& parts = PartsOf(go);
    // DrawOrder lists such a canvas on its own, so entering it here would draw and hit it twice.
    // The isRoot test lets the walk start on one.
    if (!isRoot)
        if (Canvas* c = parts.canvas; Live(c) && c->IsEnabled() && c->overrideSorting) return;
    if (CanvasGroup* g = parts.group; Live(g) && g->IsEnabled()) {
        // Replaces the inherited values instead of multiplying, which matches the early stop in
        // GroupStateAt.
        if (g->ignoreParentGroups) { st.alpha = g->alpha; st.blocks = g->blocksRaycasts; }
        else { st.alpha *= g->alpha; st.blocks = st.blocks && g->blocksRaycasts; }
    }
    for (const SubtreeFade* f : parts.fades) st.alpha *= f->SubtreeAlpha();
    if (RectMask2D* m = parts.mask; Live(m) && m->IsEnabled() && parts.rect) {
        Rect r = parts.rect->WorldRect();
        // Nested masks narrow each other; the first mask on the way down has nothing to intersect
        // with.
        st.clip = st.clipped ? Intersect(st.clip, r) : r;
        st.clipped = true;
    }
    if (parts.rect)
        for (Graphic* g : parts.graphics)
            if (!g->IsDestroying() && g->IsEnabled()) fn(g, st);
    for (size_t i = 0; i < t->Children().size(); ++i) Walk(t->Children()[i], st, false, fn);
}

}  // namespace

// --- UiSystem ----------------------------------------------------------------------

UiSystem::UiSystem() : pointers_(std::make_unique<PointerInput>()) {
    // Game code asks Input whether a touch is on the UI; the answer comes from this world's UI.
    static bool hookInstalled = false;
    // The hook is installed once per process and looks up the current world on each call, so it
    // holds no pointer to this system.
    if (!hookInstalled) {
        hookInstalled = true;
        Input::SetUICastHook([](Vector2 p) {
            auto* ui = World::Get().FindService<UiSystem>();
            return ui ? int(ui->RaycastAll(p).size()) : 0;
        });
    }
    // Pointer events after the backends' input systems, so scripts see them in this frame.
    World::Get().AddSystem(Phase::Input, [this] {
        // Layout first, so that pointers are tested against rects that fit the current screen.
        UpdateCanvases();
        pointers_->Process(*this);
    }, 100);
    // After the world's sprites.
    World::Get().AddSystem(Phase::Render, [this] {
        // Repeated because the screen or the canvases may have changed since the input phase.
        UpdateCanvases();
        if (Painter* p = Painter::Current(); p && Painter::FrameDrawn()) {
            Paint(*p);
            // Hidden textures are made only after the visible picture is painted, and only from
            // the share of the frame that is left.
            if (Painter::Preparing() && Painter::ShareLeft()) PrepareHidden(*p);
        }
    }, RenderOrder::UI);
}

// Defined here because the header only forward-declares PointerInput, and unique_ptr needs the
// complete type to delete it.
UiSystem::~UiSystem() = default;

// Registering twice has no effect. The order of first registration decides ties in DrawOrder.
void UiSystem::Register(Canvas* c) {
    for (auto& r : canvases_)
        if (r.Get() == c) return;
    canvases_.emplace_back(c);
}

void UiSystem::Unregister(Canvas* c) {
    // Also sweeps out references whose canvas is gone.
    std::erase_if(canvases_, [c](const Ref<Canvas>& r) { return !r || r.Get() == c; });
}

std::vector<Canvas*> UiSystem::DrawOrder() const {
    std::vector<Canvas*> out;
    for (auto& r : canvases_)
        if (Canvas* c = r.Get(); c && c->IsActiveAndEnabled() && c->IsSortingRoot()) out.push_back(c);
    // The sort must be stable: canvases with equal orders keep their registration order, and would
    // otherwise be free to swap.
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->EffectiveSortingOrder() < b->EffectiveSortingOrder(); });
    return out;
}

void UiSystem::UpdateCanvases() {
    for (auto& r : canvases_)
        if (Canvas* c = r.Get(); c && c->IsActiveAndEnabled() && c->IsRootCanvas()) c->UpdateRoot();
    ui::ApplyScreenFits();
}

void UiSystem::Paint(Painter& painter) {
    ui::FontLibrary::Get().SyncPainter(&painter);
    paintedGraphics = 0;
    for (Canvas* canvas : DrawOrder()) {
        UiPaintContext ctx;
        ctx.painter = &painter;
        ctx.canvas = canvas;
        ctx.scale = canvas->ScaleFactor();
        bool clipSet = false;
        Rect lastClip;
        auto fn = [&](Graphic* g, const WalkState& st) {
            // Fully transparent graphics are not painted or counted, though RaycastAll can still
            // hit them.
            if (st.alpha <= 0) return;
            if (st.clipped) {
                // Flips from bottom-left to top-left origin: on a 1920 high screen, a clip at y
                // 100 with height 200 has yMax 300 and starts at 1620 from the top.
                Rect pc{st.clip.x, float(Screen::height) - st.clip.yMax(), st.clip.width, st.clip.height};
                if (pc.width <= 0 || pc.height <= 0) return;
                // The painter's clip is set only when the rect differs from the last one, so
                // neighbours under one mask share it.
                if (!clipSet || !(pc == lastClip)) { painter.SetClip(&pc); lastClip = pc; clipSet = true; }
                ctx.clipped = true;
                ctx.clip = pc;
            } else {
                if (clipSet) { painter.SetClip(nullptr); clipSet = false; }
                ctx.clipped = false;
            }
            ctx.alpha = st.alpha;
            g->Paint(ctx);
            ++paintedGraphics;
        };
        Walk(canvas->transform(), InitialState(canvas), true, fn);
        // The next canvas begins with clipSet false and would not know to clear a clip left on the
        // painter.
        if (clipSet) painter.SetClip(nullptr);
    }
}

// Begins again at the first canvas on every call and stops at the first texture that cannot be
// made yet, so the caller repeats it until it returns true. Inactive objects are visited, but only
// below canvases that DrawOrder lists.
bool UiSystem::PrepareHidden(Painter& painter) {
    auto prepareText = [&](Text& text) {
        std::vector<ui::FontFace*> faces;
        for (const auto& g : text.Layout().glyphs) {
            if (g.sprite >= 0 || !g.face) continue;
            if (!g.face->Image(g.codepoint, painter)) return false;
            if (std::find(faces.begin(), faces.end(), g.face) == faces.end()) faces.push_back(g.face);
        }
        // Digits are added for each face the label uses, since a counter may later show ones that
        // its present text lacks. The atlas is flushed once all of them are there.
        for (ui::FontFace* face : faces) {
            for (char32_t d = U'0'; d <= U'9'; ++d)
                if (!face->Image(d, painter)) return false;
            face->FlushAtlas(painter);
        }
        return true;
    };
    auto prepareImage = [&](Image& image) {
        if (image.sprite.empty()) return true;
        Rect r = image.DrawRect();
        int w = int(std::lround(r.width)), h = int(std::lround(r.height));
        // A box that rounds to zero pixels has nothing to make and must not hold up the rest.
        if (w < 1 || h < 1) return true;
        // One raster must fit in a frame's share: a screen-sized one (a full-screen effect) is
        // made away from the frame loop where the painter can.
        if (w * h >= Painter::LARGE_SPRITE_PIXELS) {
            painter.PrepareLargeSprite(image.sprite, w, h);
            // Counts as done whatever the painter does with it, so a large sprite never blocks the
            // walk.
            return true;
        }
        return bool(painter.SpriteTexture(image.sprite, w, h));
    };
    // A lambda cannot name itself, so it receives itself as self to recurse. False unwinds the
    // whole walk at once.
    auto visit = [&](auto& self, Transform* t) -> bool {
        if (!Painter::ShareLeft()) return false;
        for (auto& c : t->gameObject()->Components()) {
            if (auto* text = dynamic_cast<Text*>(c.get()); text && !text->text.empty() && !prepareText(*text)) return false;
            if (auto* image = dynamic_cast<Image*>(c.get()); image && !prepareImage(*image)) return false;
        }
        for (Transform* child : t->Children())
            if (!self(self, child)) return false;
        return true;
    };
    for (Canvas* canvas : DrawOrder())
        if (!visit(visit, canvas->transform())) return false;
    return true;
}

std::vector<RaycastResult> UiSystem::RaycastAll(Vector2 p) {
    std::vector<RaycastResult> hits;
    for (Canvas* canvas : DrawOrder()) {
        int depth = 0;
        int order = canvas->EffectiveSortingOrder();
        auto fn = [&](Graphic* g, const WalkState& st) {
            // Counted before the filters, so depth is the place in the walk: if the first of three
            // graphics is no target and the others are hit, their depths are 2 and 3.
            ++depth;
            if (!g->raycastTarget || !st.blocks) return;
            if (st.clipped && !(p.x >= st.clip.x && p.x <= st.clip.xMax() && p.y >= st.clip.y && p.y <= st.clip.yMax())) return;
            if (!g->HitTest(p)) return;
            hits.push_back({g->gameObject(), g, canvas, order, depth, p});
        };
        Walk(canvas->transform(), InitialState(canvas), true, fn);
    }
    // Hits were gathered back to front, across canvases and within each, so reversing puts the
    // topmost first.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

}  // namespace sw

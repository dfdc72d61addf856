/*
 * Turns sprites, flat rectangles, lines and trails into painter calls. Renderers join the
 * RenderSystem when enabled and leave it when disabled. Sprites and colour layers work out their
 * screen rectangle in Prepare and only use it in Draw, so Draw needs a Prepare that returned true
 * in the same frame. Lines and trails collect pixel points, widths and colours in one shared
 * scratch buffer, which BuildRibbon turns into triangles, so they must draw one at a time on one
 * thread. Sprites also hold a few texture handles, which they drop when the painter's cache stamp
 * changes.
 */
#include "platform/Renderers.h"

#include <cmath>
#include <unordered_set>

#include "platform/Log.h"
#include "platform/RenderSystem.h"
#include "platform/SortingLayers.h"
#include "platform/SpriteAssets.h"
#include "platform/Time.h"
#include "platform/TrailTaper.h"

namespace sw {
SW_REGISTER_COMPONENT(SpriteRenderer);
SW_REGISTER_COMPONENT(LineRenderer);
SW_REGISTER_COMPONENT(ColorLayer);
SW_REGISTER_COMPONENT(TrailRenderer);

// --- Renderer2D ------------------------------------------------------------------

int Renderer2D::SortingLayerIndex() const {
    // The cached index holds while both the layer list's version and the name are unchanged;
    // sortingLayer is public and can be set at any time.
    if (layersVersion_ == SortingLayers::Version() && resolvedLayer_ == sortingLayer) return layerIndex_;
    resolvedLayer_ = sortingLayer;
    layersVersion_ = SortingLayers::Version();
    layerIndex_ = SortingLayers::IndexOf(sortingLayer);
    if (layerIndex_ < 0) {
        static std::unordered_set<std::string> reported;
        // The set is shared by all renderers, so an unknown name is reported once and not every
        // frame.
        if (reported.insert(sortingLayer).second)
            Log::Warning("unknown sorting layer '{}' (on '{}'): drawn on 'Default'", sortingLayer,
                         gameObject() ? gameObject()->Name() : "?");
        // IndexOf can be negative for "Default" too; index 0 is then used.
        layerIndex_ = std::max(SortingLayers::IndexOf("Default"), 0);
    }
    return layerIndex_;
}

// An empty rectangle at the object's position, which lines and trails without points also fall
// back on.
Rect Renderer2D::Bounds() const {
    Vector3 p = transform()->Position();
    return {p.x, p.y, 0, 0};
}

void Renderer2D::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("sortingLayer", sortingLayer);
    v("sortingOrder", sortingOrder);
}

void Renderer2D::OnEnable() { RenderSystem::Get().Add(this); }

void Renderer2D::OnDisable() {
    // Null is accepted: with no render system there is no list to leave.
    if (auto* rs = World::Get().FindService<RenderSystem>()) rs->Remove(this);
}

// --- SpriteRenderer ----------------------------------------------------------------

void SpriteRenderer::Fields(FieldVisitor& v) {
    Renderer2D::Fields(v);
    v("sprite", sprite);
    v("color", color);
    v("flipX", flipX);
    v("flipY", flipY);
    v("size", size);
}

Vector2 SpriteRenderer::BaseSize() const {
    // Both sides must be positive; a size with only one side set counts as unset.
    if (size.x > 0 && size.y > 0) return size;
    // The file's own size, looked up once per sprite path (every frame asks).
    if (naturalPath_ != sprite) {
        naturalPath_ = sprite;
        Vector2 n = sprite.empty() ? Vector2(0) : SpriteAssets::NaturalWorldSize(sprite);
        // A missing file still gets a unit square, so its placeholder is seen.
        natural_ = (n.x > 0 && n.y > 0) ? n : Vector2(1, 1);
    }
    return natural_;
}

Vector2 SpriteRenderer::WorldSize() const {
    const glm::mat4& m = transform()->LocalToWorldMatrix();
    Vector2 base = BaseSize();
    // The first two matrix columns are the object's axes, so their lengths give the scale whatever
    // the rotation.
    return {base.x * glm::length(Vector2(m[0])), base.y * glm::length(Vector2(m[1]))};
}

Rect SpriteRenderer::Bounds() const {
    const glm::mat4& m = transform()->LocalToWorldMatrix();
    Vector2 base = BaseSize();
    // Half axes of the rotated rectangle; summing their absolute parts gives the half extents of
    // the enclosing box. A 2 by 1 sprite turned 90 degrees has ax (0, 1) and ay (-0.5, 0), so the
    // box is 1 wide and 2 tall.
    Vector2 ax = Vector2(m[0]) * (base.x * 0.5f), ay = Vector2(m[1]) * (base.y * 0.5f);
    float ex = std::fabs(ax.x) + std::fabs(ay.x), ey = std::fabs(ax.y) + std::fabs(ay.y);
    Vector2 c(m[3]);
    return {c.x - ex, c.y - ey, 2 * ex, 2 * ey};
}

Vector2 SpriteRenderer::RasterSize(Vector2 base, float drawnMax) {
    constexpr float MIN_PIXELS = 8;
    float step = MIN_PIXELS;
    if (drawnMax > MIN_PIXELS) {
        // Steps grow by a factor of 2^(1/4). For 100 pixels, 4 * log2(12.5) is about 14.6, rounded
        // up to 15, which gives 108. The small subtraction keeps a size already on a step, such as
        // 16, from moving to the next one through rounding error.
        float k = std::ceil(4.0f * std::log2(drawnMax / MIN_PIXELS) - 1e-4f);
        step = std::round(MIN_PIXELS * std::exp2(k / 4.0f));
    }
    float longest = std::max(base.x, base.y);
    if (longest <= 0) return {step, step};
    // The longer side gets the step and the other keeps the proportions, but neither falls below
    // one pixel.
    return {std::max(1.0f, std::round(step * base.x / longest)), std::max(1.0f, std::round(step * base.y / longest))};
}

bool SpriteRenderer::Prepare(const RenderContext& ctx) {
    if (sprite.empty() || color.a <= 0) return false;
    const glm::mat4& m = transform()->LocalToWorldMatrix();
    Vector2 ax(m[0]), ay(m[1]), c(m[3]);
    float sx = glm::length(ax), sy = glm::length(ay);
    if (sx <= 0 || sy <= 0) return false;
    // A negative determinant means one axis is flipped. A negative y scale also lands here: it
    // becomes a half turn plus a horizontal flip, which together equal a vertical flip.
    bool mirrored = ax.x * ay.y - ax.y * ay.x < 0;
    if (mirrored) ax = -ax;  // a negative x scale draws as a horizontal flip
    Vector2 base = BaseSize();
    Vector2 world{base.x * sx, base.y * sy};
    // Cull on the rotated rectangle's bounding box.
    float cs = ax.x / sx, sn = ax.y / sx;
    float ex = (std::fabs(cs) * world.x + std::fabs(sn) * world.y) * 0.5f;
    float ey = (std::fabs(sn) * world.x + std::fabs(cs) * world.y) * 0.5f;
    if (!ctx.Visible({c.x - ex, c.y - ey, 2 * ex, 2 * ey})) return false;
    Vector2 px = world * ctx.pixelsPerUnit;
    // Dropped only when both sides are under half a pixel, so a long thin sprite still draws.
    if (px.x < 0.5f && px.y < 0.5f) return false;

    Vector2 centre = ctx.WorldToPixel(c);
    dst_ = {centre.x - px.x * 0.5f, centre.y - px.y * 0.5f, px.x, px.y};
    // The whole-pixel size of the copy (the painter puts the edges on whole pixels).
    const int drawnW = int(std::round(dst_.xMax()) - std::round(dst_.x)), drawnH = int(std::round(dst_.yMax()) - std::round(dst_.y));
    const bool samePixels = px == lastPixels_ && base == rasterBase_;
    // Any change of drawn or base size restarts the count, and the cap stops it from growing
    // without end.
    steadyFrames_ = samePixels ? std::min(steadyFrames_ + 1, EXACT_RASTER_STEADY_FRAMES) : 0;
    lastPixels_ = px;
    const bool steady = steadyFrames_ >= EXACT_RASTER_STEADY_FRAMES;
    // The stepped size depends only on these two sizes, so it is kept while they hold; the zero
    // test covers the first call.
    if (!samePixels || rasterStep_.x <= 0) {
        rasterBase_ = base;
        rasterStep_ = RasterSize(base, std::max(px.x, px.y));
    }
    // The texture is chosen here and not in Draw because BatchKey returns its id for the sort
    // between the two passes.
    tex_ = Texture(ctx, int(rasterStep_.x), int(rasterStep_.y), drawnW, drawnH, steady);
    if (!tex_) return false;
    float a = ax.y == 0 && ax.x > 0 ? 0.0f : std::atan2(ax.y, ax.x);
    // The sign turns because world y points up and screen y down: 30 degrees counterclockwise
    // becomes -30. Tiny angles become exactly zero, so rounding noise does not count as a
    // rotation.
    angle_ = std::fabs(a) < 1e-5f ? 0.0f : -a * Rad2Deg;  // clockwise on screen
    // Acts as an exclusive or: flipX on a mirrored object cancels out.
    drawFlipX_ = flipX != mirrored;
    return true;
}

// Tries in turn an exact-size handle held here, one from CachedSpriteTexture, a new exact raster
// if the sprite is steady and the frame's budget allows, and last the stepped size. Handles are
// kept only if the cache stamp did not change while they were fetched.
TextureHandle SpriteRenderer::Texture(const RenderContext& ctx, int steppedW, int steppedH, int drawnW, int drawnH, bool steady) {
    Painter& painter = *ctx.painter;
    uint64_t stamp = painter.SpriteCacheStamp();
    // Held handles belong to one stamp, painter and sprite path; a change in any of them drops all
    // three.
    if (stamp != texStamp_ || &painter != texPainter_ || texPath_ != sprite) {
        stepped_ = drawn_[0] = drawn_[1] = Raster{};
        texStamp_ = stamp;
        texPainter_ = &painter;
        texPath_ = sprite;
    }
    // The limit is on area: 200 by 100 is 20000 pixels and fits in 25600, while 200 by 150 does
    // not.
    if (drawnW >= 1 && drawnH >= 1 && drawnW * drawnH <= EXACT_RASTER_MAX_PIXELS) {
        // A sprite 20.3 pixels wide covers 20 or 21 whole pixels as it moves; with a slot for
        // both, neither needs a new request.
        for (int i = 0; i < 2; ++i)
            if (drawn_[i].tex && drawn_[i].w == drawnW && drawn_[i].h == drawnH) {
                lastDrawn_ = i;
                return drawn_[i].tex;
            }
        TextureHandle t = painter.CachedSpriteTexture(sprite, drawnW, drawnH);
        if (!t && steady) {
            // Few new rasters a frame, shared by every sprite renderer.
            static uint64_t budgetFrame = 0;
            static int made = 0;
            if (budgetFrame != Time::frameCount) { budgetFrame = Time::frameCount; made = 0; }
            if (made < EXACT_RASTERS_PER_FRAME) {
                // Counted before the request, so an attempt that returns nothing still uses up the
                // frame's budget.
                ++made;
                t = painter.SpriteTexture(sprite, drawnW, drawnH);
            }
        }
        if (t) {
            // A new raster can free cached ones (and change the stamp): ask again next time.
            if (painter.SpriteCacheStamp() != texStamp_) return t;
            // Overwrites the slot not used last, so a sprite alternating between two sizes keeps
            // both.
            lastDrawn_ = 1 - lastDrawn_;
            drawn_[lastDrawn_] = {drawnW, drawnH, t};
            return t;
        }
    }
    if (!stepped_.tex || stepped_.w != steppedW || stepped_.h != steppedH) {
        TextureHandle t = painter.SpriteTexture(sprite, steppedW, steppedH);
        // A size not made yet (a large raster comes a frame or two later): the last one, scaled.
        if (!t && stepped_.tex && painter.IsLive(stepped_.tex)) return stepped_.tex;
        // A null handle may be stored too; the test on stepped_.tex then makes the next call ask
        // again.
        stepped_ = {steppedW, steppedH, t};
        // The request itself changed the cache, so the handle serves this frame but is not kept.
        if (painter.SpriteCacheStamp() != texStamp_) {
            TextureHandle t = stepped_.tex;
            stepped_ = Raster{};
            return t;
        }
    }
    return stepped_.tex;
}

void SpriteRenderer::Draw(const RenderContext& ctx) {
    // flipY passes through unchanged because Prepare folded any mirroring into the angle and
    // drawFlipX_.
    ctx.painter->DrawTexture(tex_, Rect{}, dst_, color, angle_, {0.5f, 0.5f}, drawFlipX_, flipY);
}

// --- ColorLayer --------------------------------------------------------------------------

void ColorLayer::Fields(FieldVisitor& v) {
    Renderer2D::Fields(v);
    v("color", color);
    v("size", size);
}

Rect ColorLayer::Bounds() const {
    Vector3 p = transform()->Position();
    Vector3 s = transform()->LossyScale();
    // Absolute scale keeps the size positive on a mirrored object. Rotation is not applied: the
    // layer stays aligned to the axes.
    float w = size.x * std::fabs(s.x), h = size.y * std::fabs(s.y);
    return {p.x - w * 0.5f, p.y - h * 0.5f, w, h};
}

bool ColorLayer::Prepare(const RenderContext& ctx) {
    // Reset before the early returns, so a skipped layer does not keep an earlier frame's answer.
    covers_ = false;
    if (color.a < MIN_ALPHA) return false;
    // One side at zero or less is enough to fill the view, and the object's position then plays no
    // part.
    if (size.x <= 0 || size.y <= 0) {
        dst_ = {0, 0, ctx.targetSize.x, ctx.targetSize.y};
    } else {
        Rect b = Bounds();
        if (!ctx.Visible(b)) return false;
        // Screen y runs downward, so the world's top left (xMin, yMax) becomes the rectangle's
        // first corner.
        Vector2 lo = ctx.WorldToPixel({b.xMin(), b.yMax()}), hi = ctx.WorldToPixel({b.xMax(), b.yMin()});
        dst_ = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    // A true result lets RenderSystem leave out the background fill, so full alpha and all four
    // edges are required.
    covers_ = color.a >= 1 && dst_.x <= 0 && dst_.y <= 0 && dst_.xMax() >= ctx.targetSize.x && dst_.yMax() >= ctx.targetSize.y;
    return dst_.width > 0 && dst_.height > 0;
}

void ColorLayer::Draw(const RenderContext& ctx) { ctx.painter->FillRect(dst_, color); }

// --- ribbons ---------------------------------------------------------------------------

void BuildRibbon(const std::vector<Vector2>& pts, const std::vector<float>& widths, const std::vector<Color>& colors,
                 bool closed, std::vector<PaintVertex>& verts, std::vector<int>& idx) {
    // Point i yields vertices 2i and 2i + 1 on opposite sides of the line, and the index loop
    // relies on that numbering. widths and colors need an entry for every point.
    verts.clear();
    idx.clear();
    const size_t n = pts.size();
    if (n < 2) return;
    auto normalOf = [&](size_t a, size_t b) {
        Vector2 d = pts[b] - pts[a];
        float len = glm::length(d);
        // Coinciding points have no direction; the zero normal lets the neighbouring segment
        // decide.
        return len > 1e-6f ? Vector2(-d.y / len, d.x / len) : Vector2(0);
    };
    verts.reserve(n * 2 + 2);
    for (size_t i = 0; i < n; ++i) {
        Vector2 nPrev(0), nNext(0);
        if (i > 0) nPrev = normalOf(i - 1, i);
        else if (closed) nPrev = normalOf(n - 1, 0);
        if (i + 1 < n) nNext = normalOf(i, i + 1);
        else if (closed) nNext = normalOf(n - 1, 0);
        Vector2 nrm = nPrev + nNext;
        float len = glm::length(nrm);
        float scale = 1;
        // The sum vanishes when the line doubles straight back or both segments have no length;
        // one segment's normal is used as it is.
        if (len < 1e-6f) {
            nrm = glm::length(nPrev) > 0 ? nPrev : nNext;
        } else {
            nrm /= len;
            Vector2 ref = glm::length(nNext) > 0 ? nNext : nPrev;
            float d = glm::dot(nrm, ref);
            // Dividing by the cosine of half the turn keeps the ribbon's width through a bend: at
            // 90 degrees d is 0.707 and the scale 1.41. From a turn of 120 degrees, where d is
            // 0.5, it stays at 2.
            scale = d > 0.5f ? 1.0f / d : 2.0f;  // miter, capped for sharp turns
        }
        Vector2 off = nrm * (widths[i] * 0.5f * scale);
        verts.push_back({pts[i] + off, colors[i], {0, 0}});
        verts.push_back({pts[i] - off, colors[i], {0, 1}});
    }
    size_t segs = closed ? n : n - 1;
    idx.reserve(segs * 6);
    for (size_t s = 0; s < segs; ++s) {
        // The modulo leads a closed ribbon's last segment back to vertices 0 and 1: with three
        // points, s = 2 gives a = 4 and b = 0.
        int a = int(s * 2), b = int(((s + 1) % n) * 2);
        idx.insert(idx.end(), {a, a + 1, b, b, a + 1, b + 1});
    }
}

// --- LineRenderer ----------------------------------------------------------------------

namespace {
// Per-frame working buffers of the line and trail renderers, shared by all of them and kept
// between frames, so drawing a ribbon allocates nothing once they have grown.
struct RibbonScratch {
    std::vector<Vector2> world, px;
    std::vector<float> along, widths;
    std::vector<Color> colors;
    std::vector<PaintVertex> verts;
    std::vector<int> idx;
    // verts and idx are left out because BuildRibbon clears them itself.
    void Clear() {
        world.clear(); px.clear(); along.clear(); widths.clear(); colors.clear();
    }
};
RibbonScratch& Scratch() {
    static RibbonScratch s;
    return s;
}
}  // namespace

void LineRenderer::Fields(FieldVisitor& v) {
    Renderer2D::Fields(v);
    v("positions", positions);
    v("useWorldSpace", useWorldSpace);
    v("startWidth", startWidth);
    v("endWidth", endWidth);
    v("startColor", startColor);
    v("endColor", endColor);
    v("loop", loop);
}

void LineRenderer::WorldPoints(std::vector<Vector2>& out) const {
    out.clear();
    out.reserve(positions.size());
    if (useWorldSpace) {
        for (auto& p : positions) out.emplace_back(p.x, p.y);
    } else {
        const glm::mat4& m = transform()->LocalToWorldMatrix();
        // The fourth component of 1 makes the matrix apply its translation as well; z is dropped
        // afterwards.
        for (auto& p : positions) out.emplace_back(Vector2(m * glm::vec4(p, 1.0f)));
    }
}

Rect LineRenderer::Bounds() const {
    // One buffer for all lines, overwritten by each call.
    static std::vector<Vector2> pts;
    WorldPoints(pts);
    if (pts.empty()) return Renderer2D::Bounds();
    Vector2 lo = pts[0], hi = pts[0];
    for (auto& p : pts) { lo = glm::min(lo, p); hi = glm::max(hi, p); }
    // The points are the centre line, so half the wider end is added on all sides.
    float pad = std::max(startWidth, endWidth) * 0.5f;
    return {lo.x - pad, lo.y - pad, hi.x - lo.x + 2 * pad, hi.y - lo.y + 2 * pad};
}

bool LineRenderer::Prepare(const RenderContext& ctx) { return positions.size() >= 2 && ctx.Visible(Bounds()); }

void LineRenderer::Draw(const RenderContext& ctx) {
    RibbonScratch& s = Scratch();
    s.Clear();
    auto& world = s.world;
    auto& along = s.along;
    auto& px = s.px;
    auto& widths = s.widths;
    auto& colors = s.colors;
    WorldPoints(world);
    if (world.size() < 2) return;
    // Width and colour follow the distance along the line, as a share of its length.
    along.assign(world.size(), 0.0f);
    for (size_t i = 1; i < world.size(); ++i) along[i] = along[i - 1] + glm::length(world[i] - world[i - 1]);
    float total = along.back();
    for (size_t i = 0; i < world.size(); ++i) {
        // Points at distances 0, 1 and 4 get t = 0, 0.25 and 1. If all points coincide, their
        // index is used to avoid dividing by zero. A loop's closing segment is not part of the
        // total, so it blends from the end values back to the start values.
        float t = total > 0 ? along[i] / total : float(i) / float(world.size() - 1);
        px.push_back(ctx.WorldToPixel(world[i]));
        // At least one pixel wide, so a thin line stays visible when zoomed out.
        widths.push_back(std::max(mathf::LerpUnclamped(startWidth, endWidth, t) * ctx.pixelsPerUnit, 1.0f));
        colors.push_back(Lerp(startColor, endColor, t));
    }
    BuildRibbon(px, widths, colors, loop, s.verts, s.idx);
    ctx.painter->DrawGeometry({}, s.verts, s.idx);
}

// --- TrailRenderer ---------------------------------------------------------------------

void TrailRenderer::Fields(FieldVisitor& v) {
    Renderer2D::Fields(v);
    v("time", time);
    v("startWidth", startWidth);
    v("endWidth", endWidth);
    v("startColor", startColor);
    v("endColor", endColor);
    v("minVertexDistance", minVertexDistance);
    v("emitting", emitting);
}

// Points are added in time order, so the loop can stop at the first one young enough. With a time
// of 0.5 at second 10, a point from 9.4 goes and one from 9.6 stays.
void TrailRenderer::Expire() {
    while (!points_.empty() && Time::time - points_.front().time > time) points_.pop_front();
}

void TrailRenderer::LateUpdate() {
    // Runs before the emitting test, so a trail that stopped emitting still fades away.
    Expire();
    if (!emitting) return;
    Vector2 p(transform()->Position());
    // Distance is measured from the last stored point, so slow movement adds up until it earns a
    // new one.
    if (points_.empty() || glm::length(p - points_.back().position) >= minVertexDistance)
        points_.push_back({p, Time::time});
}

Rect TrailRenderer::Bounds() const {
    if (points_.empty()) return Renderer2D::Bounds();
    Vector2 lo = points_[0].position, hi = lo;
    for (auto& p : points_) { lo = glm::min(lo, p.position); hi = glm::max(hi, p.position); }
    // The object can be ahead of the newest stored point, and Draw extends an emitting trail up to
    // it.
    Vector2 head(transform()->Position());
    lo = glm::min(lo, head);
    hi = glm::max(hi, head);
    float pad = std::max(startWidth, endWidth) * 0.5f;
    return {lo.x - pad, lo.y - pad, hi.x - lo.x + 2 * pad, hi.y - lo.y + 2 * pad};
}

bool TrailRenderer::Prepare(const RenderContext& ctx) {
    // A positive time is also what Draw needs to divide by it. An emitting trail without points
    // passes here, but Draw stops when it finds fewer than two.
    if (time <= 0 || (points_.empty() && !emitting)) return false;
    return ctx.Visible(Bounds());  // a trail off screen costs nothing to draw
}

void TrailRenderer::Draw(const RenderContext& ctx) {
    if (time <= 0) return;
    RibbonScratch& s = Scratch();
    s.Clear();
    auto& px = s.px;
    auto& widths = s.widths;
    auto& colors = s.colors;
    auto add = [&](Vector2 w, float age) {
        // The share of the lifetime used up: age 0.125 of 0.5 gives t = 0.25, so a width running
        // from 0.2 to 0 is 0.15 there.
        float t = mathf::Clamp01(age / time);
        px.push_back(ctx.WorldToPixel(w));
        widths.push_back(std::max(mathf::LerpUnclamped(startWidth, endWidth, t) * ctx.pixelsPerUnit, 0.5f));
        colors.push_back(Lerp(startColor, endColor, t));
    };
    // Newest first: from the object back along its path.
    if (emitting) {
        Vector2 head(transform()->Position());
        // Left out when it lies on the newest point, which would make a segment without length.
        if (points_.empty() || glm::length(head - points_.back().position) > 1e-4f) add(head, 0);
    }
    for (auto it = points_.rbegin(); it != points_.rend(); ++it) {
        float age = ctx.time - it->time;
        // Ages only grow from here on, so the first expired point ends the walk. Expire runs in
        // LateUpdate, so older points can still be stored.
        if (age > time) break;
        add(it->position, age);
    }
    if (px.size() < 2) return;
    // A trail flying straight is one blit of its taper; one that bends is a ribbon.
    TrailTaper taper;
    // Fit fills the taper that Draw then paints; if either returns false, the ribbon below is
    // built from the same points.
    if (drawStraightAsTaper && TrailTaper::Fit(px, widths, colors, taper) && taper.Draw(*ctx.painter)) return;
    BuildRibbon(px, widths, colors, false, s.verts, s.idx);
    ctx.painter->DrawGeometry({}, s.verts, s.idx);
}

}  // namespace sw

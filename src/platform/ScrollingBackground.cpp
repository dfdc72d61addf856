/*
 * Paints a full-view backdrop as one cached gradient texture under two batches of star quads.
 * Update moves a single scroll offset that both star layers share, the far one scaled down.
 * Prepare rebuilds the gradient when the target size, the colours or the painter change, and Draw
 * then blits it and lays the far and near stars over it. The stars are not stored: a hash
 * recomputes each one from the seed on every draw, so only the offset and the time change the
 * picture.
 */
#include "platform/ScrollingBackground.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/RenderSystem.h"
#include "platform/Time.h"

namespace sw {
SW_REGISTER_COMPONENT(ScrollingBackground);

namespace {
// Small stateless hash: star k of a layer always sits at the same place in its tile.
float Hash01(uint64_t x) {
    // The last shift keeps the top 24 bits, which a float holds exactly, so the result lies in
    // 0..1 with 1 itself excluded.
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ull;
    x ^= x >> 33;
    return float(x >> 40) / float(1ull << 24);
}
uint8_t ToByte(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

void ScrollingBackground::Fields(FieldVisitor& v) {
    // The base class's fields are visited first. The scroll offset and the cached gradient are
    // running state and stay out.
    Renderer2D::Fields(v);
    v("topColor", topColor);
    v("bottomColor", bottomColor);
    v("speed", speed);
    v("farSpeedFactor", farSpeedFactor);
    v("nearStarCount", nearStarCount);
    v("farStarCount", farStarCount);
    v("nearStarSize", nearStarSize);
    v("farStarSize", farStarSize);
    v("starColor", starColor);
    v("seed", seed);
    v("useUnscaledTime", useUnscaledTime);
}

void ScrollingBackground::Update() {
    offset_ += speed * (useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
    // Keep the float small; the star field repeats far sooner than this.
    if (offset_ > 100000.0f) offset_ = std::fmod(offset_, 1000.0f);
}

Rect ScrollingBackground::Bounds() const {
    // Always on screen: it fills whatever the camera sees.
    return {-1e6f, -1e6f, 2e6f, 2e6f};
}

void ScrollingBackground::DrawLayer(const RenderContext& ctx, int count, float size, float scroll, float alpha,
                                    uint64_t layerSeed) {
    if (count <= 0) return;
    TextureHandle dot = RenderSystem::Get().SoftDot();
    if (!dot) return;
    verts_.clear();
    idx_.clear();
    // Stars live in screen-sized tiles of the view (in world units) that scroll down and wrap.
    Vector2 view{ctx.viewRect.width, ctx.viewRect.height};
    // With a view 10 high and a scroll of 23, wrapped is 3: a star at height 2 lands at -1 and is
    // moved up to 9, back in at the far edge.
    float wrapped = std::fmod(scroll, view.y);
    for (int k = 0; k < count; ++k) {
        // Each star uses five neighbouring inputs, h to h + 4, and stars are 7919 apart, so no two
        // in a layer share one.
        uint64_t h = layerSeed * 1000003ull + uint64_t(k) * 7919ull;
        float u = Hash01(h), v = Hash01(h + 1);
        // Brightness swings between 0.3 and 1, at a rate and a phase of the star's own.
        float twinkle = 0.65f + 0.35f * std::sin(ctx.time * (1.0f + 2.0f * Hash01(h + 2)) + 6.283f * Hash01(h + 3));
        float s = size * (0.6f + 0.8f * Hash01(h + 4));
        float y = v * view.y - wrapped;
        if (y < 0) y += view.y;
        Vector2 world{ctx.viewRect.x + u * view.x, ctx.viewRect.y + y};
        Vector2 q = ctx.WorldToPixel(world);
        // Tiny stars keep a quad at least 1.5 pixels wide.
        float half = std::max(s * ctx.pixelsPerUnit * 0.5f, 0.75f);
        Color c = starColor;
        c.a *= alpha * twinkle;
        int base = int(verts_.size());
        verts_.push_back({{q.x - half, q.y - half}, c, {0, 0}});
        verts_.push_back({{q.x + half, q.y - half}, c, {1, 0}});
        verts_.push_back({{q.x + half, q.y + half}, c, {1, 1}});
        verts_.push_back({{q.x - half, q.y + half}, c, {0, 1}});
        idx_.insert(idx_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    ctx.painter->DrawGeometry(dot, verts_, idx_);
}

void ScrollingBackground::DropGradient() {
    // The stored painter may already be gone, so it is compared with the current one before it is
    // dereferenced.
    if (gradientPainter_ && gradientPainter_ == Painter::Current() && gradientPainter_->IsLive(gradient_))
        gradientPainter_->DestroyTexture(gradient_);
    gradient_ = {};
    gradientPainter_ = nullptr;
}

void ScrollingBackground::OnDestroy() { DropGradient(); }

bool ScrollingBackground::Prepare(const RenderContext& ctx) {
    int w = int(ctx.targetSize.x), h = int(ctx.targetSize.y);
    if (w <= 0 || h <= 0) return false;
    // The painter is compared first, so a handle made by another painter is not looked up in this
    // one.
    bool current = gradientPainter_ == ctx.painter && ctx.painter->IsLive(gradient_) && gradient_.width == w &&
                   gradient_.height == h && gradientTop_ == topColor && gradientBottom_ == bottomColor;
    if (current) return true;
    if (!Painter::MayMake()) return false;
    // Made anew for a new target size (a resize), new colours or a new painter.
    DropGradient();
    std::vector<uint32_t> px(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        // Sampled at the row's centre: with four rows the blend factors are 0.125, 0.375, 0.625
        // and 0.875.
        Color c = Lerp(topColor, bottomColor, (float(y) + 0.5f) / float(h));
        uint8_t rgba[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
        uint32_t value;
        std::memcpy(&value, rgba, 4);
        std::fill_n(&px[size_t(y) * size_t(w)], size_t(w), value);
    }
    gradient_ = CoversView() ? ctx.painter->CreateOpaqueTexture(w, h, px.data(), w * 4)
                             : ctx.painter->CreateTexture(w, h, px.data(), w * 4);
    gradientPainter_ = ctx.painter;
    gradientTop_ = topColor;
    gradientBottom_ = bottomColor;
    return true;
}

void ScrollingBackground::Draw(const RenderContext& ctx) {
    if (gradient_) ctx.painter->DrawTexture(gradient_, {}, {0, 0, ctx.targetSize.x, ctx.targetSize.y}, Color::White());
    // Seed 7 gives layer seeds 15 and 16 and seed 8 gives 17 and 18, so layers never share a star
    // pattern.
    DrawLayer(ctx, farStarCount, farStarSize, offset_ * farSpeedFactor, 0.55f, uint64_t(seed) * 2 + 1);
    DrawLayer(ctx, nearStarCount, nearStarSize, offset_, 1.0f, uint64_t(seed) * 2 + 2);
}

}  // namespace sw

/*
 * Provides the tinting shared by UI graphics, the geometry for partial fills, rounded rectangles,
 * and the Image component that combines them. Image::Paint takes its world rectangle (y up), flips
 * it into painter space (y down), picks a sprite texture or a plain shape, and draws it with the
 * tinted colour. Radial fills become a triangle fan, while linear fills draw the whole image under
 * a narrowed clip that is restored afterwards. Rounded corners come from small generated textures,
 * cached for one painter at a time.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>
#include <sstream>

#include "platform/Log.h"
#include "platform/Renderers.h"
#include "platform/Resources.h"
#include "platform/Screen.h"
#include "platform/Time.h"

namespace sw {

SW_REGISTER_COMPONENT(Image);

// --- Graphic ---------------------------------------------------------------------

void Graphic::Awake() { EnsureRectTransform(gameObject()); }

void Graphic::CrossFadeColor(const Color& target, float duration) {
    // Starting from the tint shown now lets a fade interrupt another without a jump. It must be
    // read before the other fields change, since CurrentTint depends on them.
    tintFrom_ = CurrentTint();
    tintTo_ = target;
    tintStart_ = Time::unscaledTime;
    tintDuration_ = std::max(0.0f, duration);
}

Color Graphic::CurrentTint() const {
    // Covers both an instant change and the division by zero below. Otherwise, 0.05 seconds into a
    // fade of 0.2 the blend is at 0.25.
    if (tintDuration_ <= 0) return tintTo_;
    float t = (Time::unscaledTime - tintStart_) / tintDuration_;
    return t >= 1 ? tintTo_ : Lerp(tintFrom_, tintTo_, mathf::Clamp01(t));
}

Color Graphic::PaintColor(const UiPaintContext& ctx, const Color& base) const {
    Color t = CurrentTint();
    // The canvas alpha scales only the alpha channel: 0.8 with a tint alpha of 0.5 and a context
    // alpha of 0.5 gives 0.2.
    return {base.r * t.r, base.g * t.g, base.b * t.b, base.a * t.a * ctx.alpha};
}

void Graphic::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("color", color);
    v("raycastTarget", raycastTarget);
}

// --- fills -------------------------------------------------------------------------

Rect LinearFillRect(const Rect& r, FillMethod method, int origin, float amount) {
    // Origin 1 anchors the fill at the far edge. For x 100, width 200 and amount 0.25 the result
    // is 50 wide and starts at 250 instead of 100. A radial method returns the rectangle
    // unchanged.
    amount = mathf::Clamp01(amount);
    Rect out = r;
    if (method == FillMethod::Horizontal) {
        out.width = r.width * amount;
        if (origin == 1) out.x = r.xMax() - out.width;
    } else if (method == FillMethod::Vertical) {
        out.height = r.height * amount;
        if (origin == 1) out.y = r.yMax() - out.height;
    }
    return out;
}

// Returns the centre followed by points along the rectangle's edge in sweep order, ready to be
// drawn as a fan; empty when there is nothing to fill.
std::vector<Vector2> RadialFillPolygon(const Rect& r, int origin, float amount, bool clockwise) {
    amount = mathf::Clamp01(amount);
    if (amount <= 0 || r.width <= 0 || r.height <= 0) return {};
    const Vector2 c = r.center();
    const float hw = r.width * 0.5f, hh = r.height * 0.5f;
    static const float START[4] = {-90, 0, 90, 180};  // bottom, right, top, left (degrees, y up)
    const float start = START[std::clamp(origin, 0, 3)];
    const float sweep = amount * 360.0f;
    const float dir = clockwise ? -1.0f : 1.0f;
    // Sample at the start, at every corner passed, and at the end: between two samples the
    // boundary is a straight edge, so the fan is exact.
    std::vector<float> ts{0};
    const float cornerAngles[4] = {std::atan2(hh, hw) * Rad2Deg, std::atan2(hh, -hw) * Rad2Deg,
                                   std::atan2(-hh, -hw) * Rad2Deg, std::atan2(-hh, hw) * Rad2Deg};
    for (float a : cornerAngles) {
        // Turns a corner's angle into degrees travelled from the start. For a square filled
        // clockwise from the bottom by 0.25, the sweep is 90 and only the bottom left corner, at
        // 45, lies inside it. The fan then has the bottom middle, that corner and the left middle.
        float t = mathf::Repeat360((a - start) * dir);
        // The small margin drops a corner that coincides with either end, which would add a
        // triangle without area.
        if (t > 1e-4f && t < sweep - 1e-4f) ts.push_back(t);
    }
    // The corners are listed counterclockwise from the top right, which is rarely the order of the
    // sweep. The leading 0 is left in place.
    std::sort(ts.begin() + 1, ts.end());
    ts.push_back(sweep);
    std::vector<Vector2> poly{c};
    for (float t : ts) {
        float a = (start + dir * t) * Deg2Rad;
        Vector2 d{std::cos(a), std::sin(a)};
        // Distances along the ray to the vertical and horizontal sides; the nearer one is where it
        // leaves the rectangle. The huge value rules out a side the ray runs parallel to.
        float kx = std::fabs(d.x) > 1e-6f ? hw / std::fabs(d.x) : 1e30f;
        float ky = std::fabs(d.y) > 1e-6f ? hh / std::fabs(d.y) : 1e30f;
        poly.push_back(c + d * std::min(kx, ky));
    }
    return poly;
}

// --- helpers ---------------------------------------------------------------------

namespace ui {

// Width divided by height, cached by path. A file that cannot be read or has no usable size counts
// as square, and that answer is cached as well.
float SvgAspect(const std::string& assetPath) {
    static std::map<std::string, float> cache;
    auto it = cache.find(assetPath);
    if (it != cache.end()) return it->second;
    float aspect = 1;
    if (auto text = Resources::ReadText(assetPath, false)) {
        // Compiled once: building a std::regex costs far more than matching it.
        static const std::regex viewBox(R"(viewBox\s*=\s*["']\s*[-\d.]+[\s,]+[-\d.]+[\s,]+([\d.]+)[\s,]+([\d.]+))");
        static const std::regex size(R"(<svg[^>]*\swidth\s*=\s*["']([\d.]+)[^>]*\sheight\s*=\s*["']([\d.]+))");
        // Only the beginning is searched, as the svg tag normally sits there. The copy needs a
        // name because the match results point into it.
        std::string head = text->substr(0, 2048);
        std::smatch m;
        // The viewBox wins over the width and height attributes. A viewBox of "0 0 48 24" captures
        // 48 and 24 and gives 2.
        if (std::regex_search(head, m, viewBox) || std::regex_search(head, m, size)) {
            float w = std::strtof(m[1].str().c_str(), nullptr), h = std::strtof(m[2].str().c_str(), nullptr);
            if (w > 0 && h > 0) aspect = w / h;
        }
    }
    cache.emplace(assetPath, aspect);
    return aspect;
}

namespace {
struct RoundedCache {
    Painter* painter = nullptr;
    std::map<std::pair<int, int>, TextureHandle> textures;
};
RoundedCache& Rounded() {
    static RoundedCache c;
    return c;
}
}  // namespace

TextureHandle RoundedRectTexture(Painter& painter, int radius, int ring) {
    auto& cache = Rounded();
    // Handles belong to the painter that made them, so a different painter starts with an empty
    // cache.
    if (cache.painter != &painter) { cache.textures.clear(); cache.painter = &painter; }
    radius = std::clamp(radius, 1, 256);
    // Ring 0 means a solid shape; otherwise it is the outline's thickness in pixels, at most the
    // radius.
    ring = std::clamp(ring, 0, radius);
    auto key = std::make_pair(radius, ring);
    auto it = cache.textures.find(key);
    if (it != cache.textures.end()) return it->second;
    // Two corners plus two pixels of straight edge between them: radius 8 gives an 18-pixel
    // texture.
    const int n = 2 * radius + 2;
    std::vector<uint32_t> px(size_t(n) * size_t(n));
    // Coverage of a rounded square of size n, 4x4 supersampled.
    auto coverage = [&](float x, float y, float inset) {
        // Insetting shrinks the shape and its corner radius together, keeping the arcs concentric.
        // Once no radius is left, the inner shape is a plain square.
        float r = float(radius) - inset;
        if (r <= 0) return (x >= inset && y >= inset && x <= n - inset && y <= n - inset) ? 1.0f : 0.0f;
        // Clamping finds the closest point of the inner square spanned by the corner centres. The
        // sample is covered when it lies within r of that point, which handles edges and corners
        // alike.
        float cx = std::clamp(x, inset + r, float(n) - inset - r);
        float cy = std::clamp(y, inset + r, float(n) - inset - r);
        float dx = x - cx, dy = y - cy;
        return dx * dx + dy * dy <= r * r ? 1.0f : 0.0f;
    };
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float a = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    float fx = x + (sx + 0.5f) / 4, fy = y + (sy + 0.5f) / 4;
                    float outer = coverage(fx, fy, 0);
                    // A ring is the outer shape minus the same shape inset by the ring's
                    // thickness.
                    a += ring > 0 ? outer * (1 - coverage(fx, fy, float(ring))) : outer;
                }
            // Averages the 16 samples: 8 covered ones give 0.5, stored as alpha 128.
            a /= 16;
            px[size_t(y) * size_t(n) + size_t(x)] = (uint32_t(std::lround(a * 255)) << 24) | 0x00ffffffu;
        }
    TextureHandle tex = painter.CreateTexture(n, n, px.data(), n * 4);
    cache.textures.emplace(key, tex);
    return tex;
}

void PaintRoundedRect(Painter& painter, const Rect& dst, float radiusPx, float ringPx, const Color& color) {
    if (color.a <= 0) return;
    int radius = std::max(1, int(std::lround(radiusPx)));
    // A requested ring never rounds down to 0, which would turn a thin outline into a solid shape.
    int ring = ringPx > 0 ? std::max(1, int(std::lround(ringPx))) : 0;
    TextureHandle tex = RoundedRectTexture(painter, radius, ring);
    if (!tex) return;
    const float n = float(2 * radius + 2), r = float(radius);
    // Corners keep their pixel size unless the rect is too small for them. Slice edges sit on
    // whole pixels: fractional seams (a pulsing badge) would show as gaps or double-blended lines.
    const float x0 = std::round(dst.x), x3 = std::round(dst.xMax()), y0 = std::round(dst.y), y3 = std::round(dst.yMax());
    // Limits the drawn corner to half the rectangle: radius 12 in a box 16 wide is drawn at 8,
    // which selects the squeezed path below.
    float rd = std::round(std::min({r, (x3 - x0) * 0.5f, (y3 - y0) * 0.5f}));
    // Cut positions of a three by three grid, in the texture (sx, sy) and on screen (dx, dy).
    // Piece i, j lies between neighbouring cuts.
    const float sx[4] = {0, r, n - r, n}, dx[4] = {x0, x0 + rd, x3 - rd, x3};
    const float sy[4] = {0, r, n - r, n}, dy[4] = {y0, y0 + rd, y3 - rd, y3};
    auto corner = [&](int i, int j) {
        Rect d{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
        if (d.width > 0 && d.height > 0)
            painter.DrawTexture(tex, Rect{sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]}, d, color);
    };
    // The middle piece of a ring is left out below because it is fully transparent: the ring is
    // never thicker than the radius.
    if (rd < r) {
        // Squeezed corners: every piece scaled from the texture (small rects only).
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                if (!(ring > 0 && i == 1 && j == 1)) corner(i, j);
        return;
    }
    // Only the corners come from the texture, copied at their own size; everything between them
    // is solid colour (the texture's edge pieces are fully covered, or a ring's solid outer band),
    // so it is filled: a stretched tinted copy costs the software renderer several times a fill.
    for (int j : {0, 2})
        for (int i : {0, 2}) corner(i, j);
    const float innerW = dx[2] - dx[1], innerH = dy[2] - dy[1];
    // Top and bottom bands run between the corners and the middle band spans the full width. None
    // of them overlap, so a translucent colour is not blended twice.
    if (ring == 0) {
        if (innerW > 0) {
            painter.FillRect({dx[1], y0, innerW, rd}, color);
            painter.FillRect({dx[1], dy[2], innerW, rd}, color);
        }
        if (innerH > 0) painter.FillRect({x0, dy[1], x3 - x0, innerH}, color);
        return;
    }
    // Keeps the bands no thicker than the corners they join: a ring of 20 with corners of 12 uses
    // 12.
    const float t = std::min(float(ring), rd);
    if (innerW > 0) {
        painter.FillRect({dx[1], y0, innerW, t}, color);
        painter.FillRect({dx[1], y3 - t, innerW, t}, color);
    }
    if (innerH > 0) {
        painter.FillRect({x0, dy[1], t, innerH}, color);
        painter.FillRect({x3 - t, dy[1], t, innerH}, color);
    }
}

}  // namespace ui

// --- Image -----------------------------------------------------------------------

Rect Image::DrawRect() const {
    Rect r = rectTransform()->WorldRect();
    if (preserveAspect && !sprite.empty() && r.width > 0 && r.height > 0) {
        float aspect = ui::SvgAspect(sprite);
        // Fits the sprite's proportions inside the rectangle and shares out the spare room by the
        // pivot. A square sprite in a 200 by 100 box becomes 100 wide, and a pivot of 0.5 moves it
        // right by 50.
        if (r.width / r.height > aspect) {
            float w = r.height * aspect;
            r.x += (r.width - w) * rectTransform()->Pivot().x;
            r.width = w;
        } else {
            float h = r.width / aspect;
            r.y += (r.height - h) * rectTransform()->Pivot().y;
            r.height = h;
        }
    }
    return r;
}

void Image::Paint(UiPaintContext& ctx) {
    Painter& p = *ctx.painter;
    Color c = PaintColor(ctx, color);
    if (c.a <= 0) return;
    const Rect world = DrawRect();
    const float H = float(Screen::height);
    // The painter's origin is the top left, so the upper edge becomes y. On a screen 1080 high, a
    // rectangle from y 100 to 150 lands at 930.
    auto toPaint = [H](const Rect& w) { return Rect{w.x, H - w.yMax(), w.width, w.height}; };
    Rect dst = toPaint(world);
    if (dst.width <= 0 || dst.height <= 0) return;
    const bool filled = type == Type::Filled;
    if (filled && fillAmount <= 0) return;

    TextureHandle tex;
    if (!sprite.empty()) {
        auto [rw, rh] = RasterFor(std::max(1, int(std::lround(dst.width))), std::max(1, int(std::lround(dst.height))));
        tex = p.SpriteTexture(sprite, rw, rh);
        if (!tex) {
            // Not made yet (a large raster comes a frame or two later): the last one, scaled,
            // meanwhile; nothing rather than a plain fill where there is none.
            if (!lastTex_ || lastSprite_ != sprite || !p.IsLive(lastTex_)) return;
            tex = lastTex_;
        }
        // Remembered together with its sprite name, so the fallback above never shows a different
        // sprite.
        lastTex_ = tex;
        if (lastSprite_ != sprite) lastSprite_ = sprite;
    }
    const float angle = -rectTransform()->EulerAngles().z;  // painter angles are clockwise on screen

    if (filled && fillMethod == FillMethod::Radial360) {
        std::vector<Vector2> poly = RadialFillPolygon(world, fillOrigin, fillAmount, fillClockwise);
        if (poly.size() < 3) return;
        std::vector<PaintVertex> verts;
        verts.reserve(poly.size());
        for (Vector2 q : poly) {
            // Texture coordinates come from the position in the full rectangle, so a partial fill
            // uncovers the image instead of squeezing it. The v axis is flipped because world y
            // points up.
            Vector2 uv{(q.x - world.x) / world.width, 1 - (q.y - world.y) / world.height};
            verts.push_back({Vector2(q.x, H - q.y), c, uv});
        }
        std::vector<int> idx;
        // Each triangle joins the centre, vertex 0, with two neighbouring edge points; four points
        // give (0,1,2) and (0,2,3).
        for (size_t i = 1; i + 1 < poly.size(); ++i) idx.insert(idx.end(), {0, int(i), int(i + 1)});
        p.DrawGeometry(tex, verts, idx);
        return;
    }

    bool clipFill = filled && fillAmount < 1;
    if (clipFill) {
        Rect fill = toPaint(LinearFillRect(world, fillMethod, fillOrigin, fillAmount));
        // The fill is intersected with the clip already in force, so an image inside a clipped
        // area does not show outside it.
        if (ctx.clipped) {
            float x0 = std::max(fill.x, ctx.clip.x), y0 = std::max(fill.y, ctx.clip.y);
            float x1 = std::min(fill.xMax(), ctx.clip.xMax()), y1 = std::min(fill.yMax(), ctx.clip.yMax());
            fill = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
        }
        // Leaves before SetClip, so there is no clip to restore on this path.
        if (fill.width <= 0 || fill.height <= 0) return;
        p.SetClip(&fill);
    }
    if (tex) {
        p.DrawTexture(tex, Rect{}, dst, c, angle);
    } else if (cornerRadius > 0) {
        ui::PaintRoundedRect(p, dst, cornerRadius * ctx.scale, 0, c);
    } else {
        p.FillRect(dst, c);
    }
    // Drawn after the body and still under the fill clip, so a partly filled image shows only part
    // of its border. Images drawn from a texture get none.
    if (borderWidth > 0 && borderColor.a > 0 && !tex) {
        Color bc = PaintColor(ctx, borderColor);
        float ring = std::max(1.0f, borderWidth * ctx.scale);
        if (cornerRadius > 0) {
            ui::PaintRoundedRect(p, dst, cornerRadius * ctx.scale, ring, bc);
        } else {
            p.FillRect({dst.x, dst.y, dst.width, ring}, bc);
            p.FillRect({dst.x, dst.yMax() - ring, dst.width, ring}, bc);
            // The side strips start below the top strip and stop above the bottom one, so a
            // translucent border has no darker corners.
            p.FillRect({dst.x, dst.y + ring, ring, dst.height - 2 * ring}, bc);
            p.FillRect({dst.xMax() - ring, dst.y + ring, ring, dst.height - 2 * ring}, bc);
        }
    }
    // Puts back the clip of the context, or none, since whatever is painted next expects it.
    if (clipFill) p.SetClip(ctx.clipped ? &ctx.clip : nullptr);
}

// Compares the size with the previous paint. Going from 100x40 to 101x40 counts as resizing and
// takes the size from SpriteRenderer::RasterSize. If the next paint is 101x40 again, the exact
// size is used, so a settled image is drawn at its own resolution.
std::pair<int, int> Image::RasterFor(int w, int h) {
    bool resizing = paintedW_ > 0 && (w != paintedW_ || h != paintedH_);
    // Stored before the early return, so the first paint also sets the size to compare with.
    paintedW_ = w;
    paintedH_ = h;
    if (!resizing) return {w, h};
    Vector2 r = SpriteRenderer::RasterSize({float(w), float(h)}, float(std::max(w, h)));
    return {int(r.x), int(r.y)};
}

void Image::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    v("sprite", sprite);
    v("imageType", type);  // "type" names the component in files
    v("fillMethod", fillMethod);
    v("fillOrigin", fillOrigin);
    v("fillAmount", fillAmount);
    v("fillClockwise", fillClockwise);
    v("preserveAspect", preserveAspect);
    v("cornerRadius", cornerRadius);
    v("borderWidth", borderWidth);
    v("borderColor", borderColor);
}

}  // namespace sw

#include "platform/TrailTaper.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/Time.h"

namespace sw {

namespace {

// How far a point may stray from the taper (pixels; colour channels 0..1) and still count as on
// it: well under what the pixel grid shows.
constexpr float OFF_LINE = 0.35f;
constexpr float OFF_WIDTH = 0.5f;   // a ribbon's thinnest end is held at half a pixel
constexpr float OFF_COLOR = 2.5f / 255.0f;
constexpr int MAX_EXTENT = 4096;        // pixels; larger tapers are drawn as ribbons
constexpr int MAX_PICTURE_PIXELS = 1 << 20;

uint32_t Rgba8(const Color& c) {
    auto b = [](float v) { return uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return b(c.r) | b(c.g) << 8 | b(c.b) << 16 | b(c.a) << 24;
}

// A picture is fixed by its corners on the pixel grid (relative to the first) and the 8-bit
// colours at both ends.
struct Key {
    uint64_t corners = 0;        // second and third corner
    uint32_t lastCorner = 0;
    uint64_t colors = 0;         // head and tail, RGBA
    bool operator==(const Key&) const = default;
};
struct KeyHash {
    size_t operator()(const Key& k) const {
        uint64_t h = k.corners * 0x9e3779b97f4a7c15ull;
        h ^= (h >> 29) ^ uint64_t(k.lastCorner) * 0xbf58476d1ce4e5b9ull;
        h ^= (h >> 31) ^ k.colors * 0x94d049bb133111ebull;
        return size_t(h ^ (h >> 32));
    }
};

struct Picture {
    TextureHandle tex;
    int x = 0, y = 0;       // top-left corner relative to the first corner
    bool empty = false;     // no pixel centre inside: nothing to draw
    uint64_t lastUsed = 0;
};

struct Cache {
    Painter* painter = nullptr;
    std::unordered_map<Key, Picture, KeyHash> pictures;
    uint64_t lastSweep = 0;

    void DropAll(bool destroy) {
        if (destroy && painter)
            for (auto& [k, p] : pictures)
                if (p.tex && painter->IsLive(p.tex)) painter->DestroyTexture(p.tex);
        pictures.clear();
    }
    void Sweep() {
        const uint64_t now = Time::frameCount;
        if (now - lastSweep < 60) return;
        lastSweep = now;
        for (auto it = pictures.begin(); it != pictures.end();) {
            if (now - it->second.lastUsed > uint64_t(TrailTaperCache::IDLE_FRAMES)) {
                if (it->second.tex && painter->IsLive(it->second.tex)) painter->DestroyTexture(it->second.tex);
                it = pictures.erase(it);
            } else {
                ++it;
            }
        }
    }
};

Cache& TheCache() {
    static Cache c;
    return c;
}

struct IPoint { int x, y; };

// The quad (two triangles a, b, c and c, b, d, as the ribbon has them) filled the way the
// renderer fills triangles: corners on whole pixels, a pixel painted when its centre is inside
// (edges shared out by the top-left rule), its colour interpolated across the triangle. The
// picture is then what the ribbon's triangles would have blended in, pixel for pixel.
Picture Bake(Painter& painter, const IPoint q[4], uint32_t headRgba, uint32_t tailRgba) {
    Picture pic;
    int x0 = q[0].x, x1 = q[0].x, y0 = q[0].y, y1 = q[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, q[i].x); x1 = std::max(x1, q[i].x);
        y0 = std::min(y0, q[i].y); y1 = std::max(y1, q[i].y);
    }
    const int w = std::max(1, x1 - x0), h = std::max(1, y1 - y0);
    pic.x = x0;
    pic.y = y0;
    if (int64_t(w) * h > MAX_PICTURE_PIXELS) return pic;
    static std::vector<uint32_t> px;
    px.assign(size_t(w) * size_t(h), 0u);
    const uint32_t colors[4] = {headRgba, headRgba, tailRgba, tailRgba};
    bool any = false;
    // Coordinates doubled, so pixel centres are whole numbers.
    auto cross = [](IPoint a, IPoint b, IPoint c) { return int64_t(b.x - a.x) * (c.y - a.y) - int64_t(b.y - a.y) * (c.x - a.x); };
    auto fill = [&](int i0, int i1, int i2) {
        IPoint d0{2 * q[i0].x, 2 * q[i0].y}, d1{2 * q[i1].x, 2 * q[i1].y}, d2{2 * q[i2].x, 2 * q[i2].y};
        int64_t area = cross(d0, d1, d2);
        if (area == 0) return;
        const bool clockwise = area > 0;
        const int64_t sign = clockwise ? 1 : -1;
        area *= sign;
        auto topLeft = [clockwise](IPoint a, IPoint b) {
            if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
            return (a.y == b.y && b.x < a.x) || a.y < b.y;
        };
        const int64_t bias0 = topLeft(d1, d2) ? 0 : -1, bias1 = topLeft(d2, d0) ? 0 : -1, bias2 = topLeft(d0, d1) ? 0 : -1;
        const uint32_t c0 = colors[i0], c1 = colors[i1], c2 = colors[i2];
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                IPoint p{2 * (x0 + i) + 1, 2 * (y0 + j) + 1};
                int64_t w0 = cross(d1, d2, p) * sign, w1 = cross(d2, d0, p) * sign, w2 = cross(d0, d1, p) * sign;
                if (w0 + bias0 < 0 || w1 + bias1 < 0 || w2 + bias2 < 0) continue;
                uint32_t out = 0;
                for (int ch = 0; ch < 4; ++ch) {
                    int64_t v = (w0 * int64_t(c0 >> (8 * ch) & 0xff) + w1 * int64_t(c1 >> (8 * ch) & 0xff) +
                                 w2 * int64_t(c2 >> (8 * ch) & 0xff)) / area;
                    out |= uint32_t(std::clamp<int64_t>(v, 0, 255)) << (8 * ch);
                }
                px[size_t(j) * size_t(w) + size_t(i)] = out;
                any = true;
            }
    };
    fill(0, 1, 2);
    fill(2, 1, 3);
    pic.empty = !any;
    if (any) pic.tex = painter.CreateTexture(w, h, px.data(), w * 4);
    return pic;
}

}  // namespace

bool TrailTaper::Fit(const std::vector<Vector2>& points, const std::vector<float>& widths,
                     const std::vector<Color>& colors, TrailTaper& out) {
    const size_t n = points.size();
    if (n < 2 || widths.size() != n || colors.size() != n) return false;
    const Vector2 head = points[0], tail = points[n - 1];
    const Vector2 d = tail - head;
    const float len = glm::length(d);
    if (len < 1.0f) return false;
    const Vector2 along = d / len, across{-along.y, along.x};
    float lastS = 0;
    for (size_t i = 1; i + 1 < n; ++i) {
        Vector2 v = points[i] - head;
        float s = glm::dot(v, along);
        if (std::fabs(glm::dot(v, across)) > OFF_LINE || s < lastS - OFF_LINE || s > len + OFF_LINE) return false;
        lastS = s;
        float t = std::clamp(s / len, 0.0f, 1.0f);
        if (std::fabs(widths[i] - (widths[0] + (widths[n - 1] - widths[0]) * t)) > OFF_WIDTH) return false;
        Color want = Lerp(colors[0], colors[n - 1], t);
        const Color& c = colors[i];
        if (std::fabs(c.r - want.r) > OFF_COLOR || std::fabs(c.g - want.g) > OFF_COLOR ||
            std::fabs(c.b - want.b) > OFF_COLOR || std::fabs(c.a - want.a) > OFF_COLOR)
            return false;
    }
    out.head = head;
    out.tail = tail;
    out.headWidth = widths[0];
    out.tailWidth = widths[n - 1];
    out.headColor = colors[0];
    out.tailColor = colors[n - 1];
    return true;
}

bool TrailTaper::Draw(Painter& painter) const {
    // The corners as the ribbon has them, on whole pixels as the renderer takes them.
    const Vector2 d = tail - head;
    const float len = glm::length(d);
    if (!(len > 0)) return false;
    const Vector2 across = Vector2(-d.y, d.x) / len;
    const Vector2 corners[4] = {head + across * (headWidth * 0.5f), head - across * (headWidth * 0.5f),
                                tail + across * (tailWidth * 0.5f), tail - across * (tailWidth * 0.5f)};
    for (const Vector2& c : corners)
        if (!(std::fabs(c.x) < 1e6f && std::fabs(c.y) < 1e6f)) return false;
    IPoint q[4];
    for (int i = 0; i < 4; ++i) q[i] = {int(corners[i].x), int(corners[i].y)};
    const IPoint origin = q[0];
    for (auto& p : q) {
        p = {p.x - origin.x, p.y - origin.y};
        if (std::abs(p.x) > MAX_EXTENT || std::abs(p.y) > MAX_EXTENT) return false;
    }
    const uint32_t c0 = Rgba8(headColor), c1 = Rgba8(tailColor);
    auto pack = [](IPoint p) { return uint64_t(uint16_t(int16_t(p.x))) | uint64_t(uint16_t(int16_t(p.y))) << 16; };
    const Key key{pack(q[1]) | pack(q[2]) << 32, uint32_t(pack(q[3])), uint64_t(c0) | uint64_t(c1) << 32};

    Cache& cache = TheCache();
    if (cache.painter != &painter) {
        cache.DropAll(false);   // the old painter's textures went (or go) with it
        cache.painter = &painter;
    }
    cache.Sweep();
    auto it = cache.pictures.find(key);
    if (it != cache.pictures.end() && !it->second.empty && !painter.IsLive(it->second.tex)) {
        cache.pictures.erase(it);
        it = cache.pictures.end();
    }
    if (it == cache.pictures.end()) {
        if (cache.pictures.size() >= TrailTaperCache::MAX_PICTURES) cache.DropAll(true);
        Picture pic = Bake(painter, q, c0, c1);
        if (!pic.empty && !pic.tex) return false;
        it = cache.pictures.emplace(key, pic).first;
    }
    Picture& pic = it->second;
    pic.lastUsed = Time::frameCount;
    if (pic.empty) return true;
    painter.DrawTexture(pic.tex, Rect{}, Rect{float(origin.x + pic.x), float(origin.y + pic.y), float(pic.tex.width), float(pic.tex.height)},
                        Color::White());
    return true;
}

size_t TrailTaperCache::Size() { return TheCache().pictures.size(); }

void TrailTaperCache::Clear() {
    Cache& c = TheCache();
    c.DropAll(c.painter && c.painter == Painter::Current());   // another painter's textures are not ours to free
}

}  // namespace sw

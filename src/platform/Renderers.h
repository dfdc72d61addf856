#pragma once
// World renderers: sprites, lines and trails (particles: ParticleSystem.h, background:
// ScrollingBackground.h). Sizes and widths are world units; colours multiply the art.
#include <deque>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Painter.h"

namespace sw {

struct RenderContext;
class RenderSystem;

// Base of everything the world draws. Enabled renderers on active objects are drawn by sorting
// layer (SortingLayers), then sortingOrder, back to front.
class Renderer2D : public Behaviour {
public:
    std::string sortingLayer = "Default";
    int sortingOrder = 0;

    // Index of sortingLayer in the project's list; unknown names draw on "Default".
    int SortingLayerIndex() const;
    // World rectangle covered by what this renderer draws.
    virtual Rect Bounds() const;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    friend class RenderSystem;
    // Works out what to draw this frame; false when nothing shows (off screen, fully clear).
    virtual bool Prepare(const RenderContext&) { return true; }
    virtual void Draw(const RenderContext& ctx) = 0;
    // Renderers with the same layer and order are grouped by this (the texture they draw).
    virtual uint32_t BatchKey() const { return 0; }
    // True when what Prepare found to draw covers the whole view opaquely (then nothing needs
    // to be painted under it).
    virtual bool CoversView() const { return false; }

private:
    int renderIndex_ = -1;
    uint64_t renderSeq_ = 0;
    mutable std::string resolvedLayer_;
    mutable int layerIndex_ = -1;
    mutable uint64_t layersVersion_ = 0;
};

class SpriteRenderer : public Renderer2D {
    SW_COMPONENT(SpriteRenderer)
public:
    std::string sprite;              // SVG asset path, e.g. "sprites/player.svg"; empty draws nothing
    Color color = Color::White();
    bool flipX = false, flipY = false;
    Vector2 size{0, 0};              // world units before the transform's scale; 0 = the SVG's own size

    // Size in world units including the transform's scale (what Bounds covers when unrotated).
    Vector2 WorldSize() const;
    Rect Bounds() const override;
    void Fields(FieldVisitor& v) override;

    // The pixel size the sprite is rasterized at for a drawn size (rounded up to a step of about
    // 19 %, so zooms and scale tweens reuse a few cached textures instead of one per frame).
    static Vector2 RasterSize(Vector2 baseWorldSize, float drawnPixelsMax);
    // A sprite drawn at one size for EXACT_RASTER_STEADY_FRAMES frames running is rasterized at
    // exactly the size it is drawn at, so it is copied without scaling (far cheaper than a
    // filtered scale in the software renderer; every sprite of that size then uses it), as long
    // as it is no larger than EXACT_RASTER_MAX_PIXELS and no other such raster was made in the
    // frame: short-lived and changing sprites keep the stepped sizes, and rasterizing never
    // bunches up in a few frames (a zoom that ends, a wave that arrives).
    static constexpr int EXACT_RASTER_STEADY_FRAMES = 30;
    static constexpr int EXACT_RASTER_MAX_PIXELS = 160 * 160;
    static constexpr int EXACT_RASTERS_PER_FRAME = 1;

protected:
    bool Prepare(const RenderContext& ctx) override;
    void Draw(const RenderContext& ctx) override;
    uint32_t BatchKey() const override { return tex_.id; }

private:
    Vector2 BaseSize() const;
    // Frame state from Prepare.
    Rect dst_;
    float angle_ = 0;
    bool drawFlipX_ = false;
    TextureHandle tex_;
    // Cache of the texture requests: the stepped raster size and up to two whole-pixel drawn
    // sizes (a sprite moving by fractions of a pixel covers one of two widths).
    struct Raster { int w = 0, h = 0; TextureHandle tex; };
    TextureHandle Texture(const RenderContext& ctx, int steppedW, int steppedH, int drawnW, int drawnH, bool steady);
    Raster stepped_, drawn_[2];
    int lastDrawn_ = 0;
    Vector2 lastPixels_{0, 0};
    int steadyFrames_ = 0;   // frames drawn at lastPixels_
    Vector2 rasterStep_{0, 0}, rasterBase_{0, 0};  // the stepped raster size for lastPixels_ and that base size
    mutable std::string naturalPath_;              // the sprite whose own size natural_ is
    mutable Vector2 natural_{1, 1};
    std::string texPath_;
    uint64_t texStamp_ = 0;
    const Painter* texPainter_ = nullptr;
};

// A rectangle of one flat colour, drawn as a fill: nothing to rasterize or scale (a screen tint
// such as the bosses' dark layer costs one blended fill). size: world units about the object
// (before its scale); 0 covers the whole view. Skipped while its alpha is under MIN_ALPHA, where
// it would move no pixel by more than one level.
class ColorLayer : public Renderer2D {
    SW_COMPONENT(ColorLayer)
public:
    static constexpr float MIN_ALPHA = 1.5f / 255.0f;
    Color color = Color::White();
    Vector2 size{0, 0};

    Rect Bounds() const override;
    void Fields(FieldVisitor& v) override;

protected:
    bool Prepare(const RenderContext& ctx) override;
    void Draw(const RenderContext& ctx) override;
    bool CoversView() const override { return covers_; }

private:
    Rect dst_;
    bool covers_ = false;
};

// A polyline with width and colour interpolated from start to end (lasers, chains, contours).
class LineRenderer : public Renderer2D {
    SW_COMPONENT(LineRenderer)
public:
    std::vector<Vector3> positions;
    bool useWorldSpace = true;       // false: positions are in this object's local space
    float startWidth = 0.1f, endWidth = 0.1f;
    Color startColor = Color::White(), endColor = Color::White();
    bool loop = false;               // joins the last point back to the first

    int PositionCount() const { return int(positions.size()); }
    void SetPositionCount(int n) { positions.resize(size_t(std::max(n, 0))); }
    void SetPosition(int i, const Vector3& p) { if (i >= 0 && i < PositionCount()) positions[size_t(i)] = p; }
    Vector3 GetPosition(int i) const { return i >= 0 && i < PositionCount() ? positions[size_t(i)] : Vector3(0); }
    void SetPositions(const std::vector<Vector3>& p) { positions = p; }
    void SetWidth(float w) { startWidth = endWidth = w; }
    void SetColor(const Color& c) { startColor = endColor = c; }

    Rect Bounds() const override;
    void Fields(FieldVisitor& v) override;

protected:
    bool Prepare(const RenderContext& ctx) override;
    void Draw(const RenderContext& ctx) override;

private:
    // The points in world space, into out (cleared first).
    void WorldPoints(std::vector<Vector2>& out) const;
};

// A ribbon following the object: points older than `time` seconds (scaled) disappear; width and
// colour run from startWidth/startColor at the object to endWidth/endColor at the oldest point.
class TrailRenderer : public Renderer2D {
    SW_COMPONENT(TrailRenderer)
public:
    float time = 0.5f;
    float startWidth = 0.2f, endWidth = 0.0f;
    Color startColor = Color::White(), endColor = Color(1, 1, 1, 0);
    float minVertexDistance = 0.05f;
    bool emitting = true;

    void Clear() { points_.clear(); }
    int PositionCount() const { return int(points_.size()); }
    // Straight trails are drawn as one baked taper (TrailTaper.h); false draws every trail as a
    // ribbon of triangles (tests compare the two).
    static inline bool drawStraightAsTaper = true;
    Rect Bounds() const override;
    void Fields(FieldVisitor& v) override;
    void LateUpdate() override;

protected:
    bool Prepare(const RenderContext& ctx) override;
    void Draw(const RenderContext& ctx) override;

private:
    struct Point { Vector2 position; float time; };
    void Expire();
    std::deque<Point> points_;  // oldest first
};

// Builds a ribbon of triangles along pixel points with per-point width (pixels) and colour.
void BuildRibbon(const std::vector<Vector2>& points, const std::vector<float>& widths,
                 const std::vector<Color>& colors, bool closed, std::vector<PaintVertex>& vertices,
                 std::vector<int>& indices);

}  // namespace sw

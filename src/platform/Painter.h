#pragma once
// Low-level 2D drawing in screen pixels (origin top-left, y down), implemented by the render
// backend (SDL renderer in a window or on an offscreen surface when headless). World renderers
// and the UI both draw through it, in the Render phase of the frame.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace sw {

struct TextureHandle {
    uint32_t id = 0;
    int width = 0, height = 0;
    explicit operator bool() const { return id != 0; }
};

struct PaintVertex {
    Vector2 position;  // pixels, top-left origin
    Color color;
    Vector2 uv;        // 0..1 over the texture
};

class Painter {
public:
    virtual ~Painter() = default;
    // The painter of the running backend, or null (tests without a renderer draw nothing).
    static Painter* Current();
    static void SetCurrent(Painter* p);
    // False on a frame whose picture nobody sees (a headless run that draws only the frames a
    // screenshot needs): the render systems skip their drawing, everything else runs as usual.
    static bool FrameDrawn();
    static void SetFrameDrawn(bool drawn);

    // --- a new scene's first picture, made behind the last one ---
    // Swapping in a scene (SceneManager) starts a preparation: that frame draws nothing (its new
    // objects have not started yet, so what they would show is not what the scene shows), and the
    // frames after it make the textures the new picture needs (sprites, glyphs, backdrops) within
    // a share of each frame while drawing nothing, so the last complete picture stays on screen;
    // the frame after one that found nothing left to make (or after maxPreparingFrames) draws.
    // A frame whose picture is asked for (a screenshot) is always drawn whole.
    static void BeginPreparing();
    static bool Preparing();
    static void ResetPreparation();  // a fresh world: nothing is being prepared
    // Asked before making a texture: false once the frame's share is spent (the caller makes
    // nothing now and asks again next frame). Always true outside a preparation, and for the
    // first making of each frame, so a preparation always ends.
    static bool MayMake();
    // The same question without making anything yet: false once the share is spent (the frame
    // then counts as unfinished), for work that leads to makings (laying out a hidden label).
    static bool ShareLeft();
    // True on a frame whose picture must be complete (a screenshot): nothing is put off.
    static bool WholeFrame();
    // Making stops in a preparing frame once the frame has run this long.
    static inline double prepareShareMs = 6;
    static inline int maxPreparingFrames = 20;
    // Frame bookkeeping, for the application's frame loop: StartFrame before the world's step
    // (whole: the frame's picture must be complete, a screenshot); EndFrame after it, true when
    // the frame drew its picture (false: nothing drawn, the last picture stays).
    static void StartFrame(bool whole);
    static bool EndFrame();

    virtual Vector2 TargetSize() const = 0;  // pixels

    // Textures from RGBA8 pixels (glyph atlases, generated images). Empty handle on failure.
    virtual TextureHandle CreateTexture(int width, int height, const void* rgba, int pitchBytes) = 0;
    virtual void UpdateTexture(TextureHandle tex, const void* rgba, int pitchBytes) = 0;
    // A texture whose alpha is ignored: drawn unscaled it is a plain copy, the cheapest way to
    // cover the target (a backdrop made once and blitted every frame).
    virtual TextureHandle CreateOpaqueTexture(int width, int height, const void* rgba, int pitchBytes) {
        return CreateTexture(width, height, rgba, pitchBytes);
    }
    virtual void DestroyTexture(TextureHandle tex) = 0;
    // An SVG sprite of assets/ rasterized at this pixel size (cached by path and size).
    virtual TextureHandle SpriteTexture(const std::string& assetPath, int pixelWidth, int pixelHeight) = 0;
    // The cached sprite texture of that size if there is one (empty otherwise): never rasterizes.
    virtual TextureHandle CachedSpriteTexture(const std::string&, int, int) { return {}; }
    // A raster of at least this many pixels (a full-screen effect) takes longer than a frame's
    // share to make. A painter that can makes it away from the frame loop: SpriteTexture then
    // answers empty (nothing drawn) until it is ready, a frame or two later, except on a whole
    // frame, which waits for it.
    static constexpr int LARGE_SPRITE_PIXELS = 256 * 256 * 2;
    // Starts making a large raster away from the frame loop, so it is ready when first shown;
    // nothing where the painter cannot.
    virtual void PrepareLargeSprite(const std::string&, int, int) {}
    // Changes whenever cached sprite textures were freed; holders of sprite handles ask again
    // when it differs from the value they saw.
    virtual uint64_t SpriteCacheStamp() const { return 0; }
    // Frees every cached sprite raster not drawn in the last frame (memory is short; they are
    // made again when next drawn). Returns how many were freed.
    virtual size_t ReleaseIdleSprites() { return 0; }
    // True while the handle names a texture of this painter (false once destroyed, or for a
    // handle of another painter).
    virtual bool IsLive(TextureHandle tex) const { return bool(tex); }

    // src in texture pixels (empty rect = whole texture); dst in target pixels; rotation in degrees
    // clockwise on screen about pivot (0..1 of dst).
    virtual void DrawTexture(TextureHandle tex, const Rect& src, const Rect& dst, const Color& tint,
                             float angleDeg = 0, Vector2 pivot = {0.5f, 0.5f}, bool flipX = false,
                             bool flipY = false) = 0;
    // Triangles (radial fills, particles, trails); tex may be empty for plain colour.
    virtual void DrawGeometry(TextureHandle tex, const std::vector<PaintVertex>& vertices,
                              const std::vector<int>& indices) = 0;
    virtual void FillRect(const Rect& dst, const Color& color) = 0;
    virtual void DrawLine(Vector2 a, Vector2 b, const Color& color) = 0;
    // Clip subsequent drawing to r (target pixels); null clears.
    virtual void SetClip(const Rect* r) = 0;
};

}  // namespace sw

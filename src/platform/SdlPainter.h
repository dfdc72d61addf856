#pragma once
// Painter over an SDL_Renderer (a window's or a software renderer on an offscreen surface).
// Engine-internal: includes SDL, so only platform sources include it.
#include <SDL.h>

#include <future>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/Painter.h"

namespace sw {

class SdlPainter final : public Painter {
public:
    explicit SdlPainter(SDL_Renderer* renderer);
    ~SdlPainter() override;

    // Target size in pixels of the logical screen (the letterboxed viewport).
    void SetTargetSize(int w, int h) { targetW_ = w; targetH_ = h; }
    // Called once per frame before drawing: ages the sprite cache.
    void BeginFrame();
    // The pixels a software renderer draws into (its surface): the painter then does the common
    // drawing itself (see below); null when the renderer is accelerated or its surface is not
    // known. The surface must stay the renderer's target while set (the frame loop sets it each
    // frame, after the renderer's viewport).
    void SetSoftwareSurface(SDL_Surface* surface) { surface_ = surface; }

    Vector2 TargetSize() const override { return {float(targetW_), float(targetH_)}; }
    TextureHandle CreateTexture(int width, int height, const void* rgba, int pitchBytes) override;
    void UpdateTexture(TextureHandle tex, const void* rgba, int pitchBytes) override;
    TextureHandle CreateOpaqueTexture(int width, int height, const void* rgba, int pitchBytes) override;
    void DestroyTexture(TextureHandle tex) override;
    TextureHandle SpriteTexture(const std::string& assetPath, int pixelWidth, int pixelHeight) override;
    TextureHandle CachedSpriteTexture(const std::string& assetPath, int pixelWidth, int pixelHeight) override;
    void PrepareLargeSprite(const std::string& assetPath, int pixelWidth, int pixelHeight) override;
    uint64_t SpriteCacheStamp() const override { return cacheStamp_; }
    size_t ReleaseIdleSprites() override;
    bool IsLive(TextureHandle tex) const override { return Native(tex) != nullptr; }
    void DrawTexture(TextureHandle tex, const Rect& src, const Rect& dst, const Color& tint, float angleDeg,
                     Vector2 pivot, bool flipX, bool flipY) override;
    void DrawGeometry(TextureHandle tex, const std::vector<PaintVertex>& vertices,
                      const std::vector<int>& indices) override;
    void FillRect(const Rect& dst, const Color& color) override;
    void DrawLine(Vector2 a, Vector2 b, const Color& color) override;
    void SetClip(const Rect* r) override;

    SDL_Texture* Native(TextureHandle tex) const;
    size_t SpriteCacheSize() const { return sprites_.size(); }
    // Tinted copies kept for the software renderer (tests).
    size_t TintedCacheSize() const;
    // Frames a cached sprite may go unused before it is freed.
    int spriteIdleFrames = 180;

    // The software renderer spends more on each copy than on its pixels, blends a copy whose
    // colour or alpha is modulated several times slower than a plain one, and a translucent fill
    // slower still. On it (never on an accelerated renderer) the painter keeps every texture in
    // the target's own pixel layout in memory it can read, and with the target's surface known:
    // - a copy at the texture's own size, unturned and unflipped, and every fill are blended into
    //   the surface by the painter itself (SoftBlit), in drawing order with the renderer's work;
    // - a texture piece drawn with the same tint on two frames running gets a copy with the tint
    //   applied and is drawn from it as a plain copy (the same pixels).
    // Tinted copies made in one frame stop after this long (the rest come in the next frames).
    double tintMakeShareMs = 1.5;
    // Frames a tinted copy may go unused before it is freed.
    int tintIdleFrames = 120;
    // Draws done by the painter itself since the painter was made (tests).
    uint64_t DirectDraws() const { return directDraws_; }

private:
    // A texture and, on the software renderer, its pixels (target layout: 32-bit, alpha on top).
    struct Pixels {
        SDL_Texture* texture = nullptr;
        const uint8_t* pixels = nullptr;  // null: not readable (drawn by the renderer only)
        int pitch = 0, w = 0, h = 0;
        bool blend = true;                // false: copied as it is (alpha ignored)
    };
    struct Slot : Pixels {
        uint32_t generation = 1;
        uint64_t lastDrawn = 0;           // frame of the last draw from it
    };
    struct SpriteKey {
        std::string path;
        int w, h;
        bool operator==(const SpriteKey&) const = default;
    };
    struct SpriteKeyHash {
        size_t operator()(const SpriteKey& k) const {
            return std::hash<std::string>()(k.path) ^ (size_t(k.w) * 73856093u) ^ (size_t(k.h) * 19349663u);
        }
    };
    struct SpriteEntry {
        TextureHandle handle;
        uint64_t lastUsed = 0;
    };

    struct TintKey {
        uint32_t texture;     // the source handle's id
        int x, y, w, h;       // the source rectangle, texture pixels
        uint32_t rgba;        // the tint's bytes
        bool operator==(const TintKey&) const = default;
    };
    struct TintKeyHash {
        size_t operator()(const TintKey& k) const {
            uint64_t a = (uint64_t(k.texture) << 32) ^ k.rgba, b = (uint64_t(uint32_t(k.x)) << 48) ^ (uint64_t(uint32_t(k.y)) << 32) ^
                         (uint64_t(uint32_t(k.w)) << 16) ^ uint64_t(uint32_t(k.h));
            return std::hash<uint64_t>()(a * 0x9E3779B97F4A7C15ull ^ b);
        }
    };
    struct TintEntry {
        Pixels copy;                  // the tinted copy, once made
        uint64_t lastUsed = 0;        // frame of the last draw
        uint64_t firstSeen = 0;       // frame of the first draw in the current run of frames
    };

    const Slot* SlotOf(TextureHandle tex) const;
    TextureHandle Adopt(SDL_Texture* t, int w, int h);
    // A texture the painter can read (software renderer), filled from pixels of any layout SDL
    // converts; null on failure.
    Pixels MakeReadable(int w, int h, Uint32 format, const void* pixels, int pitch);
    // The tinted copy of a texture piece to draw instead of a modulated copy, or null (not steady
    // yet, this frame's share of makings spent, or not readable).
    const Pixels* TintedCopy(TextureHandle tex, const Pixels& source, const SDL_Rect& src, Uint32 rgba);
    void DropTintedCopies(uint32_t textureId);
    void FreeTintedIdleFor(uint64_t frames);
    // The area of the surface a draw at d (painter pixels) may change, under the renderer's
    // viewport and clip: false when the painter cannot draw into the surface itself; empty when
    // nothing shows. Runs the renderer's queued work first, so what it drew lies underneath.
    bool DirectArea(const SDL_Rect& d, SDL_Rect& area);
    // Blends a fill / copies a piece (at its own size) into the surface; false when it cannot.
    bool FillDirect(const SDL_FRect& d, Uint32 pixel, Uint8 a);
    bool CopyDirect(const Pixels& src, const SDL_Rect& piece, const SDL_FRect& d);
    // Renderer work was queued since the painter last drew into the surface itself.
    void Queued() { queued_ = true; }
    TextureHandle Placeholder();
    SDL_Surface* Rasterize(const std::string& assetPath, int w, int h);
    // The texture of a finished raster, cached; a failed one is reported once (placeholder).
    TextureHandle AdoptSprite(const std::string& assetPath, SpriteKey key, SDL_Surface* surface);
    // Starts a large raster on a worker thread; false when its file cannot be found (reported).
    bool StartLargeSprite(const SpriteKey& key);
    // Adopts the large rasters that are finished.
    void CollectLargeSprites();
    size_t FreeSpritesIdleFor(uint64_t frames);

    SDL_Renderer* renderer_;
    int targetW_ = 0, targetH_ = 0;
    std::vector<Slot> slots_{1};  // slot 0 is never used: id 0 means "no texture"
    std::vector<uint32_t> freeSlots_;
    std::unordered_map<SpriteKey, SpriteEntry, SpriteKeyHash> sprites_;
    std::unordered_set<std::string> failed_;  // reported once each
    // Large rasters in the making: file parsing and rasterizing only (no renderer calls), so
    // they run on a worker thread; their textures are made on the frame loop's thread.
    std::unordered_map<SpriteKey, std::future<SDL_Surface*>, SpriteKeyHash> pending_;
    TextureHandle placeholder_;
    uint64_t frame_ = 0;
    uint64_t cacheStamp_ = 1;   // starts apart for every painter, so a stamp seen on another one never matches
    uint32_t firstGeneration_ = 1;
    std::vector<SDL_Vertex> vertexScratch_;
    bool software_ = false;
    SDL_Surface* surface_ = nullptr;
    bool queued_ = true;                // renderer work may be waiting to be run
    uint64_t directDraws_ = 0;
    std::unordered_map<TintKey, TintEntry, TintKeyHash> tinted_;
    uint64_t tintFrameMade_ = 0;        // frame whose makings are being timed
    double tintMadeMs_ = 0;             // time spent making tinted copies in that frame
    std::vector<uint32_t> convertScratch_;
};

}  // namespace sw

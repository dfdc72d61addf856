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
    // Frames a cached sprite may go unused before it is freed.
    int spriteIdleFrames = 180;

private:
    struct Slot {
        SDL_Texture* texture = nullptr;
        uint32_t generation = 1;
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

    TextureHandle Adopt(SDL_Texture* t, int w, int h);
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
};

}  // namespace sw

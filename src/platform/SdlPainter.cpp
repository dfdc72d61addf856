#include "platform/SdlPainter.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/Log.h"
#include "platform/Resources.h"

namespace sw {
namespace {

constexpr uint32_t INDEX_BITS = 24;
constexpr uint32_t INDEX_MASK = (1u << INDEX_BITS) - 1;
constexpr int MAX_SPRITE_PIXELS = 4096;

Uint8 Byte(float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Whole-pixel edges, rounded edge by edge: pieces that share an edge (sliced panels, tiles)
// then meet exactly instead of leaving a one-pixel seam where the renderer truncates x and width
// separately.
SDL_FRect ToSdl(const Rect& r) {
    float x0 = std::round(r.x), y0 = std::round(r.y);
    float x1 = std::round(r.x + r.width), y1 = std::round(r.y + r.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

SdlPainter::SdlPainter(SDL_Renderer* renderer) : renderer_(renderer) {
    // Handles and cache stamps of successive painters differ, so a handle kept from an old
    // painter reads as dead here instead of naming some other texture.
    static uint32_t serial = 0;
    ++serial;
    firstGeneration_ = serial % 255 + 1;
    slots_[0].generation = firstGeneration_;
    cacheStamp_ = uint64_t(serial) << 32;
    int w = 0, h = 0;
    if (renderer_ && SDL_GetRendererOutputSize(renderer_, &w, &h) == 0) SetTargetSize(w, h);
    if (renderer_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlPainter::~SdlPainter() {
    if (Painter::Current() == this) Painter::SetCurrent(nullptr);
    for (auto& [key, job] : pending_)
        if (SDL_Surface* surface = job.get()) SDL_FreeSurface(surface);
    pending_.clear();
    for (auto& s : slots_)
        if (s.texture) SDL_DestroyTexture(s.texture);
}

SDL_Texture* SdlPainter::Native(TextureHandle tex) const {
    uint32_t index = tex.id & INDEX_MASK;
    uint32_t gen = tex.id >> INDEX_BITS;
    if (index == 0 || index >= slots_.size()) return nullptr;
    const Slot& s = slots_[index];
    return s.generation == gen ? s.texture : nullptr;
}

TextureHandle SdlPainter::Adopt(SDL_Texture* t, int w, int h) {
    if (!t) return {};
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = uint32_t(slots_.size());
        slots_.emplace_back();
        slots_.back().generation = firstGeneration_;
    }
    slots_[index].texture = t;
    return TextureHandle{(slots_[index].generation << INDEX_BITS) | index, w, h};
}

TextureHandle SdlPainter::CreateTexture(int width, int height, const void* rgba, int pitchBytes) {
    if (width <= 0 || height <= 0 || !renderer_) return {};
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!t) {
        Log::Error("texture {}x{} not created: {}", width, height, SDL_GetError());
        return {};
    }
    if (rgba) SDL_UpdateTexture(t, nullptr, rgba, pitchBytes);
    return Adopt(t, width, height);
}

TextureHandle SdlPainter::CreateOpaqueTexture(int width, int height, const void* rgba, int pitchBytes) {
    if (width <= 0 || height <= 0 || !renderer_ || !rgba) return {};
    // In the renderer's own pixel format, so that drawing it needs no conversion either.
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.num_texture_formats > 0 &&
        !SDL_ISPIXELFORMAT_FOURCC(info.texture_formats[0]) && SDL_BYTESPERPIXEL(info.texture_formats[0]) == 4)
        format = info.texture_formats[0];
    // Streaming, so the pixels are converted straight into the texture's own memory (no copy of
    // a whole screen in between: this is made while a new scene's first picture is prepared).
    SDL_Texture* t = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!t) {
        Log::Error("texture {}x{} not created: {}", width, height, SDL_GetError());
        return {};
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0 ||
        SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, rgba, pitchBytes, format, pixels, pitch) != 0)
        Log::Error("texture {}x{}: pixels not converted: {}", width, height, SDL_GetError());
    if (pixels) SDL_UnlockTexture(t);
    TextureHandle h = Adopt(t, width, height);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    return h;
}

void SdlPainter::UpdateTexture(TextureHandle tex, const void* rgba, int pitchBytes) {
    if (SDL_Texture* t = Native(tex); t && rgba) SDL_UpdateTexture(t, nullptr, rgba, pitchBytes);
}

void SdlPainter::DestroyTexture(TextureHandle tex) {
    SDL_Texture* t = Native(tex);
    if (!t) return;
    uint32_t index = tex.id & INDEX_MASK;
    SDL_DestroyTexture(t);
    Slot& s = slots_[index];
    s.texture = nullptr;
    s.generation = s.generation % 255 + 1;  // never 0, so no live handle is all zero
    freeSlots_.push_back(index);
}

TextureHandle SdlPainter::Placeholder() {
    if (Native(placeholder_)) return placeholder_;
    // Magenta and black checks: impossible to mistake for real art.
    constexpr int N = 8;
    uint32_t px[N * N];
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            bool on = ((x / 2) + (y / 2)) % 2 == 0;
            uint8_t bytes[4] = {uint8_t(on ? 255 : 20), 0, uint8_t(on ? 255 : 20), 255};
            std::memcpy(&px[y * N + x], bytes, 4);
        }
    placeholder_ = CreateTexture(N, N, px, N * 4);
    if (SDL_Texture* t = Native(placeholder_)) SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    return placeholder_;
}

namespace {

// Reads and rasterizes one image file: no renderer and no shared state, so any thread may.
SDL_Surface* RasterizeFile(const std::string& file, int w, int h) {
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) return nullptr;
    SDL_Surface* s = nullptr;
#if SDL_IMAGE_VERSION_ATLEAST(2, 6, 0)
    if (IMG_isSVG(rw)) s = IMG_LoadSizedSVG_RW(rw, w, h);
    else s = IMG_Load_RW(rw, 0);
#else
    (void)w; (void)h;
    s = IMG_Load_RW(rw, 0);
#endif
    SDL_RWclose(rw);
    return s;
}

}  // namespace

SDL_Surface* SdlPainter::Rasterize(const std::string& assetPath, int w, int h) {
    std::string why;
    std::string file = Resources::Resolve(assetPath, &why);
    if (file.empty()) {
        SDL_SetError("%s", why.c_str());
        return nullptr;
    }
    return RasterizeFile(file, w, h);
}

TextureHandle SdlPainter::AdoptSprite(const std::string& assetPath, SpriteKey key, SDL_Surface* surface) {
    if (!surface) {
        Log::Error("sprite '{}' cannot be drawn ({}): showing a placeholder", assetPath, SDL_GetError());
        failed_.insert(assetPath);
        return Placeholder();
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface);
    TextureHandle h = Adopt(t, surface->w, surface->h);
    SDL_FreeSurface(surface);
    if (!h) {
        Log::Error("sprite '{}' cannot be drawn ({}): showing a placeholder", assetPath, SDL_GetError());
        failed_.insert(assetPath);
        return Placeholder();
    }
    sprites_.insert_or_assign(std::move(key), SpriteEntry{h, frame_});
    return h;
}

bool SdlPainter::StartLargeSprite(const SpriteKey& key) {
    std::string why;
    std::string file = Resources::Resolve(key.path, &why);
    if (file.empty()) {
        Log::Error("sprite '{}' cannot be drawn ({}): showing a placeholder", key.path, why);
        failed_.insert(key.path);
        return false;
    }
    pending_.emplace(key, std::async(std::launch::async, RasterizeFile, std::move(file), key.w, key.h));
    return true;
}

void SdlPainter::CollectLargeSprites() {
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++it;
            continue;
        }
        SDL_Surface* surface = it->second.get();
        SpriteKey key = it->first;
        it = pending_.erase(it);
        if (!surface) SDL_SetError("the image could not be read or rasterized");
        AdoptSprite(key.path, std::move(key), surface);
    }
}

void SdlPainter::PrepareLargeSprite(const std::string& assetPath, int pixelWidth, int pixelHeight) {
    pixelWidth = std::clamp(pixelWidth, 1, MAX_SPRITE_PIXELS);
    pixelHeight = std::clamp(pixelHeight, 1, MAX_SPRITE_PIXELS);
    if (failed_.count(assetPath)) return;
    SpriteKey key{assetPath, pixelWidth, pixelHeight};
    if (auto it = sprites_.find(key); it != sprites_.end()) {
        it->second.lastUsed = frame_;
        return;
    }
    if (!pending_.count(key)) StartLargeSprite(key);
}

TextureHandle SdlPainter::SpriteTexture(const std::string& assetPath, int pixelWidth, int pixelHeight) {
    pixelWidth = std::clamp(pixelWidth, 1, MAX_SPRITE_PIXELS);
    pixelHeight = std::clamp(pixelHeight, 1, MAX_SPRITE_PIXELS);
    if (failed_.count(assetPath)) return Placeholder();
    SpriteKey key{assetPath, pixelWidth, pixelHeight};
    if (auto it = sprites_.find(key); it != sprites_.end()) {
        it->second.lastUsed = frame_;
        return it->second.handle;
    }
    if (pixelWidth * pixelHeight >= LARGE_SPRITE_PIXELS) {
        // Made on a worker thread: nothing drawn until it is ready (a whole frame waits for it).
        auto job = pending_.find(key);
        if (job == pending_.end()) {
            if (!StartLargeSprite(key)) return Placeholder();
            job = pending_.find(key);
        }
        if (!WholeFrame() && job->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return {};
        SDL_Surface* surface = job->second.get();
        pending_.erase(job);
        if (!surface) SDL_SetError("the image could not be read or rasterized");
        return AdoptSprite(assetPath, std::move(key), surface);
    }
    if (!MayMake()) return {};  // asked for again next frame
    return AdoptSprite(assetPath, std::move(key), Rasterize(assetPath, pixelWidth, pixelHeight));
}

TextureHandle SdlPainter::CachedSpriteTexture(const std::string& assetPath, int pixelWidth, int pixelHeight) {
    if (failed_.count(assetPath)) return Placeholder();
    auto it = sprites_.find(SpriteKey{assetPath, std::clamp(pixelWidth, 1, MAX_SPRITE_PIXELS), std::clamp(pixelHeight, 1, MAX_SPRITE_PIXELS)});
    if (it == sprites_.end()) return {};
    it->second.lastUsed = frame_;
    return it->second.handle;
}

size_t SdlPainter::FreeSpritesIdleFor(uint64_t frames) {
    size_t freed = 0;
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        if (frame_ - it->second.lastUsed > frames) {
            DestroyTexture(it->second.handle);
            it = sprites_.erase(it);
            ++freed;
        } else {
            ++it;
        }
    }
    if (freed) ++cacheStamp_;
    return freed;
}

void SdlPainter::BeginFrame() {
    ++frame_;
    if (!pending_.empty()) CollectLargeSprites();
    if (frame_ % 60 != 0) return;
    FreeSpritesIdleFor(uint64_t(spriteIdleFrames));
}

// Drawn in this frame or the last one is kept: those are on screen.
size_t SdlPainter::ReleaseIdleSprites() { return FreeSpritesIdleFor(1); }

void SdlPainter::DrawTexture(TextureHandle tex, const Rect& src, const Rect& dst, const Color& tint, float angleDeg,
                             Vector2 pivot, bool flipX, bool flipY) {
    if (Preparing()) return;  // a picture being made behind the last one: textures only
    SDL_Texture* t = Native(tex);
    if (!t || tint.a <= 0) return;
    SDL_SetTextureColorMod(t, Byte(tint.r), Byte(tint.g), Byte(tint.b));
    SDL_SetTextureAlphaMod(t, Byte(tint.a));
    SDL_Rect s{int(src.x), int(src.y), int(src.width), int(src.height)};
    const SDL_Rect* sp = (src.width > 0 && src.height > 0) ? &s : nullptr;
    SDL_FRect d = ToSdl(dst);
    if (angleDeg == 0 && !flipX && !flipY) {
        SDL_RenderCopyF(renderer_, t, sp, &d);
        return;
    }
    SDL_FPoint center{pivot.x * dst.width, pivot.y * dst.height};
    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(renderer_, t, sp, &d, angleDeg, &center, SDL_RendererFlip(flip));
}

void SdlPainter::DrawGeometry(TextureHandle tex, const std::vector<PaintVertex>& vertices, const std::vector<int>& indices) {
    if (Preparing()) return;  // a picture being made behind the last one: textures only
    if (vertices.empty()) return;
    SDL_Texture* t = tex ? Native(tex) : nullptr;
    if (tex && !t) return;
    if (t) {
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
    } else {
        // Plain triangles blend with the renderer's draw mode, which an opaque FillRect leaves off.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    vertexScratch_.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const PaintVertex& v = vertices[i];
        vertexScratch_[i] = SDL_Vertex{{v.position.x, v.position.y},
                                       {Byte(v.color.r), Byte(v.color.g), Byte(v.color.b), Byte(v.color.a)},
                                       {v.uv.x, v.uv.y}};
    }
    SDL_RenderGeometry(renderer_, t, vertexScratch_.data(), int(vertexScratch_.size()),
                       indices.empty() ? nullptr : indices.data(), int(indices.size()));
}

void SdlPainter::FillRect(const Rect& dst, const Color& c) {
    if (Preparing()) return;  // a picture being made behind the last one: textures only
    if (c.a <= 0) return;
    // An opaque fill is a plain store (the renderer's fast path), a translucent one blends.
    Uint8 a = Byte(c.a);
    SDL_SetRenderDrawBlendMode(renderer_, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), a);
    SDL_FRect d = ToSdl(dst);
    SDL_RenderFillRectF(renderer_, &d);
}

void SdlPainter::DrawLine(Vector2 a, Vector2 b, const Color& c) {
    if (Preparing()) return;  // a picture being made behind the last one: textures only
    if (c.a <= 0) return;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
    SDL_RenderDrawLineF(renderer_, a.x, a.y, b.x, b.y);
}

void SdlPainter::SetClip(const Rect* r) {
    if (!r) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    int x0 = int(std::floor(r->x)), y0 = int(std::floor(r->y));
    int x1 = int(std::ceil(r->x + r->width)), y1 = int(std::ceil(r->y + r->height));
    SDL_Rect c{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    SDL_RenderSetClipRect(renderer_, &c);
}

}  // namespace sw

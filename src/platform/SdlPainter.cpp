/*
 * Draws textures, triangles, rectangles and lines through an SDL renderer and owns the textures
 * behind the handles it gives out. A handle packs a slot index with a generation, and drawing
 * starts by checking both. Sprites are cached by path and pixel size; large ones are rasterized on
 * worker threads and turned into textures on the calling thread. With a software renderer,
 * unscaled copies and fills can be written straight into the target surface, after a flush of the
 * work queued before them. BeginFrame advances the frame counter by which the sprite and tint
 * caches judge what is idle.
 */
#include "platform/SdlPainter.h"

#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SoftBlit.h"

namespace sw {
namespace {

// The low 24 bits of a handle's id are the slot index and the high 8 its generation: 0x02000005 is
// slot 5 in generation 2.
constexpr uint32_t INDEX_BITS = 24;
constexpr uint32_t INDEX_MASK = (1u << INDEX_BITS) - 1;
// A limit for each side, not for the area. Even 4096 x 4096 is 16777216, so the product taken in
// SpriteTexture fits an int.
constexpr int MAX_SPRITE_PIXELS = 4096;
using Clock = std::chrono::steady_clock;

Uint8 Byte(float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Whole-pixel edges, rounded edge by edge: pieces that share an edge (sliced panels, tiles)
// then meet exactly instead of leaving a one-pixel seam where the renderer truncates x and width
// separately.
SDL_FRect ToSdl(const Rect& r) {
    // For x 10.4 and width 5.2 the edges round to 10 and 16, giving width 6; a neighbour that
    // begins at 15.6 also begins at 16.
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
    // Stays within 1..255, the range that fits the 8 generation bits without being 0: serial 1
    // gives 2, serial 255 gives 1.
    firstGeneration_ = serial % 255 + 1;
    slots_[0].generation = firstGeneration_;
    // The serial fills the upper half; FreeSpritesIdleFor counts up in the lower half.
    cacheStamp_ = uint64_t(serial) << 32;
    int w = 0, h = 0;
    if (renderer_ && SDL_GetRendererOutputSize(renderer_, &w, &h) == 0) SetTargetSize(w, h);
    if (renderer_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    // Turns on the paths that read texture memory and write surface pixels themselves. Without it
    // everything goes through the renderer.
    software_ = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) &&
                SDL_BYTEORDER == SDL_LIL_ENDIAN;
}

// The renderer is not destroyed here and must outlive the painter, because destroying an SDL
// renderer also frees the textures that are released below.
SdlPainter::~SdlPainter() {
    if (Painter::Current() == this) Painter::SetCurrent(nullptr);
    // get() waits for a worker that is still running, and the surface it returns has no other
    // owner by now.
    for (auto& [key, job] : pending_)
        if (SDL_Surface* surface = job.get()) SDL_FreeSurface(surface);
    pending_.clear();
    // Tinted copies have textures of their own that sit in no slot, so they need their own pass.
    for (auto& [key, e] : tinted_)
        if (e.copy.texture) SDL_DestroyTexture(e.copy.texture);
    for (auto& s : slots_)
        if (s.texture) SDL_DestroyTexture(s.texture);
}

size_t SdlPainter::TintedCacheSize() const {
    size_t n = 0;
    // Entries still waiting to prove steady have no texture yet and are not counted.
    for (auto& [key, e] : tinted_) n += e.copy.texture != nullptr;
    return n;
}

// Gives null for slot 0, an index out of range, an old generation or an emptied slot. Don't hold
// on to the pointer: DestroyTexture clears a slot and Adopt may hand it to another texture.
const SdlPainter::Slot* SdlPainter::SlotOf(TextureHandle tex) const {
    uint32_t index = tex.id & INDEX_MASK;
    uint32_t gen = tex.id >> INDEX_BITS;
    if (index == 0 || index >= slots_.size()) return nullptr;
    const Slot& s = slots_[index];
    return s.generation == gen && s.texture ? &s : nullptr;
}

// Makes a texture whose pixels the painter can also read itself. The result is in no slot yet, so
// the caller must adopt it or destroy its texture. On failure the texture member is null; a failed
// conversion is only logged, and the texture is still returned.
SdlPainter::Pixels SdlPainter::MakeReadable(int w, int h, Uint32 format, const void* pixels, int pitch) {
    Pixels p;
    // A streaming texture of the software renderer is its own memory in the target's layout: the
    // painter reads it where the renderer does (a lock hands out that memory, copying nothing).
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!t) {
        Log::Error("texture {}x{} not created: {}", w, h, SDL_GetError());
        return p;
    }
    void* mem = nullptr;
    int memPitch = 0;
    if (SDL_LockTexture(t, nullptr, &mem, &memPitch) != 0) {
        Log::Error("texture {}x{} not readable: {}", w, h, SDL_GetError());
        SDL_DestroyTexture(t);
        return p;
    }
    if (pixels && SDL_ConvertPixels(w, h, format, pixels, pitch, SDL_PIXELFORMAT_ARGB8888, mem, memPitch) != 0)
        Log::Error("texture {}x{}: pixels not converted: {}", w, h, SDL_GetError());
    // Without source pixels the texture starts fully transparent, for the caller to fill, as
    // TintedCopy does.
    if (!pixels) std::memset(mem, 0, size_t(memPitch) * size_t(h));
    SDL_UnlockTexture(t);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    p.texture = t;
    // Kept past the unlock on purpose: with the software renderer this memory belongs to the
    // texture and lasts as long as it does.
    p.pixels = static_cast<const uint8_t*>(mem);
    p.pitch = memPitch;
    p.w = w;
    p.h = h;
    return p;
}

// The same checks as SlotOf, for callers that need just the SDL texture.
SDL_Texture* SdlPainter::Native(TextureHandle tex) const {
    uint32_t index = tex.id & INDEX_MASK;
    uint32_t gen = tex.id >> INDEX_BITS;
    if (index == 0 || index >= slots_.size()) return nullptr;
    const Slot& s = slots_[index];
    return s.generation == gen ? s.texture : nullptr;
}

// Takes ownership of the texture and puts it in a slot, a freed one first. A null texture gives an
// empty handle, so callers may pass a creation result on unchecked.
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
        // A reused slot keeps the generation DestroyTexture raised; a brand-new one starts at this
        // painter's first.
        slots_.back().generation = firstGeneration_;
    }
    Slot& slot = slots_[index];
    // Replaces only the Pixels part, so the generation survives for the handle: generation 3 in
    // slot 12 gives 0x0300000C. The readable pointer is null here, and callers that have one set
    // it afterwards.
    static_cast<Pixels&>(slot) = Pixels{t, nullptr, 0, w, h, true};
    return TextureHandle{(slot.generation << INDEX_BITS) | index, w, h};
}

TextureHandle SdlPainter::CreateTexture(int width, int height, const void* rgba, int pitchBytes) {
    if (width <= 0 || height <= 0 || !renderer_) return {};
    if (software_) {
        Pixels p = MakeReadable(width, height, SDL_PIXELFORMAT_RGBA32, rgba, pitchBytes);
        if (!p.texture) return {};
        TextureHandle h = Adopt(p.texture, width, height);
        // Adopt has just cleared the readable pointer and pitch; this puts them back, so that
        // CopyDirect and TintedCopy can use the texture.
        static_cast<Pixels&>(slots_[h.id & INDEX_MASK]) = p;
        return h;
    }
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
    // The renderer's first format is taken only if it is a packed or array format of 4 bytes per
    // pixel, not a FOURCC one; otherwise ARGB8888 stays.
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
    // Must follow Adopt, which switches blending on. The slot's flag repeats the choice for the
    // direct path: CopyDirect then copies rows without blending, and TintedCopy makes no copies of
    // this texture.
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    Slot& slot = slots_[h.id & INDEX_MASK];
    slot.blend = false;
    // The direct path reads 32-bit ARGB only, so in another format the texture is left to the
    // renderer.
    if (software_ && pixels && format == SDL_PIXELFORMAT_ARGB8888) {
        slot.pixels = static_cast<const uint8_t*>(pixels);
        slot.pitch = pitch;
    }
    return h;
}

void SdlPainter::UpdateTexture(TextureHandle tex, const void* rgba, int pitchBytes) {
    const Slot* slot = SlotOf(tex);
    if (!slot || !rgba) return;
    // The tinted copies were made from the old pixels and would go on showing them.
    DropTintedCopies(tex.id);
    Uint32 format = 0;
    SDL_QueryTexture(slot->texture, &format, nullptr, nullptr, nullptr);
    if (format == SDL_PIXELFORMAT_RGBA32) {
        SDL_UpdateTexture(slot->texture, nullptr, rgba, pitchBytes);
        return;
    }
    // Textures made on the software path or by CreateOpaqueTexture may not be in RGBA order, so
    // the new pixels are converted first, in a buffer kept between calls.
    const int w = slot->w, h = slot->h;
    convertScratch_.resize(size_t(w) * size_t(h));
    if (SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, rgba, pitchBytes, format, convertScratch_.data(), w * 4) == 0)
        SDL_UpdateTexture(slot->texture, nullptr, convertScratch_.data(), w * 4);
    else
        Log::Error("texture {}x{}: pixels not converted: {}", w, h, SDL_GetError());
}

// A dead or empty handle is ignored, so destroying the same one twice does no harm.
void SdlPainter::DestroyTexture(TextureHandle tex) {
    SDL_Texture* t = Native(tex);
    if (!t) return;
    DropTintedCopies(tex.id);
    uint32_t index = tex.id & INDEX_MASK;
    SDL_DestroyTexture(t);
    Slot& s = slots_[index];
    static_cast<Pixels&>(s) = Pixels{};
    // Handles to the old texture stop matching from here on. 7 becomes 8, and 255 wraps to 1.
    s.generation = s.generation % 255 + 1;  // never 0, so no live handle is all zero
    freeSlots_.push_back(index);
}

TextureHandle SdlPainter::Placeholder() {
    // Made on first need and again if it was destroyed. It is not entered in sprites_, so the idle
    // sweep leaves it alone.
    if (Native(placeholder_)) return placeholder_;
    // Magenta and black checks: impossible to mistake for real art.
    constexpr int N = 8;
    uint32_t px[N * N];
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            // Halving both coordinates gives blocks of 2 x 2 pixels: (0,0) is bright, (2,0) dark
            // and (2,2) bright again.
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
    // A vector drawing is rasterized at the size asked for; other images load at their own size
    // and are stretched below. Neither loader closes the stream, hence the explicit close.
    if (IMG_isSVG(rw)) s = IMG_LoadSizedSVG_RW(rw, w, h);
    else s = IMG_Load_RW(rw, 0);
#else
    (void)w; (void)h;
    s = IMG_Load_RW(rw, 0);
#endif
    SDL_RWclose(rw);
    // The loader keeps the drawing's own proportions, so one side may come out a pixel or more
    // short of the size asked for; the raster is made exactly that size (a copy at its own size
    // is the cheap one, and what is asked for is what will be drawn).
    if (s && w > 0 && h > 0 && (s->w != w || s->h != h) && s->format->BytesPerPixel == 4) {
        SDL_Surface* exact = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, s->format->format);
        // If the stretch fails the image keeps its own size. AdoptSprite takes the handle's size
        // from the surface, so the two still agree.
        if (exact && SDL_SoftStretchLinear(s, nullptr, exact, nullptr) == 0) {
            SDL_FreeSurface(s);
            s = exact;
        } else if (exact) {
            SDL_FreeSurface(exact);
        }
    }
    return s;
}

}  // namespace

SDL_Surface* SdlPainter::Rasterize(const std::string& assetPath, int w, int h) {
    std::string why;
    std::string file = Resources::Resolve(assetPath, &why);
    if (file.empty()) {
        // Leaves the reason where AdoptSprite picks it up for its log line.
        SDL_SetError("%s", why.c_str());
        return nullptr;
    }
    return RasterizeFile(file, w, h);
}

// Takes ownership of the surface, turns it into a texture and caches it under the key. On failure
// the path goes into failed_, which is keyed without a size, so later requests for it at any size
// get the placeholder at once instead of another attempt and another log line.
TextureHandle SdlPainter::AdoptSprite(const std::string& assetPath, SpriteKey key, SDL_Surface* surface) {
    if (!surface) {
        Log::Error("sprite '{}' cannot be drawn ({}): showing a placeholder", assetPath, SDL_GetError());
        failed_.insert(assetPath);
        return Placeholder();
    }
    TextureHandle h;
    if (software_) {
        Pixels p = MakeReadable(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch);
        if (p.texture) {
            h = Adopt(p.texture, p.w, p.h);
            static_cast<Pixels&>(slots_[h.id & INDEX_MASK]) = p;
        }
    } else {
        h = Adopt(SDL_CreateTextureFromSurface(renderer_, surface), surface->w, surface->h);
    }
    SDL_FreeSurface(surface);
    if (!h) {
        Log::Error("sprite '{}' cannot be drawn ({}): showing a placeholder", assetPath, SDL_GetError());
        failed_.insert(assetPath);
        return Placeholder();
    }
    // Stamped with the current frame, so a sprite just made does not look idle to the next sweep.
    sprites_.insert_or_assign(std::move(key), SpriteEntry{h, frame_});
    return h;
}

bool SdlPainter::StartLargeSprite(const SpriteKey& key) {
    // The path is resolved here on the calling thread; the worker gets only a file name and a
    // size.
    std::string why;
    std::string file = Resources::Resolve(key.path, &why);
    if (file.empty()) {
        Log::Error("sprite '{}' cannot be drawn ({}): showing a placeholder", key.path, why);
        failed_.insert(key.path);
        return false;
    }
    // The async policy matters: a deferred job would never report ready to the zero-second polls,
    // so its sprite would not be collected.
    pending_.emplace(key, std::async(std::launch::async, RasterizeFile, std::move(file), key.w, key.h));
    return true;
}

void SdlPainter::CollectLargeSprites() {
    for (auto it = pending_.begin(); it != pending_.end();) {
        // A zero wait only polls, so a slow image never holds up the frame.
        if (it->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++it;
            continue;
        }
        SDL_Surface* surface = it->second.get();
        // Copied out because erasing the entry destroys the key.
        SpriteKey key = it->first;
        it = pending_.erase(it);
        // SDL keeps errors per thread, so the worker's own message cannot be read here and a
        // general one takes its place.
        if (!surface) SDL_SetError("the image could not be read or rasterized");
        AdoptSprite(key.path, std::move(key), surface);
    }
}

// Starts the work ahead of need and returns no handle. The size is clamped as in SpriteTexture,
// since it is part of the key and the later request has to find the same entry. A sprite already
// cached is only marked as used.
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

// Looks for a known failure, then the cache, and only then makes the sprite. An empty handle means
// not ready yet, and the caller asks again on a later frame; a failure gives the placeholder
// instead. A request for 5000 x 0 is treated as 4096 x 1.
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
        // With WholeFrame() set, the poll is skipped and get() below blocks until the worker has
        // finished.
        if (!WholeFrame() && job->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return {};
        SDL_Surface* surface = job->second.get();
        pending_.erase(job);
        if (!surface) SDL_SetError("the image could not be read or rasterized");
        return AdoptSprite(assetPath, std::move(key), surface);
    }
    if (!MayMake()) return {};  // asked for again next frame
    return AdoptSprite(assetPath, std::move(key), Rasterize(assetPath, pixelWidth, pixelHeight));
}

// Only looks: it starts no work, and gives an empty handle unless this exact size is cached. A hit
// counts as use and keeps the sprite from the sweep.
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
        // In use while it is drawn, also by holders of its handle that no longer ask for it.
        const Slot* slot = SlotOf(it->second.handle);
        const uint64_t used = std::max(it->second.lastUsed, slot ? slot->lastDrawn : 0);
        // With a limit of 1 at frame 100, a sprite used in frame 99 stays and one last used in
        // frame 98 goes.
        if (frame_ - used > frames) {
            DestroyTexture(it->second.handle);
            it = sprites_.erase(it);
            ++freed;
        } else {
            ++it;
        }
    }
    // Raised only when something was freed, so a holder of handles can compare stamps to learn
    // that its own may be dead.
    if (freed) ++cacheStamp_;
    return freed;
}

void SdlPainter::BeginFrame() {
    ++frame_;
    queued_ = true;  // the frame loop queues its own work (bars, viewport) before the painter's
    // Finished images are taken in before the frame draws, so they can appear in it.
    if (!pending_.empty()) CollectLargeSprites();
    // The sweeps run on every 60th frame, so an idle entry may outlive its limit by up to 59
    // frames.
    if (frame_ % 60 != 0) return;
    FreeTintedIdleFor(uint64_t(tintIdleFrames));
    FreeSpritesIdleFor(uint64_t(spriteIdleFrames));
}

void SdlPainter::FreeTintedIdleFor(uint64_t frames) {
    for (auto it = tinted_.begin(); it != tinted_.end();) {
        // Entries without a texture go too; a colour that changes every frame would otherwise
        // leave one behind for each shade.
        if (frame_ - it->second.lastUsed > frames) {
            if (it->second.copy.texture) SDL_DestroyTexture(it->second.copy.texture);
            it = tinted_.erase(it);
        } else {
            ++it;
        }
    }
}

// Drawn in this frame or the last one is kept: those are on screen.
size_t SdlPainter::ReleaseIdleSprites() {
    // The returned count covers sprites only, not the tinted copies dropped here.
    FreeTintedIdleFor(1);
    return FreeSpritesIdleFor(1);
}

// Tries the cheapest route first: a ready tinted copy, then a direct copy into the surface, then
// the renderer. Each step may decline, and the next one draws the same picture.
void SdlPainter::DrawTexture(TextureHandle tex, const Rect& src, const Rect& dst, const Color& tint, float angleDeg,
                             Vector2 pivot, bool flipX, bool flipY) {
    if (Preparing()) return;  // a picture being made behind the last one: textures only
    const Slot* slot = SlotOf(tex);
    if (!slot || tint.a <= 0) return;
    // Sprites whose holders keep the handle without asking for it again stay cached because of
    // this mark.
    const_cast<Slot*>(slot)->lastDrawn = frame_;
    Uint8 r = Byte(tint.r), g = Byte(tint.g), b = Byte(tint.b), a = Byte(tint.a);
    if (a == 0) return;
    const Pixels* from = slot;
    SDL_Rect s{int(src.x), int(src.y), int(src.width), int(src.height)};
    // An empty source rectangle means the whole texture.
    if (src.width <= 0 || src.height <= 0) s = {0, 0, tex.width, tex.height};
    // The AND of the four bytes is 255 only when each of them is 255, so this is true for any real
    // tint.
    if (software_ && (r & g & b & a) != 255) {
        if (const Pixels* copy = TintedCopy(tex, *slot, s, (Uint32(a) << 24) | (Uint32(r) << 16) | (Uint32(g) << 8) | b)) {
            from = copy;
            // The copy holds just the requested piece with the tint already in it, so the source
            // becomes the whole copy and the tint neutral. Leaving either as it was would crop or
            // tint twice.
            s = {0, 0, copy->w, copy->h};
            r = g = b = a = 255;
        }
    }
    SDL_FRect d = ToSdl(dst);
    const bool plain = (r & g & b & a) == 255 && angleDeg == 0 && !flipX && !flipY;
    // Direct copying cannot scale, so the rounded target must have exactly the source's size. A
    // false result falls through to the renderer.
    if (plain && from->pixels && int(d.w) == s.w && int(d.h) == s.h && CopyDirect(*from, s, d)) return;
    SDL_Texture* t = from->texture;
    // SDL stores these on the texture, so they are set even for a neutral tint; the last draw's
    // colour would otherwise stick.
    SDL_SetTextureColorMod(t, r, g, b);
    SDL_SetTextureAlphaMod(t, a);
    Queued();
    const SDL_Rect* sp = (s.x == 0 && s.y == 0 && s.w == from->w && s.h == from->h) ? nullptr : &s;
    if (angleDeg == 0 && !flipX && !flipY) {
        SDL_RenderCopyF(renderer_, t, sp, &d);
        return;
    }
    // The pivot is a fraction of the target's size: 0.5, 0.5 turns the picture about its centre.
    SDL_FPoint center{pivot.x * dst.width, pivot.y * dst.height};
    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(renderer_, t, sp, &d, angleDeg, &center, SDL_RendererFlip(flip));
}

void SdlPainter::DrawGeometry(TextureHandle tex, const std::vector<PaintVertex>& vertices, const std::vector<int>& indices) {
    if (Preparing()) return;  // a picture being made behind the last one: textures only
    if (vertices.empty()) return;
    SDL_Texture* t = tex ? Native(tex) : nullptr;
    // An empty handle asks for plain coloured triangles; a dead one must not turn into that, so
    // nothing is drawn.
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
    Queued();
    // Without indices, SDL takes the vertices in order, three to a triangle.
    SDL_RenderGeometry(renderer_, t, vertexScratch_.data(), int(vertexScratch_.size()),
                       indices.empty() ? nullptr : indices.data(), int(indices.size()));
}

// Returns a ready-tinted copy of a piece, or null when the caller should let the renderer tint it.
// A copy is made only once the same piece and colour are drawn in consecutive frames, so fades
// don't fill the cache with shades used once.
const SdlPainter::Pixels* SdlPainter::TintedCopy(TextureHandle tex, const Pixels& source, const SDL_Rect& src, Uint32 argb) {
    if (!source.pixels || !source.blend || src.x < 0 || src.y < 0 || src.w <= 0 || src.h <= 0 ||
        src.x + src.w > source.w || src.y + src.h > source.h)
        return nullptr;
    auto [it, fresh] = tinted_.try_emplace(TintKey{tex.id, src.x, src.y, src.w, src.h, argb});
    TintEntry& e = it->second;
    // Last used in frame 10 and drawn in 11, the run goes on; drawn next in 12, it starts over.
    if (fresh || e.lastUsed + 1 < frame_) e.firstSeen = frame_;  // a new run of frames drawing it
    e.lastUsed = frame_;
    if (e.copy.texture) return &e.copy;
    if (e.firstSeen == frame_) return nullptr;  // not steady yet: drawn on this frame only
    // The first request of a frame to get this far resets the time spent.
    if (tintFrameMade_ != frame_) {
        tintFrameMade_ = frame_;
        tintMadeMs_ = 0;
    }
    // Checked before the work, not during it, so the last copy may run past the share; the others
    // wait for a later frame.
    if (tintMadeMs_ >= tintMakeShareMs || !MayMake()) return nullptr;
    const auto start = Clock::now();
    // The tint applied as the renderer applies it (every channel times the tint's / 255).
    Pixels copy = MakeReadable(src.w, src.h, SDL_PIXELFORMAT_ARGB8888, nullptr, 0);
    if (copy.texture) {
        auto* out = const_cast<uint8_t*>(copy.pixels);
        for (int y = 0; y < src.h; ++y)
            softblit::TintRow(reinterpret_cast<uint32_t*>(out + size_t(y) * size_t(copy.pitch)),
                              reinterpret_cast<const uint32_t*>(source.pixels + size_t(src.y + y) * size_t(source.pitch)) + src.x,
                              src.w, argb);
    }
    tintMadeMs_ += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    // If no texture could be made the entry stays without one, and a later draw tries again.
    e.copy = copy;
    return e.copy.texture ? &e.copy : nullptr;
}

void SdlPainter::DropTintedCopies(uint32_t textureId) {
    if (tinted_.empty()) return;
    for (auto it = tinted_.begin(); it != tinted_.end();) {
        // The key holds the full handle id, generation included, so copies of another texture in
        // the same slot are not touched.
        if (it->first.texture == textureId) {
            if (it->second.copy.texture) SDL_DestroyTexture(it->second.copy.texture);
            it = tinted_.erase(it);
        } else {
            ++it;
        }
    }
}

// Works out which surface pixels a rectangle, given relative to the viewport, may touch. False
// means the surface cannot be written directly and the renderer must draw; true with an empty area
// means nothing is visible and the caller is done.
bool SdlPainter::DirectArea(const SDL_Rect& d, SDL_Rect& area) {
    SDL_Surface* s = surface_;
    if (!s || !s->format || s->format->BytesPerPixel != 4 || s->format->Rmask != 0x00ff0000u ||
        s->format->Gmask != 0x0000ff00u || s->format->Bmask != 0x000000ffu || SDL_GetRenderTarget(renderer_))
        return false;
    SDL_Rect vp;
    SDL_RenderGetViewport(renderer_, &vp);
    SDL_Rect bounds{0, 0, s->w, s->h};
    area = {0, 0, 0, 0};
    if (!SDL_IntersectRect(&bounds, &vp, &bounds)) return true;
    if (SDL_RenderIsClipEnabled(renderer_)) {
        SDL_Rect clip;
        SDL_RenderGetClipRect(renderer_, &clip);
        // SDL gives the clip relative to the viewport, while bounds is in surface pixels.
        clip.x += vp.x;
        clip.y += vp.y;
        if (!SDL_IntersectRect(&bounds, &clip, &bounds)) return true;
    }
    // With the viewport at x 100, a rectangle at -20 and 50 wide covers 80 to 130, of which 100 to
    // 130 is left.
    SDL_Rect want{vp.x + d.x, vp.y + d.y, d.w, d.h};
    if (!SDL_IntersectRect(&want, &bounds, &area)) {
        area = {0, 0, 0, 0};
        return true;
    }
    if (queued_) {
        SDL_RenderFlush(renderer_);  // what the renderer was asked to draw before lies underneath
        queued_ = false;
    }
    ++directDraws_;
    return true;
}

// The colour comes with its top byte zero and the alpha apart. False means nothing was written, so
// FillRect can still use the renderer.
bool SdlPainter::FillDirect(const SDL_FRect& d, Uint32 pixel, Uint8 a) {
    SDL_Rect area;
    if (!DirectArea(SDL_Rect{int(d.x), int(d.y), int(d.w), int(d.h)}, area)) return false;
    if (area.w <= 0 || area.h <= 0) return true;
    SDL_Surface* s = surface_;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
    auto* first = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + size_t(area.y) * size_t(s->pitch)) + area.x;
    // The surface's pitch is in bytes; the row steps below count 32-bit pixels.
    const int pitch = s->pitch / 4;
    if (a == 255) {
        // Goes row by row because a row in memory may be longer than the surface is wide.
        for (int y = 0; y < area.h; ++y) std::fill_n(first + size_t(y) * size_t(pitch), area.w, pixel | 0xff000000u);
    } else {
        softblit::FillRect(first, pitch, area.w, area.h, pixel, a);
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return true;
}

bool SdlPainter::CopyDirect(const Pixels& src, const SDL_Rect& piece, const SDL_FRect& d) {
    // A piece reaching outside its texture would read foreign memory here, so it is left to the
    // renderer.
    if (piece.x < 0 || piece.y < 0 || piece.x + piece.w > src.w || piece.y + piece.h > src.h) return false;
    SDL_Rect area;
    const SDL_Rect at{int(d.x), int(d.y), piece.w, piece.h};
    if (!DirectArea(at, area)) return false;
    if (area.w <= 0 || area.h <= 0) return true;
    SDL_Surface* s = surface_;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
    // The area is in surface pixels but the target is relative to the viewport, so its origin is
    // needed again. With the viewport at 100, the target at -20 and the piece starting at 4, the
    // visible part begins at 4 + (100 - 80) = 24 in the source.
    SDL_Rect vp;
    SDL_RenderGetViewport(renderer_, &vp);
    // Where the visible part starts inside the piece.
    const int sx = piece.x + (area.x - (vp.x + at.x)), sy = piece.y + (area.y - (vp.y + at.y));
    auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + size_t(area.y) * size_t(s->pitch)) + area.x;
    auto* from = reinterpret_cast<const uint32_t*>(src.pixels + size_t(sy) * size_t(src.pitch)) + sx;
    // Opaque textures replace what lies beneath, so plain row copies are enough for them.
    if (src.blend) {
        softblit::BlendRect(to, s->pitch / 4, from, src.pitch / 4, area.w, area.h);
    } else {
        for (int y = 0; y < area.h; ++y)
            std::memcpy(to + size_t(y) * size_t(s->pitch / 4), from + size_t(y) * size_t(src.pitch / 4), size_t(area.w) * 4);
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return true;
}

void SdlPainter::FillRect(const Rect& dst, const Color& c) {
    if (Preparing()) return;  // a picture being made behind the last one: textures only
    if (c.a <= 0) return;
    Uint8 a = Byte(c.a);
    // An alpha above zero can still round to nothing: 0.001 becomes 0.
    if (a == 0) return;
    SDL_FRect d = ToSdl(dst);
    if (software_ && FillDirect(d, (Uint32(Byte(c.r)) << 16) | (Uint32(Byte(c.g)) << 8) | Byte(c.b), a)) return;
    // An opaque fill is a plain store (the renderer's fast path), a translucent one blends.
    SDL_SetRenderDrawBlendMode(renderer_, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), a);
    Queued();
    SDL_RenderFillRectF(renderer_, &d);
}

void SdlPainter::DrawLine(Vector2 a, Vector2 b, const Color& c) {
    if (Preparing()) return;  // a picture being made behind the last one: textures only
    if (c.a <= 0) return;
    // Set on each call because an opaque FillRect leaves blending off.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
    Queued();
    SDL_RenderDrawLineF(renderer_, a.x, a.y, b.x, b.y);
}

// Null lifts the clip. Edges are rounded outwards, so pixels covered only in part stay visible: x
// 10.4 with width 5.2 clips from 10 to 16.
void SdlPainter::SetClip(const Rect* r) {
    if (!r) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    int x0 = int(std::floor(r->x)), y0 = int(std::floor(r->y));
    int x1 = int(std::ceil(r->x + r->width)), y1 = int(std::ceil(r->y + r->height));
    // A negative size becomes an empty clip, for which DirectArea reports nothing visible.
    SDL_Rect c{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    SDL_RenderSetClipRect(renderer_, &c);
}

}  // namespace sw

/*
 * Brings two image files into one byte layout, walks them in step and gathers the largest, mean
 * and share-of-pixels differences in a single pass. A load failure or a size mismatch leaves ok
 * false, the reason in error and the numbers at zero. The diff image, when asked for, is painted
 * during the same pass and saved at the end.
 */
#include "platform/ui/ImageDiff.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>

namespace sw::ui {

namespace {
SDL_Surface* LoadRgba(const std::string& path, std::string& error) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) { error = path + ": " + IMG_GetError(); return nullptr; }
    // On a little-endian machine this packed format lies in memory as R, G, B, A, one byte each,
    // which lets the comparison index channels as x * 4 + c.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(raw);
    if (!s) error = path + ": " + SDL_GetError();
    return s;
}
}  // namespace

ImageDiff CompareImages(const std::string& expected, const std::string& actual, int threshold, const std::string& diffPath) {
    ImageDiff d;
    SDL_Surface* a = LoadRgba(expected, d.error);
    // Not tried once the first file has failed, so error keeps the first failure.
    SDL_Surface* b = a ? LoadRgba(actual, d.error) : nullptr;
    if (a && b && (a->w != b->w || a->h != b->h))
        d.error = "sizes differ: " + std::to_string(a->w) + "x" + std::to_string(a->h) + " and " + std::to_string(b->w) + "x" +
                  std::to_string(b->h);
    if (a && b && d.error.empty()) {
        d.ok = true;
        d.width = a->w;
        d.height = a->h;
        SDL_Surface* diff = diffPath.empty() ? nullptr : SDL_ConvertSurfaceFormat(b, SDL_PIXELFORMAT_ABGR8888, 0);
        long long sum = 0, differing = 0;
        for (int y = 0; y < a->h; ++y) {
            // Rows are stepped by pitch because a surface may pad them beyond width * 4 bytes.
            auto* pa = static_cast<const uint8_t*>(a->pixels) + y * a->pitch;
            auto* pb = static_cast<const uint8_t*>(b->pixels) + y * b->pitch;
            auto* pd = diff ? static_cast<uint8_t*>(diff->pixels) + y * diff->pitch : nullptr;
            for (int x = 0; x < a->w; ++x) {
                int worst = 0;
                // Alpha is not compared. With a threshold of 40, channel differences of 10, 41 and
                // 0 add 51 to the sum and make the pixel count as differing, since its worst is
                // 41.
                for (int c = 0; c < 3; ++c) {
                    int delta = std::abs(int(pa[x * 4 + c]) - int(pb[x * 4 + c]));
                    sum += delta;
                    worst = std::max(worst, delta);
                }
                d.maxDifference = std::max(d.maxDifference, worst);
                bool off = worst > threshold;
                if (off) ++differing;
                if (pd) {
                    uint8_t* p = pd + x * 4;
                    if (off) { p[0] = 255; p[1] = 0; p[2] = 0; }
                    else { p[0] = uint8_t(p[0] / 3); p[1] = uint8_t(p[1] / 3); p[2] = uint8_t(p[2] / 3); }
                    p[3] = 255;
                }
            }
        }
        double pixels = double(a->w) * double(a->h);
        d.meanDifference = double(sum) / (pixels * 3);
        d.fractionDiffering = double(differing) / pixels;
        if (diff) {
            IMG_SavePNG(diff, diffPath.c_str());
            SDL_FreeSurface(diff);
        }
    }
    if (a) SDL_FreeSurface(a);
    if (b) SDL_FreeSurface(b);
    return d;
}

}  // namespace sw::ui

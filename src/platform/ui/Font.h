#pragma once
// Fonts for UI text: DejaVu faces opened through SDL2_ttf at integer pixel sizes, with cached
// glyph metrics (for layout, usable without any renderer) and glyph bitmaps packed into atlas
// textures of the current painter (for drawing).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Painter.h"

namespace sw::ui {

enum class FontStyle : uint8_t { Regular = 0, Bold = 1, Italic = 2, BoldItalic = 3 };

struct GlyphMetrics {
    float advance = 0;             // pixels
    int minX = 0, maxX = 0, minY = 0, maxY = 0;  // outline box relative to pen and baseline, y up
    bool provided = false;         // false: the face has no glyph for this code point
};

// Where a glyph's bitmap lives in an atlas texture, and where to put it relative to the pen
// position on the baseline (pixels, y down).
struct GlyphImage {
    TextureHandle texture;
    Rect src;
    float offsetX = 0, offsetY = 0;
    bool empty = true;  // blank glyphs (space) draw nothing
};

class FontFace {
public:
    FontFace(void* ttfFont, int pixelSize);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    int PixelSize() const { return pixelSize_; }
    float Ascent() const { return ascent_; }    // above the baseline, positive
    float Descent() const { return descent_; }  // below the baseline, positive
    float LineSkip() const { return lineSkip_; }
    bool Valid() const { return font_ != nullptr; }

    const GlyphMetrics& Metrics(char32_t cp);
    float Kerning(char32_t prev, char32_t cur);
    // Width in pixels of plain UTF-8 text as SDL_ttf measures it (the baseline of the benchmarks).
    int MeasurePlainUtf8(const char* utf8);

    // Bitmap of a glyph in the atlas of the current painter; null without a painter.
    const GlyphImage* Image(char32_t cp, Painter& painter);
    // Uploads atlas pages written since the last call; call once before drawing a batch.
    void FlushAtlas(Painter& painter);
    void DropTextures();  // the painter went away: forget every texture handle

private:
    struct Page {
        TextureHandle texture;
        int size = 0;                  // side, pixels
        std::vector<uint32_t> pixels;  // RGBA8, white with coverage in alpha
        int cursorX = 0, cursorY = 0, rowHeight = 0;
        bool dirty = false;
    };
    bool Pack(int w, int h, Page*& page, int& x, int& y, Painter& painter);

    void* font_;
    int pixelSize_;
    int pageSize_;   // side of this face's atlas pages: small faces get small pages
    float ascent_ = 0, descent_ = 0, lineSkip_ = 0;
    std::unordered_map<char32_t, GlyphMetrics> metrics_;
    std::unordered_map<uint64_t, float> kerning_;
    std::unordered_map<char32_t, GlyphImage> images_;
    std::vector<std::unique_ptr<Page>> pages_;
};

// Every face the UI uses, opened on first use and kept for the life of the program.
class FontLibrary {
public:
    static FontLibrary& Get();
    // The face of a style at a pixel size (clamped to 1..512). Never null; a face whose file
    // failed to open reports zero metrics and draws nothing (the error is logged once).
    FontFace& Face(FontStyle style, int pixelSize);
    // Font files per style (defaults: the DejaVu Sans family of the system).
    void SetFontFile(FontStyle style, std::string path);
    // Drops every atlas texture when the painter changed (new backend, tests swapping painters).
    void SyncPainter(Painter* painter);

private:
    FontLibrary();
    std::string files_[4];
    std::map<std::pair<int, int>, std::unique_ptr<FontFace>> faces_;
    Painter* painter_ = nullptr;
    bool reportedFailure_[4] = {false, false, false, false};
};

// UTF-8 to code points; invalid bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view s);
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace sw::ui

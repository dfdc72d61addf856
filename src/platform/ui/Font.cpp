/*
 * Opens font faces through SDL_ttf and supplies text code with cached metrics, kerning and glyph
 * bitmaps. FontLibrary hands out one FontFace per style and pixel size. A face answers layout
 * queries without a painter, while Image renders a glyph once, crops it and has Pack place it in
 * an atlas page held in memory. New pixels reach the texture only through FlushAtlas, so it must
 * run after the Image calls and before drawing. SyncPainter has to see a new painter before Image
 * is used with it, since cached glyphs hold texture handles of the old one.
 */
#include "platform/ui/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "platform/Log.h"

namespace sw::ui {

namespace {
constexpr int ATLAS_SIZE = 512;   // the largest atlas page

// A page holding about a whole alphabet of this face: a new face (a text at a new size) then
// costs a small page to clear, create and upload, not always the largest.
int PageSizeFor(int pixelSize) {
    // Doubles from 128 until about eight glyph heights fit: 16 pixels gives 128, 20 gives 256 (160
    // needed), and anything above 32 gives 512.
    int side = 128;
    while (side < ATLAS_SIZE && side < pixelSize * 8) side *= 2;
    return side;
}
constexpr int GLYPH_PADDING = 1;  // keeps linear filtering from bleeding neighbours in

TTF_Font* Ttf(void* f) { return static_cast<TTF_Font*>(f); }
}  // namespace

// --- UTF-8 ---------------------------------------------------------------------

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    // A code point takes at least one byte, so the byte count is an upper bound and the string
    // never regrows.
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The high bits of the lead byte give the sequence length; 0 marks a stray continuation
        // byte or an impossible lead.
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 0;
        if (len == 0 || i + size_t(len) > s.size()) { out.push_back(0xfffd); ++i; continue; }
        // Keeps the payload bits of the lead byte; each continuation byte then adds six. E2 82 AC
        // starts as 2, becomes 0x82 and ends as 0x20AC.
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1f) : len == 3 ? (c & 0x0f) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + size_t(k)]);
            if ((cc & 0xc0) != 0x80) { ok = false; break; }
            cp = (cp << 6) | (cc & 0x3f);
        }
        // Only the lead byte is skipped after a broken sequence, so decoding picks up again at the
        // next one. E2 82 41 yields U+FFFD twice and then the letter A, which is not swallowed.
        if (!ok) { out.push_back(0xfffd); ++i; continue; }
        out.push_back(cp);
        i += size_t(len);
    }
    return out;
}

// Picks the shortest encoding by range. The caller must pass a real code point, as the value is
// not checked.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) out.push_back(char(cp));
    else if (cp < 0x800) { out.push_back(char(0xc0 | (cp >> 6))); out.push_back(char(0x80 | (cp & 0x3f))); }
    else if (cp < 0x10000) {
        out.push_back(char(0xe0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3f)));
        out.push_back(char(0x80 | (cp & 0x3f)));
    } else {
        out.push_back(char(0xf0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3f)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3f)));
        out.push_back(char(0x80 | (cp & 0x3f)));
    }
}

// --- FontFace ------------------------------------------------------------------

FontFace::FontFace(void* ttfFont, int pixelSize)
    : font_(ttfFont), pixelSize_(pixelSize), pageSize_(PageSizeFor(pixelSize)) {
    // The face owns the font from here on and closes it in the destructor. With a null font all
    // measurements stay 0 and the other methods return blanks.
    if (!font_) return;
    TTF_SetFontKerning(Ttf(font_), 1);
    ascent_ = float(TTF_FontAscent(Ttf(font_)));
    // SDL_ttf reports the descent as a negative number; it is stored positive.
    descent_ = float(-TTF_FontDescent(Ttf(font_)));
    lineSkip_ = float(TTF_FontLineSkip(Ttf(font_)));
}

FontFace::~FontFace() {
    if (font_) TTF_CloseFont(Ttf(font_));
}

const GlyphMetrics& FontFace::Metrics(char32_t cp) {
    auto it = metrics_.find(cp);
    if (it != metrics_.end()) return it->second;
    GlyphMetrics m;
    if (font_) {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
        if (TTF_GlyphIsProvided32(Ttf(font_), cp) &&
            TTF_GlyphMetrics32(Ttf(font_), cp, &minx, &maxx, &miny, &maxy, &adv) == 0) {
            m = {float(adv), minx, maxx, miny, maxy, true};
        } else if (cp != 0xfffd) {
            // The recursion ends after one step, because U+FFFD itself never enters this branch.
            // The copy is cached under cp with provided off, which tells Image to draw the
            // replacement glyph.
            m = Metrics(0xfffd);  // shown as the replacement character
            m.provided = false;
        }
    }
    // Elements of an unordered_map do not move when it grows, so returned references survive later
    // lookups.
    return metrics_.emplace(cp, m).first->second;
}

float FontFace::Kerning(char32_t prev, char32_t cur) {
    if (!font_) return 0;
    // Packs the ordered pair into one key, previous character in the high half, so AV and VA are
    // cached separately.
    uint64_t key = (uint64_t(prev) << 32) | cur;
    auto it = kerning_.find(key);
    if (it != kerning_.end()) return it->second;
    float k = float(TTF_GetFontKerningSizeGlyphs32(Ttf(font_), prev, cur));
    kerning_.emplace(key, k);
    return k;
}

int FontFace::MeasurePlainUtf8(const char* utf8) {
    int w = 0, h = 0;
    if (font_) TTF_SizeUTF8(Ttf(font_), utf8, &w, &h);
    return w;
}

// Fills pages row by row, left to right. Only the newest page is considered; space left on earlier
// ones is not used again.
bool FontFace::Pack(int w, int h, Page*& page, int& x, int& y, Painter& painter) {
    if (w + GLYPH_PADDING > ATLAS_SIZE || h + GLYPH_PADDING > ATLAS_SIZE) return false;
    // A glyph too big for this face's pages gets pages of the largest size from then on.
    if (w + GLYPH_PADDING > pageSize_ || h + GLYPH_PADDING > pageSize_) pageSize_ = ATLAS_SIZE;
    page = pages_.empty() ? nullptr : pages_.back().get();
    if (page && page->size < std::max(w, h) + GLYPH_PADDING) page = nullptr;
    if (page) {
        // With 128-pixel pages, a glyph 10 wide at cursorX 120 would need 131, so it starts a new
        // row below the tallest glyph of the current one.
        if (page->cursorX + w + GLYPH_PADDING > page->size) {
            page->cursorX = 0;
            page->cursorY += page->rowHeight + GLYPH_PADDING;
            page->rowHeight = 0;
        }
        if (page->cursorY + h + GLYPH_PADDING > page->size) page = nullptr;
    }
    if (!page) {
        auto p = std::make_unique<Page>();
        p->size = pageSize_;
        // Transparent white rather than zero, so filtering at a glyph's edge blends towards white
        // and does not darken the tint.
        p->pixels.assign(size_t(p->size) * size_t(p->size), 0x00ffffffu);
        p->texture = painter.CreateTexture(p->size, p->size, p->pixels.data(), p->size * 4);
        if (!p->texture) return false;
        pages_.push_back(std::move(p));
        page = pages_.back().get();
    }
    x = page->cursorX;
    y = page->cursorY;
    page->cursorX += w + GLYPH_PADDING;
    page->rowHeight = std::max(page->rowHeight, h);
    return true;
}

const GlyphImage* FontFace::Image(char32_t cp, Painter& painter) {
    auto it = images_.find(cp);
    if (it != images_.end()) return &it->second;
    // The null is not cached, so callers must cope with it and ask again.
    if (!Painter::MayMake()) return nullptr;  // made on a later frame
    GlyphImage img;
    const GlyphMetrics& m = Metrics(cp);
    char32_t drawn = m.provided ? cp : char32_t(0xfffd);
    SDL_Surface* raw = font_ ? TTF_RenderGlyph32_Blended(Ttf(font_), drawn, SDL_Color{255, 255, 255, 255}) : nullptr;
    // ARGB8888 puts the alpha in the top byte of each 32-bit pixel, which alphaAt relies on.
    SDL_Surface* s = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (raw) SDL_FreeSurface(raw);
    if (s) {
        // Crop to the inked pixels; place the bitmap by the outline box.
        int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
        SDL_LockSurface(s);
        auto alphaAt = [&](int x, int y) {
            auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
            return uint8_t(row[x] >> 24);
        };
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x)
                if (alphaAt(x, y)) { x0 = std::min(x0, x); x1 = std::max(x1, x); y0 = std::min(y0, y); y1 = std::max(y1, y); }
        // False when no pixel had any alpha, as for a space; the blank entry is still cached
        // below.
        if (x1 >= x0) {
            int w = x1 - x0 + 1, h = y1 - y0 + 1;
            Page* page = nullptr;
            int px = 0, py = 0;
            if (Pack(w, h, page, px, py, painter)) {
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        page->pixels[size_t(py + y) * size_t(page->size) + size_t(px + x)] =
                            (uint32_t(alphaAt(x0 + x, y0 + y)) << 24) | 0x00ffffffu;
                page->dirty = true;
                img.texture = page->texture;
                img.src = Rect{float(px), float(py), float(w), float(h)};
                // Outline box, widened to the inked size (antialiasing may add a pixel).
                img.offsetX = float(m.minX) - std::max(0.0f, (float(w) - float(m.maxX - m.minX)) * 0.5f);
                // The y axis flips here. With maxY 10, minY 0 and 12 inked rows the offset is -10
                // - 1 = -11, splitting the two extra rows between top and bottom.
                img.offsetY = -float(m.maxY) - std::max(0.0f, (float(h) - float(m.maxY - m.minY)) * 0.5f);
                img.empty = false;
            }
        }
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
    }
    return &images_.emplace(cp, img).first->second;
}

void FontFace::FlushAtlas(Painter& painter) {
    for (auto& p : pages_)
        if (p->dirty) {
            painter.UpdateTexture(p->texture, p->pixels.data(), p->size * 4);
            p->dirty = false;
        }
}

// Images point into the pages' textures, so both go together, and pointers returned by Image
// become invalid. Metrics and kerning do not depend on the painter and stay.
void FontFace::DropTextures() {
    images_.clear();
    pages_.clear();
}

// --- FontLibrary ---------------------------------------------------------------

FontLibrary& FontLibrary::Get() {
    static FontLibrary lib;
    return lib;
}

FontLibrary::FontLibrary() {
    // The order must match the values of FontStyle, which index this array.
    const std::string dir = "/usr/share/fonts/truetype/dejavu/";
    files_[0] = dir + "DejaVuSans.ttf";
    files_[1] = dir + "DejaVuSans-Bold.ttf";
    files_[2] = dir + "DejaVuSans-Oblique.ttf";
    files_[3] = dir + "DejaVuSans-BoldOblique.ttf";
}

void FontLibrary::SetFontFile(FontStyle style, std::string path) {
    files_[int(style) & 3] = std::move(path);
    // Destroys the faces opened from the old file at every size, so references obtained from Face
    // for this style must not be kept across this call.
    for (auto it = faces_.begin(); it != faces_.end();)
        it = it->first.first == (int(style) & 3) ? faces_.erase(it) : std::next(it);
    reportedFailure_[int(style) & 3] = false;
}

FontFace& FontLibrary::Face(FontStyle style, int pixelSize) {
    int s = int(style) & 3;
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto key = std::make_pair(s, pixelSize);
    auto it = faces_.find(key);
    if (it != faces_.end()) return *it->second;
    if (!TTF_WasInit() && TTF_Init() != 0) Log::Error("fonts: TTF_Init failed: {}", TTF_GetError());
    TTF_Font* f = TTF_WasInit() ? TTF_OpenFont(files_[s].c_str(), pixelSize) : nullptr;
    // Reported once per style, not per size. The face is stored even with a null font, so the open
    // is not retried until SetFontFile removes it.
    if (!f && !reportedFailure_[s]) {
        Log::Error("fonts: cannot open {}: {}", files_[s], TTF_GetError());
        reportedFailure_[s] = true;
    }
    return *faces_.emplace(key, std::make_unique<FontFace>(f, pixelSize)).first->second;
}

// Only the address is compared. The faces stay open and rebuild their glyph images on demand.
void FontLibrary::SyncPainter(Painter* painter) {
    if (painter == painter_) return;
    painter_ = painter;
    for (auto& [k, f] : faces_) f->DropTextures();
}

}  // namespace sw::ui

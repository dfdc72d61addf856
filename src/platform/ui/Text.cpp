/*
 * Draws a label in three steps: markup is parsed, the result is laid out in canvas-scaled pixels,
 * and the glyphs, icons and line decorations are painted from that layout. Parsed and Layout keep
 * their last result with a copy of the inputs and compare these on each call, so the public fields
 * can be changed freely without a notification. Paint pulls the whole chain, then draws the shadow
 * copies and the text through the same PaintGlyphs.
 */
#include "platform/ui/Text.h"

#include <cmath>

#include "platform/Screen.h"

namespace sw {

SW_REGISTER_COMPONENT(Text);

// Built on the first call and kept until the program ends, so the returned reference stays valid.
const std::vector<std::string>& Text::DefaultIconAtlas() {
    static const std::vector<std::string> atlas{"sprites/ui/icon_coin.svg", "sprites/ui/icon_gem.svg",
                                                "sprites/ui/icon_ad.svg"};
    return atlas;
}

float Text::LayoutScale() const {
    Canvas* c = GetCanvas();
    return c ? c->ScaleFactor() : 1.0f;
}

const ui::RichText& Text::Parsed() {
    // parsedValid_ covers the first call, when an empty text would already equal the empty stored
    // copy.
    if (!parsedValid_ || parsedRich_ != richText || parsedText_ != text) {
        parsed_ = richText ? ui::ParseRichText(text) : ui::PlainRichText(text);
        parsedText_ = text;
        parsedRich_ = richText;
        parsedValid_ = true;
        // A new text can have the same rect and font settings, so the layout key alone would not
        // notice the change.
        layoutValid_ = false;
        ++parseCount_;
    }
    return parsed_;
}

ui::LayoutSettings Text::Settings(float scale, float size) const {
    // Lengths are multiplied by the scale, while lineSpacing and tabWidth are in ems and follow
    // the font size by themselves.
    ui::LayoutSettings s;
    Rect r = rectTransform()->GetRect();
    s.width = r.width * scale;
    s.height = r.height * scale;
    s.fontSize = size * scale;
    s.unitScale = scale;
    s.bold = bold;
    s.italic = italic;
    s.align = alignment;
    s.verticalAlign = verticalAlignment;
    s.wrap = wordWrap;
    s.lineSpacing = lineSpacing;
    s.tabWidth = tabWidth;
    return s;
}

const ui::TextLayout& Text::Layout() {
    // Has to come before the cache test below, since parsing may clear layoutValid_.
    const ui::RichText& rich = Parsed();
    const float scale = LayoutScale();
    ui::LayoutSettings key = Settings(scale, fontSize);
    // The size bounds count only with autoSize on; otherwise editing them keeps the cached layout.
    if (layoutValid_ && key == layoutKey_ && layoutAutoKey_ == autoSize &&
        (!autoSize || (layoutMinKey_ == fontSizeMin && layoutMaxKey_ == fontSizeMax)))
        return layout_;
    auto& fonts = ui::FontLibrary::Get();
    if (!autoSize) {
        layout_ = ui::LayoutRichText(rich, key, fonts);
        resolvedFontSize_ = fontSize;
        ++layoutCount_;
    } else {
        // Largest whole pixel size between the bounds that fits the rect.
        int lo = std::max(1, int(std::floor(fontSizeMin * scale))), hi = std::max(lo, int(std::floor(fontSizeMax * scale)));
        auto attempt = [&](int px) {
            ui::LayoutSettings s = key;
            s.fontSize = float(px);
            ++layoutCount_;
            return ui::LayoutRichText(rich, s, fonts);
        };
        // The largest size goes first, so text that already fits costs one layout.
        ui::TextLayout best = attempt(hi);
        int bestPx = hi;
        if (best.overflows) {
            ui::TextLayout small = attempt(lo);
            best = small;
            bestPx = lo;
            int a = lo, b = hi;  // a fits (or is the floor), b does not
            // Halves the gap while a fits and b overflows, until they are neighbours. With bounds
            // of 18 and 72 pixels it tries 45, then 31 if 45 overflows or 58 if it fits, and needs
            // at most six steps. If even the smallest size overflows, the loop is skipped and that
            // layout is used as it is.
            while (!small.overflows && b - a > 1) {
                int mid = (a + b) / 2;
                ui::TextLayout m = attempt(mid);
                if (m.overflows) b = mid;
                else { a = mid; best = std::move(m); bestPx = mid; }
            }
        }
        layout_ = std::move(best);
        // Back to canvas units: 45 pixels at a scale of 1.5 is reported as 30.
        resolvedFontSize_ = float(bestPx) / scale;
    }
    layoutKey_ = key;
    layoutAutoKey_ = autoSize;
    layoutMinKey_ = fontSizeMin;
    layoutMaxKey_ = fontSizeMax;
    layoutValid_ = true;
    return layout_;
}

// Lays out afresh on each call, leaving the cached layout and LayoutCount alone. It measures at
// fontSize even when autoSize is on.
Vector2 Text::PreferredSize() {
    const float scale = LayoutScale();
    ui::LayoutSettings s = Settings(scale, fontSize);
    s.width = 0;
    s.height = 0;
    s.wrap = false;
    ui::TextLayout l = ui::LayoutRichText(Parsed(), s, ui::FontLibrary::Get());
    return {l.contentWidth / scale, l.contentHeight / scale};
}

void Text::PaintGlyphs(UiPaintContext& ctx, const ui::TextLayout& layout, Vector2 origin, float k, Vector2 offset,
                       float alphaScale, const Color* override) {
    Painter& p = *ctx.painter;
    // In layout pixels, with half a pixel of tolerance for rounding: a rect 100 high at scale 2
    // gives 200.5. A line whose bottom passes the limit is dropped whole, decorations included.
    const float limit = overflow == Overflow::Truncate ? rectTransform()->GetRect().height * LayoutScale() + 0.5f : 1e30f;
    const auto& atlas = iconAtlas.empty() ? DefaultIconAtlas() : iconAtlas;
    // A tag colour replaces the label's colour but is still multiplied by its alpha. The override,
    // used for the shadow, swaps the RGB and keeps the computed alpha as a factor, so a fading
    // label fades its shadow too.
    auto colorOf = [&](bool set, const Color& tag, const Color& fallback) {
        Color base = set ? Color{tag.r, tag.g, tag.b, tag.a * color.a} : fallback;
        Color c = PaintColor(ctx, base);
        if (override) c = {override->r, override->g, override->b, override->a * c.a};
        c.a *= alphaScale;
        return c;
    };
    for (const auto& g : layout.glyphs) {
        const auto& line = layout.lines[size_t(g.line)];
        if (line.top + line.height > limit) continue;
        if (g.sprite >= 0) {
            // An index outside the atlas draws nothing, but the layout still keeps its space.
            if (size_t(g.sprite) >= atlas.size()) continue;
            float size = g.spriteSize * k;
            int px = std::max(1, int(std::lround(size)));
            TextureHandle tex = p.SpriteTexture(atlas[size_t(g.sprite)], px, px);
            if (!tex) continue;
            // Untagged icons fall back to white, so they take the label's alpha but not its
            // colour.
            Color c = colorOf(g.colorSet, g.color, Color{1, 1, 1, color.a});
            Rect dst{origin.x + offset.x + g.x * k, origin.y + offset.y + (g.spriteBottom - g.spriteSize) * k, size, size};
            p.DrawTexture(tex, Rect{}, dst, c);
            continue;
        }
        const ui::GlyphImage* img = g.face->Image(g.codepoint, p);
        if (!img || img->empty) continue;
        Color c = colorOf(g.colorSet, g.color, color);
        Rect dst{origin.x + offset.x + (g.x + img->offsetX) * k, origin.y + offset.y + (g.baseline + img->offsetY) * k,
                 img->src.width * k, img->src.height * k};
        p.DrawTexture(img->texture, img->src, dst, c);
    }
    for (const auto& d : layout.decorations) {
        const auto& line = layout.lines[size_t(d.line)];
        if (line.top + line.height > limit) continue;
        Color c = colorOf(d.colorSet, d.color, color);
        float t = d.thickness * k;
        // d.y is the middle of the stroke, hence the shift up by half its thickness.
        p.FillRect({origin.x + offset.x + d.x0 * k, origin.y + offset.y + d.y * k - t * 0.5f, (d.x1 - d.x0) * k, t}, c);
    }
}

void Text::Paint(UiPaintContext& ctx) {
    if (text.empty()) return;
    const ui::TextLayout& layout = Layout();
    Painter& p = *ctx.painter;
    // Bitmaps first, uploaded once, then the draws that use them.
    for (const auto& g : layout.glyphs)
        if (g.sprite < 0 && g.face) g.face->Image(g.codepoint, p);
    for (const auto& g : layout.glyphs)
        if (g.face) g.face->FlushAtlas(p);

    RectTransform* rt = rectTransform();
    Rect r = rt->GetRect();
    Vector3 topLeft = rt->TransformPoint({r.x, r.yMax(), 0});
    // World y grows upwards and painter y downwards: on a screen 1080 high, y = 1000 becomes 80.
    Vector2 origin{topLeft.x, float(Screen::height) - topLeft.y};
    const float scale = LayoutScale();
    // Stretches the finished layout instead of redoing it, so a scale animation doesn't trigger a
    // new layout each frame. A lossy scale of 1.65 on a canvas scale of 1.5 gives 1.1.
    const float k = scale > 0 ? rt->LossyScale().x / scale : 1.0f;  // pop-in scale on top of the canvas
    if (k <= 0) return;
    if (shadow && shadowColor.a > 0) {
        const float soft = shadowSoftness * scale * k;
        const Vector2 off{shadowOffset.x * scale * k, -shadowOffset.y * scale * k};
        // A soft shadow is one centre copy plus eight on a circle of radius soft, 45 degrees
        // apart. Up to half a pixel of blur, a single copy is drawn.
        const int samples = soft > 0.5f ? 9 : 1;
        // Per-sample alpha so that the overlapped middle reaches the shadow's alpha.
        const float a = samples == 1 ? 1.0f : 1.0f - std::pow(1.0f - std::min(shadowColor.a, 0.99f), 1.0f / float(samples));
        // With nine copies the colour is opaque because the alpha is passed separately as a. For a
        // shadow alpha of 0.6, a is 1 - 0.4^(1/9), about 0.097, and nine such layers add up to 0.6
        // again.
        const Color sc{shadowColor.r, shadowColor.g, shadowColor.b, samples == 1 ? shadowColor.a : 1.0f};
        for (int i = 0; i < samples; ++i) {
            Vector2 o = off;
            if (i > 0) {
                float ang = float(i - 1) * (PI / 4);
                o += Vector2(std::cos(ang), std::sin(ang)) * soft;
            }
            PaintGlyphs(ctx, layout, origin, k, o, a, &sc);
        }
    }
    // Drawn last so that the text covers its shadow.
    PaintGlyphs(ctx, layout, origin, k, {0, 0}, 1, nullptr);
}

void Text::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    v("text", text);
    v("fontSize", fontSize);
    v("bold", bold);
    v("italic", italic);
    v("richText", richText);
    v("alignment", alignment);
    v("verticalAlignment", verticalAlignment);
    v("wordWrap", wordWrap);
    v("lineSpacing", lineSpacing);
    v("tabWidth", tabWidth);
    v("autoSize", autoSize);
    v("fontSizeMin", fontSizeMin);
    v("fontSizeMax", fontSizeMax);
    v("overflow", overflow);
    v("shadow", shadow);
    v("shadowColor", shadowColor);
    v("shadowOffset", shadowOffset);
    v("shadowSoftness", shadowSoftness);
    v("iconAtlas", iconAtlas);
}

}  // namespace sw

#pragma once
// A UI label: DejaVu text through SDL2_ttf with rich-text markup (see RichText.h), alignment,
// word wrapping, best-fit sizing and an optional soft shadow (toasts).
//
// Parsing is redone only when the text changes, layout only when the text, the size, the rect,
// the canvas scale or a layout setting changes; glyph bitmaps are cached per face in atlases.
#include <string>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"

namespace sw {

class Text : public Graphic {
    SW_COMPONENT(Text)
public:
    enum class Overflow { Overflow = 0, Truncate = 1 };

    std::string text;
    float fontSize = 36;                  // canvas units
    bool bold = false;
    bool italic = false;
    bool richText = true;
    ui::HorizontalAlign alignment = ui::HorizontalAlign::Left;
    ui::VerticalAlign verticalAlignment = ui::VerticalAlign::Top;
    bool wordWrap = true;
    float lineSpacing = 0;                // extra, in ems
    float tabWidth = 3;                   // tab stops, in ems
    bool autoSize = false;                // shrink (down to fontSizeMin) until the text fits
    float fontSizeMin = 18, fontSizeMax = 72;
    Overflow overflow = Overflow::Overflow;  // Truncate hides lines below the rect
    bool shadow = false;                  // soft drop shadow
    Color shadowColor{0, 0, 0, 0.6f};
    Vector2 shadowOffset{3, -3};          // canvas units, y up
    float shadowSoftness = 3;             // canvas units of blur
    // Icon atlas: sprite index → SVG asset (defaults: 0 coin, 1 gem, 2 advertisement).
    std::vector<std::string> iconAtlas;

    Text() { raycastTarget = false; }
    void SetText(std::string s) { text = std::move(s); }

    // The layout for the current rect and canvas scale, recomputed only when needed.
    const ui::TextLayout& Layout();
    // Layout pixels per canvas unit used by Layout().
    float LayoutScale() const;
    // Size the text wants without wrapping (canvas units).
    Vector2 PreferredSize();
    // The font size chosen by autoSize at the last layout (canvas units).
    float ResolvedFontSize() const { return resolvedFontSize_; }
    // How often the label was parsed / laid out (tests and benchmarks watch the caches).
    int ParseCount() const { return parseCount_; }
    int LayoutCount() const { return layoutCount_; }
    const ui::RichText& Parsed();

    void Paint(UiPaintContext& ctx) override;
    void Fields(FieldVisitor& v) override;

    static const std::vector<std::string>& DefaultIconAtlas();

private:
    ui::LayoutSettings Settings(float scale, float size) const;
    void PaintGlyphs(UiPaintContext& ctx, const ui::TextLayout& layout, Vector2 origin, float residual,
                     Vector2 offset, float alphaScale, const Color* override);

    std::string parsedText_;
    bool parsedRich_ = true;
    bool parsedValid_ = false;
    ui::RichText parsed_;
    ui::LayoutSettings layoutKey_;
    float layoutSizeKey_ = -1;
    bool layoutAutoKey_ = false;
    float layoutMinKey_ = 0, layoutMaxKey_ = 0;
    bool layoutValid_ = false;
    ui::TextLayout layout_;
    float resolvedFontSize_ = 0;
    int parseCount_ = 0, layoutCount_ = 0;
};

}  // namespace sw

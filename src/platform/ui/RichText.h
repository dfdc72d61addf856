#pragma once
// Rich-text markup and layout for UI labels, independent of drawing.
//
// Markup (tags nest; a closing tag ends the innermost open tag of its kind):
//   <color=#rrggbb> <color=#rrggbbaa> <color=red|green|blue|yellow|white|black|orange|purple|cyan|magenta|grey>  </color>
//   <size=N%> (of the label's size)  <size=N> (canvas units)  </size>
//   <b> </b>  <i> </i>  <s> </s> (strikethrough)  <u> </u> (underline)
//   <indent=N%> (of the rect width)  <indent=N> (canvas units)  </indent>: the current line
//       continues at the indent (never moving back) and wrapped lines start there
//   <sprite=N> <sprite index=N> <sprite=N color=#rrggbb> <sprite=N tint=1>: inline icon N of the
//       icon atlas (0 coin, 1 gem, 2 advertisement), white unless coloured or tinted
//   '\n' line feed, '\t' tab to the next tab stop.  <br> is a line feed too.
// Anything else in angle brackets is shown as typed.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/ui/Font.h"

namespace sw::ui {

struct RichRun {
    enum class Kind : uint8_t { Text, Sprite, LineBreak, Tab };
    Kind kind = Kind::Text;
    std::u32string text;           // Text runs only
    int sprite = -1;               // Sprite runs only
    bool spriteTint = false;       // take the text colour
    // Style in effect.
    Color color;
    bool colorSet = false;         // false: the label's colour
    float sizePercent = 100;       // of the label's font size...
    float sizeUnits = 0;           // ...or, when above 0, absolute in canvas units
    bool bold = false, italic = false, strike = false, underline = false;
    float indent = 0;              // 0: none
    bool indentPercent = false;

    bool SameStyle(const RichRun& o) const {
        return color == o.color && colorSet == o.colorSet && sizePercent == o.sizePercent &&
               sizeUnits == o.sizeUnits && bold == o.bold && italic == o.italic && strike == o.strike &&
               underline == o.underline && indent == o.indent && indentPercent == o.indentPercent;
    }
};

struct RichText {
    std::vector<RichRun> runs;
    // The shown characters without markup (sprites as U+FFFC, tabs and line feeds kept).
    std::u32string PlainText() const;
    std::string PlainTextUtf8() const;
};

RichText ParseRichText(std::string_view utf8);
// Plain text (no markup): only line feeds and tabs are special.
RichText PlainRichText(std::string_view utf8);
// "#rgb", "#rrggbb", "#rrggbbaa" or a colour name; false when not a colour.
bool ParseColor(std::string_view s, Color& out);

enum class HorizontalAlign : uint8_t { Left, Center, Right };
enum class VerticalAlign : uint8_t { Top, Middle, Bottom };

struct LayoutSettings {
    float width = 0, height = 0;    // the label's rect in layout pixels
    float fontSize = 36;            // layout pixels
    float unitScale = 1;            // layout pixels per canvas unit (for <size=N> and <indent=N>)
    bool bold = false, italic = false;
    HorizontalAlign align = HorizontalAlign::Left;
    VerticalAlign verticalAlign = VerticalAlign::Top;
    bool wrap = true;               // break lines at the rect width
    float lineSpacing = 0;          // extra space between lines, in ems of the label's size
    float tabWidth = 3;             // distance between tab stops, in ems of the label's size
    float spriteScale = 1;          // icon height in ems of the surrounding text
    bool operator==(const LayoutSettings&) const = default;
};

// One laid-out character or icon. Positions are layout pixels from the rect's top-left, y down;
// (x, baseline) is the pen position on the baseline.
struct LaidGlyph {
    char32_t codepoint = 0;
    int sprite = -1;                // >= 0 for icons
    FontFace* face = nullptr;       // glyphs only
    float x = 0, baseline = 0;
    float advance = 0;
    float spriteSize = 0;           // icon box edge (the box's bottom sits descent-ish below the baseline)
    float spriteBottom = 0;         // y of the icon box bottom
    Color color;
    bool colorSet = false;
    int line = 0;
    int run = 0;                    // index into RichText::runs
};

struct LaidDecoration {             // strikethrough or underline
    float x0 = 0, x1 = 0, y = 0, thickness = 1;
    Color color;
    bool colorSet = false;
    bool strike = true;
    int line = 0;
};

struct LaidLine {
    float top = 0, baseline = 0, height = 0;
    float width = 0;                // without trailing blanks
    float offsetX = 0;              // alignment shift already applied to its glyphs
    int firstGlyph = 0, glyphCount = 0;
};

struct TextLayout {
    std::vector<LaidGlyph> glyphs;
    std::vector<LaidLine> lines;
    std::vector<LaidDecoration> decorations;
    float contentWidth = 0, contentHeight = 0;  // extent of the text
    bool overflows = false;         // taller than the rect, or wider where nothing could break
};

TextLayout LayoutRichText(const RichText& text, const LayoutSettings& settings, FontLibrary& fonts);

}  // namespace sw::ui

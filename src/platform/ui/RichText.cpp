/*
 * Turns marked-up UTF-8 into runs of one style each, then lays the runs out as positioned glyphs,
 * lines and decorations. The parser keeps stacks and depth counts of the open tags and stamps each
 * new run with the style they give at that moment; a tag it refuses stays in the text as literal
 * characters. Layout flattens the runs into atoms, fills lines from the left with y growing
 * downward, and shifts everything for alignment last, because the offsets need finished line
 * widths and the total height.
 */
#include "platform/ui/RichText.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace sw::ui {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast is needed because tolower is undefined for negative char values, which UTF-8 bytes
    // can be.
    for (auto& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '"' || s.front() == '\'')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '"' || s.back() == '\'')) s.remove_suffix(1);
    return s;
}

// A number with an optional unit: "70%", "25", "1.5em". False when malformed.
bool ParseAmount(std::string_view s, float& value, std::string& unit) {
    s = Trim(s);
    if (s.empty()) return false;
    // strtof needs a terminated string, which a view does not promise.
    std::string str(s);
    char* end = nullptr;
    value = std::strtof(str.c_str(), &end);
    if (end == str.c_str()) return false;
    // What follows the number is taken as the unit, so "12pt" is refused. In "1.5em" the e is not
    // read as an exponent, since no digits follow it.
    unit = Lower(std::string_view(end));
    return unit.empty() || unit == "%" || unit == "em" || unit == "px";
}

struct TagAttr { std::string name, value; };

// "sprite=0 color=#00ff00" → [{sprite,0},{color,#00ff00}]. The first attribute is the tag name.
std::vector<TagAttr> SplitTag(std::string_view body) {
    std::vector<TagAttr> out;
    size_t i = 0;
    while (i < body.size()) {
        while (i < body.size() && body[i] == ' ') ++i;
        if (i >= body.size()) break;
        size_t nameStart = i;
        while (i < body.size() && body[i] != '=' && body[i] != ' ') ++i;
        TagAttr a{Lower(body.substr(nameStart, i - nameStart)), {}};
        if (i < body.size() && body[i] == '=') {
            ++i;
            // A quoted value may hold spaces; without its closing quote it runs to the end of the
            // tag.
            if (i < body.size() && (body[i] == '"' || body[i] == '\'')) {
                char q = body[i++];
                size_t v0 = i;
                while (i < body.size() && body[i] != q) ++i;
                a.value = std::string(body.substr(v0, i - v0));
                if (i < body.size()) ++i;
            } else {
                size_t v0 = i;
                while (i < body.size() && body[i] != ' ') ++i;
                a.value = std::string(body.substr(v0, i - v0));
            }
        }
        out.push_back(std::move(a));
    }
    return out;
}

// Parser state. Tags nest by kind: the innermost open one is in effect, and closing it brings back
// the one around it. The counters are depths, so two nested bold tags need two closings.
struct ParseState {
    RichText out;
    std::vector<std::pair<Color, bool>> colors;
    // Units above 0 win over the percentage at layout; a size given as a percentage stores 0
    // units.
    std::vector<std::pair<float, float>> sizes;  // percent, units
    std::vector<std::pair<float, bool>> indents;
    int bold = 0, italic = 0, strike = 0, underline = 0;

    RichRun Style() const {
        RichRun r;
        if (!colors.empty()) { r.color = colors.back().first; r.colorSet = colors.back().second; }
        if (!sizes.empty()) { r.sizePercent = sizes.back().first; r.sizeUnits = sizes.back().second; }
        if (!indents.empty()) { r.indent = indents.back().first; r.indentPercent = indents.back().second; }
        r.bold = bold > 0; r.italic = italic > 0; r.strike = strike > 0; r.underline = underline > 0;
        return r;
    }
    // Lengthens the last run while the style stays the same; a style change, or a sprite, tab or
    // line break in between, starts a new run.
    void AddChar(char32_t c) {
        RichRun style = Style();
        if (!out.runs.empty() && out.runs.back().kind == RichRun::Kind::Text && out.runs.back().SameStyle(style)) {
            out.runs.back().text.push_back(c);
            return;
        }
        style.kind = RichRun::Kind::Text;
        style.text.push_back(c);
        out.runs.push_back(std::move(style));
    }
    void AddSpecial(RichRun::Kind k) {
        RichRun style = Style();
        style.kind = k;
        out.runs.push_back(std::move(style));
    }

    // True when the tag was understood (and applied).
    bool ApplyTag(std::string_view body) {
        if (body.empty()) return false;
        bool closing = body.front() == '/';
        if (closing) body.remove_prefix(1);
        auto attrs = SplitTag(body);
        if (attrs.empty()) return false;
        const std::string& name = attrs[0].name;
        const std::string& value = attrs[0].value;
        // Answers true even for an empty stack, so a stray closing tag disappears instead of
        // showing up as text.
        auto pop = [](auto& stack) { if (!stack.empty()) stack.pop_back(); return true; };
        auto flag = [&](int& depth) {
            // Stopping at 0 keeps a stray closing tag from cancelling a later opening one.
            if (closing) { if (depth > 0) --depth; }
            else ++depth;
            return attrs.size() == 1 && value.empty();
        };
        if (name == "b") return flag(bold);
        if (name == "i") return flag(italic);
        if (name == "s") return flag(strike);
        if (name == "u") return flag(underline);
        if (name == "br" && !closing) { AddSpecial(RichRun::Kind::LineBreak); return true; }
        if (name == "color") {
            if (closing) return pop(colors);
            Color c;
            // A colour that cannot be read pushes nothing, and the tag is then shown as text.
            if (!ParseColor(Trim(value), c)) return false;
            colors.emplace_back(c, true);
            return true;
        }
        if (name == "size") {
            if (closing) return pop(sizes);
            float v; std::string unit;
            if (!ParseAmount(value, v, unit) || v <= 0) return false;
            // Percentages refer to the base font size, so nested sizes replace each other rather
            // than multiply: 1.5em is stored as 150 whatever size surrounds it. A bare number and
            // px are both stored as units.
            if (unit == "%") sizes.emplace_back(v, 0.0f);
            else if (unit == "em") sizes.emplace_back(v * 100.0f, 0.0f);
            else sizes.emplace_back(100.0f, v);
            return true;
        }
        if (name == "indent") {
            if (closing) return pop(indents);
            float v; std::string unit;
            if (!ParseAmount(value, v, unit) || v < 0) return false;
            if (unit == "em") return false;  // ems of which size is ambiguous here; not used
            indents.emplace_back(v, unit == "%");
            return true;
        }
        if (name == "sprite" && !closing) {
            // Size and indent come from the surrounding style, but the colour is reset to white
            // and unset, so text colour does not reach the sprite unless tint asks for it.
            RichRun r = Style();
            r.kind = RichRun::Kind::Sprite;
            r.colorSet = false;
            r.color = Color::White();
            // The index may be the tag's own value or a separate index attribute, which replaces
            // it: sprite=3 and sprite index=3 mean the same.
            std::string idx = value;
            for (size_t k = 1; k < attrs.size(); ++k) {
                if (attrs[k].name == "index") idx = attrs[k].value;
                else if (attrs[k].name == "color") {
                    if (!ParseColor(Trim(attrs[k].value), r.color)) return false;
                    r.colorSet = true;
                } else if (attrs[k].name == "tint") r.spriteTint = attrs[k].value == "1";
            }
            char* end = nullptr;
            long n = std::strtol(idx.c_str(), &end, 10);
            // The whole string has to be a number of 0 or more: "3" is accepted, while "3a", "-1"
            // and an empty index are refused.
            if (idx.empty() || *end != 0 || n < 0) return false;
            r.sprite = int(n);
            // An explicit colour on the tag beats the text colour. The run's copy of the text
            // colour was overwritten above, so the style is asked for again.
            if (r.spriteTint && !r.colorSet) {
                RichRun text = Style();
                r.color = text.color;
                r.colorSet = text.colorSet;
            }
            out.runs.push_back(std::move(r));
            return true;
        }
        return false;
    }
};

}  // namespace

// Accepts # with 3, 4, 6 or 8 hex digits, or one of the listed names in any letter case. out is
// written only on success, so a caller's default survives a failure.
bool ParseColor(std::string_view s, Color& out) {
    if (s.empty()) return false;
    if (s.front() == '#') {
        std::string hex(s.substr(1));
        // Checked up front because strtoul stops silently at a bad digit and would give a wrong
        // colour instead of a failure.
        for (char c : hex)
            if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
        auto byte = [&](size_t i) { return float(std::strtoul(hex.substr(i, 2).c_str(), nullptr, 16)) / 255.0f; };
        // Times 17 doubles the digit: 8 becomes 136, the same as the two digits 88, and f becomes
        // 255.
        auto nib = [&](size_t i) { return float(std::strtoul(hex.substr(i, 1).c_str(), nullptr, 16)) * 17 / 255.0f; };
        // The digit count picks the form: 4 and 8 digits end in alpha, 3 and 6 are opaque.
        if (hex.size() == 6) { out = {byte(0), byte(2), byte(4), 1}; return true; }
        if (hex.size() == 8) { out = {byte(0), byte(2), byte(4), byte(6)}; return true; }
        if (hex.size() == 3) { out = {nib(0), nib(1), nib(2), 1}; return true; }
        if (hex.size() == 4) { out = {nib(0), nib(1), nib(2), nib(3)}; return true; }
        return false;
    }
    static const struct { const char* name; Color c; } NAMED[] = {
        {"red", {1, 0, 0, 1}},          {"green", {0, 1, 0, 1}},     {"blue", {0, 0, 1, 1}},
        {"yellow", {1, 1, 0, 1}},       {"white", {1, 1, 1, 1}},     {"black", {0, 0, 0, 1}},
        {"orange", {1, 0.5f, 0, 1}},    {"purple", {0.63f, 0.13f, 0.94f, 1}},
        {"cyan", {0, 1, 1, 1}},         {"magenta", {1, 0, 1, 1}},   {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}},
    };
    std::string name = Lower(s);
    for (auto& n : NAMED)
        if (name == n.name) { out = n.c; return true; }
    return false;
}

RichText ParseRichText(std::string_view utf8) {
    // Works on code points, so the tag length limit below counts characters rather than bytes.
    std::u32string cps = DecodeUtf8(utf8);
    ParseState st;
    for (size_t i = 0; i < cps.size(); ++i) {
        char32_t c = cps[i];
        if (c == U'<') {
            size_t close = cps.find(U'>', i + 1);
            size_t nextOpen = cps.find(U'<', i + 1);
            // A less-than sign opens a tag only when its closing sign is at most 128 characters
            // away and no other opening sign comes first. A lone one in running text therefore
            // does not swallow the real tag after it.
            if (close != std::u32string::npos && close - i <= 128 && (nextOpen == std::u32string::npos || nextOpen > close)) {
                std::string body;
                for (size_t k = i + 1; k < close; ++k) AppendUtf8(body, cps[k]);
                // Leaves i on the closing sign; the loop's own step moves past it.
                if (st.ApplyTag(body)) { i = close; continue; }
            }
            // Only the opening sign is added here; the rest of a refused tag is read again as
            // ordinary characters.
            st.AddChar(c);
        } else if (c == U'\n') {
            st.AddSpecial(RichRun::Kind::LineBreak);
        } else if (c == U'\t') {
            st.AddSpecial(RichRun::Kind::Tab);
        } else if (c != U'\r') {
            // Carriage returns are dropped, so CR LF makes one line break rather than two.
            st.AddChar(c);
        }
    }
    // The move is written out because a member of a local object is not moved from by itself on
    // return.
    return std::move(st.out);
}

// Treats line breaks, tabs and carriage returns as ParseRichText does but never looks for tags, so
// markup stays visible and the runs keep the default style.
RichText PlainRichText(std::string_view utf8) {
    ParseState st;
    for (char32_t c : DecodeUtf8(utf8)) {
        if (c == U'\n') st.AddSpecial(RichRun::Kind::LineBreak);
        else if (c == U'\t') st.AddSpecial(RichRun::Kind::Tab);
        else if (c != U'\r') st.AddChar(c);
    }
    return std::move(st.out);
}

std::u32string RichText::PlainText() const {
    std::u32string s;
    for (auto& r : runs) {
        switch (r.kind) {
            case RichRun::Kind::Text: s += r.text; break;
            // U+FFFC, the object replacement character, holds the sprite's place, so a sprite
            // counts as one character.
            case RichRun::Kind::Sprite: s.push_back(0xfffc); break;
            case RichRun::Kind::LineBreak: s.push_back(U'\n'); break;
            case RichRun::Kind::Tab: s.push_back(U'\t'); break;
        }
    }
    return s;
}

std::string RichText::PlainTextUtf8() const {
    std::string out;
    for (char32_t c : PlainText()) AppendUtf8(out, c);
    return out;
}

// --- layout ----------------------------------------------------------------------

namespace {

// One character, sprite, tab or line break before it is placed, with the pixel metrics of its
// run's face. Lines are broken over atoms rather than runs, so one run may spread over several
// lines and one line may mix runs.
struct Atom {
    RichRun::Kind kind;
    char32_t cp = 0;
    int run = 0;
    FontFace* face = nullptr;
    float em = 0;         // pixel size of the run
    float advance = 0;
    float ascent = 0, descent = 0, lineSkip = 0;
    float indent = 0;     // pixels; 0 none
    bool space = false;
};

// A line may break after these: the plain, ideographic and thin spaces. A no-break space is not
// among them and so holds its neighbours together.
bool IsBlank(char32_t c) { return c == U' ' || c == 0x3000 || c == U'\u2009'; }

}  // namespace

TextLayout LayoutRichText(const RichText& text, const LayoutSettings& s, FontLibrary& fonts) {
    TextLayout out;
    const float baseEm = std::max(1.0f, s.fontSize);

    // 1. Flatten the runs into atoms with their faces and advances.
    std::vector<Atom> atoms;
    for (size_t ri = 0; ri < text.runs.size(); ++ri) {
        const RichRun& r = text.runs[ri];
        // Sizes in units are scaled by unitScale, percentages apply to baseEm: a fontSize of 20 at
        // 150 percent gives 30 pixels.
        float em = r.sizeUnits > 0 ? r.sizeUnits * s.unitScale : baseEm * r.sizePercent / 100.0f;
        int px = std::max(1, int(std::lround(em)));
        // Bit 1 is bold and bit 2 italic. The settings can add a style to a run but not take one
        // away.
        int style = ((r.bold || s.bold) ? 1 : 0) | ((r.italic || s.italic) ? 2 : 0);
        FontFace& face = fonts.Face(FontStyle(style), px);
        Atom base;
        base.kind = r.kind;
        base.run = int(ri);
        // Atoms and the finished glyphs keep this pointer, so the face must stay alive and in
        // place for as long as the layout is used.
        base.face = &face;
        // The rounded size, so that sprites are scaled from the same em as the glyphs beside them.
        base.em = float(px);
        base.ascent = face.Ascent();
        base.descent = face.Descent();
        base.lineSkip = face.LineSkip();
        // A percentage is of the box width: 25 percent of 400 is 100 pixels.
        base.indent = r.indent <= 0 ? 0 : r.indentPercent ? r.indent / 100.0f * s.width : r.indent * s.unitScale;
        switch (r.kind) {
            case RichRun::Kind::Text:
                for (char32_t c : r.text) {
                    Atom a = base;
                    a.cp = c;
                    a.advance = face.Metrics(c).advance;
                    a.space = IsBlank(c);
                    atoms.push_back(a);
                }
                break;
            case RichRun::Kind::Sprite: {
                Atom a = base;
                float size = base.em * s.spriteScale;
                // The advance leaves a gap of 5 percent of the em after the sprite, and 15 percent
                // of the sprite hangs below the baseline. An em of 20 with spriteScale 1 gives an
                // advance of 21, an ascent of at least 17 and a descent of at least 3.
                a.advance = size + base.em * 0.05f;
                a.ascent = std::max(face.Ascent(), size * 0.85f);
                a.descent = std::max(face.Descent(), size * 0.15f);
                atoms.push_back(a);
                break;
            }
            case RichRun::Kind::LineBreak:
            case RichRun::Kind::Tab:
                atoms.push_back(base);
                break;
        }
    }

    // 2. Greedy line breaking: break after the last blank that fits, else before the character
    //    that does not; a blank may hang past the edge.
    const bool wrap = s.wrap && s.width > 0;
    // At least 1, because tab stops are found by dividing by it.
    const float tab = std::max(1.0f, s.tabWidth * baseEm);
    std::vector<float> xs(atoms.size(), 0.0f);
    float top = 0;
    size_t i = 0;
    bool pendingLine = true;  // an empty text still has one (empty) line
    while (i < atoms.size() || pendingLine) {
        pendingLine = false;
        // end is where this line stops and next where the following one starts. They differ only
        // at a line break, whose atom gets no glyph.
        size_t end = atoms.size(), next = atoms.size();
        const Atom* lineBreak = nullptr;
        size_t lastBreakAfter = SIZE_MAX;
        float x = i < atoms.size() ? atoms[i].indent : 0;
        const Atom* prev = nullptr;
        for (size_t j = i; j < atoms.size(); ++j) {
            const Atom& a = atoms[j];
            if (a.kind == RichRun::Kind::LineBreak) {
                end = j; next = j + 1; lineBreak = &a;
                if (next == atoms.size()) pendingLine = true;  // a final line feed opens an empty line
                break;
            }
            // An indent is a least x: it moves the pen forward, also in the middle of a line, but
            // never back.
            if (a.indent > x) x = a.indent;
            if (a.kind == RichRun::Kind::Tab) {
                // Goes to the next stop beyond x: with stops every 40, x 50 moves to 80 and x 80
                // to 120. The small term makes an x that rounding left just short of a stop count
                // as being on it.
                x = (std::floor(x / tab + 1e-4f) + 1) * tab;
                xs[j] = x;
                lastBreakAfter = j + 1;
                prev = nullptr;
                continue;
            }
            // Kerning applies only between neighbouring characters of the same face; a tab or
            // sprite in between clears prev.
            if (prev && a.kind == RichRun::Kind::Text && prev->face == a.face) x += a.face->Kerning(prev->cp, a.cp);
            // j > i leaves at least one atom on each line, so a box narrower than a character
            // cannot stall the loop. Blanks are exempt and may pass the edge.
            if (wrap && !a.space && j > i && x + a.advance > s.width + 0.01f) {
                // With characters 10 wide and a box of 45, "ab cd" breaks after the blank because
                // d would end at 50, and "cd" moves down. "abcde" has no blank and breaks before
                // the e.
                if (lastBreakAfter != SIZE_MAX && lastBreakAfter > i) { end = lastBreakAfter; next = lastBreakAfter; }
                else { end = j; next = j; }
                break;
            }
            xs[j] = x;
            x += a.advance;
            if (a.space) lastBreakAfter = j + 1;
            prev = a.kind == RichRun::Kind::Text ? &a : nullptr;
        }

        // Vertical metrics of the line.
        LaidLine line;
        float ascent = 0, descent = 0, skip = 0;
        for (size_t j = i; j < end; ++j) {
            ascent = std::max(ascent, atoms[j].ascent);
            descent = std::max(descent, atoms[j].descent);
            // A sprite that rises above its face's ascent adds the excess to the line skip, so it
            // pushes the next line down.
            skip = std::max(skip, atoms[j].lineSkip + std::max(0.0f, atoms[j].ascent - atoms[j].face->Ascent()));
        }
        if (skip == 0) {  // empty line: the size in effect at its line feed
            // After a final line feed the new line has no atoms, so the line feed before it
            // supplies the face; an empty text falls back to the base font.
            const Atom* m = lineBreak ? lineBreak : (i > 0 && i - 1 < atoms.size() ? &atoms[i - 1] : nullptr);
            FontFace& f = m ? *m->face : fonts.Face(FontStyle(s.bold ? 1 : 0), int(std::lround(baseEm)));
            ascent = f.Ascent(); descent = f.Descent(); skip = f.LineSkip();
        }
        line.top = top;
        line.baseline = top + ascent;
        line.height = std::max(skip, ascent + descent);
        line.firstGlyph = int(out.glyphs.size());
        int lineIndex = int(out.lines.size());

        float width = 0;
        for (size_t j = i; j < end; ++j) {
            const Atom& a = atoms[j];
            // A tab makes no glyph, but the stop it reached counts towards the width.
            if (a.kind == RichRun::Kind::Tab) { width = std::max(width, xs[j]); continue; }
            // Blanks at the end get glyphs but add no width, so centred and right-aligned lines
            // are placed by their visible part. A blank inside the line is covered by the position
            // of what follows it.
            if (!a.space) width = std::max(width, xs[j] + a.advance);
            const RichRun& r = text.runs[size_t(a.run)];
            LaidGlyph g;
            g.x = xs[j];
            g.baseline = line.baseline;
            g.advance = a.advance;
            g.line = lineIndex;
            g.run = a.run;
            g.color = r.color;
            g.colorSet = r.colorSet;
            if (a.kind == RichRun::Kind::Sprite) {
                g.sprite = r.sprite;
                g.spriteSize = a.em * s.spriteScale;
                // y grows downward, so the bottom edge lies below the baseline by the same 15
                // percent used for the descent.
                g.spriteBottom = line.baseline + g.spriteSize * 0.15f;
            } else {
                g.codepoint = a.cp;
                g.face = a.face;
            }
            out.glyphs.push_back(g);
        }
        line.width = width;
        line.glyphCount = int(out.glyphs.size()) - line.firstGlyph;

        // Strikethrough and underline over runs of marked atoms of one colour.
        for (int pass = 0; pass < 2; ++pass) {
            const bool strike = pass == 0;
            LaidDecoration cur;
            bool open = false;
            for (int gi = line.firstGlyph; gi < line.firstGlyph + line.glyphCount; ++gi) {
                const LaidGlyph& g = out.glyphs[size_t(gi)];
                const RichRun& r = text.runs[size_t(g.run)];
                bool marked = strike ? r.strike : r.underline;
                if (g.x >= width) marked = false;  // trailing blanks
                // Divides the sprite scale back out to get the em of the run.
                float em = g.sprite >= 0 ? g.spriteSize / s.spriteScale : float(g.face->PixelSize());
                // Neighbouring marked glyphs of one colour share a bar across run borders, and the
                // bar also spans a tab between them. Its height and thickness stay those of its
                // first glyph.
                if (marked && open && cur.color == g.color && cur.colorSet == g.colorSet) {
                    cur.x1 = std::min(width, g.x + g.advance);
                    continue;
                }
                if (open) out.decorations.push_back(cur);
                open = marked;
                if (marked) {
                    cur = LaidDecoration{};
                    cur.x0 = g.x;
                    cur.x1 = std::min(width, g.x + g.advance);
                    // For an em of 20 the strike lies 5.6 above the baseline and the underline 2.4
                    // below it, and the thickness of 1.4 rounds to 1.
                    cur.y = line.baseline + (strike ? -em * 0.28f : em * 0.12f);
                    cur.thickness = std::max(1.0f, std::round(em * 0.07f));
                    cur.color = g.color;
                    cur.colorSet = g.colorSet;
                    cur.strike = strike;
                    cur.line = lineIndex;
                }
            }
            if (open) out.decorations.push_back(cur);
        }

        out.lines.push_back(line);
        top += line.height + s.lineSpacing * baseEm;
        out.contentWidth = std::max(out.contentWidth, width);
        i = next;
    }
    // Taken from the last line itself, so the spacing added after it does not count.
    out.contentHeight = out.lines.empty() ? 0 : out.lines.back().top + out.lines.back().height;

    // 3. Alignment.
    const float boxW = s.width > 0 ? s.width : out.contentWidth;
    const float fx = s.align == HorizontalAlign::Left ? 0 : s.align == HorizontalAlign::Center ? 0.5f : 1;
    const float fy = s.verticalAlign == VerticalAlign::Top ? 0 : s.verticalAlign == VerticalAlign::Middle ? 0.5f : 1;
    // Negative when the text is taller than the box: content of 140 in a box of 100, aligned to
    // the middle, moves up by 20 and sticks out equally at both ends.
    const float dy = s.height > 0 ? (s.height - out.contentHeight) * fy : 0;
    for (auto& line : out.lines) {
        line.offsetX = (boxW - line.width) * fx;
        line.top += dy;
        line.baseline += dy;
        for (int gi = line.firstGlyph; gi < line.firstGlyph + line.glyphCount; ++gi) {
            auto& g = out.glyphs[size_t(gi)];
            g.x += line.offsetX;
            g.baseline += dy;
            g.spriteBottom += dy;
        }
    }
    // Decorations were measured from the unshifted glyphs, so they take the offset of their own
    // line to stay with them.
    for (auto& d : out.decorations) {
        d.x0 += out.lines[size_t(d.line)].offsetX;
        d.x1 += out.lines[size_t(d.line)].offsetX;
        d.y += dy;
    }
    // Half a pixel of slack keeps rounding from counting as overflow. Width can overflow even with
    // wrapping on, when a single atom is wider than the box.
    out.overflows = (s.height > 0 && out.contentHeight > s.height + 0.5f) || (s.width > 0 && out.contentWidth > s.width + 0.5f);
    return out;
}

}  // namespace sw::ui

// Parsing and layout of the markup the game's own labels use.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/RichText.h"

using namespace sw;
using namespace sw::ui;

namespace {

LayoutSettings Settings(float width = 0, float size = 40) {
    LayoutSettings s;
    s.width = width;
    s.fontSize = size;
    return s;
}

TextLayout Lay(std::string_view markup, const LayoutSettings& s) {
    return LayoutRichText(ParseRichText(markup), s, FontLibrary::Get());
}

std::u32string LineText(const TextLayout& l, int line) {
    std::u32string s;
    const auto& ln = l.lines[size_t(line)];
    for (int i = ln.firstGlyph; i < ln.firstGlyph + ln.glyphCount; ++i) {
        const auto& g = l.glyphs[size_t(i)];
        s.push_back(g.sprite >= 0 ? char32_t(0xfffc) : g.codepoint);
    }
    return s;
}

bool Near(const Color& a, const Color& b) {
    return std::fabs(a.r - b.r) < 0.01f && std::fabs(a.g - b.g) < 0.01f && std::fabs(a.b - b.b) < 0.01f &&
           std::fabs(a.a - b.a) < 0.01f;
}

}  // namespace

// The tripled reward: the old total struck through in red at 70 %, then a coin at full size,
// then the new total on its own line.
TEST(RichText, StruckThroughRedPriceThenIconAndNewLine) {
    std::string s = fmt::format("<color=red><size=70%><s> {0}  ", 150) +
                    fmt::format("</s></size></color><sprite=0>\n{0}<sprite=0>", 450);
    RichText rt = ParseRichText(s);
    ASSERT_EQ(rt.runs.size(), 5u);
    const RichRun& old = rt.runs[0];
    EXPECT_EQ(old.kind, RichRun::Kind::Text);
    EXPECT_EQ(old.text, U" 150  ");
    EXPECT_TRUE(old.colorSet);
    EXPECT_TRUE(Near(old.color, Color::Red()));
    EXPECT_FLOAT_EQ(old.sizePercent, 70);
    EXPECT_TRUE(old.strike);
    EXPECT_EQ(rt.runs[1].kind, RichRun::Kind::Sprite);
    EXPECT_EQ(rt.runs[1].sprite, 0);
    EXPECT_FALSE(rt.runs[1].strike);
    EXPECT_FLOAT_EQ(rt.runs[1].sizePercent, 100);
    EXPECT_EQ(rt.runs[2].kind, RichRun::Kind::LineBreak);
    EXPECT_EQ(rt.runs[3].text, U"450");
    EXPECT_FALSE(rt.runs[3].colorSet);
    EXPECT_FALSE(rt.runs[3].strike);
    EXPECT_EQ(rt.runs[4].kind, RichRun::Kind::Sprite);
    EXPECT_EQ(rt.PlainTextUtf8(), " 150  \xEF\xBF\xBC\n450\xEF\xBF\xBC");

    TextLayout l = LayoutRichText(rt, Settings(600), FontLibrary::Get());
    ASSERT_EQ(l.lines.size(), 2u);
    EXPECT_EQ(LineText(l, 0), U" 150  \ufffc");
    EXPECT_EQ(LineText(l, 1), U"450\ufffc");
    // Small red digits, a full-size coin after them.
    const LaidGlyph& one = l.glyphs[1];
    EXPECT_EQ(one.face->PixelSize(), 28);
    EXPECT_TRUE(Near(one.color, Color::Red()));
    const LaidGlyph& coin = l.glyphs[6];
    EXPECT_EQ(coin.sprite, 0);
    EXPECT_FLOAT_EQ(coin.spriteSize, 40);
    EXPECT_FALSE(coin.colorSet);
    EXPECT_GE(coin.x, l.glyphs[5].x + l.glyphs[5].advance - 0.01f);
    // One red strike over the old price, ending before the coin, through the small digits.
    ASSERT_EQ(l.decorations.size(), 1u);
    const LaidDecoration& strike = l.decorations[0];
    EXPECT_TRUE(strike.strike);
    EXPECT_TRUE(Near(strike.color, Color::Red()));
    EXPECT_FLOAT_EQ(strike.x0, l.glyphs[0].x);
    EXPECT_LE(strike.x1, coin.x + 0.01f);
    EXPECT_GT(strike.x1, l.glyphs[3].x + l.glyphs[3].advance - 0.01f);
    EXPECT_LT(strike.y, one.baseline);
    EXPECT_GT(strike.y, one.baseline - one.face->Ascent());
    // The new total starts the second line at the left, below the first.
    EXPECT_FLOAT_EQ(l.glyphs[7].x, 0);
    EXPECT_GE(l.lines[1].top, l.lines[0].top + l.lines[0].height - 0.01f);
    EXPECT_EQ(l.glyphs[7].face->PixelSize(), 40);
}

// An upgrade's next level: a green-tinted icon, then green text, a line feed, then the values.
TEST(RichText, UpgradeLevelLineWithTintedIcon) {
    std::string s = fmt::format("Lv.{0} <sprite=0 color=#00ff00><color=#00ff00> Lv.{1}</color>\n", 3, 4) +
                    fmt::format("{0}{1} <sprite=0 color=#00ff00><color=#00ff00> {2}{3}</color>", 12, "%", 15, "%");
    RichText rt = ParseRichText(s);
    EXPECT_EQ(rt.PlainText(), U"Lv.3 \ufffc Lv.4\n12% \ufffc 15%");
    ASSERT_GE(rt.runs.size(), 3u);
    EXPECT_EQ(rt.runs[0].text, U"Lv.3 ");
    EXPECT_FALSE(rt.runs[0].colorSet);
    EXPECT_EQ(rt.runs[1].sprite, 0);
    EXPECT_TRUE(rt.runs[1].colorSet);
    EXPECT_TRUE(Near(rt.runs[1].color, Color(0, 1, 0, 1)));
    EXPECT_EQ(rt.runs[2].text, U" Lv.4");
    EXPECT_TRUE(Near(rt.runs[2].color, Color(0, 1, 0, 1)));

    TextLayout l = LayoutRichText(rt, Settings(800), FontLibrary::Get());
    ASSERT_EQ(l.lines.size(), 2u);
    EXPECT_EQ(LineText(l, 0), U"Lv.3 \ufffc Lv.4");
    EXPECT_EQ(LineText(l, 1), U"12% \ufffc 15%");
    EXPECT_TRUE(l.glyphs[5].colorSet);  // the icon keeps its own tint
    EXPECT_FALSE(l.glyphs[0].colorSet);

    // The first format alone ends in a line feed: a second, empty line follows.
    TextLayout first = Lay(fmt::format("Lv.{0} <sprite=0 color=#00ff00><color=#00ff00> Lv.{1}</color>\n", 3, 4), Settings(800));
    ASSERT_EQ(first.lines.size(), 2u);
    EXPECT_EQ(first.lines[1].glyphCount, 0);
    EXPECT_GT(first.contentHeight, first.lines[0].height);
}

// The information board: names and columns separated by tabs; the columns line up although
// "Crit. Rate" is shorter and carries three tabs.
TEST(RichText, TabSeparatedBoardColumnsAlign) {
    std::string board = fmt::format("Energy Shield\t\tLv.{0}\t\t{1}\n", 1, 300) +
                        fmt::format("Base Damage\t\tLv.{0}\t\t{1}\n", 2, 10) +
                        fmt::format("Attack Speed\t\tLv.{0}\t\t{1}\n", 10, 4.5) +
                        fmt::format("Crit. Rate\t\t\tLv.{0}\t\t{1}\n", 1, 0) +
                        fmt::format("Crit. Damage\t\tLv.{0}\t\t{1}", 3, 100);
    LayoutSettings s = Settings(1000, 40);
    TextLayout l = Lay(board, s);
    ASSERT_EQ(l.lines.size(), 5u);
    const float tab = s.tabWidth * s.fontSize;
    std::vector<float> levelX, valueX;
    for (size_t li = 0; li < l.lines.size(); ++li) {
        const auto& ln = l.lines[li];
        // Glyph after the first tab run is 'L' of "Lv."; the value follows the second tab run.
        int column = 0;
        float prevEnd = 0;
        for (int i = ln.firstGlyph; i < ln.firstGlyph + ln.glyphCount; ++i) {
            const auto& g = l.glyphs[size_t(i)];
            if (g.x > prevEnd + 1 && column < 2) {
                (column == 0 ? levelX : valueX).push_back(g.x);
                ++column;
            }
            prevEnd = g.x + g.advance;
        }
        ASSERT_EQ(column, 2) << "line " << li;
    }
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(levelX[i], levelX[0]) << "line " << i;
        EXPECT_FLOAT_EQ(valueX[i], valueX[0]) << "line " << i;
        EXPECT_NEAR(std::fmod(levelX[i], tab), 0, 0.01f);
        EXPECT_NEAR(std::fmod(valueX[i], tab), 0, 0.01f);
    }
    EXPECT_GT(valueX[0], levelX[0]);
}

TEST(RichText, TagsAndColours) {
    struct Case { const char* markup; const char* plain; };
    const Case cases[] = {
        {"a<foo>b", "a<foo>b"},                       // unknown tags are shown
        {"<color=nonsense>x</color>", "<color=nonsense>x"},
        {"1 < 2 > 0", "1 < 2 > 0"},
        {"<b>bold</b> <i>it</i> <u>u</u>", "bold it u"},
        {"line<br>next", "line\nnext"},
        {"<sprite index=2> TRY NOW", "\xEF\xBF\xBC TRY NOW"},
        {"<sprite=x>", "<sprite=x>"},
        {"</color>stray close", "stray close"},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseRichText(c.markup).PlainTextUtf8(), c.plain) << c.markup;

    struct ColorCase { const char* text; Color expected; };
    const ColorCase colors[] = {
        {"#00ffff", {0, 1, 1, 1}},   {"#ff00ff80", {1, 0, 1, 128 / 255.0f}}, {"#f00", {1, 0, 0, 1}},
        {"red", {1, 0, 0, 1}},       {"GREEN", {0, 1, 0, 1}},                {"yellow", {1, 1, 0, 1}},
        {"white", {1, 1, 1, 1}},     {"\"red\"", {1, 0, 0, 1}},
    };
    for (const auto& c : colors) {
        RichText rt = ParseRichText(std::string("<color=") + c.text + ">x");
        ASSERT_EQ(rt.runs.size(), 1u) << c.text;
        EXPECT_TRUE(rt.runs[0].colorSet) << c.text;
        EXPECT_TRUE(Near(rt.runs[0].color, c.expected)) << c.text;
    }
    Color bad;
    EXPECT_FALSE(ParseColor("#12345", bad));
    EXPECT_FALSE(ParseColor("#gg0000", bad));

    // Nesting: the inner colour and size end with their own closing tags.
    RichText n = ParseRichText("<color=#00ffff>Daily <size=150%>3/5</size></color> left");
    ASSERT_EQ(n.runs.size(), 3u);
    EXPECT_FLOAT_EQ(n.runs[1].sizePercent, 150);
    EXPECT_TRUE(Near(n.runs[1].color, {0, 1, 1, 1}));
    EXPECT_FLOAT_EQ(n.runs[2].sizePercent, 100);
    EXPECT_FALSE(n.runs[2].colorSet);
    // Absolute sizes are canvas units.
    RichText abs = ParseRichText("<size=20>x");
    EXPECT_FLOAT_EQ(abs.runs[0].sizeUnits, 20);
}

TEST(RichText, WrapsAtBlanksAndBreaksLongWords) {
    const float w = 300;
    TextLayout l = Lay("Collect the tripled reward before it expires", Settings(w, 40));
    ASSERT_GT(l.lines.size(), 1u);
    for (const auto& ln : l.lines) {
        EXPECT_LE(ln.width, w + 0.01f);
        // Lines start with a word, not with the blank that broke them.
        EXPECT_NE(l.glyphs[size_t(ln.firstGlyph)].codepoint, U' ');
    }
    EXPECT_EQ(l.glyphs.size(), std::u32string(U"Collect the tripled reward before it expires").size());
    TextLayout word = Lay("Supercalifragilisticexpialidocious", Settings(200, 40));
    EXPECT_GT(word.lines.size(), 1u);
    for (const auto& ln : word.lines) EXPECT_LE(ln.width, 200.01f);
    // No wrapping: one line, however long.
    LayoutSettings nowrap = Settings(200, 40);
    nowrap.wrap = false;
    TextLayout one = Lay("Collect the tripled reward", nowrap);
    EXPECT_EQ(one.lines.size(), 1u);
    EXPECT_TRUE(one.overflows);
}

TEST(RichText, AlignmentShiftsLines) {
    for (auto [align, f] : {std::pair{HorizontalAlign::Left, 0.0f}, {HorizontalAlign::Center, 0.5f}, {HorizontalAlign::Right, 1.0f}}) {
        LayoutSettings s = Settings(500, 40);
        s.height = 300;
        s.align = align;
        s.verticalAlign = VerticalAlign::Middle;
        TextLayout l = Lay("FREE  ", s);  // trailing blanks do not count for alignment
        ASSERT_EQ(l.lines.size(), 1u);
        EXPECT_NEAR(l.lines[0].offsetX, (500 - l.lines[0].width) * f, 0.01f);
        EXPECT_NEAR(l.glyphs[0].x, l.lines[0].offsetX, 0.01f);
        EXPECT_NEAR(l.lines[0].top, (300 - l.contentHeight) / 2, 0.01f);
    }
}

// Effect lists: a bullet, then text that keeps its indent on wrapped lines.
TEST(RichText, IndentHoldsForWrappedLines) {
    std::string s = "\xE2\x80\xA2 <indent=60>Bullets pierce one more enemy and deal more damage</indent>\n"
                    "\xE2\x80\xA2 <indent=60>Shield</indent>";
    LayoutSettings set = Settings(400, 40);
    TextLayout l = Lay(s, set);
    ASSERT_GE(l.lines.size(), 3u);
    EXPECT_EQ(l.glyphs[0].codepoint, U'\u2022');
    EXPECT_FLOAT_EQ(l.glyphs[0].x, 0);
    EXPECT_FLOAT_EQ(l.glyphs[2].x, 60);  // 'B' at the indent
    const auto& wrapped = l.lines[1];
    EXPECT_FLOAT_EQ(l.glyphs[size_t(wrapped.firstGlyph)].x, 60);
    const auto& last = l.lines.back();
    EXPECT_FLOAT_EQ(l.glyphs[size_t(last.firstGlyph)].x, 0);  // the next bullet is not indented
    // Percent indents are of the rect width.
    TextLayout pct = Lay("<indent=25%>x", set);
    EXPECT_FLOAT_EQ(pct.glyphs[0].x, 100);
}

TEST(RichText, SizeAndBoldChangeFacesAndLineHeights) {
    TextLayout l = Lay("Lv.2\n<size=150%>120</size>%", Settings(800, 40));
    ASSERT_EQ(l.lines.size(), 2u);
    EXPECT_GT(l.lines[1].height, l.lines[0].height * 1.3f);
    EXPECT_EQ(l.glyphs[4].face->PixelSize(), 60);
    EXPECT_EQ(l.glyphs[7].face->PixelSize(), 40);  // '%' after </size>
    EXPECT_FLOAT_EQ(l.glyphs[4].baseline, l.glyphs[7].baseline);  // one baseline per line

    TextLayout regular = Lay("Special Effects", Settings(0, 40));
    TextLayout bold = Lay("<b>Special Effects</b>", Settings(0, 40));
    EXPECT_NE(regular.glyphs[0].face, bold.glyphs[0].face);
    EXPECT_GT(bold.contentWidth, regular.contentWidth);
}

TEST(RichText, EmptyAndLineFeedOnlyTexts) {
    TextLayout empty = Lay("", Settings(100));
    EXPECT_EQ(empty.lines.size(), 1u);
    EXPECT_TRUE(empty.glyphs.empty());
    TextLayout feeds = Lay("\n\n", Settings(100));
    EXPECT_EQ(feeds.lines.size(), 3u);
    EXPECT_GT(feeds.contentHeight, 0);
}

TEST(RichText, MissingGlyphsUseTheReplacementCharacter) {
    TextLayout l = Lay("a\xF0\x9F\x9A\x80" "b", Settings(0));  // a rocket DejaVu Sans lacks
    ASSERT_EQ(l.glyphs.size(), 3u);
    EXPECT_GT(l.glyphs[1].advance, 0);
    EXPECT_FALSE(l.glyphs[1].face->Metrics(l.glyphs[1].codepoint).provided);
    TextLayout broken = Lay("a\xC3", Settings(0));  // truncated UTF-8
    EXPECT_EQ(broken.glyphs.size(), 2u);
}

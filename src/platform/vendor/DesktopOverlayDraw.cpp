// Drawing of the desktop overlays: the house advertisement, banner/MREC strips and the purchase
// confirmation panel, in the game's interface style (dark glass panels, cyan primary buttons).
#include <algorithm>
#include <cmath>

#include "platform/Screen.h"
#include "platform/ui/Font.h"
#include "platform/vendor/DesktopOverlay.h"

namespace sw {

namespace {

const Color GLASS = Color::FromHex(0x111827, 0.92f);
const Color CYAN = Color::FromHex(0x27e0ff);
const Color GREY = Color::FromHex(0x9ca3af);
const Color GOLD = Color::FromHex(0xffd23f);
const Color INK = Color::FromHex(0x0b1026);

// Pixels per layout unit, taken from the tighter side so that nothing outgrows the screen: 1 at
// 540x960, 2 at 1080x1920, and 1.125 at 1920x1080, where the height decides. OverlayLayout::For
// uses the same formula, which keeps drawn sizes and tap areas in step.
float Unit() { return std::min(float(Screen::width) / 540.0f, float(Screen::height) / 960.0f); }

// Builds a triangle fan: the centre is vertex 0, and the four corner arcs follow clockwise from
// the top right. The straight edges need no vertices of their own, since they join the end of one
// arc to the start of the next.
void FillRoundRect(Painter& p, const Rect& r, float radius, const Color& c) {
    // A radius above half the shorter side would make the corner arcs cross. Passing half the
    // width of a square gives a circle, as the close button does.
    radius = std::min({radius, r.width / 2, r.height / 2});
    std::vector<PaintVertex> v;
    std::vector<int> idx;
    Vector2 centre = r.center();
    v.push_back({centre, c, {0, 0}});
    const int STEPS = 6;
    const Vector2 corners[4] = {{r.xMax() - radius, r.y + radius}, {r.xMax() - radius, r.yMax() - radius},
                                {r.x + radius, r.yMax() - radius}, {r.x + radius, r.y + radius}};
    for (int k = 0; k < 4; ++k) {
        // With y pointing down, -90 degrees is straight up, so the first arc runs from the top
        // edge to the right edge.
        float a0 = -PI / 2 + k * PI / 2;
        for (int s = 0; s <= STEPS; ++s) {
            float a = a0 + (PI / 2) * float(s) / STEPS;
            v.push_back({corners[k] + Vector2(std::cos(a), std::sin(a)) * radius, c, {0, 0}});
        }
    }
    // Four arcs of 7 points give n = 28 rim vertices and as many triangles.
    int n = int(v.size()) - 1;
    for (int i = 1; i <= n; ++i) {
        idx.push_back(0);
        idx.push_back(i);
        // The last triangle returns to rim vertex 1 and closes the outline.
        idx.push_back(i == n ? 1 : i + 1);
    }
    p.DrawGeometry({}, v, idx);
}

void Gradient(Painter& p, const Rect& r, const Color& top, const Color& bottom) {
    std::vector<PaintVertex> v = {{{r.x, r.y}, top, {0, 0}}, {{r.xMax(), r.y}, top, {1, 0}},
                                  {{r.xMax(), r.yMax()}, bottom, {1, 1}}, {{r.x, r.yMax()}, bottom, {0, 1}}};
    p.DrawGeometry({}, v, {0, 1, 2, 0, 2, 3});
}

// One line of text; align 0 left, 0.5 centred, 1 right of x. y is the top of the line.
void Label(Painter& p, const std::string& text, float x, float y, int px, const Color& c, bool bold = false,
           float align = 0) {
    auto& face = ui::FontLibrary::Get().Face(bold ? ui::FontStyle::Bold : ui::FontStyle::Regular, px);
    if (!face.Valid()) return;
    std::u32string cps = ui::DecodeUtf8(text);
    // The first pass measures the text and asks for each glyph's image, so that FlushAtlas runs
    // before the second pass draws anything.
    float width = 0;
    for (char32_t cp : cps) {
        width += face.Metrics(cp).advance;
        face.Image(cp, p);
    }
    face.FlushAtlas(p);
    // A text 100 wide with x = 270 and align 0.5 starts at 220; with align 1 it starts at 170.
    float pen = x - width * align, baseline = y + face.Ascent();
    for (char32_t cp : cps) {
        const ui::GlyphImage* img = face.Image(cp, p);
        // Glyphs without an image, such as a space, draw nothing but still move the pen.
        if (img && !img->empty)
            p.DrawTexture(img->texture, img->src, {pen + img->offsetX, baseline + img->offsetY, img->src.width, img->src.height}, c);
        pen += face.Metrics(cp).advance;
    }
}

void Button(Painter& p, const Rect& r, const std::string& text, const Color& fill, const Color& ink) {
    float u = Unit();
    FillRoundRect(p, r, 16 * u, fill);
    int px = int(26 * u);
    // Label takes the top of the line, so the text is lifted by 0.62 of its size to look centred:
    // about 16 pixels at size 26.
    Label(p, text, r.center().x, r.center().y - px * 0.62f, px, ink, true, 0.5f);
}

}  // namespace

void DesktopOverlay::DrawAdView(Painter& p, const ViewBox& box) {
    float w = float(Screen::width), h = float(Screen::height), u = Unit();
    bool mrec = box.format == AdFormat::MRec;
    // A banner spans the screen width and is 50 units high; an MREC is 300x250 units. At 540x960 a
    // bottom banner starts at y = 910 and a centred MREC at (120, 355).
    float bw = mrec ? 300 * u : w, bh = mrec ? 250 * u : 50 * u;
    float y = box.position == AdViewPosition::TopCenter ? 0 : box.position == AdViewPosition::Centered ? (h - bh) / 2 : h - bh;
    Rect r{(w - bw) / 2, y, bw, bh};
    if (box.background.a > 0) p.FillRect(r, box.background);
    Rect inner{r.x + 4 * u, r.y + 4 * u, r.width - 8 * u, r.height - 8 * u};
    FillRoundRect(p, inner, 10 * u, GLASS);
    TextureHandle ship = p.SpriteTexture("sprites/player.svg", int(36 * u), int(36 * u));
    if (ship) p.DrawTexture(ship, {}, {inner.x + 8 * u, inner.center().y - 18 * u, 36 * u, 36 * u}, Color::White());
    // The 52 units leave room for the ship: 8 of margin, 36 of picture and 8 of gap.
    Label(p, mrec ? "STARWARDEN" : "STARWARDEN  -  defend the stars", inner.x + 52 * u, inner.center().y - 11 * u,
          int(18 * u), CYAN, true);
    Label(p, "Ad", inner.xMax() - 10 * u, inner.y + 4 * u, int(12 * u), GREY, false, 1);
}

void DesktopOverlay::DrawHouseAd(Painter& p, const detail::HouseAd& ad) {
    float w = float(Screen::width), h = float(Screen::height), u = Unit();
    auto l = OverlayLayout::For(w, h);
    Gradient(p, {0, 0, w, h}, Color::FromHex(0x0b1026), Color::FromHex(0x1b1140));
    // A few stars.
    for (int i = 0; i < 60; ++i) {
        // Positions come from the index alone, so the stars stand still from frame to frame. Star
        // 1 lies at 0.13 of the width and 0.618 of the height.
        float sx = std::fmod(i * 97.13f, 1.0f) * w, sy = std::fmod(i * 0.6180339f, 1.0f) * h;
        float s = (i % 3 + 1) * u;
        p.FillRect({sx, sy, s, s}, Color(1, 1, 1, 0.25f + 0.2f * (i % 3)));
    }

    // Top bar: what this is, and the countdown.
    bool rewarded = ad.format == AdFormat::Rewarded || ad.format == AdFormat::RewardedInterstitial;
    FillRoundRect(p, {16 * u, 20 * u, 46 * u, 28 * u}, 8 * u, GREY);
    Label(p, "Ad", 39 * u, 23 * u, int(17 * u), INK, true, 0.5f);
    std::string status;
    Color statusColor = Color::White();
    // Rounded up, so 4.2 seconds left reads as 5 and the text does not show 0 while time remains.
    int secs = int(std::ceil(ad.left));
    if (rewarded) {
        if (ad.rewarded) { status = "Reward earned!"; statusColor = GOLD; }
        else status = "Reward in " + std::to_string(secs) + " s";
    } else {
        status = ad.left > 0 ? "Close in " + std::to_string(secs) + " s" : "You can close this ad";
    }
    Label(p, status, 74 * u, 21 * u, int(22 * u), statusColor, true);

    // Close button: always there on rewarded views (closing early skips the reward).
    if (ad.CanClose()) {
        Rect c = l.closeButton;
        // Slightly transparent while closing would still forfeit the reward.
        FillRoundRect(p, c, c.width / 2, rewarded && !ad.rewarded ? Color::FromHex(0x475569, 0.8f) : Color::FromHex(0x475569));
        float m = c.width * 0.32f;
        // Four parallel lines one pixel apart, from -1.5 to 1.5, make each stroke of the cross
        // thicker.
        for (float d = -1.5f; d <= 1.5f; d += 1.0f) {
            p.DrawLine({c.x + m + d, c.y + m}, {c.xMax() - m + d, c.yMax() - m}, Color::White());
            p.DrawLine({c.xMax() - m + d, c.y + m}, {c.x + m + d, c.yMax() - m}, Color::White());
        }
    }

    // The advertisement card.
    Rect card = l.adCard;
    // One pixel larger on each side than the card, which leaves a thin light border around it.
    FillRoundRect(p, {card.x - 1, card.y - 1, card.width + 2, card.height + 2}, 24 * u, Color(1, 1, 1, 0.25f));
    FillRoundRect(p, card, 24 * u, GLASS);
    TextureHandle planet = p.SpriteTexture("sprites/planet.svg", int(card.width * 0.7f), int(card.width * 0.7f));
    if (planet) {
        Rect inside{card.x + 8 * u, card.y + 8 * u, card.width - 16 * u, card.height - 16 * u};
        // The planet ends at 0.45 + 0.6 = 1.05 card widths, past the right edge, so it is cut to
        // the card. The clip must be lifted again before the rest is drawn.
        p.SetClip(&inside);
        p.DrawTexture(planet, {}, {card.x + card.width * 0.45f, card.y + 10 * u, card.width * 0.6f, card.width * 0.6f}, Color(1, 1, 1, 0.5f));
        p.SetClip(nullptr);
    }
    float shipSize = card.width * 0.38f;
    TextureHandle ship = p.SpriteTexture("sprites/player.svg", int(shipSize), int(shipSize));
    if (ship) p.DrawTexture(ship, {}, {card.center().x - shipSize / 2, card.y + 40 * u, shipSize, shipSize}, Color::White());
    float ty = card.y + 60 * u + shipSize;
    Label(p, "STARWARDEN", card.center().x, ty, int(44 * u), CYAN, true, 0.5f);
    Label(p, "Upgrade your ship. Hold the line.", card.center().x, ty + 58 * u, int(21 * u), Color::White(), false, 0.5f);
    Label(p, "Endless waves. Giant bosses.", card.center().x, ty + 88 * u, int(21 * u), GREY, false, 0.5f);
    // Painted only: the mediation facade tests taps against the whole card, so this button has no
    // tap area of its own.
    Rect cta{card.x + card.width * 0.15f, card.yMax() - 96 * u, card.width * 0.7f, 64 * u};
    Button(p, cta, "PLAY NOW", CYAN, INK);

    // Progress of the view.
    Rect bar{card.x + 24 * u, card.yMax() + 28 * u, card.width - 48 * u, 10 * u};
    FillRoundRect(p, bar, 5 * u, Color(1, 1, 1, 0.15f));
    // With 5 seconds in total and 2 left the bar is 0.6 full. A view without a countdown shows a
    // full bar instead of dividing by zero.
    float frac = ad.total > 0 ? std::clamp(1 - ad.left / ad.total, 0.0f, 1.0f) : 1;
    // Never narrower than it is high, so the round ends keep their shape at the start.
    if (frac > 0) FillRoundRect(p, {bar.x, bar.y, std::max(bar.height, bar.width * frac), bar.height}, 5 * u, GOLD);
    Label(p, "House advertisement - no network needed", w / 2, h - 48 * u, int(16 * u), GREY, false, 0.5f);
}

void DesktopOverlay::DrawPurchasePanel(Painter& p, const std::string& productId, const std::string& price) {
    float w = float(Screen::width), h = float(Screen::height), u = Unit();
    // The same rectangles that the store's Tap tests, computed from the same screen size; a button
    // moved only here would no longer match its tap area.
    auto l = OverlayLayout::For(w, h);
    p.FillRect({0, 0, w, h}, Color(0, 0, 0, 0.65f));
    Rect r = l.panel;
    FillRoundRect(p, {r.x - 1, r.y - 1, r.width + 2, r.height + 2}, 24 * u, Color(1, 1, 1, 0.3f));
    FillRoundRect(p, r, 24 * u, Color::FromHex(0x111827, 0.97f));
    Label(p, "Confirm purchase", r.center().x, r.y + 26 * u, int(32 * u), Color::White(), true, 0.5f);
    p.FillRect({r.x + 24 * u, r.y + 78 * u, r.width - 48 * u, 1}, Color(1, 1, 1, 0.2f));
    Label(p, productId, r.center().x, r.y + 100 * u, int(22 * u), CYAN, true, 0.5f);
    Label(p, price.empty() ? "" : price, r.center().x, r.y + 136 * u, int(40 * u), GOLD, true, 0.5f);
    Label(p, "Desktop test store: nothing is charged.", r.center().x, r.y + 196 * u, int(17 * u), GREY, false, 0.5f);
    Label(p, "The receipt is kept in receipts.json.", r.center().x, r.y + 220 * u, int(17 * u), GREY, false, 0.5f);
    Button(p, l.cancelButton, "Cancel", Color::FromHex(0x374151), Color::White());
    Button(p, l.buyButton, "Buy", CYAN, INK);
}

}  // namespace sw

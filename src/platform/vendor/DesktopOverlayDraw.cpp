// Drawing of the desktop overlays with plain Painter primitives.
#include <cmath>

#include "platform/Screen.h"
#include "platform/vendor/DesktopOverlay.h"

namespace sw {

namespace {
void Outline(Painter& p, const Rect& r, const Color& c) {
    p.DrawLine({r.x, r.y}, {r.xMax(), r.y}, c);
    p.DrawLine({r.xMax(), r.y}, {r.xMax(), r.yMax()}, c);
    p.DrawLine({r.xMax(), r.yMax()}, {r.x, r.yMax()}, c);
    p.DrawLine({r.x, r.yMax()}, {r.x, r.y}, c);
}
}  // namespace

void DesktopOverlay::DrawAdView(Painter& p, const ViewBox& box) {
    float w = float(Screen::width), h = float(Screen::height);
    float bw = box.format == AdFormat::MRec ? 300.0f * w / 540 : w, bh = box.format == AdFormat::MRec ? 250.0f * w / 540 : 50.0f * w / 540;
    float y = box.position == AdViewPosition::TopCenter ? 0 : box.position == AdViewPosition::Centered ? (h - bh) / 2 : h - bh;
    Rect r{(w - bw) / 2, y, bw, bh};
    p.FillRect(r, Color::FromHex(0x111827, 0.92f));
    Outline(p, r, Color::FromHex(0x27e0ff, 0.8f));
}

void DesktopOverlay::DrawHouseAd(Painter& p, const detail::HouseAd& ad) {
    float w = float(Screen::width), h = float(Screen::height);
    auto l = OverlayLayout::For(w, h);
    p.FillRect({0, 0, w, h}, Color::FromHex(0x0b1026));
    p.FillRect(l.adCard, Color::FromHex(0x1b1140));
    Outline(p, l.adCard, Color::FromHex(0x27e0ff));
    // Countdown bar along the top.
    float frac = ad.total > 0 ? ad.left / ad.total : 0;
    p.FillRect({0, 0, w * (1 - frac), 6}, Color::FromHex(0xffd23f));
    if (ad.CanClose()) {
        p.FillRect(l.closeButton, Color::FromHex(0x475569));
        auto c = l.closeButton;
        p.DrawLine({c.x + 14, c.y + 14}, {c.xMax() - 14, c.yMax() - 14}, Color::White());
        p.DrawLine({c.xMax() - 14, c.y + 14}, {c.x + 14, c.yMax() - 14}, Color::White());
    }
}

void DesktopOverlay::DrawPurchasePanel(Painter& p, const std::string&, const std::string&) {
    float w = float(Screen::width), h = float(Screen::height);
    auto l = OverlayLayout::For(w, h);
    p.FillRect({0, 0, w, h}, Color(0, 0, 0, 0.6f));
    p.FillRect(l.panel, Color::FromHex(0x111827, 0.95f));
    Outline(p, l.panel, Color(1, 1, 1, 0.3f));
    p.FillRect(l.buyButton, Color::FromHex(0x27e0ff));
    p.FillRect(l.cancelButton, Color::FromHex(0x9ca3af));
}

}  // namespace sw

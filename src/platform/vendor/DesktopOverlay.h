#pragma once
// The screens the desktop vendor implementations put over the game: the house advertisement,
// banner/MREC strips and the purchase confirmation panel. Internal to the vendor layer.
//
// While a facade is registered, the current world ticks its countdowns with real time, hands it
// taps (a modal overlay takes the pointer from the game) and draws it last in the Render phase.
#include <string>

#include "platform/Painter.h"
#include "platform/vendor/DesktopVendors.h"

namespace sw {
namespace detail {

// A full-screen house ad on show. Main thread.
struct HouseAd {
    AdFormat format = AdFormat::Interstitial;
    std::string adUnitId, placement;
    float total = 0, left = 0;   // countdown, real seconds
    bool rewarded = false;       // the reward has been paid for this view
    bool active = false;
    void Begin(AdFormat f, std::string unit, std::string place, float seconds);
    // Advances the countdown; true exactly once, when a rewarded view has run to its end.
    bool Tick(float dt);
    bool CanClose() const;
};

}  // namespace detail

class DesktopOverlay {
public:
    static void Register(DesktopAdMediation* ads);
    static void Register(DesktopAppOpenAds* ads);
    static void Register(DesktopStorePurchases* store);
    static void Unregister(const void* facade);
    // Makes the list of registered facades now, so that a static made after this call (the
    // vendor registry) ends before it and may still unregister at exit.
    static void KeepListAlive();
    // A modal overlay (full-screen ad, purchase panel) is up: the game should not take input.
    static bool IsModalOpen();

    struct ViewBox { AdFormat format; AdViewPosition position; Color background; };
    static void DrawAdView(Painter& p, const ViewBox& box);
    static void DrawHouseAd(Painter& p, const detail::HouseAd& ad);
    static void DrawPurchasePanel(Painter& p, const std::string& productId, const std::string& price);

    // One frame of the overlays: taps (top-left screen pixels) and real-time ticks. The world
    // system calls it; tests may call it directly.
    static void Frame(float realDelta, const Vector2* tap);
    static void DrawAll(Painter& p);
};

}  // namespace sw

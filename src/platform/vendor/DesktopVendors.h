#pragma once
// Desktop implementations of the vendor facades that a player can really use:
// - ads: a full-screen house advertisement with a countdown and a close button; a rewarded view
//   pays its reward only when watched to the end; banners and MRECs as drawn strips;
// - store: a purchase confirmation panel; receipts kept in "<data>/receipts.json", apart from
//   the saved data, so a fresh install with the same receipts restores a non-consumable;
// - analytics, messaging, attribution: events appended as JSON lines to "<data>/events.jsonl".
// Their callbacks arrive on a worker thread (ads, analytics, attribution) as real SDKs' do.
#include <memory>
#include <string>

#include "platform/vendor/Ads.h"
#include "platform/vendor/Analytics.h"
#include "platform/vendor/Store.h"

namespace sw {

struct DesktopAdSettings {
    float fillRate = 1.0f;            // chance that a load fills, 0..1
    float loadDelaySeconds = 0.5f;    // real seconds between LoadAd and its answer
    float displayFailRate = 0.0f;     // chance that a ready ad fails to display, 0..1
    float rewardedSeconds = 5.0f;     // countdown a rewarded view must run to pay
    float interstitialSeconds = 3.0f; // countdown before an interstitial can be closed
    double revenuePerImpression = 0.002;
    uint64_t seed = 12345;
    // Reads "<data>/ads.json" (same field names) if present; bad values are reported and ignored.
    static DesktopAdSettings Load();
};

class Painter;

// Screen layout of the desktop overlays, in pixels (top-left origin) of a target of size
// Screen::width x Screen::height.
struct OverlayLayout {
    Rect closeButton;     // house ad: top right
    Rect adCard;          // house ad: the advertisement itself (a tap is a click)
    Rect panel;           // purchase panel
    Rect buyButton, cancelButton;
    static OverlayLayout For(float width, float height);
};

class DesktopAdMediation : public IAdMediation {
public:
    explicit DesktopAdMediation(DesktopAdSettings settings = DesktopAdSettings::Load());
    ~DesktopAdMediation() override;
    DesktopAdSettings& Settings();

    void Initialize(const std::string& sdkKey) override;
    bool IsInitialized() const override;
    void LoadAd(AdFormat format, const std::string& adUnitId) override;
    bool IsAdReady(AdFormat format, const std::string& adUnitId) const override;
    void ShowAd(AdFormat format, const std::string& adUnitId, const std::string& placement) override;
    void CreateAdView(AdFormat format, const std::string& adUnitId, AdViewPosition position) override;
    void ShowAdView(AdFormat format, const std::string& adUnitId) override;
    void HideAdView(AdFormat format, const std::string& adUnitId) override;
    void SetAdViewBackgroundColor(AdFormat format, const std::string& adUnitId, Color color) override;
    bool IsAdViewShowing(AdFormat format, const std::string& adUnitId) const override;

    // --- the full-screen ad on show (main thread) ---
    bool IsShowingFullScreen() const;
    float SecondsLeft() const;           // countdown; 0 when it may be closed
    // Input in screen pixels (top-left origin): taps on the close button or the ad body.
    void Tap(Vector2 screenPoint);
    void Close();                        // the close button
    // Advances the countdown by real seconds; the frame system calls it.
    void Tick(float realSeconds);
    void Draw(Painter& painter) const;   // the full-screen ad and visible banner/MREC views
    void WaitIdle();                     // tests: every scheduled callback raised

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

class DesktopAppOpenAds : public IAppOpenAds {
public:
    explicit DesktopAppOpenAds(DesktopAdSettings settings = DesktopAdSettings::Load());
    ~DesktopAppOpenAds() override;
    void LoadAd(const std::string& adUnitId) override;
    bool IsAdAvailable(const std::string& adUnitId) const override;
    void ShowAd(const std::string& adUnitId) override;
    bool IsShowing() const;
    float SecondsLeft() const;
    void Tap(Vector2 screenPoint);
    void Close();
    void Tick(float realSeconds);
    void Draw(Painter& painter) const;
    void WaitIdle();
private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

class DesktopStorePurchases : public IStorePurchases {
public:
    // receiptsPath empty = "<data>/receipts.json".
    explicit DesktopStorePurchases(std::string receiptsPath = "");
    ~DesktopStorePurchases() override;

    void Initialize(const std::vector<ProductDefinition>& catalogue) override;
    bool IsInitialized() const override;
    std::vector<Product> Products() const override;
    const Product* FindProduct(const std::string& productId) const override;
    void Purchase(const std::string& productId) override;
    void ConfirmPurchase(const std::string& productId) override;
    void RestorePurchases() override;

    // --- the confirmation panel (main thread) ---
    bool IsPanelOpen() const;
    const std::string& PanelProductId() const;
    void Tap(Vector2 screenPoint);   // screen pixels, top-left origin
    void Accept();                   // "Buy"
    void Decline();                  // "Cancel": OnPurchaseFailed(UserCancelled)
    void Draw(Painter& painter) const;
    const std::string& ReceiptsPath() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Analytics, messaging and attribution writing to one JSON-lines log.
class DesktopAnalytics : public IAnalytics, public IMessaging {
public:
    explicit DesktopAnalytics(std::string logPath = "");   // empty = "<data>/events.jsonl"
    ~DesktopAnalytics() override;
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters = {}) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;
    void RequestToken() override;
    void WaitIdle();
private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

class DesktopAttribution : public IAttribution {
public:
    explicit DesktopAttribution(std::string logPath = "");
    ~DesktopAttribution() override;
    void Start(const std::string& devKey, const std::string& appId, bool collectConversionData = true) override;
    bool IsStarted() const override;
    void LogEvent(const std::string& name, const std::map<std::string, std::string>& values) override;
    void SetUninstallToken(const std::string& token) override;
    void WaitIdle();
private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sw

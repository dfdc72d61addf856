#pragma once
// Scriptable fakes of the vendor facades for tests. Each fake calls back the way its real SDK
// does (ads from a worker thread, the store through the main-thread queue), unless told to call
// back synchronously. WaitIdle() blocks until every callback already scheduled has been raised,
// so a test can then pump the MainThreadDispatcher and assert.
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/vendor/Ads.h"
#include "platform/vendor/Analytics.h"
#include "platform/vendor/Store.h"

namespace sw {

class CallbackWorker;  // one background thread that runs scheduled callbacks in order

enum class FakeShowOutcome {
    Complete,        // displayed, watched to the end: reward (rewarded formats), hidden
    Skip,            // displayed, closed early: hidden, no reward
    FailToDisplay,   // display-failed, nothing else
};

struct FakeAdScript {
    // Loads that fail with no fill before one fills; -1 never fills.
    int failLoadsBeforeFill = 0;
    FakeShowOutcome showOutcome = FakeShowOutcome::Complete;
    // Completed rewarded views: the reward after the hidden event instead of before it.
    bool rewardAfterHidden = false;
    // Every callback raised twice (SDKs have been seen to do this).
    bool duplicateCallbacks = false;
    // Clicked during the view.
    bool click = false;
    double revenue = 0.0125;   // USD per impression
    std::string networkName = "FakeNetwork";
};

class FakeAdMediation : public IAdMediation {
public:
    // async: callbacks from a worker thread (default) or synchronously inside the call.
    explicit FakeAdMediation(bool async = true);
    ~FakeAdMediation() override;

    void Script(AdFormat format, FakeAdScript script);
    FakeAdScript& ScriptOf(AdFormat format);
    void WaitIdle();
    // Calls made, per format.
    int LoadCount(AdFormat format) const;
    int ShowCount(AdFormat format) const;
    std::string LastInitKey() const;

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

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

class FakeAppOpenAds : public IAppOpenAds {
public:
    explicit FakeAppOpenAds(bool async = true);
    ~FakeAppOpenAds() override;
    FakeAdScript script;
    void WaitIdle();
    int LoadCount() const;
    int ShowCount() const;
    void LoadAd(const std::string& adUnitId) override;
    bool IsAdAvailable(const std::string& adUnitId) const override;
    void ShowAd(const std::string& adUnitId) override;
private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

struct FakeStoreScript {
    bool initializeFails = false;
    // Purchases answer this failure instead of succeeding (nullopt-like: Unknown with fail=false).
    bool purchaseFails = false;
    PurchaseFailureReason failureReason = PurchaseFailureReason::UserCancelled;
    bool duplicateCallbacks = false;
};

class FakeStorePurchases : public IStorePurchases {
public:
    FakeStorePurchases();
    ~FakeStorePurchases() override;
    FakeStoreScript script;
    // A receipt the store already holds (a purchase made on another install).
    void GrantReceipt(const std::string& productId);
    int ConfirmCount(const std::string& productId) const;

    void Initialize(const std::vector<ProductDefinition>& catalogue) override;
    bool IsInitialized() const override;
    std::vector<Product> Products() const override;
    const Product* FindProduct(const std::string& productId) const override;
    void Purchase(const std::string& productId) override;
    void ConfirmPurchase(const std::string& productId) override;
    void RestorePurchases() override;
private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Records what it is told; the dependency check answers `status` after `WaitIdle`-able delay.
class FakeAnalytics : public IAnalytics, public IMessaging {
public:
    explicit FakeAnalytics(bool async = true);
    ~FakeAnalytics() override;
    struct LoggedEvent { std::string name; std::vector<AnalyticsParameter> parameters; };
    DependencyStatus status = DependencyStatus::Available;
    std::string token = "fake-token";
    std::vector<LoggedEvent> Events() const;
    std::map<std::string, std::string> UserProperties() const;
    void WaitIdle();
    // Raises OnTokenReceived with a new token, as the SDK does when it rotates one.
    void RotateToken(const std::string& newToken);

    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters = {}) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;
    void RequestToken() override;
private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

class FakeAttribution : public IAttribution {
public:
    explicit FakeAttribution(bool async = true);
    ~FakeAttribution() override;
    struct LoggedEvent { std::string name; std::map<std::string, std::string> values; };
    std::map<std::string, std::string> conversionData{{"af_status", "Organic"}};
    bool conversionFails = false;
    std::vector<LoggedEvent> Events() const;
    std::string UninstallToken() const;
    void WaitIdle();

    void Start(const std::string& devKey, const std::string& appId, bool collectConversionData = true) override;
    bool IsStarted() const override;
    void LogEvent(const std::string& name, const std::map<std::string, std::string>& values) override;
    void SetUninstallToken(const std::string& token) override;
private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sw

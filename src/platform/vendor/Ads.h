#pragma once
// Facade of the ad mediation SDK and of the app-open ad SDK. The game sees only these interfaces;
// Vendors.h says which implementation runs (desktop house ads, test fakes, a real SDK later).
//
// Threads: every event below is raised on an SDK thread, never inside the call that caused it
// and never on the main thread. Game code must hand the work over (MainThreadDispatcher).
// SDK keys and unit ids are configuration; implementations never write them to the log.
#include <string>

#include "platform/Math.h"
#include "platform/SdkEvent.h"

namespace sw {

enum class AdFormat { Interstitial, Rewarded, RewardedInterstitial, Banner, MRec, AppOpen };
// Upper-case names: "INTER", "REWARDED", "REWARDED_INTER", "BANNER", "MREC", "APPOPEN".
const char* AdFormatName(AdFormat f);

enum class AdViewPosition { TopCenter, Centered, BottomCenter };

// Everything an ad event reports about the ad it concerns.
struct AdInfo {
    std::string adUnitId;
    AdFormat format = AdFormat::Interstitial;
    std::string networkName;     // the network that filled the request ("House" on desktop)
    std::string placement;       // as given to Show
    double revenue = 0;          // USD of this impression (revenue-paid events)
    // Failures (load-failed, display-failed): 0 otherwise.
    int errorCode = 0;
    std::string errorMessage;
    // Reward-received events.
    std::string rewardLabel;
    int rewardAmount = 0;
};

// Error codes carried in AdInfo::errorCode.
enum AdErrorCode : int {
    AD_ERROR_NONE = 0,
    AD_ERROR_NO_FILL = 204,
    AD_ERROR_NETWORK = -1009,
    AD_ERROR_NOT_READY = -24,
    AD_ERROR_DISPLAY_FAILED = -4205,
    AD_ERROR_NOT_INITIALIZED = -5601,
};

using AdEvent = SdkEvent<const std::string&, const AdInfo&>;

// The notifications of one ad format, each with the ad unit id and the ad's info.
struct AdUnitEvents {
    AdEvent OnAdLoaded;
    AdEvent OnAdLoadFailed;
    AdEvent OnAdDisplayed;
    AdEvent OnAdDisplayFailed;
    AdEvent OnAdClicked;
    AdEvent OnAdHidden;            // the ad was closed (full-screen) or collapsed (views)
    AdEvent OnAdReceivedReward;    // rewarded formats: the player earned the reward
    AdEvent OnAdRevenuePaid;
};

class IAdMediation {
public:
    virtual ~IAdMediation() = default;

    // Starts the SDK; OnSdkInitialized follows (on an SDK thread).
    virtual void Initialize(const std::string& sdkKey) = 0;
    virtual bool IsInitialized() const = 0;
    SdkEvent<> OnSdkInitialized;

    // Full-screen units (Interstitial, Rewarded, RewardedInterstitial).
    virtual void LoadAd(AdFormat format, const std::string& adUnitId) = 0;
    virtual bool IsAdReady(AdFormat format, const std::string& adUnitId) const = 0;
    // Shows a loaded ad; when none is ready, OnAdDisplayFailed follows.
    virtual void ShowAd(AdFormat format, const std::string& adUnitId, const std::string& placement) = 0;

    // Views (Banner, MRec): created hidden, loaded and refreshed by the SDK.
    virtual void CreateAdView(AdFormat format, const std::string& adUnitId, AdViewPosition position) = 0;
    virtual void ShowAdView(AdFormat format, const std::string& adUnitId) = 0;
    virtual void HideAdView(AdFormat format, const std::string& adUnitId) = 0;
    virtual void SetAdViewBackgroundColor(AdFormat format, const std::string& adUnitId, Color color) = 0;
    virtual bool IsAdViewShowing(AdFormat format, const std::string& adUnitId) const = 0;

    AdUnitEvents& Events(AdFormat format) { return events_[int(format)]; }

    // Convenience forms.
    void LoadInterstitial(const std::string& id) { LoadAd(AdFormat::Interstitial, id); }
    bool IsInterstitialReady(const std::string& id) const { return IsAdReady(AdFormat::Interstitial, id); }
    void ShowInterstitial(const std::string& id, const std::string& placement = "") { ShowAd(AdFormat::Interstitial, id, placement); }
    void LoadRewardedAd(const std::string& id) { LoadAd(AdFormat::Rewarded, id); }
    bool IsRewardedAdReady(const std::string& id) const { return IsAdReady(AdFormat::Rewarded, id); }
    void ShowRewardedAd(const std::string& id, const std::string& placement = "") { ShowAd(AdFormat::Rewarded, id, placement); }
    void LoadRewardedInterstitialAd(const std::string& id) { LoadAd(AdFormat::RewardedInterstitial, id); }
    bool IsRewardedInterstitialAdReady(const std::string& id) const { return IsAdReady(AdFormat::RewardedInterstitial, id); }
    void ShowRewardedInterstitialAd(const std::string& id, const std::string& placement = "") { ShowAd(AdFormat::RewardedInterstitial, id, placement); }
    void CreateBanner(const std::string& id, AdViewPosition p) { CreateAdView(AdFormat::Banner, id, p); }
    void ShowBanner(const std::string& id) { ShowAdView(AdFormat::Banner, id); }
    void HideBanner(const std::string& id) { HideAdView(AdFormat::Banner, id); }
    void CreateMRec(const std::string& id, AdViewPosition p) { CreateAdView(AdFormat::MRec, id, p); }
    void ShowMRec(const std::string& id) { ShowAdView(AdFormat::MRec, id); }
    void HideMRec(const std::string& id) { HideAdView(AdFormat::MRec, id); }

    AdUnitEvents& InterstitialEvents() { return Events(AdFormat::Interstitial); }
    AdUnitEvents& RewardedEvents() { return Events(AdFormat::Rewarded); }
    AdUnitEvents& RewardedInterstitialEvents() { return Events(AdFormat::RewardedInterstitial); }
    AdUnitEvents& BannerEvents() { return Events(AdFormat::Banner); }
    AdUnitEvents& MRecEvents() { return Events(AdFormat::MRec); }

private:
    AdUnitEvents events_[6];
};

// App-open ads: shown when the player returns to the app.
class IAppOpenAds {
public:
    virtual ~IAppOpenAds() = default;
    virtual void LoadAd(const std::string& adUnitId) = 0;
    virtual bool IsAdAvailable(const std::string& adUnitId) const = 0;
    virtual void ShowAd(const std::string& adUnitId) = 0;

    AdEvent OnAdLoaded;
    AdEvent OnAdLoadFailed;
    AdEvent OnAdDisplayed;
    AdEvent OnAdDisplayFailed;
    AdEvent OnAdHidden;
    AdEvent OnAdRevenuePaid;
    // The app came back to the foreground (true) or went to the background (false); raised on
    // the main thread, from Device::OnApplicationPause.
    SdkEvent<bool> OnAppForegroundChanged;
};

}  // namespace sw

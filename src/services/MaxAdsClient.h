#pragma once
// The one ad client, on top of the ad mediation SDK. Game code asks it for a rewarded video
// (placement + a callback receiving a ShowResult), an interstitial, or the banner; every paid
// impression is reported to analytics and attribution.
//
// SDK callbacks arrive on SDK threads. They never touch game state: each becomes a routine in
// loadRoutines, and the client starts at most one queued routine per frame on the main thread.
//
// Each finished rewarded view pays exactly once: the pending callback is taken when the result
// is delivered, a result never falls back from Finished, and repeated or late callbacks of a view
// that has already been answered are ignored. A reward that arrives just after the close (some
// networks send it late) still counts if it comes within REWARD_GRACE seconds.
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "platform/DateTime.h"
#include "platform/vendor/Ads.h"

namespace sw {

// The answer of every rewarded advertisement; only Finished earns the reward.
enum class ShowResult : int32_t { Failed = 0, Skipped = 1, Finished = 2 };
// Declared for callers; the client does not use it.
enum class AdsAction : int32_t { NoShow = 0, ShowAds = 1, ShowSale = 2 };

using RewardedCallback = std::function<void(ShowResult)>;

class IAdsClient {
public:
    virtual ~IAdsClient() = default;
    virtual void ShowRewardedVideo(const std::string& placementName, RewardedCallback onRewarded) = 0;
    virtual void ShowRewardedInterstitialAd(const std::string& placementName, RewardedCallback onRewarded) = 0;
    virtual void ShowInterstitial(const std::string& placementName) = 0;
    virtual void LoadInterstitial() = 0;
    virtual void ToggleBanner(bool isActive) = 0;
    virtual void ToggleMRec(bool isActive) = 0;
    virtual bool IsRewardedVideoReady() const = 0;
    virtual bool IsInterstitialLoaded() const = 0;
    virtual bool IsRewardedInterstitialAdUnitId() const = 0;
    virtual bool IsRewardedVideoPlacementCapped(const std::string&) const { return false; }
    virtual bool IsInterstitialPlacementCapped(const std::string&) const { return false; }
};

class MaxAdsClient;

// Shared by the unit objects: the id and the client.
struct MaxUnit {
    MaxUnit(MaxAdsClient* client, AdFormat format, std::string id) : client(client), format(format), adUnitId(std::move(id)) {}
    virtual ~MaxUnit() = default;
    IAdMediation& Sdk() const;
    // Subscribes to the SDK's events of this format; owner-bound to the client.
    void SubscribeCommon();
    bool IsMine(const std::string& unitId) const { return unitId == adUnitId; }

    MaxAdsClient* client;
    AdFormat format;
    std::string adUnitId;
    std::vector<uint64_t> tokens;
};

class MaxInterstitial : public MaxUnit {
public:
    MaxInterstitial(MaxAdsClient* client, std::string id);
    void Load();
    bool IsReady() const;
    void Show(const std::string& placement);

    bool isLoading = false;
    int retryAttempt = 0;
};

// The rewarded unit and the rewarded interstitial: the same collection of the result.
class MaxRewarded : public MaxUnit {
public:
    MaxRewarded(MaxAdsClient* client, AdFormat format, std::string id);
    void Load();
    bool IsReady() const;
    void Show(const std::string& placement, RewardedCallback onRewarded);
    bool IsAwaitingResult() const { return awaiting_; }

    int retryAttempt = 0;
    RewardedCallback onRewarded;
    ShowResult showResult = ShowResult::Skipped;

private:
    friend class MaxAdsClient;
    static Routine Deliver(MaxRewarded* self, ShowResult forced, bool useCollected);
    static Routine OnLoaded(MaxRewarded* self, AdInfo info);
    static Routine OnLoadFailed(MaxRewarded* self, AdInfo info);
    static Routine OnDisplayed(MaxRewarded* self, AdInfo info);
    static Routine OnReward(MaxRewarded* self, AdInfo info);
    static Routine OnHidden(MaxRewarded* self, AdInfo info);
    static Routine OnDisplayFailed(MaxRewarded* self, AdInfo info);
    void Answer(ShowResult result);
    bool awaiting_ = false;    // a view is out and its answer not yet given
    bool delivering_ = false;  // the answer is on its way
};

class MaxRewardedInterstitial : public MaxRewarded {
public:
    MaxRewardedInterstitial(MaxAdsClient* client, std::string id) : MaxRewarded(client, AdFormat::RewardedInterstitial, std::move(id)) {}
};

class MaxBanner : public MaxUnit {
public:
    MaxBanner(MaxAdsClient* client, AdFormat format, std::string id);
    void Show();
    void Hide();
    AdViewPosition position = AdViewPosition::BottomCenter;
};

class MaxMrec : public MaxBanner {
public:
    MaxMrec(MaxAdsClient* client, std::string id) : MaxBanner(client, AdFormat::MRec, std::move(id)) {}
};

class MaxAdsClient : public Singleton<MaxAdsClient>, public IAdsClient {
    SW_COMPONENT(MaxAdsClient)
public:
    static constexpr double INTERSTITIAL_CAP_SECONDS = 30;
    static constexpr float REWARD_GRACE = 0.5f;  // real seconds a late reward is still awaited
    static constexpr int MAX_BACKOFF_EXPONENT = 4;

    // Configuration (from AppConfig at creation).
    std::string MaxSdkKey, InterstitialAdUnitId, RewardedAdUnitId, BannerAdUnitId;
    std::string RewardedInterstitialAdUnitId, MRecAdUnitId;

    static inline DateTime LastTimeShowed;

    void OnAwake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ShowRewardedVideo(const std::string& placementName, RewardedCallback onRewarded) override;
    void ShowRewardedInterstitialAd(const std::string& placementName, RewardedCallback onRewarded) override;
    void ShowInterstitial(const std::string& placementName) override;
    void LoadInterstitial() override;
    void ToggleBanner(bool isActive) override;
    void ToggleMRec(bool isActive) override;
    bool IsRewardedVideoReady() const override;
    bool IsInterstitialLoaded() const override;
    bool IsRewardedInterstitialAdUnitId() const override;

    void SetCappingTime();
    // Any thread: the routine is made and started on the main thread, one per frame, in order.
    void Enqueue(std::function<Routine()> routine);
    size_t QueuedRoutines() const;
    void TrackAdRevenue(const AdInfo& adInfo);

    // Seconds of retry wait after `attempt` failed loads: 2, 4, 8, 16, 16, ...
    static float RetryDelay(int attempt);
    static bool IsPremium();

    MaxInterstitial* Interstitial() const { return interstitial_.get(); }
    MaxRewarded* Rewarded() const { return rewarded_.get(); }
    MaxRewardedInterstitial* RewardedInterstitial() const { return rewardedInterstitial_.get(); }
    MaxBanner* Banner() const { return banner_.get(); }
    MaxMrec* Mrec() const { return mrec_.get(); }
    bool IsSdkInitialized() const { return initialized_; }

    // Creates the units once the SDK has started (main thread).
    void CreateUnits();

private:
    static void ForbidAppOpen();

    std::unique_ptr<MaxInterstitial> interstitial_;
    std::unique_ptr<MaxRewarded> rewarded_;
    std::unique_ptr<MaxRewardedInterstitial> rewardedInterstitial_;
    std::unique_ptr<MaxBanner> banner_;
    std::unique_ptr<MaxMrec> mrec_;

    mutable std::mutex queueMutex_;
    std::deque<std::function<Routine()>> loadRoutines;
    uint64_t initToken_ = 0;
    bool initialized_ = false;
};

}  // namespace sw

#pragma once
// App-open advertisements: one is kept loaded (trying the three configured unit ids in order)
// and shown when the player returns to the app, unless CanShow is false. The ad client clears
// CanShow before it shows a rewarded or interstitial advertisement, so coming back from that
// advertisement shows none; the flag is set again at that return.
#include <array>
#include <string>

#include "core/Singleton.h"
#include "platform/DateTime.h"
#include "platform/vendor/Ads.h"

namespace sw {

class AdmobAppOpenService : public Singleton<AdmobAppOpenService> {
    SW_COMPONENT(AdmobAppOpenService)
public:
    static constexpr double AD_EXPIRY_HOURS = 4;    // a loaded app-open ad is stale after this
    static constexpr int MAX_BACKOFF_EXPONENT = 5;  // retry waits 2, 4, ... 32 s (real time)

    bool CanShow = true;
    std::array<std::string, 3> AdmobOpenAppIds;

    void OnAwake() override;
    void Start() override;
    void OnDestroy() override;

    void LoadAd();
    bool IsAdAvailable() const;
    // Shows the loaded ad when allowed; returns whether it was shown.
    bool ShowAdIfAvailable();
    // The app came back to the foreground (true) or left it (false).
    void OnAppStateChanged(bool foreground);

    int LoadedIndex() const { return loadedIndex_; }
    bool IsShowing() const { return showing_; }

private:
    static Routine RetryLater(AdmobAppOpenService* self, float seconds);
    void HandleLoaded(int index);
    void HandleLoadFailed(int index);
    void HandleHidden();

    int loadingIndex_ = -1;  // unit id being loaded
    int loadedIndex_ = -1;   // unit id with an ad ready
    int retryAttempt_ = 0;
    bool showing_ = false;
    DateTime loadedAt_;
    std::vector<uint64_t> tokens_;
};

// Companion component: forwards the app's foreground changes to the service.
class AdmobOpenApp : public Behaviour {
    SW_COMPONENT(AdmobOpenApp)
public:
    void Start() override;
    void OnDestroy() override;
private:
    uint64_t token_ = 0;
};

}  // namespace sw

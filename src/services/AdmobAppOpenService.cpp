/*
 * Runs app-open ads through a cycle of load, show and reload. AdmobOpenApp hears foreground
 * changes and passes them to the service on its own object, which then shows the ad or starts a
 * load. Load and display results from the SDK are queued to the main thread before the handlers
 * change any state. A closed ad leads back to LoadAd, and a failed load moves on to the next unit
 * id or to a delayed retry.
 */
#include "services/AdmobAppOpenService.h"

#include "core/AppConfig.h"
#include "platform/Device.h"
#include "platform/MainThread.h"
#include "platform/vendor/Vendors.h"

namespace sw {

SW_REGISTER_COMPONENT(AdmobAppOpenService);
SW_REGISTER_COMPONENT(AdmobOpenApp);

namespace {
// SDK callbacks come from SDK threads: run `work` on the main thread while the service lives.
template <class F>
void OnMain(AdmobAppOpenService* service, F work) {
    // The reference is tested when the queued work runs, so a result still waiting when the
    // service is destroyed is dropped.
    Ref<AdmobAppOpenService> ref = service;
    MainThreadDispatcher::Enqueue([ref, work] {
        if (ref) work(ref.Get());
    });
}
}  // namespace

void AdmobAppOpenService::OnAwake() {
    AdmobOpenAppIds = AppConfig::Get().AdmobOpenAppIds;
    gameObject()->AddComponent<AdmobOpenApp>();
}

void AdmobAppOpenService::Start() {
    // A duplicate that is not the singleton instance stops here, so it neither subscribes nor
    // loads.
    if (_instance.Get() != this) return;
    MainThreadDispatcher::Attach();
    auto& sdk = Vendors::AppOpen();
    // Gives -1 for an id that is not configured here, which the load handlers ignore.
    auto indexOf = [this](const std::string& id) {
        for (int i = 0; i < 3; ++i)
            if (!AdmobOpenAppIds[size_t(i)].empty() && AdmobOpenAppIds[size_t(i)] == id) return i;
        return -1;
    };
    tokens_.push_back(sdk.OnAdLoaded.Add([this, indexOf](const std::string& id, const AdInfo&) {
        int i = indexOf(id);
        OnMain(this, [i](AdmobAppOpenService* s) { s->HandleLoaded(i); });
    }, this));
    tokens_.push_back(sdk.OnAdLoadFailed.Add([this, indexOf](const std::string& id, const AdInfo&) {
        int i = indexOf(id);
        OnMain(this, [i](AdmobAppOpenService* s) { s->HandleLoadFailed(i); });
    }, this));
    tokens_.push_back(sdk.OnAdHidden.Add([this](const std::string&, const AdInfo&) {
        OnMain(this, [](AdmobAppOpenService* s) { s->HandleHidden(); });
    }, this));
    // A failed display counts as a closed ad; otherwise showing_ would stay true and block later
    // shows.
    tokens_.push_back(sdk.OnAdDisplayFailed.Add([this](const std::string&, const AdInfo&) {
        OnMain(this, [](AdmobAppOpenService* s) { s->HandleHidden(); });
    }, this));
    LoadAd();
}

void AdmobAppOpenService::OnDestroy() {
    auto& sdk = Vendors::AppOpen();
    // tokens_ does not record which event a token came from, so each is offered to all four.
    for (uint64_t t : tokens_) {
        sdk.OnAdLoaded.Remove(t); sdk.OnAdLoadFailed.Remove(t); sdk.OnAdHidden.Remove(t); sdk.OnAdDisplayFailed.Remove(t);
    }
}

// Allows one request at a time and none while a usable ad is held. Empty slots are skipped; if all
// are empty, nothing is requested.
void AdmobAppOpenService::LoadAd() {
    if (loadingIndex_ >= 0 || IsAdAvailable()) return;
    for (int i = 0; i < 3; ++i) {
        if (AdmobOpenAppIds[size_t(i)].empty()) continue;
        loadingIndex_ = i;
        Vendors::AppOpen().LoadAd(AdmobOpenAppIds[size_t(i)]);
        return;
    }
}

void AdmobAppOpenService::HandleLoaded(int index) {
    if (index < 0) return;
    loadingIndex_ = -1;
    loadedIndex_ = index;
    retryAttempt_ = 0;
    loadedAt_ = Device::UtcNow();
}

void AdmobAppOpenService::HandleLoadFailed(int index) {
    if (index < 0) return;
    // The next unit id in order, else a later retry from the first.
    for (int i = index + 1; i < 3; ++i) {
        if (AdmobOpenAppIds[size_t(i)].empty()) continue;
        loadingIndex_ = i;
        Vendors::AppOpen().LoadAd(AdmobOpenAppIds[size_t(i)]);
        return;
    }
    // Must be cleared before the retry, because LoadAd returns early while a load is marked as
    // running. The third failed round in a row waits 1 << 3 = 8 s.
    loadingIndex_ = -1;
    retryAttempt_ = std::min(retryAttempt_ + 1, MAX_BACKOFF_EXPONENT);
    StartRoutine(RetryLater(this, float(1 << retryAttempt_)));
}

Routine AdmobAppOpenService::RetryLater(AdmobAppOpenService* self, float seconds) {
    co_await WaitRealtime(seconds);
    self->LoadAd();
}

bool AdmobAppOpenService::IsAdAvailable() const {
    if (loadedIndex_ < 0) return false;
    // Ticks become seconds here. The limit is 4 * 3600 = 14400 s, and after that check the SDK
    // still has the last word.
    double age = double(Device::UtcNow().ticks - loadedAt_.ticks) / DateTime::TICKS_PER_SECOND;
    if (age > AD_EXPIRY_HOURS * 3600) return false;
    return Vendors::AppOpen().IsAdAvailable(AdmobOpenAppIds[size_t(loadedIndex_)]);
}

bool AdmobAppOpenService::ShowAdIfAvailable() {
    if (showing_ || !CanShow) return false;
    if (!IsAdAvailable()) {
        // A stale ad is forgotten and a new one requested, but this call shows nothing.
        loadedIndex_ = -1;
        LoadAd();
        return false;
    }
    showing_ = true;
    Vendors::AppOpen().ShowAd(AdmobOpenAppIds[size_t(loadedIndex_)]);
    return true;
}

void AdmobAppOpenService::HandleHidden() {
    showing_ = false;
    loadedIndex_ = -1;
    LoadAd();
}

void AdmobAppOpenService::OnAppStateChanged(bool foreground) {
    if (!foreground) return;
    // The flag suppresses a single return; the one after it may show an ad again.
    if (!CanShow) {
        // Back from one of our own full-screen ads: no app-open ad this time.
        CanShow = true;
        return;
    }
    ShowAdIfAvailable();
}

void AdmobOpenApp::Start() {
    token_ = Vendors::AppOpen().OnAppForegroundChanged.Add([this](bool foreground) {
        if (auto* service = GetComponent<AdmobAppOpenService>()) service->OnAppStateChanged(foreground);
    }, this);
}

void AdmobOpenApp::OnDestroy() {
    // token_ is still 0 when Start never ran, so there is nothing to remove.
    if (token_) Vendors::AppOpen().OnAppForegroundChanged.Remove(token_);
}

}  // namespace sw

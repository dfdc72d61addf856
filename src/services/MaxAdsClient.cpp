/*
 * Runs all advertisement units over the mediation SDK and decides when each may be shown. SDK
 * events are filtered by unit id, copied and queued as routines; Update starts them on the main
 * thread, where they reload units, record rewards and answer callbacks. Start subscribes and then
 * initialises the SDK, and its report leads to CreateUnits, so until then the unit pointers are
 * null and requests find no unit. LastTimeShowed is shared by all units and spaces out the
 * interstitials.
 */
#include "services/MaxAdsClient.h"

#include <algorithm>
#include <cctype>
#include <fmt/format.h>

#include "core/AppConfig.h"
#include "core/GameEvents.h"
#include "core/SavedKeys.h"
#include "platform/Device.h"
#include "platform/KeyValueStore.h"
#include "platform/vendor/Vendors.h"
#include "services/AdmobAppOpenService.h"
#include "services/Analytics.h"

namespace sw {

SW_REGISTER_COMPONENT(MaxAdsClient);

namespace {
// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}
// Positive when b is the later time. The tick difference becomes a double before the division, so
// fractions of a second survive.
double SecondsBetween(const DateTime& a, const DateTime& b) { return double(b.ticks - a.ticks) / DateTime::TICKS_PER_SECOND; }
}  // namespace

// --- units ---------------------------------------------------------------------------

IAdMediation& MaxUnit::Sdk() const { return Vendors::Ads(); }

namespace {
// Wraps a plain call as a Routine, the one form the client's queue accepts; it finishes without
// waiting.
Routine Revenue(MaxAdsClient* client, AdInfo info) {
    client->TrackAdRevenue(info);
    co_return;
}
Routine SdkStarted(MaxAdsClient* client) {
    client->CreateUnits();
    co_return;
}
}  // namespace

void MaxUnit::SubscribeCommon() {
    // Paid impressions of every unit are reported on the main thread.
    MaxAdsClient* c = client;
    // The handler keeps its own copy of the id and does not reach back into the unit for it.
    std::string id = adUnitId;
    tokens.push_back(Sdk().Events(format).OnAdRevenuePaid.Add(
        [c, id](const std::string& unit, const AdInfo& info) {
            // Events are grouped by format, not by unit, so a handler must drop those that carry
            // another id.
            if (unit != id) return;
            AdInfo copy = info;
            c->Enqueue([c, copy] { return Revenue(c, copy); });
        },
        client));
}

// Coroutines take everything they use as parameters (copied into their frames): a lambda's
// captures would die with the lambda while the routine waits.
namespace {
// Ties one SDK event to a routine of the unit. The SDK's thread does no more than check the id,
// copy the info and enqueue; make is called later from Update, so the routine's body starts on the
// main thread. The token is kept for OnDestroy.
template <class Unit>
void On(Unit* unit, AdEvent& event, Routine (*make)(Unit*, AdInfo)) {
    MaxAdsClient* client = unit->client;
    unit->tokens.push_back(event.Add(
        [unit, client, make](const std::string& id, const AdInfo& info) {
            if (!unit->IsMine(id)) return;
            AdInfo copy = info;
            client->Enqueue([unit, make, copy] { return make(unit, copy); });
        },
        client));
}

// A successful load restarts the backoff and also the capping time, so an interstitial is held
// back for INTERSTITIAL_CAP_SECONDS after it loads.
Routine InterstitialLoaded(MaxInterstitial* self, AdInfo) {
    self->retryAttempt = 0;
    self->client->SetCappingTime();
    co_return;
}
// Retries after a growing wait: the first failure waits 2 seconds, the third 8. isLoading stays
// true during the wait, so a LoadInterstitial call in between does not start a second request.
Routine InterstitialLoadFailed(MaxInterstitial* self, AdInfo info) {
    self->retryAttempt++;
    Log::Warning("interstitial load failed (code {}); retry {}", info.errorCode, self->retryAttempt);
    co_await Wait(MaxAdsClient::RetryDelay(self->retryAttempt));
    self->isLoading = false;
    self->Load();
}
Routine InterstitialHidden(MaxInterstitial* self, AdInfo) {
    // Must be cleared before Load, which returns at once while the flag is set.
    self->isLoading = false;
    self->Load();
    co_return;
}
Routine InterstitialDisplayFailed(MaxInterstitial* self, AdInfo info) {
    Log::Warning("interstitial display failed (code {})", info.errorCode);
    self->isLoading = false;
    self->Load();
    co_return;
}
}  // namespace

// Handlers are subscribed before the first Load, so its result cannot arrive unheard.
MaxInterstitial::MaxInterstitial(MaxAdsClient* c, std::string id) : MaxUnit(c, AdFormat::Interstitial, std::move(id)) {
    auto& ev = Sdk().Events(format);
    On(this, ev.OnAdLoaded, &InterstitialLoaded);
    On(this, ev.OnAdLoadFailed, &InterstitialLoadFailed);
    On(this, ev.OnAdHidden, &InterstitialHidden);
    On(this, ev.OnAdDisplayFailed, &InterstitialDisplayFailed);
    SubscribeCommon();
    Load();
}

// isLoading covers more than the request itself: a successful load leaves it set, and it is
// cleared after a failed load's wait, on hide or on a failed display. Calls made while an ad is
// loaded therefore do nothing.
void MaxInterstitial::Load() {
    if (isLoading) return;
    isLoading = true;
    Sdk().LoadAd(format, adUnitId);
}

bool MaxInterstitial::IsReady() const { return Sdk().IsAdReady(format, adUnitId); }

void MaxInterstitial::Show(const std::string& placement) { Sdk().ShowAd(format, adUnitId, placement); }

Routine MaxRewarded::OnLoaded(MaxRewarded* self, AdInfo) {
    self->retryAttempt = 0;
    self->client->SetCappingTime();
    co_return;
}

Routine MaxRewarded::OnLoadFailed(MaxRewarded* self, AdInfo info) {
    self->retryAttempt++;
    Log::Warning("rewarded load failed (code {}); retry {}", info.errorCode, self->retryAttempt);
    co_await Wait(MaxAdsClient::RetryDelay(self->retryAttempt));
    self->Load();
}

// Events can be handled in an order where the reward comes before the display; a Finished result
// is kept in that case.
Routine MaxRewarded::OnDisplayed(MaxRewarded* self, AdInfo) {
    if (self->awaiting_ && self->showResult != ShowResult::Finished) self->showResult = ShowResult::Skipped;
    co_return;
}

// Records the reward without answering. The callback is called by Deliver, which may already be
// waiting for this change.
Routine MaxRewarded::OnReward(MaxRewarded* self, AdInfo) {
    if (self->awaiting_) self->showResult = ShowResult::Finished;
    co_return;
}

Routine MaxRewarded::OnHidden(MaxRewarded* self, AdInfo) {
    if (!self->awaiting_ || self->delivering_) co_return;  // a repeat, or a view already answered
    // Set before anything else so that a second hide event, or a display failure, cannot start
    // another Deliver for the same view.
    self->delivering_ = true;
    self->Load();
    co_await Deliver(self, ShowResult::Skipped, true);
}

Routine MaxRewarded::OnDisplayFailed(MaxRewarded* self, AdInfo info) {
    Log::Warning("rewarded display failed (code {})", info.errorCode);
    if (!self->awaiting_ || self->delivering_) co_return;
    self->delivering_ = true;
    // A reward already recorded outweighs the display failure, and Deliver applies the same rule.
    if (self->showResult != ShowResult::Finished) self->showResult = ShowResult::Failed;
    self->Load();
    co_await Deliver(self, ShowResult::Failed, false);
}

MaxRewarded::MaxRewarded(MaxAdsClient* c, AdFormat f, std::string id) : MaxUnit(c, f, std::move(id)) {
    auto& ev = Sdk().Events(format);
    On(this, ev.OnAdLoaded, &MaxRewarded::OnLoaded);
    On(this, ev.OnAdLoadFailed, &MaxRewarded::OnLoadFailed);
    On(this, ev.OnAdDisplayed, &MaxRewarded::OnDisplayed);
    On(this, ev.OnAdReceivedReward, &MaxRewarded::OnReward);
    On(this, ev.OnAdHidden, &MaxRewarded::OnHidden);
    On(this, ev.OnAdDisplayFailed, &MaxRewarded::OnDisplayFailed);
    SubscribeCommon();
    Load();
}

void MaxRewarded::Load() { Sdk().LoadAd(format, adUnitId); }

bool MaxRewarded::IsReady() const { return Sdk().IsAdReady(format, adUnitId); }

// Starts a view and keeps the callback until Answer takes it. The state is reset before ShowAd
// because the event routines ignore everything while awaiting_ is false.
void MaxRewarded::Show(const std::string& placement, RewardedCallback callback) {
    if (awaiting_) {
        // One view at a time: the earlier request keeps its callback.
        if (callback) callback(ShowResult::Failed);
        return;
    }
    onRewarded = std::move(callback);
    showResult = ShowResult::Skipped;
    awaiting_ = true;
    delivering_ = false;
    Analytics::LogMonetize(format == AdFormat::RewardedInterstitial ? Analytics::log_show_interstitial_reward
                                                                    : Analytics::log_show_video_reward,
                           placement);
    if (!IsReady()) {
        // With no ad ready, the failure goes through the queue, so the caller gets its answer on a
        // later frame and not inside this call. delivering_ keeps stray hide events from answering
        // as well.
        delivering_ = true;
        MaxRewarded* self = this;
        client->Enqueue([self] { return Deliver(self, ShowResult::Failed, false); });
        return;
    }
    Sdk().ShowAd(format, adUnitId, placement);
}

// Gives the view's answer. With useCollected the recorded showResult is used after a grace period
// for a late reward, and forced has no effect; without it, forced is the answer unless the reward
// was earned.
Routine MaxRewarded::Deliver(MaxRewarded* self, ShowResult forced, bool useCollected) {
    co_await NextFrame();
    if (useCollected && self->showResult != ShowResult::Finished) {
        // The queue releases one routine per frame, so a reward event behind the hide event needs
        // more frames to be seen. With the clock at 10.0 the wait ends at 10.5, or as soon as the
        // result is Finished.
        float until = Time::realtimeSinceStartup + MaxAdsClient::REWARD_GRACE;
        // A named awaiter: g++ 12 destroys a co_await operand's temporaries twice.
        auto rewardOrTimeout = WaitUntil([self, until] {
            return self->showResult == ShowResult::Finished || Time::realtimeSinceStartup >= until;
        });
        co_await rewardOrTimeout;
    }
    // Counts the cap from the end of the view, so a long video does not use up the interval while
    // it plays.
    self->client->SetCappingTime();
    // The condition groups as (useCollected or Finished). A closed view with no reward gives
    // Skipped, a failed display gives Failed, and a failed display after a reward still gives
    // Finished.
    self->Answer(useCollected || self->showResult == ShowResult::Finished ? self->showResult : forced);
}

void MaxRewarded::Answer(ShowResult result) {
    if (!awaiting_) return;
    awaiting_ = false;
    delivering_ = false;
    // The flags are cleared and the callback is moved out before it is called, so the callback may
    // itself call Show for another view without being refused or overwritten.
    RewardedCallback callback = std::exchange(onRewarded, {});
    if (callback) callback(result);
}

// Creates the view at once, unlike the full-screen units, which load ads; Show and Hide then
// change its visibility. MaxMrec comes through here too and gets the same default position.
MaxBanner::MaxBanner(MaxAdsClient* c, AdFormat f, std::string id) : MaxUnit(c, f, std::move(id)) {
    Sdk().CreateAdView(format, adUnitId, position);
    Sdk().SetAdViewBackgroundColor(format, adUnitId, Color::Clear());
    SubscribeCommon();
}

void MaxBanner::Show() { Sdk().ShowAdView(format, adUnitId); }
void MaxBanner::Hide() { Sdk().HideAdView(format, adUnitId); }

// --- client --------------------------------------------------------------------------

void MaxAdsClient::OnAwake() {
    const AppConfig& config = AppConfig::Get();
    MaxSdkKey = config.MaxSdkKey;
    InterstitialAdUnitId = config.InterstitialAdUnitId;
    RewardedAdUnitId = config.RewardedAdUnitId;
    BannerAdUnitId = config.BannerAdUnitId;
    RewardedInterstitialAdUnitId = config.RewardedInterstitialAdUnitId;
    MRecAdUnitId = config.MRecAdUnitId;
}

void MaxAdsClient::Start() {
    // A duplicate client must not initialise the SDK or subscribe a second time.
    if (_instance.Get() != this) return;
    // Placed 70 seconds back, beyond the 30-second cap, so the cap starts out open.
    LastTimeShowed = Device::UtcNow().AddSeconds(-70);
    if (MaxSdkKey.empty()) {
        Log::Error("ad client: no SDK key in the build settings; advertisements are off");
        return;
    }
    auto& sdk = Vendors::Ads();
    // Subscribed before Initialize so the report cannot be missed. It is queued because units must
    // be created on the main thread.
    initToken_ = sdk.OnSdkInitialized.Add(
        [this] {
            Enqueue([this] { return SdkStarted(this); });
        },
        this);
    sdk.Initialize(MaxSdkKey);
}

void MaxAdsClient::CreateUnits() {
    if (initialized_) return;  // the SDK may report its start more than once
    initialized_ = true;
    Log::Info("MAX SDK Initialized");
    // An empty id leaves the unit null, and the methods below test for that. Interstitial and
    // rewarded constructors start their first load themselves.
    if (!InterstitialAdUnitId.empty()) interstitial_ = std::make_unique<MaxInterstitial>(this, InterstitialAdUnitId);
    if (!RewardedAdUnitId.empty()) rewarded_ = std::make_unique<MaxRewarded>(this, AdFormat::Rewarded, RewardedAdUnitId);
    if (!RewardedInterstitialAdUnitId.empty())
        rewardedInterstitial_ = std::make_unique<MaxRewardedInterstitial>(this, RewardedInterstitialAdUnitId);
    if (!BannerAdUnitId.empty()) banner_ = std::make_unique<MaxBanner>(this, AdFormat::Banner, BannerAdUnitId);
    if (!MRecAdUnitId.empty()) mrec_ = std::make_unique<MaxMrec>(this, MRecAdUnitId);
}

// Starts at most one routine a frame, so three events queued together take three frames. The lock
// is released before next() runs: a routine that leads to Enqueue on the same thread would
// otherwise lock a non-recursive mutex twice.
void MaxAdsClient::Update() {
    std::function<Routine()> next;
    {
        std::lock_guard lock(queueMutex_);
        if (loadRoutines.empty()) return;
        next = std::move(loadRoutines.front());
        loadRoutines.pop_front();
    }
    StartRoutine(next());
}

void MaxAdsClient::OnDestroy() {
    auto* sdk = &Vendors::Ads();
    if (initToken_) sdk->OnSdkInitialized.Remove(initToken_);
    for (MaxUnit* unit : std::initializer_list<MaxUnit*>{interstitial_.get(), rewarded_.get(), rewardedInterstitial_.get(),
                                                         banner_.get(), mrec_.get()}) {
        if (!unit) continue;
        auto& ev = sdk->Events(unit->format);
        // A token does not record which event it came from, so each one is offered to every event
        // of the unit's format.
        for (uint64_t t : unit->tokens) {
            ev.OnAdLoaded.Remove(t); ev.OnAdLoadFailed.Remove(t); ev.OnAdDisplayed.Remove(t);
            ev.OnAdDisplayFailed.Remove(t); ev.OnAdClicked.Remove(t); ev.OnAdHidden.Remove(t);
            ev.OnAdReceivedReward.Remove(t); ev.OnAdRevenuePaid.Remove(t);
        }
    }
    std::lock_guard lock(queueMutex_);
    loadRoutines.clear();
}

void MaxAdsClient::Enqueue(std::function<Routine()> routine) {
    std::lock_guard lock(queueMutex_);
    loadRoutines.push_back(std::move(routine));
}

size_t MaxAdsClient::QueuedRoutines() const {
    std::lock_guard lock(queueMutex_);
    return loadRoutines.size();
}

// Two to the power of attempt, capped at 16 seconds. The clamp also keeps the shift valid for
// negative or very large counts.
float MaxAdsClient::RetryDelay(int attempt) { return float(1 << std::clamp(attempt, 0, MAX_BACKOFF_EXPONENT)); }

bool MaxAdsClient::IsPremium() { return PlayerPrefs::GetInt(SavedKeys::PREMIUM, SavedDefaults::PREMIUM) == 1; }

// Called on load, on show and when a rewarded view is answered; ShowInterstitial measures its
// pause from here.
void MaxAdsClient::SetCappingTime() { LastTimeShowed = Device::UtcNow(); }

void MaxAdsClient::ForbidAppOpen() {
    if (auto* appOpen = AdmobAppOpenService::Existing()) appOpen->CanShow = false;
}

// Prefers the rewarded unit and falls back to the rewarded interstitial when the first has no ad
// or still owes an answer. If neither can serve, the callback gets Failed before this returns.
// Premium status and the cap play no part.
void MaxAdsClient::ShowRewardedVideo(const std::string& placementName, RewardedCallback onRewarded) {
    if (rewarded_ && rewarded_->IsReady() && !rewarded_->IsAwaitingResult()) {
        if (auto* ev = Events()) ev->ShowAdsLoading(true);
        ForbidAppOpen();
        rewarded_->Show(placementName, std::move(onRewarded));
        SetCappingTime();
    } else if (rewardedInterstitial_ && rewardedInterstitial_->IsReady() && !rewardedInterstitial_->IsAwaitingResult()) {
        ShowRewardedInterstitialAd(placementName, std::move(onRewarded));
        SetCappingTime();
    } else if (onRewarded) {
        onRewarded(ShowResult::Failed);
    }
}

// Readiness is not tested here; MaxRewarded::Show does that and answers Failed through the queue.
void MaxAdsClient::ShowRewardedInterstitialAd(const std::string& placementName, RewardedCallback onRewarded) {
    if (!rewardedInterstitial_) {
        if (onRewarded) onRewarded(ShowResult::Failed);
        return;
    }
    ForbidAppOpen();
    rewardedInterstitial_->Show(placementName, std::move(onRewarded));
}

void MaxAdsClient::ShowInterstitial(const std::string& placementName) {
    if (IsPremium()) return;
    // With a rewarded view answered at second 100, a request at 129 is refused and one at 130
    // passes.
    if (SecondsBetween(LastTimeShowed, Device::UtcNow()) < INTERSTITIAL_CAP_SECONDS) return;
    ForbidAppOpen();
    if (interstitial_ && interstitial_->IsReady()) {
        interstitial_->Show(placementName);
        Analytics::LogMonetize(Analytics::log_show_interstitial_normal, placementName);
    }
    SetCappingTime();
}

void MaxAdsClient::LoadInterstitial() {
    if (interstitial_) interstitial_->Load();
}

void MaxAdsClient::ToggleBanner(bool isActive) {
    if (!banner_) return;
    // A premium player's banner is hidden even when the caller asks for it.
    if (isActive && !IsPremium()) banner_->Show();
    else banner_->Hide();
}

void MaxAdsClient::ToggleMRec(bool isActive) {
    if (!mrec_) return;
    if (isActive) mrec_->Show();
    else mrec_->Hide();
}

// Looks at the rewarded unit alone, so ShowRewardedVideo may still succeed through the rewarded
// interstitial when this is false.
bool MaxAdsClient::IsRewardedVideoReady() const { return rewarded_ && rewarded_->IsReady(); }
bool MaxAdsClient::IsInterstitialLoaded() const { return interstitial_ && interstitial_->IsReady(); }
// Tells whether a rewarded interstitial is ready to show, not whether its id is set.
bool MaxAdsClient::IsRewardedInterstitialAdUnitId() const { return rewardedInterstitial_ && rewardedInterstitial_->IsReady(); }

void MaxAdsClient::TrackAdRevenue(const AdInfo& adInfo) {
    std::string format = Lower(AdFormatName(adInfo.format));
    // Revenue is written in fixed notation with six decimals, so 0.00005 is sent as "0.000050" and
    // not with an exponent.
    Vendors::Attribution().LogEvent("af_ad_revenue", {{"af_currency", "USD"},
                                                      {"af_revenue", fmt::format("{:.6f}", adInfo.revenue)},
                                                      {"af_quantity", "1"},
                                                      {"af_content_type", format}});
    Analytics::LogAdRevenue("max", adInfo.networkName, format, "USD", adInfo.revenue);
}

}  // namespace sw

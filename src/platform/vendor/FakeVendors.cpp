#include "platform/vendor/FakeVendors.h"

#include "platform/MainThread.h"
#include "platform/vendor/CallbackWorker.h"

namespace sw {

namespace {

// Decides whether a completed show pays a reward; other formats get none, whatever their script
// says.
bool IsRewardedFormat(AdFormat f) { return f == AdFormat::Rewarded || f == AdFormat::RewardedInterstitial; }

// Runs SDK callbacks either on a worker thread or synchronously, once or twice.
struct Caller {
    bool async;
    std::unique_ptr<CallbackWorker> worker;
    // The worker exists just when async is true, so Call may use it unchecked in that mode, and
    // synchronous fakes start no thread.
    explicit Caller(bool a) : async(a) { if (a) worker = std::make_unique<CallbackWorker>(); }
    void Call(std::function<void()> fn, bool twice = false) {
        // The copy goes first through a nested call with twice off, so the recursion stops after
        // one level. Duplicates are therefore adjacent: events A then B arrive as A, A, B, B.
        if (twice) {
            auto copy = fn;
            Call(std::move(copy), false);
        }
        // In synchronous mode the callback runs inside the caller's own call. Callers must have
        // released their mutex by now, because a listener may call straight back into the fake and
        // std::mutex is not recursive.
        if (async) worker->Post(std::move(fn));
        else fn();
    }
    // Without a worker there is nothing to wait for, as every callback has already run by the time
    // Call returns.
    void WaitIdle() { if (worker) worker->WaitIdle(); }
};

// Fills in the fields common to loads and shows. Error codes, revenue and reward stay at their
// defaults until the calling method sets them on its own copy.
AdInfo MakeInfo(AdFormat f, const std::string& id, const FakeAdScript& s, const std::string& placement = "") {
    AdInfo i;
    i.adUnitId = id;
    i.format = f;
    i.networkName = s.networkName;
    i.placement = placement;
    return i;
}

}  // namespace

// --- FakeAdMediation ----------------------------------------------------------------

struct FakeAdMediation::Impl {
    explicit Impl(bool async) : caller(async) {}
    mutable std::mutex m;
    std::map<AdFormat, FakeAdScript> scripts;
    // Counts loads per format and unit, whereas loads below counts per format. Two units of one
    // format thus fail and fill independently.
    std::map<std::pair<AdFormat, std::string>, int> attempts;
    std::set<std::pair<AdFormat, std::string>> ready, viewsShowing;
    std::map<AdFormat, int> loads, shows;
    std::string initKey;
    bool initialized = false;
    Caller caller;  // last: destroyed first, so callbacks never outlive the state above
};

FakeAdMediation::FakeAdMediation(bool async) : impl_(std::make_unique<Impl>(async)) {}
// Drops the worker while impl_ and the event members still exist, since queued callbacks reach
// both through this. In synchronous mode the pointer is already null and the reset does nothing.
FakeAdMediation::~FakeAdMediation() { impl_->caller.worker.reset(); }

// Affects later calls only: LoadAd and ShowAd copy the script, so answers already queued keep the
// old values. Attempt counts carry over, so after three loads of a unit a new script with
// failLoadsBeforeFill = 2 fills on the next one.
void FakeAdMediation::Script(AdFormat format, FakeAdScript script) {
    std::lock_guard l(impl_->m);
    impl_->scripts[format] = std::move(script);
}
FakeAdScript& FakeAdMediation::ScriptOf(AdFormat format) {
    std::lock_guard l(impl_->m);
    return impl_->scripts[format];
}
void FakeAdMediation::WaitIdle() { impl_->caller.WaitIdle(); }
// Uses find because operator[] would insert and is not available on a const map; a format that was
// not loaded yet counts as 0.
int FakeAdMediation::LoadCount(AdFormat f) const { std::lock_guard l(impl_->m); auto it = impl_->loads.find(f); return it == impl_->loads.end() ? 0 : it->second; }
int FakeAdMediation::ShowCount(AdFormat f) const { std::lock_guard l(impl_->m); auto it = impl_->shows.find(f); return it == impl_->shows.end() ? 0 : it->second; }
std::string FakeAdMediation::LastInitKey() const { std::lock_guard l(impl_->m); return impl_->initKey; }

void FakeAdMediation::Initialize(const std::string& sdkKey) {
    {
        std::lock_guard l(impl_->m);
        impl_->initKey = sdkKey;
    }
    // The flag is set in the callback, so with a worker IsInitialized stays false until the
    // callback runs. It is set before the event, so listeners already see true, and its lock is
    // released before Raise so they can call back in.
    impl_->caller.Call([this] {
        { std::lock_guard l(impl_->m); impl_->initialized = true; }
        OnSdkInitialized.Raise();
    });
}
bool FakeAdMediation::IsInitialized() const { std::lock_guard l(impl_->m); return impl_->initialized; }

void FakeAdMediation::LoadAd(AdFormat format, const std::string& id) {
    FakeAdScript s;
    bool fill;
    {
        std::lock_guard l(impl_->m);
        s = impl_->scripts[format];
        ++impl_->loads[format];
        int n = ++impl_->attempts[{format, id}];
        // n counts this load too. With failLoadsBeforeFill = 2, loads 1 and 2 fail and load 3
        // onwards fill; 0 fills at once, and a negative value makes every load fail.
        fill = s.failLoadsBeforeFill >= 0 && n > s.failLoadsBeforeFill;
    }
    AdInfo info = MakeInfo(format, id, s);
    if (!fill) {
        info.errorCode = AD_ERROR_NO_FILL;
        info.errorMessage = "No Fill";
    }
    // The unit becomes ready here rather than in LoadAd, so an asynchronous caller sees IsAdReady
    // turn true only once the answer is delivered, just before OnAdLoaded.
    impl_->caller.Call([this, format, id, info, fill] {
        if (fill) {
            { std::lock_guard l(impl_->m); impl_->ready.insert({format, id}); }
            Events(format).OnAdLoaded.Raise(id, info);
        } else {
            Events(format).OnAdLoadFailed.Raise(id, info);
        }
    }, s.duplicateCallbacks);
}

bool FakeAdMediation::IsAdReady(AdFormat format, const std::string& id) const {
    std::lock_guard l(impl_->m);
    return impl_->ready.count({format, id}) > 0;
}

void FakeAdMediation::ShowAd(AdFormat format, const std::string& id, const std::string& placement) {
    FakeAdScript s;
    bool wasReady;
    {
        std::lock_guard l(impl_->m);
        s = impl_->scripts[format];
        ++impl_->shows[format];
        // Showing uses up the loaded ad even when the script then makes the display fail, so
        // another LoadAd is needed before the next show. The show is counted whether or not an ad
        // was ready.
        wasReady = impl_->ready.erase({format, id}) > 0;
    }
    AdInfo info = MakeInfo(format, id, s, placement);
    auto& ev = Events(format);
    bool twice = s.duplicateCallbacks;
    // The event is captured by reference, which binds to the event object itself and not to this
    // lambda's parameter, so it can still be raised after ShowAd returns. The unit and info are
    // copied, as the caller's strings may be gone by then.
    auto raise = [this, twice](AdEvent& e, const std::string& unit, AdInfo i) {
        impl_->caller.Call([&e, unit, i] { e.Raise(unit, i); }, twice);
    };
    // An ad that was not ready fails whatever the script says, and the error code tells the two
    // cases apart. Either way this is the sole event of the show: no revenue, reward or hidden
    // event follows.
    if (!wasReady || s.showOutcome == FakeShowOutcome::FailToDisplay) {
        AdInfo fail = info;
        fail.errorCode = wasReady ? AD_ERROR_DISPLAY_FAILED : AD_ERROR_NOT_READY;
        fail.errorMessage = wasReady ? "Failed to display" : "Ad not ready";
        raise(ev.OnAdDisplayFailed, id, fail);
        return;
    }
    raise(ev.OnAdDisplayed, id, info);
    // Revenue goes on a separate copy, so the displayed, clicked and hidden events do not carry
    // it.
    AdInfo paid = info;
    paid.revenue = s.revenue;
    raise(ev.OnAdRevenuePaid, id, paid);
    if (s.click) raise(ev.OnAdClicked, id, info);
    // Other outcomes that get this far still display, pay revenue and hide, but earn no reward.
    bool reward = IsRewardedFormat(format) && s.showOutcome == FakeShowOutcome::Complete;
    AdInfo rewardInfo = info;
    rewardInfo.rewardLabel = "coins";
    rewardInfo.rewardAmount = 1;
    // The reward comes at one of two places around OnAdHidden. A completed rewarded show with a
    // click and rewardAfterHidden gives displayed, revenue, clicked, hidden, reward; without that
    // flag the last two swap.
    if (reward && !s.rewardAfterHidden) raise(ev.OnAdReceivedReward, id, rewardInfo);
    raise(ev.OnAdHidden, id, info);
    if (reward && s.rewardAfterHidden) raise(ev.OnAdReceivedReward, id, rewardInfo);
}

// A view is loaded like a full-screen ad, with the same script, counters and events; the position
// is ignored.
void FakeAdMediation::CreateAdView(AdFormat format, const std::string& id, AdViewPosition) { LoadAd(format, id); }
// Does not ask whether the view was loaded and raises no event. Showing a view twice keeps one
// entry in the set but adds two to ShowCount.
void FakeAdMediation::ShowAdView(AdFormat format, const std::string& id) {
    std::lock_guard l(impl_->m);
    impl_->viewsShowing.insert({format, id});
    ++impl_->shows[format];
}
void FakeAdMediation::HideAdView(AdFormat format, const std::string& id) {
    std::lock_guard l(impl_->m);
    impl_->viewsShowing.erase({format, id});
}
void FakeAdMediation::SetAdViewBackgroundColor(AdFormat, const std::string&, Color) {}
bool FakeAdMediation::IsAdViewShowing(AdFormat format, const std::string& id) const {
    std::lock_guard l(impl_->m);
    return impl_->viewsShowing.count({format, id}) > 0;
}

// --- FakeAppOpenAds -----------------------------------------------------------------

struct FakeAppOpenAds::Impl {
    explicit Impl(bool async) : caller(async) {}
    mutable std::mutex m;
    std::map<std::string, int> attempts;
    std::set<std::string> ready;
    int loads = 0, shows = 0;
    Caller caller;
};

FakeAppOpenAds::FakeAppOpenAds(bool async) : impl_(std::make_unique<Impl>(async)) {}
FakeAppOpenAds::~FakeAppOpenAds() { impl_->caller.worker.reset(); }
void FakeAppOpenAds::WaitIdle() { impl_->caller.WaitIdle(); }
int FakeAppOpenAds::LoadCount() const { std::lock_guard l(impl_->m); return impl_->loads; }
int FakeAppOpenAds::ShowCount() const { std::lock_guard l(impl_->m); return impl_->shows; }

void FakeAppOpenAds::LoadAd(const std::string& id) {
    bool fill;
    {
        std::lock_guard l(impl_->m);
        ++impl_->loads;
        int n = ++impl_->attempts[id];
        // Same rule as for the other formats, with attempts counted per unit id: a value of 1
        // fails the first load and fills the second.
        fill = script.failLoadsBeforeFill >= 0 && n > script.failLoadsBeforeFill;
    }
    AdInfo info = MakeInfo(AdFormat::AppOpen, id, script);
    if (!fill) { info.errorCode = AD_ERROR_NO_FILL; info.errorMessage = "No Fill"; }
    impl_->caller.Call([this, id, info, fill] {
        if (fill) {
            { std::lock_guard l(impl_->m); impl_->ready.insert(id); }
            OnAdLoaded.Raise(id, info);
        } else {
            OnAdLoadFailed.Raise(id, info);
        }
    }, script.duplicateCallbacks);
}
bool FakeAppOpenAds::IsAdAvailable(const std::string& id) const {
    std::lock_guard l(impl_->m);
    return impl_->ready.count(id) > 0;
}
void FakeAppOpenAds::ShowAd(const std::string& id) {
    bool wasReady;
    {
        std::lock_guard l(impl_->m);
        ++impl_->shows;
        // The ad is used up here even if the display then fails, as in FakeAdMediation.
        wasReady = impl_->ready.erase(id) > 0;
    }
    AdInfo info = MakeInfo(AdFormat::AppOpen, id, script);
    bool twice = script.duplicateCallbacks;
    if (!wasReady || script.showOutcome == FakeShowOutcome::FailToDisplay) {
        info.errorCode = wasReady ? AD_ERROR_DISPLAY_FAILED : AD_ERROR_NOT_READY;
        impl_->caller.Call([this, id, info] { OnAdDisplayFailed.Raise(id, info); }, twice);
        return;
    }
    AdInfo paid = info;
    paid.revenue = script.revenue;
    // Queued in the order a listener should see them: displayed, revenue, hidden. The script's
    // click and reward settings play no part for this format.
    impl_->caller.Call([this, id, info] { OnAdDisplayed.Raise(id, info); }, twice);
    impl_->caller.Call([this, id, paid] { OnAdRevenuePaid.Raise(id, paid); }, twice);
    impl_->caller.Call([this, id, info] { OnAdHidden.Raise(id, info); }, twice);
}

// --- FakeStorePurchases ---------------------------------------------------------------

struct FakeStorePurchases::Impl {
    std::vector<Product> products;
    std::set<std::string> receipts;   // owned non-consumables and unconfirmed purchases
    std::set<std::string> pending;    // succeeded, not yet confirmed
    std::map<std::string, int> confirms;
    bool initialized = false;
    int transactions = 0;
    // Returns a pointer into the products vector, or null for an unknown id. It holds until
    // Initialize rebuilds the vector, so queued callbacks keep the id and look it up again.
    Product* Find(const std::string& id) {
        for (auto& p : products) if (p.definition.id == id) return &p;
        return nullptr;
    }
};

FakeStorePurchases::FakeStorePurchases() : impl_(std::make_unique<Impl>()) {}
FakeStorePurchases::~FakeStorePurchases() = default;

// Changes the receipt set alone. Products pick it up when Initialize next builds them, so a grant
// meant to look like an earlier purchase must come before that call.
void FakeStorePurchases::GrantReceipt(const std::string& productId) { impl_->receipts.insert(productId); }
int FakeStorePurchases::ConfirmCount(const std::string& productId) const {
    auto it = impl_->confirms.find(productId);
    return it == impl_->confirms.end() ? 0 : it->second;
}

void FakeStorePurchases::Initialize(const std::vector<ProductDefinition>& catalogue) {
    MainThreadDispatcher::Attach();   // its answers come through the main-thread queue
    int times = script.duplicateCallbacks ? 2 : 1;
    // Leaves before touching the products or the initialized flag, so a failure after an earlier
    // success keeps the old catalogue usable.
    if (script.initializeFails) {
        for (int i = 0; i < times; ++i)
            MainThreadDispatcher::Enqueue([this] { OnInitializeFailed.Raise(InitializationFailureReason::PurchasingUnavailable); });
        return;
    }
    // Rebuilds the catalogue and so invalidates pointers handed out by FindProduct. Ownership
    // survives because it is read back from receipts for each product.
    impl_->products.clear();
    for (auto& d : catalogue) {
        Product p;
        p.definition = d;
        p.title = d.id;
        p.localizedPrice = "$0.99";
        p.hasReceipt = impl_->receipts.count(d.id) > 0;
        if (p.hasReceipt) p.receipt = R"({"Store":"Fake","ProductId":")" + d.id + "\"}";
        impl_->products.push_back(p);
    }
    impl_->initialized = true;
    for (int i = 0; i < times; ++i) MainThreadDispatcher::Enqueue([this] { OnInitialized.Raise(); });
    // Purchases paid but never confirmed come back, so the grant is not lost.
    for (auto& id : impl_->pending) {
        std::string pid = id;
        MainThreadDispatcher::Enqueue([this, pid] {
            if (auto* p = impl_->Find(pid)) OnPurchaseSucceeded.Raise(*p);
        });
    }
}
bool FakeStorePurchases::IsInitialized() const { return impl_->initialized; }
std::vector<Product> FakeStorePurchases::Products() const { return impl_->products; }
const Product* FakeStorePurchases::FindProduct(const std::string& id) const { return impl_->Find(id); }

void FakeStorePurchases::Purchase(const std::string& id) {
    int times = script.duplicateCallbacks ? 2 : 1;
    // Reports through the queue like a success, so callers get no event from inside Purchase. The
    // inner lambda copies id, since the caller's string may not live until the queue runs.
    auto fail = [&](PurchaseFailureReason r) {
        for (int i = 0; i < times; ++i) MainThreadDispatcher::Enqueue([this, id, r] { OnPurchaseFailed.Raise(id, r); });
    };
    Product* p = impl_->initialized ? impl_->Find(id) : nullptr;
    // Tested before the null product, because p is null in both cases and an uninitialized store
    // must give its own reason.
    if (!impl_->initialized) return fail(PurchaseFailureReason::PurchasingUnavailable);
    if (!p) return fail(PurchaseFailureReason::ProductUnavailable);
    if (script.purchaseFails) return fail(script.failureReason);
    p->hasReceipt = true;
    // Numbers rise with successful purchases only: a success, a scripted failure and another
    // success give fake-1 and then fake-2.
    p->transactionId = "fake-" + std::to_string(++impl_->transactions);
    p->receipt = R"({"Store":"Fake","ProductId":")" + id + R"(","TransactionID":")" + p->transactionId + "\"}";
    impl_->receipts.insert(id);
    // Remains here until ConfirmPurchase, which is what makes a later Initialize deliver the
    // purchase again. Both sets are updated before the event is queued, so the receipt is visible
    // as soon as Purchase returns.
    impl_->pending.insert(id);
    for (int i = 0; i < times; ++i)
        MainThreadDispatcher::Enqueue([this, id] {
            if (auto* q = impl_->Find(id)) OnPurchaseSucceeded.Raise(*q);
        });
}

void FakeStorePurchases::ConfirmPurchase(const std::string& id) {
    // Counts every call, even for unknown or already confirmed ids, so ConfirmCount can reveal a
    // double confirmation.
    ++impl_->confirms[id];
    impl_->pending.erase(id);
    // A confirmed consumable is spent and loses its receipt, whereas other types keep theirs,
    // which lets RestorePurchases find non-consumables later.
    if (auto* p = impl_->Find(id); p && p->definition.type == ProductType::Consumable) {
        impl_->receipts.erase(id);
        p->hasReceipt = false;
    }
}

void FakeStorePurchases::RestorePurchases() {
    for (auto& p : impl_->products) {
        if (p.hasReceipt && p.definition.type == ProductType::NonConsumable) {
            std::string id = p.definition.id;
            MainThreadDispatcher::Enqueue([this, id] {
                if (auto* q = impl_->Find(id)) OnPurchaseSucceeded.Raise(*q);
            });
        }
    }
    // Queued last, so listeners get the restored products before the finish. It reports true even
    // when nothing was owned.
    MainThreadDispatcher::Enqueue([this] { OnRestoreFinished.Raise(true); });
}

// --- FakeAnalytics -----------------------------------------------------------------

struct FakeAnalytics::Impl {
    explicit Impl(bool async) : caller(async) {}
    mutable std::mutex m;
    std::vector<LoggedEvent> events;
    std::map<std::string, std::string> properties;
    Caller caller;
};

FakeAnalytics::FakeAnalytics(bool async) : impl_(std::make_unique<Impl>(async)) {}
FakeAnalytics::~FakeAnalytics() { impl_->caller.worker.reset(); }
std::vector<FakeAnalytics::LoggedEvent> FakeAnalytics::Events() const { std::lock_guard l(impl_->m); return impl_->events; }
std::map<std::string, std::string> FakeAnalytics::UserProperties() const { std::lock_guard l(impl_->m); return impl_->properties; }
void FakeAnalytics::WaitIdle() { impl_->caller.WaitIdle(); }
// Stores the token for later RequestToken calls and also announces it unasked, as a token refresh
// would.
void FakeAnalytics::RotateToken(const std::string& newToken) {
    token = newToken;
    impl_->caller.Call([this, newToken] { OnTokenReceived.Raise(newToken); });
}
void FakeAnalytics::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    // The status is copied now, so changing it later does not alter an answer already queued. An
    // empty done is accepted and ignored.
    DependencyStatus s = status;
    impl_->caller.Call([done, s] { if (done) done(s); });
}
// Recorded at once on the calling thread, so Events shows it without WaitIdle.
void FakeAnalytics::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    std::lock_guard l(impl_->m);
    impl_->events.push_back({name, parameters});
}
void FakeAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    std::lock_guard l(impl_->m);
    impl_->properties[name] = value;
}
void FakeAnalytics::RequestToken() {
    std::string t = token;
    impl_->caller.Call([this, t] { OnTokenReceived.Raise(t); });
}

// --- FakeAttribution -------------------------------------------------------------------

struct FakeAttribution::Impl {
    explicit Impl(bool async) : caller(async) {}
    mutable std::mutex m;
    std::vector<LoggedEvent> events;
    std::string uninstallToken;
    bool started = false;
    Caller caller;
};

FakeAttribution::FakeAttribution(bool async) : impl_(std::make_unique<Impl>(async)) {}
FakeAttribution::~FakeAttribution() { impl_->caller.worker.reset(); }
std::vector<FakeAttribution::LoggedEvent> FakeAttribution::Events() const { std::lock_guard l(impl_->m); return impl_->events; }
std::string FakeAttribution::UninstallToken() const { std::lock_guard l(impl_->m); return impl_->uninstallToken; }
void FakeAttribution::WaitIdle() { impl_->caller.WaitIdle(); }
void FakeAttribution::Start(const std::string&, const std::string&, bool collectConversionData) {
    { std::lock_guard l(impl_->m); impl_->started = true; }
    // The fake already counts as started here; without data collection no conversion event
    // follows, neither success nor failure.
    if (!collectConversionData) return;
    // Data and outcome are copied at the call, so a worker answers with the values set when Start
    // ran. Each further Start that collects data raises another answer.
    auto data = conversionData;
    bool fails = conversionFails;
    impl_->caller.Call([this, data, fails] {
        if (fails) OnConversionDataFail.Raise("conversion data unavailable");
        else OnConversionDataSuccess.Raise(data);
    });
}
bool FakeAttribution::IsStarted() const { std::lock_guard l(impl_->m); return impl_->started; }
void FakeAttribution::LogEvent(const std::string& name, const std::map<std::string, std::string>& values) {
    std::lock_guard l(impl_->m);
    impl_->events.push_back({name, values});
}
void FakeAttribution::SetUninstallToken(const std::string& t) {
    std::lock_guard l(impl_->m);
    impl_->uninstallToken = t;
}

}  // namespace sw

/*
 * Plays the part of the ad, store, analytics, messaging and attribution services on a desktop,
 * without a network. Ad requests change state under a mutex or on the main thread, and their
 * events are raised from each facade's CallbackWorker. The store works on the main thread: it
 * keeps receipts in a JSON file and answers through MainThreadDispatcher. Analytics and
 * attribution append JSON lines to a log from their workers. Ads and the purchase panel appear
 * through DesktopOverlay, which calls Tick, Tap and Draw on registered facades.
 */
#include "platform/vendor/DesktopVendors.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <cinttypes>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>

#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/Screen.h"
#include "platform/Storage.h"
#include "platform/vendor/CallbackWorker.h"
#include "platform/vendor/DesktopOverlay.h"

namespace sw {

using nlohmann::json;

namespace {
bool IsFullScreen(AdFormat f) {
    return f == AdFormat::Interstitial || f == AdFormat::Rewarded || f == AdFormat::RewardedInterstitial;
}
// Decides which countdown a view gets, whether its end pays a reward, and whether it may be closed
// early.
bool IsRewardedFormat(AdFormat f) { return f == AdFormat::Rewarded || f == AdFormat::RewardedInterstitial; }

// Fields are padded with zeros to a fixed width, so stamps with four-digit years sort by time as
// plain text.
std::string UtcStamp() {
    DateTime t = Device::UtcNow();
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", t.Year(), t.Month(), t.Day(), t.Hour(), t.Minute(), t.Second());
}

// Brings a rate into range and logs the field's name: -0.2 becomes 0 and 1.4 becomes 1.
float Clamp01(float v, const char* field) {
    if (v >= 0 && v <= 1) return v;
    Log::Error("ads.json: field '{}' must be between 0 and 1; got {}", field, v);
    return v < 0 ? 0.0f : 1.0f;
}
}  // namespace

// Both drawing and tap handling call this with the current screen size, so what is seen is what
// can be hit. At 540x960 the close button is at (468, 16), the card at about (43, 211) and the
// panel at about (38, 300).
OverlayLayout OverlayLayout::For(float w, float h) {
    OverlayLayout l;
    float u = std::min(w / 540.0f, h / 960.0f);   // layout unit: 1 at the 540x960 default
    float btn = 56 * u;
    l.closeButton = {w - btn - 16 * u, 16 * u, btn, btn};
    float cw = w * 0.84f, ch = h * 0.56f;
    l.adCard = {(w - cw) / 2, (h - ch) / 2, cw, ch};
    float pw = w * 0.86f, ph = 360 * u;
    l.panel = {(w - pw) / 2, (h - ph) / 2, pw, ph};
    // The 60 units are three gaps of 20: left, between and right. At 540x960 the panel is 464.4
    // wide, so each button gets 202.2.
    float bw = (pw - 60 * u) / 2, bh = 72 * u;
    l.cancelButton = {l.panel.x + 20 * u, l.panel.yMax() - bh - 20 * u, bw, bh};
    l.buyButton = {l.cancelButton.xMax() + 20 * u, l.cancelButton.y, bw, bh};
    return l;
}

DesktopAdSettings DesktopAdSettings::Load() {
    DesktopAdSettings s;
    std::string path = Storage::PathFor("ads.json"), text;
    // Without a file the defaults apply, and nothing is logged.
    if (!Storage::ReadFile(path, text)) return s;
    // Parsing without exceptions turns broken text into a discarded value, which the object test
    // below rejects as well.
    json j = json::parse(text, nullptr, false);
    if (!j.is_object()) {
        Log::Error("{}: not a JSON object; using default ad settings", path);
        return s;
    }
    // Copies one number into a field of any numeric type. A missing key keeps the default
    // silently; a value of another type keeps it too, but is logged.
    auto num = [&](const char* key, auto& field) {
        auto it = j.find(key);
        if (it == j.end()) return;
        if (!it->is_number()) {
            Log::Error("{}: field '{}' must be a number", path, key);
            return;
        }
        // field is a reference, so its type is decayed first to get the plain type that the JSON
        // value is converted to.
        field = it->get<std::decay_t<decltype(field)>>();
    };
    num("fillRate", s.fillRate);
    num("loadDelaySeconds", s.loadDelaySeconds);
    num("displayFailRate", s.displayFailRate);
    num("rewardedSeconds", s.rewardedSeconds);
    num("interstitialSeconds", s.interstitialSeconds);
    num("revenuePerImpression", s.revenuePerImpression);
    num("seed", s.seed);
    s.fillRate = Clamp01(s.fillRate, "fillRate");
    s.displayFailRate = Clamp01(s.displayFailRate, "displayFailRate");
    if (s.loadDelaySeconds < 0) s.loadDelaySeconds = 0;
    return s;
}

// --- the house advertisement (shared by the mediation and app-open facades) -------------------

namespace detail {

// Resets the whole state of the view, so one HouseAd object serves one show after another.
void HouseAd::Begin(AdFormat f, std::string unit, std::string place, float seconds) {
    format = f;
    adUnitId = std::move(unit);
    placement = std::move(place);
    total = seconds;
    left = seconds;
    rewarded = false;
    active = true;
}

// With 0.01 seconds left and a dt of 0.016, left becomes 0 and a rewarded view returns true. The
// next call stops at the first test, so the reward cannot be paid twice.
bool HouseAd::Tick(float dt) {
    if (!active || left <= 0) return false;
    left = std::max(0.0f, left - dt);
    if (left <= 0 && IsRewardedFormat(format) && !rewarded) {
        rewarded = true;
        return true;
    }
    return false;
}

// Rewarded views may be closed at any time (closing early forfeits the reward); the others once
// their countdown has run out.
bool HouseAd::CanClose() const { return active && (IsRewardedFormat(format) || left <= 0); }

}  // namespace detail

// --- DesktopAdMediation ---------------------------------------------------------------

struct DesktopAdMediation::Impl {
    DesktopAdSettings settings;
    // Guards rng, ready, loading and views, which the main thread and the worker both use. show
    // needs no lock because it stays on the main thread.
    mutable std::mutex m;
    std::mt19937_64 rng;
    // Keyed by format and unit id together, so one id used for two formats counts as two separate
    // ads.
    std::set<std::pair<AdFormat, std::string>> ready, loading;
    // A view is seen only when it is both loaded and showing; the two flags change independently.
    struct View { AdViewPosition position; bool loaded = false, showing = false; Color background = Color::Clear(); };
    std::map<std::pair<AdFormat, std::string>, View> views;
    std::atomic<bool> initialized{false};
    detail::HouseAd show;   // main thread
    // Declared last and so destroyed first: its thread is joined while the mutex and the sets its
    // callbacks use still exist.
    CallbackWorker worker;

    // Takes the mutex itself, so a caller must not hold it. Callers test the roll with "less than"
    // against a rate, so a rate of 0 never succeeds.
    float Roll() {
        std::lock_guard l(m);
        return std::uniform_real_distribution<float>(0, 1)(rng);
    }
};

DesktopAdMediation::DesktopAdMediation(DesktopAdSettings settings) : impl_(std::make_unique<Impl>()) {
    impl_->settings = settings;
    // The same seed gives the same series of rolls.
    impl_->rng.seed(settings.seed);
}
DesktopAdMediation::~DesktopAdMediation() {
    // An ad still on show has begun an own full screen that Close will no longer end.
    if (impl_->show.active) Device::EndOwnFullScreen();
    DesktopOverlay::Unregister(this);
}
// A live reference: a changed delay counts from the next load posted, a changed fill rate from the
// next load that runs.
DesktopAdSettings& DesktopAdMediation::Settings() { return impl_->settings; }

void DesktopAdMediation::Initialize(const std::string& sdkKey) {
    // The key is configuration: checked for presence only, never written anywhere.
    if (sdkKey.empty()) Log::Warning("ads: initialised without an SDK key");
    DesktopOverlay::Register(this);
    impl_->worker.Post([this] {
        // Set before the event, so a handler that asks IsInitialized gets true.
        impl_->initialized = true;
        Log::Info("ads: desktop house-ad mediation ready");
        OnSdkInitialized.Raise();
    }, 0.05);
}
bool DesktopAdMediation::IsInitialized() const { return impl_->initialized; }

// Posts a delayed callback that decides the outcome, so success and failure both arrive as events
// on the worker thread.
void DesktopAdMediation::LoadAd(AdFormat format, const std::string& id) {
    {
        std::lock_guard l(impl_->m);
        // A unit that is already ready or loading is left alone, and the repeated request gets no
        // event of its own.
        if (impl_->ready.count({format, id}) || !impl_->loading.insert({format, id}).second) return;
    }
    impl_->worker.Post([this, format, id] {
        AdInfo info;
        info.adUnitId = id;
        info.format = format;
        info.networkName = "House";
        bool initialized = impl_->initialized;
        // Before initialisation there is no roll, so early requests do not shift the random
        // series.
        bool fill = initialized && impl_->Roll() < impl_->settings.fillRate;
        {
            std::lock_guard l(impl_->m);
            // The sets are updated before the event and the lock is released again, so a handler
            // may call IsAdReady or LoadAd at once without a deadlock.
            impl_->loading.erase({format, id});
            if (fill) impl_->ready.insert({format, id});
        }
        if (fill) {
            Events(format).OnAdLoaded.Raise(id, info);
        } else {
            info.errorCode = initialized ? AD_ERROR_NO_FILL : AD_ERROR_NOT_INITIALIZED;
            info.errorMessage = initialized ? "No Fill" : "SDK not initialised";
            Events(format).OnAdLoadFailed.Raise(id, info);
        }
    }, impl_->settings.loadDelaySeconds);
}

bool DesktopAdMediation::IsAdReady(AdFormat format, const std::string& id) const {
    std::lock_guard l(impl_->m);
    return impl_->ready.count({format, id}) > 0;
}

// Either an ad goes on show or OnAdDisplayFailed is posted, and nothing is raised inside the call.
void DesktopAdMediation::ShowAd(AdFormat format, const std::string& id, const std::string& placement) {
    AdInfo info;
    info.adUnitId = id;
    info.format = format;
    info.networkName = "House";
    info.placement = placement;
    bool wasReady;
    {
        std::lock_guard l(impl_->m);
        // Erasing uses up the ad: one load allows one show. While another ad is on show the erase
        // is not reached, so the waiting ad stays ready.
        wasReady = IsFullScreen(format) && !impl_->show.active && impl_->ready.erase({format, id}) > 0;
    }
    // Only an ad that was ready is rolled for. If that roll fails, the ad has been used up all the
    // same and must be loaded again.
    if (!wasReady || impl_->Roll() < impl_->settings.displayFailRate) {
        info.errorCode = wasReady ? AD_ERROR_DISPLAY_FAILED : AD_ERROR_NOT_READY;
        info.errorMessage = wasReady ? "Failed to display" : "Ad not ready";
        impl_->worker.Post([this, format, id, info] { Events(format).OnAdDisplayFailed.Raise(id, info); });
        return;
    }
    DesktopOverlay::Register(this);
    // A full-screen ad takes the player out of the game and back, as on a phone; the game
    // knows it is its own screen that did.
    Device::BeginOwnFullScreen();
    // Follows BeginOwnFullScreen so that pause listeners run when the full screen has already been
    // declared.
    Device::NotifyApplicationPause(true);
    impl_->show.Begin(format, id, placement,
                      IsRewardedFormat(format) ? impl_->settings.rewardedSeconds : impl_->settings.interstitialSeconds);
    // A separate copy, so the displayed event reports a revenue of 0 and only the paid event
    // carries the amount.
    AdInfo paid = info;
    paid.revenue = impl_->settings.revenuePerImpression;
    // One callback raises both events, which fixes their order: displayed, then paid.
    impl_->worker.Post([this, format, id, info, paid] {
        Events(format).OnAdDisplayed.Raise(id, info);
        Events(format).OnAdRevenuePaid.Raise(id, paid);
    });
}

bool DesktopAdMediation::IsShowingFullScreen() const { return impl_->show.active; }
float DesktopAdMediation::SecondsLeft() const { return impl_->show.active ? impl_->show.left : 0; }

// Posts the reward at the moment the countdown ends. The ad stays up until Close, so the reward
// event is queued before the hidden event.
void DesktopAdMediation::Tick(float dt) {
    auto& s = impl_->show;
    if (!s.Tick(dt)) return;
    AdInfo info;
    info.adUnitId = s.adUnitId;
    info.format = s.format;
    info.networkName = "House";
    info.placement = s.placement;
    info.rewardLabel = "reward";
    info.rewardAmount = 1;
    // Copied because the callback runs on another thread, when the main thread may already have
    // begun the next ad.
    AdFormat f = s.format;
    std::string id = s.adUnitId;
    impl_->worker.Post([this, f, id, info] { Events(f).OnAdReceivedReward.Raise(id, info); });
}

// Does nothing while the ad may not be closed yet, so a tap on the close button of an interstitial
// needs no test of its own.
void DesktopAdMediation::Close() {
    auto& s = impl_->show;
    if (!s.CanClose()) return;
    // Cleared before the resume notification, so its listeners no longer find an ad on show.
    s.active = false;
    AdInfo info;
    info.adUnitId = s.adUnitId;
    info.format = s.format;
    info.networkName = "House";
    info.placement = s.placement;
    AdFormat f = s.format;
    std::string id = s.adUnitId;
    impl_->worker.Post([this, f, id, info] { Events(f).OnAdHidden.Raise(id, info); });
    // Mirrors ShowAd: the resume is announced while the own full screen still lasts, and only then
    // does it end.
    Device::NotifyApplicationPause(false);
    Device::EndOwnFullScreen();
}

// Takes top-left pixels, as OverlayLayout does. A tap on the card reports a click and leaves the
// ad open; a tap elsewhere does nothing.
void DesktopAdMediation::Tap(Vector2 p) {
    auto& s = impl_->show;
    if (!s.active) return;
    auto layout = OverlayLayout::For(float(Screen::width), float(Screen::height));
    if (layout.closeButton.Contains(p)) {
        Close();
    } else if (layout.adCard.Contains(p)) {
        AdInfo info;
        info.adUnitId = s.adUnitId;
        info.format = s.format;
        info.networkName = "House";
        info.placement = s.placement;
        AdFormat f = s.format;
        std::string id = s.adUnitId;
        impl_->worker.Post([this, f, id, info] { Events(f).OnAdClicked.Raise(id, info); });
    }
}

void DesktopAdMediation::CreateAdView(AdFormat format, const std::string& id, AdViewPosition position) {
    {
        std::lock_guard l(impl_->m);
        // Makes a hidden entry, or moves an existing view and keeps its showing flag. Either way a
        // load follows.
        impl_->views[{format, id}].position = position;
    }
    DesktopOverlay::Register(this);
    impl_->worker.Post([this, format, id] {
        AdInfo info;
        info.adUnitId = id;
        info.format = format;
        info.networkName = "House";
        bool fill = impl_->initialized && impl_->Roll() < impl_->settings.fillRate;
        {
            std::lock_guard l(impl_->m);
            impl_->views[{format, id}].loaded = fill;
        }
        if (fill) Events(format).OnAdLoaded.Raise(id, info);
        else {
            info.errorCode = AD_ERROR_NO_FILL;
            info.errorMessage = "No Fill";
            Events(format).OnAdLoadFailed.Raise(id, info);
        }
    }, impl_->settings.loadDelaySeconds);
}

void DesktopAdMediation::ShowAdView(AdFormat format, const std::string& id) {
    bool paid = false;
    {
        std::lock_guard l(impl_->m);
        auto it = impl_->views.find({format, id});
        if (it == impl_->views.end()) return;
        // Only the step from hidden to showing pays, and only for a loaded view. Showing it twice
        // pays once; hiding it in between pays again.
        paid = !it->second.showing && it->second.loaded;
        it->second.showing = true;
    }
    if (paid) {
        AdInfo info;
        info.adUnitId = id;
        info.format = format;
        info.networkName = "House";
        // A view earns a tenth of a full-screen impression: a setting of 0.02 gives 0.002.
        info.revenue = impl_->settings.revenuePerImpression / 10;
        impl_->worker.Post([this, format, id, info] { Events(format).OnAdRevenuePaid.Raise(id, info); });
    }
}
void DesktopAdMediation::HideAdView(AdFormat format, const std::string& id) {
    std::lock_guard l(impl_->m);
    auto it = impl_->views.find({format, id});
    // The view stays loaded, so it can be shown again without another load.
    if (it != impl_->views.end()) it->second.showing = false;
}
void DesktopAdMediation::SetAdViewBackgroundColor(AdFormat format, const std::string& id, Color color) {
    std::lock_guard l(impl_->m);
    // May come before CreateAdView: the entry made here is hidden and unloaded, and keeps its
    // colour when the view is created.
    impl_->views[{format, id}].background = color;
}
bool DesktopAdMediation::IsAdViewShowing(AdFormat format, const std::string& id) const {
    std::lock_guard l(impl_->m);
    auto it = impl_->views.find({format, id});
    return it != impl_->views.end() && it->second.showing && it->second.loaded;
}
void DesktopAdMediation::WaitIdle() { impl_->worker.WaitIdle(); }

void DesktopAdMediation::Draw(Painter& painter) const {
    // The visible views are copied under the lock and painted after it, so the worker does not
    // wait for drawing.
    std::vector<DesktopOverlay::ViewBox> boxes;
    {
        std::lock_guard l(impl_->m);
        for (auto& [key, v] : impl_->views)
            if (v.showing && v.loaded) boxes.push_back({key.first, v.position, v.background});
    }
    for (auto& b : boxes) DesktopOverlay::DrawAdView(painter, b);
    // Last, so a full-screen ad covers the banners.
    if (impl_->show.active) DesktopOverlay::DrawHouseAd(painter, impl_->show);
}

// --- DesktopAppOpenAds ----------------------------------------------------------------

struct DesktopAppOpenAds::Impl {
    DesktopAdSettings settings;
    mutable std::mutex m;
    std::mt19937_64 rng;
    std::set<std::string> ready;
    detail::HouseAd show;
    uint64_t pauseToken = 0;
    // Last member, so its thread is joined before the state it uses is destroyed, as in the
    // mediation facade.
    CallbackWorker worker;
};

DesktopAppOpenAds::DesktopAppOpenAds(DesktopAdSettings settings) : impl_(std::make_unique<Impl>()) {
    impl_->settings = settings;
    // Mixed with a constant, so the same seed setting gives this facade other rolls than the
    // mediation facade.
    impl_->rng.seed(settings.seed ^ 0x9e3779b97f4a7c15ull);
    // Foreground changes come from the device on the main thread.
    impl_->pauseToken = Device::OnApplicationPause().Add([this](bool paused) { OnAppForegroundChanged.Raise(!paused); });
}
DesktopAppOpenAds::~DesktopAppOpenAds() {
    if (impl_->show.active) Device::EndOwnFullScreen();
    // The listener holds this, so it must be gone before the object is.
    Device::OnApplicationPause().Remove(impl_->pauseToken);
    DesktopOverlay::Unregister(this);
}

// Needs no initialisation and keeps no list of running loads: two calls roll twice, and each
// raises its own event.
void DesktopAppOpenAds::LoadAd(const std::string& id) {
    impl_->worker.Post([this, id] {
        bool fill;
        {
            std::lock_guard l(impl_->m);
            fill = std::uniform_real_distribution<float>(0, 1)(impl_->rng) < impl_->settings.fillRate;
            // A later load without fill leaves an ad that is already ready in place.
            if (fill) impl_->ready.insert(id);
        }
        AdInfo info;
        info.adUnitId = id;
        info.format = AdFormat::AppOpen;
        info.networkName = "House";
        if (fill) OnAdLoaded.Raise(id, info);
        else {
            info.errorCode = AD_ERROR_NO_FILL;
            info.errorMessage = "No Fill";
            OnAdLoadFailed.Raise(id, info);
        }
    }, impl_->settings.loadDelaySeconds);
}
bool DesktopAppOpenAds::IsAdAvailable(const std::string& id) const {
    std::lock_guard l(impl_->m);
    return impl_->ready.count(id) > 0;
}
// Uses up a ready ad as the mediation's ShowAd does, but makes no roll for a failed display.
void DesktopAppOpenAds::ShowAd(const std::string& id) {
    AdInfo info;
    info.adUnitId = id;
    info.format = AdFormat::AppOpen;
    info.networkName = "House";
    bool wasReady;
    {
        std::lock_guard l(impl_->m);
        wasReady = !impl_->show.active && impl_->ready.erase(id) > 0;
    }
    if (!wasReady) {
        info.errorCode = AD_ERROR_NOT_READY;
        info.errorMessage = "Ad not ready";
        impl_->worker.Post([this, id, info] { OnAdDisplayFailed.Raise(id, info); });
        return;
    }
    DesktopOverlay::Register(this);
    // Marks the full screen as the app's own without sending a pause notification, so showing the
    // ad does not itself announce a trip to the background.
    Device::BeginOwnFullScreen();
    impl_->show.Begin(AdFormat::AppOpen, id, "", impl_->settings.interstitialSeconds);
    AdInfo paid = info;
    paid.revenue = impl_->settings.revenuePerImpression;
    impl_->worker.Post([this, id, info, paid] {
        OnAdDisplayed.Raise(id, info);
        OnAdRevenuePaid.Raise(id, paid);
    });
}
bool DesktopAppOpenAds::IsShowing() const { return impl_->show.active; }
float DesktopAppOpenAds::SecondsLeft() const { return impl_->show.active ? impl_->show.left : 0; }
// The result can be dropped: the AppOpen format is not a rewarded one, so HouseAd::Tick returns
// false.
void DesktopAppOpenAds::Tick(float dt) { impl_->show.Tick(dt); }
void DesktopAppOpenAds::Close() {
    auto& s = impl_->show;
    if (!s.CanClose()) return;
    s.active = false;
    Device::EndOwnFullScreen();
    AdInfo info;
    info.adUnitId = s.adUnitId;
    info.format = AdFormat::AppOpen;
    info.networkName = "House";
    std::string id = s.adUnitId;
    impl_->worker.Post([this, id, info] { OnAdHidden.Raise(id, info); });
}
// Only the close button reacts, and Close refuses until the countdown has ended.
void DesktopAppOpenAds::Tap(Vector2 p) {
    if (!impl_->show.active) return;
    auto layout = OverlayLayout::For(float(Screen::width), float(Screen::height));
    if (layout.closeButton.Contains(p)) Close();
}
void DesktopAppOpenAds::Draw(Painter& painter) const {
    if (impl_->show.active) DesktopOverlay::DrawHouseAd(painter, impl_->show);
}
void DesktopAppOpenAds::WaitIdle() { impl_->worker.WaitIdle(); }

// --- DesktopStorePurchases --------------------------------------------------------------
//
// receipts.json: {"receipts": [{"productId", "transactionId", "purchaseTime", "confirmed"}]}.
// A receipt is written (atomically) before the purchase is reported, and marked confirmed when
// the game has granted it; consumables' receipts are dropped at confirmation.

struct DesktopStorePurchases::Impl {
    std::string path;
    std::vector<Product> products;
    struct Receipt { std::string productId, transactionId, time; bool confirmed = false; };
    std::vector<Receipt> receipts;
    bool initialized = false;
    // The product awaiting an answer; empty means no panel is open. This one string is what limits
    // the store to one purchase at a time.
    std::string panelProduct;

    // The pointer lasts until Initialize rebuilds the list. Queued callbacks therefore keep the id
    // and look the product up again when they run.
    Product* Find(const std::string& id) {
        for (auto& p : products) if (p.definition.id == id) return &p;
        return nullptr;
    }
    void Load() {
        receipts.clear();
        std::string text;
        // No file means no purchases yet, which is not an error.
        if (!Storage::ReadFile(path, text)) return;
        json j = json::parse(text, nullptr, false);
        bool ok = j.is_object() && j.contains("receipts") && j["receipts"].is_array();
        if (ok) {
            for (auto& r : j["receipts"]) {
                // One entry without a product id condemns the whole file, rather than loading part
                // of the purchases.
                if (!r.is_object() || !r.contains("productId") || !r["productId"].is_string()) { ok = false; break; }
                receipts.push_back({r["productId"].get<std::string>(), r.value("transactionId", std::string()),
                                    r.value("purchaseTime", std::string()), r.value("confirmed", false)});
            }
        }
        if (!ok) {
            // Entries read before the damage was found are dropped too.
            receipts.clear();
            // The damaged file is moved out of the way under a name with the time in seconds, so
            // the next Write does not replace it.
            std::string aside = path + ".corrupt-" + std::to_string(int64_t(Device::UtcNow().ToUnixSeconds()));
            std::rename(path.c_str(), aside.c_str());
            Log::Error("store: receipts file '{}' is damaged; kept as '{}'", path, aside);
        }
    }
    bool Write() {
        json arr = json::array();
        for (auto& r : receipts)
            arr.push_back({{"productId", r.productId}, {"transactionId", r.transactionId}, {"purchaseTime", r.time},
                           {"confirmed", r.confirmed}});
        return Storage::WriteFileAtomic(path, json{{"receipts", arr}}.dump(2));
    }
    // Copies receipt state into the product. With several receipts for one product the last in the
    // list wins, which is the newest since Accept appends.
    void Refresh(Product& p) {
        p.hasReceipt = false;
        p.receipt.clear();
        for (auto& r : receipts) {
            if (r.productId != p.definition.id) continue;
            p.hasReceipt = true;
            p.transactionId = r.transactionId;
            p.receipt = json{{"Store", "Desktop"}, {"ProductId", r.productId}, {"TransactionID", r.transactionId},
                             {"PurchaseTime", r.time}}.dump();
        }
    }
};

DesktopStorePurchases::DesktopStorePurchases(std::string receiptsPath) : impl_(std::make_unique<Impl>()) {
    impl_->path = receiptsPath.empty() ? Storage::PathFor("receipts.json") : std::move(receiptsPath);
}
DesktopStorePurchases::~DesktopStorePurchases() { DesktopOverlay::Unregister(this); }
const std::string& DesktopStorePurchases::ReceiptsPath() const { return impl_->path; }

// Receipts are loaded first because Refresh needs them to mark each product as it is added.
void DesktopStorePurchases::Initialize(const std::vector<ProductDefinition>& catalogue) {
    MainThreadDispatcher::Attach();   // its answers come through the main-thread queue
    impl_->Load();
    impl_->products.clear();
    for (auto& d : catalogue) {
        Product p;
        p.definition = d;
        p.title = d.id;
        p.localizedPrice = d.type == ProductType::NonConsumable ? "$2.99" : "$0.99";
        impl_->Refresh(p);
        impl_->products.push_back(p);
    }
    impl_->initialized = true;
    // Queued ahead of the purchases below.
    MainThreadDispatcher::Enqueue([this] { OnInitialized.Raise(); });
    // An unconfirmed receipt is a purchase the game has not granted yet, for instance because it
    // ended in between, so it is reported again on each start.
    for (auto& r : impl_->receipts) {
        if (r.confirmed) continue;
        std::string id = r.productId;
        MainThreadDispatcher::Enqueue([this, id] {
            // A product that has left the catalogue is passed over, and its receipt stays in the
            // file.
            if (auto* p = impl_->Find(id)) OnPurchaseSucceeded.Raise(*p);
        });
    }
}
bool DesktopStorePurchases::IsInitialized() const { return impl_->initialized; }
std::vector<Product> DesktopStorePurchases::Products() const { return impl_->products; }
// Points into the product list, so it must not be kept across another Initialize.
const Product* DesktopStorePurchases::FindProduct(const std::string& id) const { return impl_->Find(id); }

// Refuses through a queued event, never directly. If no test stops it, it only opens the panel;
// Accept or Decline gives the answer later.
void DesktopStorePurchases::Purchase(const std::string& id) {
    auto fail = [this, id](PurchaseFailureReason r) {
        MainThreadDispatcher::Enqueue([this, id, r] { OnPurchaseFailed.Raise(id, r); });
    };
    if (!impl_->initialized) return fail(PurchaseFailureReason::PurchasingUnavailable);
    Product* p = impl_->Find(id);
    if (!p) return fail(PurchaseFailureReason::ProductUnavailable);
    if (!impl_->panelProduct.empty()) return fail(PurchaseFailureReason::ExistingPurchasePending);
    if (p->definition.type == ProductType::NonConsumable && p->hasReceipt) {
        // Already owned: the store answers with the existing purchase rather than charging again.
        MainThreadDispatcher::Enqueue([this, id] {
            if (auto* q = impl_->Find(id)) OnPurchaseSucceeded.Raise(*q);
        });
        return;
    }
    impl_->panelProduct = id;
    DesktopOverlay::Register(this);
}

bool DesktopStorePurchases::IsPanelOpen() const { return !impl_->panelProduct.empty(); }
const std::string& DesktopStorePurchases::PanelProductId() const { return impl_->panelProduct; }

void DesktopStorePurchases::Accept() {
    if (impl_->panelProduct.empty()) return;
    // Closes the panel before anything else, so a second Accept or Decline finds nothing to do.
    std::string id = std::exchange(impl_->panelProduct, std::string());
    Impl::Receipt r;
    r.productId = id;
    // With two receipts in the list and a clock at 1000 seconds this gives "desktop-1000-3".
    r.transactionId = fmt::format("desktop-{}-{}", int64_t(Device::UtcNow().ToUnixSeconds()), impl_->receipts.size() + 1);
    r.time = UtcStamp();
    impl_->receipts.push_back(r);
    // The purchase counts only once it is on disk. If writing fails, the receipt is taken back
    // from memory as well and the purchase is reported as failed.
    if (!impl_->Write()) {
        impl_->receipts.pop_back();
        MainThreadDispatcher::Enqueue([this, id] { OnPurchaseFailed.Raise(id, PurchaseFailureReason::Unknown); });
        return;
    }
    // Before the event, so the product handed to the game already carries its receipt.
    if (auto* p = impl_->Find(id)) impl_->Refresh(*p);
    Log::Info("store: purchase of '{}' accepted", id);
    MainThreadDispatcher::Enqueue([this, id] {
        if (auto* p = impl_->Find(id)) OnPurchaseSucceeded.Raise(*p);
    });
}

// Nothing was written when the panel opened, so cancelling only has to report it.
void DesktopStorePurchases::Decline() {
    if (impl_->panelProduct.empty()) return;
    std::string id = std::exchange(impl_->panelProduct, std::string());
    MainThreadDispatcher::Enqueue([this, id] { OnPurchaseFailed.Raise(id, PurchaseFailureReason::UserCancelled); });
}

void DesktopStorePurchases::Tap(Vector2 p) {
    if (impl_->panelProduct.empty()) return;
    auto l = OverlayLayout::For(float(Screen::width), float(Screen::height));
    if (l.buyButton.Contains(p)) Accept();
    else if (l.cancelButton.Contains(p)) Decline();
}

// The game calls this after granting a purchase; until then the receipt is reported again at each
// start.
void DesktopStorePurchases::ConfirmPurchase(const std::string& id) {
    Product* p = impl_->Find(id);
    // A product missing from the catalogue is treated as not consumable: its receipt is marked and
    // kept, not dropped.
    bool consumable = p && p->definition.type == ProductType::Consumable;
    bool changed = false;
    auto& rs = impl_->receipts;
    // Runs backwards so that erasing an entry does not shift those still to be visited: with three
    // receipts i is 2, 1, 0. An empty list ends at once.
    for (size_t i = rs.size(); i-- > 0;) {
        if (rs[i].productId != id || rs[i].confirmed) continue;
        changed = true;
        if (consumable) rs.erase(rs.begin() + long(i));
        else rs[i].confirmed = true;
    }
    if (changed) impl_->Write();
    // A consumable loses its receipt here, unless another remains, and so can be told apart from
    // an owned product.
    if (p) impl_->Refresh(*p);
}

// Reads the file again, so the receipts on disk decide. Each owned non-consumable is reported as a
// purchase, and the finish is queued after them, also when there were none.
void DesktopStorePurchases::RestorePurchases() {
    impl_->Load();
    for (auto& p : impl_->products) {
        impl_->Refresh(p);
        if (p.hasReceipt && p.definition.type == ProductType::NonConsumable) {
            std::string id = p.definition.id;
            MainThreadDispatcher::Enqueue([this, id] {
                if (auto* q = impl_->Find(id)) OnPurchaseSucceeded.Raise(*q);
            });
        }
    }
    MainThreadDispatcher::Enqueue([this] { OnRestoreFinished.Raise(true); });
}

void DesktopStorePurchases::Draw(Painter& painter) const {
    if (impl_->panelProduct.empty()) return;
    const Product* p = impl_->Find(impl_->panelProduct);
    // A product that is no longer listed gets an empty price.
    DesktopOverlay::DrawPurchasePanel(painter, impl_->panelProduct, p ? p->localizedPrice : std::string());
}

// --- analytics, messaging and attribution: a JSON-lines log ---------------------------------

namespace {
json ParamsJson(const std::vector<AnalyticsParameter>& ps) {
    json o = json::object();
    // The visit keeps the value's own type, so the integer 3 is written as 3 and not as "3". If a
    // name occurs twice, the last value stays.
    for (auto& p : ps) std::visit([&](auto& v) { o[p.name] = v; }, p.value);
    return o;
}
}  // namespace

struct DesktopAnalytics::Impl {
    std::string path;
    CallbackWorker worker;
    void Append(json line) {
        // Stamped and turned into text on the calling thread, so the time is that of the event and
        // not of the later write.
        line["time"] = UtcStamp();
        std::string text = line.dump();
        std::string p = path;
        worker.Post([p, text] {
            if (!Storage::AppendLine(p, text)) Log::Warning("analytics: cannot append to '{}'", p);
        });
    }
};

DesktopAnalytics::DesktopAnalytics(std::string logPath) : impl_(std::make_unique<Impl>()) {
    impl_->path = logPath.empty() ? Storage::PathFor("events.jsonl") : std::move(logPath);
}
DesktopAnalytics::~DesktopAnalytics() = default;
void DesktopAnalytics::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    // An empty function is accepted and simply not called.
    impl_->worker.Post([done] { if (done) done(DependencyStatus::Available); }, 0.05);
}
void DesktopAnalytics::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    impl_->Append({{"sdk", "analytics"}, {"kind", "event"}, {"name", name}, {"params", ParamsJson(parameters)}});
}
void DesktopAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    impl_->Append({{"sdk", "analytics"}, {"kind", "user_property"}, {"name", name}, {"value", value}});
}
void DesktopAnalytics::RequestToken() {
    // A per-install token kept beside the saved data, as a messaging service would issue one.
    // Read, made and synced to disk on the SDK's thread, as the service's own work would be.
    std::string tokenPath = Storage::PathFor("messaging-token");
    impl_->worker.Post([this, tokenPath] {
        std::string token;
        // An empty file counts as no token, so a new one replaces it.
        if (!Storage::ReadFile(tokenPath, token) || token.empty()) {
            std::random_device rd;
            // Each call of rd gives 32 bits; four of them make two 64-bit numbers, written as 32
            // hex digits.
            token = fmt::format("desktop-{:016x}{:016x}", (uint64_t(rd()) << 32) | rd(), (uint64_t(rd()) << 32) | rd());
            Storage::WriteFileAtomic(tokenPath, token);
        }
        OnTokenReceived.Raise(token);
    });
}
// Call it before destroying the facade when queued lines must reach the file, because the worker's
// destructor clears its queue.
void DesktopAnalytics::WaitIdle() { impl_->worker.WaitIdle(); }

struct DesktopAttribution::Impl {
    std::string path;
    std::atomic<bool> started{false};
    CallbackWorker worker;
    void Append(json line) {
        line["time"] = UtcStamp();
        std::string text = line.dump(), p = path;
        // Path and text are copied into the callback, so writing needs nothing from this object.
        worker.Post([p, text] { Storage::AppendLine(p, text); });
    }
};

DesktopAttribution::DesktopAttribution(std::string logPath) : impl_(std::make_unique<Impl>()) {
    // By default the same file as analytics; the "sdk" field tells the lines apart.
    impl_->path = logPath.empty() ? Storage::PathFor("events.jsonl") : std::move(logPath);
}
DesktopAttribution::~DesktopAttribution() = default;

void DesktopAttribution::Start(const std::string& devKey, const std::string& appId, bool collectConversionData) {
    // Key and app id are configuration: only whether they are present is recorded.
    if (devKey.empty() || appId.empty()) Log::Warning("attribution: started without a developer key or app id");
    // exchange returns the old value, so only the first call sees a first start. Later calls still
    // write their line, but raise no conversion data.
    bool firstStart = !impl_->started.exchange(true);
    impl_->Append({{"sdk", "attribution"}, {"kind", "start"}});
    if (!collectConversionData || !firstStart) return;
    impl_->worker.Post([this] {
        // The answer is fixed: a desktop install is reported as organic and as a first launch.
        OnConversionDataSuccess.Raise({{"af_status", "Organic"}, {"media_source", "organic"}, {"campaign", "none"},
                                       {"is_first_launch", "true"}});
    }, 0.1);
}
bool DesktopAttribution::IsStarted() const { return impl_->started; }
void DesktopAttribution::LogEvent(const std::string& name, const std::map<std::string, std::string>& values) {
    impl_->Append({{"sdk", "attribution"}, {"kind", "event"}, {"name", name}, {"values", values}});
}
void DesktopAttribution::SetUninstallToken(const std::string& token) {
    // The token identifies the install: recorded as present, not its value.
    impl_->Append({{"sdk", "attribution"}, {"kind", "uninstall_token"}, {"present", !token.empty()}});
}
void DesktopAttribution::WaitIdle() { impl_->worker.WaitIdle(); }

}  // namespace sw

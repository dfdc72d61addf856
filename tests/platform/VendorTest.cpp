#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/Device.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/Screen.h"
#include "platform/Storage.h"
#include "platform/World.h"
#include "platform/vendor/CallbackWorker.h"
#include "platform/vendor/DesktopOverlay.h"
#include "platform/vendor/DesktopVendors.h"
#include "platform/vendor/FakeVendors.h"
#include "platform/vendor/Vendors.h"

using namespace sw;
namespace fs = std::filesystem;

namespace {

// Records every ad event of one format as "Name" (and the thread it came on).
struct AdRecorder {
    // Held while the lists below change, because handlers run on the mediation's thread while the
    // test thread calls Take.
    std::mutex m;
    std::vector<std::string> seen;
    bool onMainThread = false;
    // The handlers keep a pointer to this recorder, so it has to exist for as long as events can
    // still fire. Tests with a threaded mediation call WaitIdle before reading it or letting it go
    // out of scope.
    void Listen(AdUnitEvents& ev) {
        auto add = [this](const char* name) {
            // The name is kept as a bare pointer, which works because the callers below pass
            // string literals.
            return [this, name](const std::string&, const AdInfo& info) {
                std::lock_guard l(m);
                if (MainThreadDispatcher::IsMainThread()) onMainThread = true;
                std::string s = name;
                // A non-zero error code becomes part of the entry, so code 204 on a failed load is
                // recorded as "LoadFailed:204", while code 0 leaves the plain name.
                if (info.errorCode) s += ":" + std::to_string(info.errorCode);
                seen.push_back(s);
            };
        };
        ev.OnAdLoaded.Add(add("Loaded"));
        ev.OnAdLoadFailed.Add(add("LoadFailed"));
        ev.OnAdDisplayed.Add(add("Displayed"));
        ev.OnAdDisplayFailed.Add(add("DisplayFailed"));
        ev.OnAdClicked.Add(add("Clicked"));
        ev.OnAdHidden.Add(add("Hidden"));
        ev.OnAdReceivedReward.Add(add("Reward"));
        ev.OnAdRevenuePaid.Add(add("Revenue"));
    }
    std::vector<std::string> Take() {
        std::lock_guard l(m);
        // Hands over the list and leaves an empty one, so the next Take returns only what happened
        // since this one.
        return std::exchange(seen, {});
    }
};

// Shared setup for the vendor tests: a reset world, the dispatcher attached to the test's thread,
// and a data directory of its own so that receipts, settings and event files do not leak from one
// test into another.
class VendorTest : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override {
        World::Reset();
        MainThreadDispatcher::Attach();
        // mkdtemp writes the generated name over the X characters, so this must be a writable
        // array and not a pointer to a literal.
        char tmpl[] = "/tmp/sw_vendor_XXXXXX";
        dir = mkdtemp(tmpl);
        Storage::SetDataDirectory(dir);
    }
    void TearDown() override {
        // The vendors go first, while the world and the data directory they were used with are
        // still in place.
        Vendors::Reset();
        World::Reset();
        Storage::SetDataDirectory("");
        // With an error code argument, a failed removal is ignored instead of throwing out of the
        // teardown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

using V = std::vector<std::string>;

// Runs one load and one show per script and compares the full event order, so a missing, extra or
// misplaced callback fails the case.
TEST_F(VendorTest, FakeAdsPlayTheirScripts) {
    struct Case {
        const char* name;
        AdFormat format;
        FakeAdScript script;
        V expected;  // load, then show
    };
    // The untouched default script is the "complete" case; the others each change a single setting
    // from it.
    FakeAdScript complete, skip, fail, after, dup, click;
    skip.showOutcome = FakeShowOutcome::Skip;
    fail.showOutcome = FakeShowOutcome::FailToDisplay;
    after.rewardAfterHidden = true;
    // Duplication repeats each callback right after itself (Loaded, Loaded, Displayed, Displayed),
    // not the whole sequence a second time.
    dup.duplicateCallbacks = true;
    click.click = true;
    std::vector<Case> cases = {
        {"rewarded complete", AdFormat::Rewarded, complete, {"Loaded", "Displayed", "Revenue", "Reward", "Hidden"}},
        {"rewarded skip", AdFormat::Rewarded, skip, {"Loaded", "Displayed", "Revenue", "Hidden"}},
        {"rewarded display fails", AdFormat::Rewarded, fail, {"Loaded", "DisplayFailed:-4205"}},
        {"reward after close", AdFormat::Rewarded, after, {"Loaded", "Displayed", "Revenue", "Hidden", "Reward"}},
        {"interstitial complete has no reward", AdFormat::Interstitial, complete, {"Loaded", "Displayed", "Revenue", "Hidden"}},
        {"rewarded interstitial", AdFormat::RewardedInterstitial, complete, {"Loaded", "Displayed", "Revenue", "Reward", "Hidden"}},
        {"clicked", AdFormat::Interstitial, click, {"Loaded", "Displayed", "Revenue", "Clicked", "Hidden"}},
        {"duplicated", AdFormat::Rewarded, dup,
         {"Loaded", "Loaded", "Displayed", "Displayed", "Revenue", "Revenue", "Reward", "Reward", "Hidden", "Hidden"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Mediation and recorder are new for each case, so load state and recorded events cannot
        // carry over.
        FakeAdMediation ads;
        AdRecorder rec;
        // Listening starts before the load; otherwise the Loaded event could come before there is
        // a handler for it.
        rec.Listen(ads.Events(c.format));
        ads.Script(c.format, c.script);
        ads.LoadAd(c.format, "unit");
        ads.WaitIdle();
        EXPECT_TRUE(ads.IsAdReady(c.format, "unit"));
        ads.ShowAd(c.format, "unit", "Revive");
        ads.WaitIdle();
        EXPECT_FALSE(ads.IsAdReady(c.format, "unit")) << "an ad shows once";
        EXPECT_EQ(rec.Take(), c.expected);
        EXPECT_FALSE(rec.onMainThread) << "callbacks come from the SDK's thread";
    }
}

TEST_F(VendorTest, FakeAdsFillAfterNTriesOrNever) {
    // Without the background thread the callbacks have already run when a call returns, which is
    // why this test takes results with no WaitIdle.
    FakeAdMediation ads(false);  // synchronous
    AdRecorder rec;
    rec.Listen(ads.RewardedEvents());
    FakeAdScript s;
    // With 2, the first and second loads fail with 204 and the third fills. The value -1 used
    // further down means that no load fills.
    s.failLoadsBeforeFill = 2;
    ads.Script(AdFormat::Rewarded, s);
    for (int i = 0; i < 3; ++i) ads.LoadRewardedAd("r");
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas. A
    // list with a single element does not need them.
    EXPECT_EQ(rec.Take(), (V{"LoadFailed:204", "LoadFailed:204", "Loaded"}));
    // The count covers attempts, so the two failed loads are included.
    EXPECT_EQ(ads.LoadCount(AdFormat::Rewarded), 3);

    s.failLoadsBeforeFill = -1;
    ads.Script(AdFormat::Interstitial, s);
    AdRecorder inter;
    inter.Listen(ads.InterstitialEvents());
    for (int i = 0; i < 5; ++i) ads.LoadInterstitial("i");
    // Parentheses select the count-and-value constructor: five copies of the same entry.
    EXPECT_EQ(inter.Take(), V(5, "LoadFailed:204"));
    ads.ShowInterstitial("i", "SelectPowerUp");
    EXPECT_EQ(inter.Take(), V{"DisplayFailed:-24"}) << "showing an unloaded ad fails to display";
}

// Shows the intended way to bring a vendor callback to the main thread: the handler only enqueues,
// and the work runs in the next world step.
TEST_F(VendorTest, FakeAdsCallbacksReachTheMainThreadThroughTheDispatcher) {
    FakeAdMediation ads;
    std::vector<std::string> onMain;
    ads.RewardedEvents().OnAdLoaded.Add([&](const std::string& id, const AdInfo&) {
        // The id is copied because the queued function runs after the handler has returned, when
        // the reference it was given may no longer be valid.
        MainThreadDispatcher::Enqueue([&, id] { onMain.push_back(id); });
    });
    ads.LoadRewardedAd("a");
    ads.LoadRewardedAd("b");
    ads.WaitIdle();
    // WaitIdle has let both callbacks finish, yet nothing has run on the main thread, because the
    // queue is emptied only by the step below. Both ids then appear in load order.
    EXPECT_TRUE(onMain.empty());
    World::Get().Step(1.0f / 60);
    EXPECT_EQ(onMain, (V{"a", "b"}));
}

// Covers two rules of the store: a receipt that already exists shows up on the product after
// initialisation, and a purchase is delivered at each initialisation until it is confirmed.
TEST_F(VendorTest, FakeStoreRestoresFromReceiptsAndRedeliversUnconfirmedPurchases) {
    const std::string NOADS = "com.tarnovel.noads";
    std::vector<ProductDefinition> catalogue{{NOADS, ProductType::NonConsumable}};
    {
        FakeStorePurchases store;
        store.GrantReceipt(NOADS);
        bool inited = false;
        store.OnInitialized.Add([&] { inited = true; });
        store.Initialize(catalogue);
        EXPECT_FALSE(inited) << "callbacks come on a later frame";
        World::Get().Step(1.0f / 60);
        EXPECT_TRUE(inited);
        // Fatal on failure, since the next line dereferences the product.
        ASSERT_NE(store.FindProduct(NOADS), nullptr);
        EXPECT_TRUE(store.FindProduct(NOADS)->hasReceipt);
    }
    FakeStorePurchases store;
    std::vector<std::string> got;
    store.OnPurchaseSucceeded.Add([&](const Product& p) { got.push_back(p.definition.id); });
    store.OnPurchaseFailed.Add([&](const std::string& id, PurchaseFailureReason r) {
        got.push_back(id + ":" + PurchaseFailureReasonName(r));
    });
    // Refused with PurchasingUnavailable, but the failure is still reported through the event in
    // the step below, ahead of the results of the later calls.
    store.Purchase(NOADS);  // before initialisation
    store.Initialize(catalogue);
    store.Purchase("unknown");
    store.Purchase(NOADS);
    World::Get().Step(1.0f / 60);
    // One step delivers all three results in the order of the Purchase calls: too early, not in
    // the catalogue, then bought.
    EXPECT_EQ(got, (V{NOADS + ":PurchasingUnavailable", "unknown:ProductUnavailable", NOADS}));
    got.clear();
    // Not confirmed: a restart of the store delivers it again.
    store.Initialize(catalogue);
    World::Get().Step(1.0f / 60);
    EXPECT_EQ(got, V{NOADS});
    // Confirming ends the redelivery, so the following Initialize and step must add nothing to the
    // cleared list.
    store.ConfirmPurchase(NOADS);
    got.clear();
    store.Initialize(catalogue);
    World::Get().Step(1.0f / 60);
    EXPECT_TRUE(got.empty());

    // Both settings together: one Purchase call yields the same cancellation twice.
    store.script.purchaseFails = true;
    store.script.duplicateCallbacks = true;
    store.Purchase(NOADS);
    World::Get().Step(1.0f / 60);
    EXPECT_EQ(got, (V{NOADS + ":UserCancelled", NOADS + ":UserCancelled"}));
}

TEST_F(VendorTest, FakeAnalyticsAndAttributionRecordAndCallBack) {
    FakeAnalytics fa;
    FakeAttribution attribution;
    // Atomic because the dependency callback may write it from the vendor's thread while this
    // thread owns the variable.
    std::atomic<int> status{-1};
    fa.status = DependencyStatus::UnavailableMissing;
    fa.CheckAndFixDependencies([&](DependencyStatus s) { status = int(s); });
    fa.LogEvent("level_start", {{"level", 3}});
    fa.SetUserProperty("level_reach", "3");
    std::string token;
    std::mutex m;
    // The handler is added before RequestToken so that the token cannot arrive unheard; the lock
    // covers the write from the callback's thread.
    fa.OnTokenReceived.Add([&](const std::string& t) { std::lock_guard l(m); token = t; });
    fa.RequestToken();
    fa.WaitIdle();
    EXPECT_EQ(status, int(DependencyStatus::UnavailableMissing));
    // Fatal on failure, because the next check indexes the first event.
    ASSERT_EQ(fa.Events().size(), 1u);
    // std::get throws if the variant holds another type, so this also checks that the int literal
    // 3 was stored as a 64-bit integer.
    EXPECT_EQ(std::get<int64_t>(fa.Events()[0].parameters[0].value), 3);
    EXPECT_EQ(fa.UserProperties().at("level_reach"), "3");
    EXPECT_EQ(token, "fake-token");

    std::map<std::string, std::string> conv;
    attribution.OnConversionDataSuccess.Add([&](const std::map<std::string, std::string>& d) { std::lock_guard l(m); conv = d; });
    attribution.Start("key", "app", true);
    attribution.LogEvent("af_ad_revenue", {{"af_revenue", "0.012000"}});
    attribution.SetUninstallToken(token);
    attribution.WaitIdle();
    EXPECT_EQ(conv.at("af_status"), "Organic");
    // Attribution values are strings, so the amount is compared as text, including its trailing
    // zeros.
    EXPECT_EQ(attribution.Events().at(0).values.at("af_revenue"), "0.012000");
    EXPECT_EQ(attribution.UninstallToken(), "fake-token");
}

// --- desktop implementations --------------------------------------------------------------

DesktopAdSettings FastSettings() {
    DesktopAdSettings s;
    // Ads load without a delay, and the watch times below are counted in the seconds passed to
    // DesktopOverlay::Frame, so a five-second ad takes no real waiting.
    s.loadDelaySeconds = 0;
    s.rewardedSeconds = 5;
    s.interstitialSeconds = 3;
    return s;
}

// The reward depends on the countdown reaching its end before the ad is closed; the same ad is
// played once in full and once cut short.
TEST_F(VendorTest, DesktopRewardedAdPaysOnlyWhenWatchedToTheEnd) {
    DesktopAdMediation ads(FastSettings());
    AdRecorder rec;
    rec.Listen(ads.RewardedEvents());
    const std::string SECRET = "SECRET-SDK-KEY-0123456789";
    // Capture begins before Initialize, so a log line containing the key would be seen by the
    // check at the end.
    LogCapture log;
    ads.Initialize(SECRET);
    ads.WaitIdle();
    ASSERT_TRUE(ads.IsInitialized());
    // The tap positions come from the overlay's own layout for the current screen size, so they
    // follow the buttons if the layout changes.
    auto layout = OverlayLayout::For(float(Screen::width), float(Screen::height));
    Vector2 close = layout.closeButton.center();

    // Watched to the end: reward before hidden.
    ads.LoadRewardedAd("unit-r");
    ads.WaitIdle();
    ads.ShowRewardedAd("unit-r", "Revive");
    EXPECT_TRUE(ads.IsShowingFullScreen());
    // Four frames of 1 second out of 5 leave 1 second. The fifth frame ends the countdown, and
    // only then does the tap on the close button finish the ad.
    for (int i = 0; i < 4; ++i) DesktopOverlay::Frame(1.0f, nullptr);
    EXPECT_NEAR(ads.SecondsLeft(), 1.0f, 1e-4);
    DesktopOverlay::Frame(1.0f, nullptr);
    DesktopOverlay::Frame(0.5f, &close);
    ads.WaitIdle();
    EXPECT_FALSE(ads.IsShowingFullScreen());
    EXPECT_EQ(rec.Take(), (V{"Loaded", "Displayed", "Revenue", "Reward", "Hidden"}));

    // Closed early: no reward.
    ads.LoadRewardedAd("unit-r");
    ads.WaitIdle();
    ads.ShowRewardedAd("unit-r", "Revive");
    // Only 2 of the 5 seconds pass before the taps. The one on the card adds Clicked and the one
    // on the close button adds Hidden, with no Reward between them.
    DesktopOverlay::Frame(2.0f, nullptr);
    Vector2 card = layout.adCard.center();
    DesktopOverlay::Frame(0.1f, &card);
    DesktopOverlay::Frame(0.1f, &close);
    ads.WaitIdle();
    EXPECT_EQ(rec.Take(), (V{"Loaded", "Displayed", "Revenue", "Clicked", "Hidden"}));
    EXPECT_FALSE(rec.onMainThread);

    for (auto& line : log.Lines()) EXPECT_EQ(line.text.find(SECRET), std::string::npos) << line.text;
}

// An interstitial cannot be dismissed before its 3 seconds are over, and a second show while the
// first is up must fail without disturbing it.
TEST_F(VendorTest, DesktopInterstitialClosesOnlyAfterItsCountdown) {
    DesktopAdMediation ads(FastSettings());
    AdRecorder rec;
    rec.Listen(ads.InterstitialEvents());
    ads.Initialize("k");
    ads.WaitIdle();
    ads.LoadInterstitial("i");
    ads.WaitIdle();
    ads.ShowInterstitial("i", "SelectPowerUp");
    // The first show used up the loaded ad, so this one reports DisplayFailed:-24 at once, which
    // puts that entry before Hidden in the expected list.
    ads.ShowInterstitial("i", "again");   // nothing loaded any more
    auto close = OverlayLayout::For(float(Screen::width), float(Screen::height)).closeButton.center();
    // After 1 of 3 seconds the tap must be ignored. The next frame adds the missing 2 seconds.
    DesktopOverlay::Frame(1.0f, &close);
    EXPECT_TRUE(ads.IsShowingFullScreen()) << "the close button is not there yet";
    DesktopOverlay::Frame(2.0f, nullptr);
    // A frame of zero length delivers the tap without moving the clock.
    DesktopOverlay::Frame(0.0f, &close);
    ads.WaitIdle();
    EXPECT_FALSE(ads.IsShowingFullScreen());
    EXPECT_EQ(rec.Take(), (V{"Loaded", "Displayed", "Revenue", "DisplayFailed:-24", "Hidden"}));
}

// Rates of 0 and 1 take chance out of the result: nothing fills in the first half, and in the
// second each load fills but its show fails.
TEST_F(VendorTest, DesktopFillRateAndDisplayFailuresAreSettings) {
    DesktopAdSettings s = FastSettings();
    s.fillRate = 0;
    DesktopAdMediation none(s);
    AdRecorder rec;
    rec.Listen(none.RewardedEvents());
    none.Initialize("k");
    none.WaitIdle();
    for (int i = 0; i < 3; ++i) {
        none.LoadRewardedAd("r");
        none.WaitIdle();
    }
    EXPECT_EQ(rec.Take(), V(3, "LoadFailed:204"));

    s.fillRate = 1;
    s.displayFailRate = 1;
    DesktopAdMediation failing(s);
    AdRecorder rec2;
    rec2.Listen(failing.RewardedEvents());
    failing.Initialize("k");
    failing.WaitIdle();
    failing.LoadRewardedAd("r");
    failing.WaitIdle();
    failing.ShowRewardedAd("r");
    failing.WaitIdle();
    EXPECT_FALSE(failing.IsShowingFullScreen());
    EXPECT_EQ(rec2.Take(), (V{"Loaded", "DisplayFailed:-4205"}));
}

TEST_F(VendorTest, DesktopSettingsFileIsReadAndBadValuesReported) {
    // One good value and two kinds of bad ones: text where a number belongs leaves the default in
    // place, and 7 is brought down to the upper limit of 1. Both bad entries must be logged as
    // errors by name.
    Storage::WriteFileAtomic(Storage::PathFor("ads.json"), R"({"fillRate": 0.25, "loadDelaySeconds": "slow", "displayFailRate": 7})");
    LogCapture log;
    auto s = DesktopAdSettings::Load();
    // An exact comparison works because 0.25 has an exact binary representation.
    EXPECT_EQ(s.fillRate, 0.25f);
    EXPECT_EQ(s.loadDelaySeconds, DesktopAdSettings{}.loadDelaySeconds);
    EXPECT_EQ(s.displayFailRate, 1.0f);
    EXPECT_TRUE(log.Contains("loadDelaySeconds", LogLevel::Error));
    EXPECT_TRUE(log.Contains("displayFailRate", LogLevel::Error));
}

// Walks one product through cancel, buy and confirm, then opens a second store over the same
// directory to see which parts of that survive.
TEST_F(VendorTest, DesktopPurchaseKeepsReceiptsApartAndAFreshInstallRestores) {
    const std::string NOADS = "com.tarnovel.noads";
    std::vector<ProductDefinition> catalogue{{NOADS, ProductType::NonConsumable}, {"coins", ProductType::Consumable}};
    std::vector<std::string> got;
    {
        DesktopStorePurchases store;
        store.OnPurchaseSucceeded.Add([&](const Product& p) { got.push_back(p.definition.id); });
        store.OnPurchaseFailed.Add([&](const std::string& id, PurchaseFailureReason r) { got.push_back(id + ":" + PurchaseFailureReasonName(r)); });
        store.Initialize(catalogue);
        World::Get().Step(1.0f / 60);
        EXPECT_FALSE(store.FindProduct(NOADS)->hasReceipt);

        store.Purchase(NOADS);
        ASSERT_TRUE(store.IsPanelOpen());
        EXPECT_EQ(store.PanelProductId(), NOADS);
        // Refused because the panel for the other product is still open. The refusal is raised
        // before the cancel tap, so it is first in the expected list even though this purchase was
        // asked for second.
        store.Purchase("coins");   // one panel at a time
        auto layout = OverlayLayout::For(float(Screen::width), float(Screen::height));
        Vector2 cancel = layout.cancelButton.center();
        DesktopOverlay::Frame(0.016f, &cancel);
        EXPECT_FALSE(store.IsPanelOpen());
        World::Get().Step(1.0f / 60);
        EXPECT_EQ(got, (V{"coins:ExistingPurchasePending", NOADS + ":UserCancelled"}));
        got.clear();

        store.Purchase(NOADS);
        Vector2 buy = layout.buyButton.center();
        DesktopOverlay::Frame(0.016f, &buy);
        World::Get().Step(1.0f / 60);
        EXPECT_EQ(got, V{NOADS});
        EXPECT_TRUE(store.FindProduct(NOADS)->hasReceipt);
        // Confirmed inside this scope so that the second store below finds a receipt with no
        // delivery outstanding.
        store.ConfirmPurchase(NOADS);
        EXPECT_EQ(store.ReceiptsPath(), dir + "/receipts.json");
    }
    // A fresh install: the saved data is gone, the receipts file stays.
    EXPECT_FALSE(fs::exists(dir + "/prefs.db"));
    got.clear();
    DesktopStorePurchases store;
    store.OnPurchaseSucceeded.Add([&](const Product& p) { got.push_back(p.definition.id); });
    store.Initialize(catalogue);
    World::Get().Step(1.0f / 60);
    EXPECT_TRUE(store.FindProduct(NOADS)->hasReceipt);
    EXPECT_FALSE(store.FindProduct("coins")->hasReceipt);
    EXPECT_TRUE(got.empty()) << "a confirmed purchase is not delivered again";
    // An explicit restore does announce the owned product again, unlike plain initialisation. The
    // product "coins" was never bought, so it is absent.
    store.RestorePurchases();
    World::Get().Step(1.0f / 60);
    EXPECT_EQ(got, V{NOADS});
}

// The delivered but unconfirmed state has to outlive the store object, since a game that stops
// before granting the item would otherwise lose the purchase.
TEST_F(VendorTest, DesktopPurchaseNotConfirmedIsDeliveredAgainAfterARestart) {
    std::vector<ProductDefinition> catalogue{{"coins", ProductType::Consumable}};
    {
        DesktopStorePurchases store;
        store.Initialize(catalogue);
        store.Purchase("coins");
        // Accepts the open panel directly, with no layout or tap needed.
        store.Accept();
        World::Get().Step(1.0f / 60);
        // the game stops here without confirming
    }
    int delivered = 0;
    DesktopStorePurchases store;
    store.OnPurchaseSucceeded.Add([&](const Product&) { ++delivered; });
    store.Initialize(catalogue);
    World::Get().Step(1.0f / 60);
    EXPECT_EQ(delivered, 1);
    // Confirming a consumable removes its receipt so that it can be bought again, whereas the
    // non-consumable in the test above keeps its receipt after confirmation.
    store.ConfirmPurchase("coins");
    EXPECT_FALSE(store.FindProduct("coins")->hasReceipt) << "a consumable is used up";
}

TEST_F(VendorTest, DamagedReceiptsFileIsMovedAsideAndReported) {
    Storage::WriteFileAtomic(dir + "/receipts.json", "{{{{ not json");
    LogCapture log;
    DesktopStorePurchases store;
    store.Initialize({{"x", ProductType::NonConsumable}});
    EXPECT_TRUE(log.Contains("receipts file", LogLevel::Error));
    bool aside = false;
    // rfind with start position 0 can match only at the beginning, so this tests for the prefix;
    // whatever follows it in the name is left open.
    for (auto& e : fs::directory_iterator(dir)) aside |= e.path().filename().string().rfind("receipts.json.corrupt-", 0) == 0;
    EXPECT_TRUE(aside);
}

// Analytics and attribution append to one shared events file, and neither that file nor the log
// may contain the developer key. The app id is checked against the file only.
TEST_F(VendorTest, DesktopAnalyticsAppendsJsonLinesWithoutKeys) {
    DesktopAnalytics analytics;
    DesktopAttribution attribution;
    const std::string DEVKEY = "abcdefghijklmnopqrstuv";
    LogCapture log;
    attribution.Start(DEVKEY, "id1234567890123456", true);
    analytics.LogEvent("level_win", {{"level", 4}, {"time", 31.5}, {"placement", "Revive"}});
    analytics.SetUserProperty("days_playing", "2");
    attribution.LogEvent("af_ad_revenue", {{"af_currency", "USD"}});
    // Both vendors are drained before the file is read, because each may still have lines waiting
    // to be written.
    analytics.WaitIdle();
    attribution.WaitIdle();
    std::string text;
    ASSERT_TRUE(Storage::ReadFile(dir + "/events.jsonl", text));
    EXPECT_EQ(text.find(DEVKEY), std::string::npos);
    EXPECT_EQ(text.find("id1234567890123456"), std::string::npos);
    std::vector<nlohmann::json> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        lines.push_back(nlohmann::json::parse(text.substr(pos, nl - pos)));
        pos = nl + 1;
    }
    // One line for each of the four calls above: the attribution start, the analytics event, the
    // user property and the attribution event.
    ASSERT_EQ(lines.size(), 4u);
    // The event is looked up by name because two vendors write to the file, so its line number is
    // not something to rely on. The pointer stays valid as the vector no longer grows.
    nlohmann::json* win = nullptr;
    for (auto& l : lines) if (l.value("name", "") == "level_win") win = &l;
    ASSERT_NE(win, nullptr);
    EXPECT_EQ((*win)["params"]["level"], 4);
    EXPECT_EQ((*win)["params"]["time"], 31.5);
    EXPECT_EQ((*win)["params"]["placement"], "Revive");
    // This is the record's own top-level time, separate from the "time" parameter checked above.
    EXPECT_TRUE(win->contains("time"));
    for (auto& line : log.Lines()) EXPECT_EQ(line.text.find(DEVKEY), std::string::npos);
}

TEST_F(VendorTest, VendorsServeDesktopImplementationsUntilFakesAreInstalled) {
    auto fake = std::make_shared<FakeAdMediation>();
    // The cast states which interface the fake is installed for; the store and analytics stay with
    // their desktop versions, as the next checks show.
    Vendors::Install(std::static_pointer_cast<IAdMediation>(fake));
    EXPECT_EQ(&Vendors::Ads(), fake.get());
    EXPECT_NE(dynamic_cast<DesktopStorePurchases*>(&Vendors::Store()), nullptr);
    // Analytics and Messaging are two interfaces of one object. Their base addresses may differ,
    // so each is cast to the full type before the pointers are compared.
    EXPECT_EQ(static_cast<void*>(dynamic_cast<DesktopAnalytics*>(&Vendors::Analytics())),
              static_cast<void*>(dynamic_cast<DesktopAnalytics*>(&Vendors::Messaging())));
}

}  // namespace

namespace {

// The overlay takes taps from the engine's input each frame, and a full-screen ad takes the
// player out of the game and back (the app-open logic hears both).
TEST_F(VendorTest, DesktopOverlayTakesTapsFromInputAndReportsPauseAndResume) {
    DesktopAdSettings s = FastSettings();
    s.interstitialSeconds = 0.5f;
    DesktopAdMediation ads(s);
    std::vector<bool> pauses;
    Device::OnApplicationPause().Add([&](bool p) { pauses.push_back(p); });
    ads.Initialize("k");
    ads.WaitIdle();
    ads.LoadInterstitial("i");
    ads.WaitIdle();
    ads.ShowInterstitial("i", "SelectPowerUp");
    EXPECT_TRUE(DesktopOverlay::IsModalOpen());
    // 40 steps of 1/60 second are about 0.67 seconds, enough to pass the 0.5-second countdown and
    // make the close button work.
    for (int i = 0; i < 40; ++i) World::Get().Step(1.0f / 60);
    auto c = OverlayLayout::For(float(Screen::width), float(Screen::height)).closeButton.center();
    // The layout measures y from the top and the input from the bottom, so y is flipped: on a
    // screen 1000 high, a button at 40 is tapped at 960.
    Vector2 bottomLeft{c.x, float(Screen::height) - c.y};
    // Press and release each get a step of their own, so that the input sees a complete tap across
    // two frames.
    Input::SetPointer(true, bottomLeft);
    World::Get().Step(1.0f / 60);
    Input::SetPointer(false, bottomLeft);
    World::Get().Step(1.0f / 60);
    EXPECT_FALSE(ads.IsShowingFullScreen());
    EXPECT_FALSE(DesktopOverlay::IsModalOpen());
    // One pause when the ad opens and one resume when it closes, with no repeats from the frames
    // between.
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    // The pause handler refers to the local vector, and TearDown does not reset the device, so it
    // is done here before the vector goes away.
    Device::Reset();
}

}  // namespace

namespace sw {
namespace {

// The worker waits for a delayed callback's deadline; destroying the worker then (an SDK facade
// going away with a retry pending) must not leave it reading the dropped entry (address sanitizer).
TEST(CallbackWorkerTest, DestroyedWhileWaitingForADelayedCallback) {
    // Repeated because the outcome depends on thread timing.
    for (int i = 0; i < 3; ++i) {
        // Declared outside the worker's scope, since the posted callback holds a reference to it.
        bool ran = false;
        {
            CallbackWorker worker;
            // 30 seconds is far longer than the test runs, so the callback is certain to be
            // pending when the worker is destroyed.
            worker.Post([&ran] { ran = true; }, 30.0);
            // Gives the worker's thread time to pick up the entry and start waiting for its
            // deadline.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // Destruction discards the pending callback instead of running it early.
        EXPECT_FALSE(ran);
    }
}

}  // namespace
}  // namespace sw

namespace sw {
namespace {

// The desktop vendors are made on first use, after the device's notifications already exist or
// before them; either way the process must end cleanly: the app-open facade leaves the
// application-pause event and the overlay list at exit. Each case runs in a fresh process
// (threadsafe death tests re-run the binary), so the statics are made in the order written here;
// a use-after-free at exit makes the address sanitizer end the child with an error.
TEST(VendorLifetimeTest, DesktopVendorsMadeFirstEndTheProcessCleanly) {
#ifdef SW_EMULATED
    GTEST_SKIP() << "a threadsafe death test runs the test binary again, which only the emulator can run";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // std::exit runs the destructors of statics, which is the part under test; exit code 0 shows
    // that they completed. Here the vendors are created before the test touches the overlay or the
    // device.
    EXPECT_EXIT(
        {
            Vendors::AppOpen();
            Vendors::Ads();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    // Here the overlay list and the device's pause event are also used before the exit, so the
    // facade is registered with the overlay and has been through a pause when the statics are
    // destroyed.
    EXPECT_EXIT(
        {
            auto& appOpen = dynamic_cast<DesktopAppOpenAds&>(Vendors::AppOpen());
            DesktopOverlay::Register(&appOpen);
            Device::NotifyApplicationPause(true);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace sw

// The desktop vendor screens for checking by eye: the house advertisement (rewarded or
// interstitial), a banner, and the purchase confirmation panel.
//   vendor_demo --show rewarded|interstitial|panel [--frames N] [--screenshot out.png] [--headless]
// Without --headless it opens a window; click the ad's close button or the panel's buttons.
#include <CLI/CLI.hpp>
#include <filesystem>

#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/MainThread.h"
#include "platform/Storage.h"
#include "platform/vendor/DesktopVendors.h"

using namespace sw;

int main(int argc, char** argv) {
    CLI::App cli{"vendor_demo"};
    AppOptions opts;
    std::string show = "rewarded", dataDir = "/tmp/starwarden-vendor-demo";
    cli.add_option("--show", show, "rewarded, interstitial or panel");
    cli.add_flag("--headless", opts.headless, "no window");
    cli.add_option("--frames", opts.frames, "frames to run");
    cli.add_option("--screenshot", opts.screenshot, "PNG of the last frame");
    cli.add_option("--data-dir", dataDir, "where receipts and logs go");
    CLI11_PARSE(cli, argc, argv);

    // Set before the app, the ads and the store are constructed, so none of them can start out
    // with a different data folder.
    Storage::SetDataDirectory(dataDir);
    Application app(opts);
    if (!app.Init()) return 1;
    MainThreadDispatcher::Attach();

    DesktopAdSettings s;
    // Has to be set before the next line, which hands the settings to the constructor; zero keeps
    // the waits below short.
    s.loadDelaySeconds = 0;
    DesktopAdMediation ads(s);
    DesktopStorePurchases store;
    ads.Initialize("demo-key");
    ads.WaitIdle();
    // The ad handlers only enqueue their log line, leaving the dispatcher attached above to run it
    // instead of the ad callback itself.
    ads.RewardedEvents().OnAdReceivedReward.Add([](const std::string&, const AdInfo&) {
        MainThreadDispatcher::Enqueue([] { Log::Info("vendor_demo: reward earned"); });
    });
    ads.RewardedEvents().OnAdHidden.Add([](const std::string&, const AdInfo&) {
        MainThreadDispatcher::Enqueue([] { Log::Info("vendor_demo: ad closed"); });
    });
    // Captures the store by reference, which holds because both live in main until Run returns.
    // Subscribed before Purchase, so an immediate result is still seen.
    store.OnPurchaseSucceeded.Add([&](const Product& p) {
        Log::Info("vendor_demo: bought {}", p.definition.id);
        store.ConfirmPurchase(p.definition.id);
    });
    store.OnPurchaseFailed.Add([](const std::string& id, PurchaseFailureReason r) {
        Log::Info("vendor_demo: purchase of {} failed: {}", id, PurchaseFailureReasonName(r));
    });

    if (show == "panel") {
        store.Initialize({{"com.tarnovel.noads", ProductType::NonConsumable}});
        store.Purchase("com.tarnovel.noads");
    } else {
        // Any value other than panel or interstitial ends up here as rewarded, so --show banner
        // would too.
        AdFormat f = show == "interstitial" ? AdFormat::Interstitial : AdFormat::Rewarded;
        ads.LoadAd(f, "house");
        ads.CreateBanner("banner", AdViewPosition::BottomCenter);
        // Lets the load finish before ShowAd asks for the same format and unit.
        ads.WaitIdle();
        ads.ShowAd(f, "house", "Demo");
    }
    return app.Run();
}

// The shop on the real home screen with a scripted store: money offers through the store, gem and
// rewarded-view offers, and the removal of advertisements bought, wiped with the data folder,
// restored from the store's receipt, and never granted twice.
#include "HomeFixture.h"

#include "home/Shop.h"
#include "platform/Log.h"
#include "platform/vendor/FakeVendors.h"

namespace sw::test {
namespace {

// Keeps one scripted store for the whole test while Relaunch rebuilds the scene around it.
// Receipts and unconfirmed purchases held by the store therefore survive a relaunch, as they would
// on a real store account.
class ShopTest : public HomeFixture {
protected:
    std::shared_ptr<FakeStorePurchases> store = std::make_shared<FakeStorePurchases>();
    // Points into the loaded scene and is fetched again by Relaunch. Buttons taken from it before
    // a relaunch must be looked up again afterwards.
    ShopController* shop = nullptr;

    void SetUp() override {
        HomeFixture::SetUp();
        // The fixture starts with the desktop services: the play scene again, on a scripted store.
        Vendors::Install(store);
        // The store must be installed first, because the relaunch is what starts the purchase code
        // on it; the check below proves that it did.
        Relaunch();
        ASSERT_TRUE(store->IsInitialized());
    }
    void TearDown() override {
        HomeFixture::TearDown();
        InAppController::Reset();
    }
    // A failed ASSERT here leaves this helper but not the calling test, which then runs on. The
    // wait at the end lets the window finish opening before a test taps inside it.
    void Open() {
        Frames(1);
        ASSERT_TRUE(TapOn(shop->openButton.Get()));
        ASSERT_TRUE(shop->isOpen);
        Seconds(0.35f);
    }
    // Looks through the money and gem offers first, then the rewarded ones, and gives null for an
    // id that has no button.
    GameObject* OfferButton(const std::string& id) {
        for (auto& b : shop->offerButtons)
            if (b.id == id) return b.button.Get();
        for (auto& b : shop->adsButtons)
            if (b.id == id) return b.button.Get();
        return nullptr;
    }
    void CloseResult() {
        ASSERT_TRUE(shop->IsResultShown());
        Seconds(0.45f);
        ASSERT_TRUE(TapOn(shop->resultClose.Get()));
        EXPECT_FALSE(shop->IsResultShown());
    }
    static int Premium() { return PlayerPrefs::GetInt(SavedKeys::PREMIUM, 0); }
    // A new launch of the game on the same store account.
    void Relaunch() {
        // The old controller goes before the scene loads, so that the new scene starts its own on
        // the installed store, as a fresh process would.
        InAppController::Reset();
        ASSERT_TRUE(SceneManager::LoadScene("GamePlayScene"));
        Frames(5);
        // The shop refuses to open while this flag is 1, and a wiped data folder has lost the
        // value, so it is written at every launch.
        PlayerPrefs::SetInt(SavedKeys::TUTO, 0);
        Frames(2);
        shop = ShopController::Instance.Get();
        ASSERT_TRUE(shop);
        GameEvents::Instance->OnShowToast.Add([this](std::string s, Color c) { toasts.push_back({s, c}); });
    }
};

TEST_F(ShopTest, MoneyOffersGrantOnceTheStoreCompletesThePurchase) {
    SetGems(0);
    Open();
    // The tap just sends the request. The scripted store answers during the frames that follow,
    // which is why the gems are still 0 right after it.
    ASSERT_TRUE(TapOn(OfferButton("com.tarnovel.gems.small")));
    EXPECT_EQ(Gems(), 0) << "nothing before the store answers";
    Frames(2);
    EXPECT_EQ(Gems(), 100);
    EXPECT_EQ(store->ConfirmCount("com.tarnovel.gems.small"), 1);
    EXPECT_EQ(LabelText(shop->productName.Get()), "100 Gems");
    EXPECT_EQ(analytics->Count("in_app_purchase"), 1);
    CloseResult();

    // The store answering twice pays once.
    store->script.duplicateCallbacks = true;
    ASSERT_TRUE(TapOn(OfferButton("com.tarnovel.coins.small")));
    int coins = Coins();
    Frames(3);
    EXPECT_EQ(Coins() - coins, 5000) << "both answers carry one transaction";
    store->script.duplicateCallbacks = false;
    CloseResult();
    // A cancelled purchase grants nothing and says nothing.
    store->script.purchaseFails = true;
    coins = Coins();
    ASSERT_TRUE(TapOn(OfferButton("com.tarnovel.coins.small")));
    Frames(3);
    EXPECT_EQ(Coins(), coins);
    EXPECT_FALSE(shop->IsResultShown());
    EXPECT_FALSE(Toasted("PURCHASE FAILED", Color(1, 0, 0, 1))) << "a cancel is the player's choice";
}

TEST_F(ShopTest, GemOfferAtExactlyItsPriceAndOneShortOfIt) {
    SetGems(99);
    Open();
    EXPECT_FALSE(Enabled(OfferButton("gems_to_coins")));
    int coins = Coins();
    // Calls the payment directly, past the disabled button, to show that the price is checked
    // there too: 99 gems do not buy an offer of 100.
    shop->Payment("gems_to_coins");
    EXPECT_EQ(Gems(), 99);
    EXPECT_EQ(Coins(), coins);
    SetGems(100);
    shop->UpdateUI();
    ASSERT_TRUE(TapOn(OfferButton("gems_to_coins")));
    EXPECT_EQ(Gems(), 0);
    EXPECT_EQ(Coins(), coins + 10000);
    CloseResult();
}

TEST_F(ShopTest, RewardedOfferPaysEachFinishedViewUpToItsDailyCount) {
    Open();
    GameObject* button = OfferButton("ads_coins");
    int coins = Coins();
    ASSERT_TRUE(TapOn(button));
    ASSERT_EQ(ads.placements.back(), "ShopReward");
    ads.Answer(ShowResult::Skipped);
    EXPECT_TRUE(Toasted("ADS SKIPPED", Color(1, 235.0f / 255, 4.0f / 255, 1)));
    ASSERT_TRUE(TapOn(button));
    ads.Answer(ShowResult::Failed);
    EXPECT_TRUE(Toasted("ADS FAILED", Color(1, 0, 0, 1)));
    EXPECT_EQ(Coins(), coins);
    for (int view = 1; view <= 3; ++view) {
        ASSERT_TRUE(TapOn(button)) << view;
        ads.Answer(ShowResult::Finished, 2);  // a repeated answer pays once
        EXPECT_EQ(Coins(), coins + 500 * view);
        EXPECT_EQ(PlayerPrefs::GetInt("ads-ads_coins", 0), view);
        // The first two views pay 500 coins without the result panel; the third reaches the limit
        // and opens it.
        EXPECT_EQ(shop->IsResultShown(), view == 3) << view;
    }
    EXPECT_EQ(LabelText(shop->adsButtons[0].adsText.Get()), "<sprite=2> 3/3");
    EXPECT_FALSE(Enabled(button));
    shop->Payment("ads_coins");
    // One skipped, one failed and three finished views make five requests, so a sixth entry would
    // mean the limit was ignored.
    EXPECT_EQ(ads.placements.size(), 5u) << "no view asked at the limit";
    CloseResult();
    // A new day refills it.
    ASSERT_TRUE(TapOn(shop->backButton.Get()));
    Device::SetLocalClock(Device::Now().AddDays(1));
    Open();
    EXPECT_TRUE(Enabled(button));
    EXPECT_EQ(LabelText(shop->adsButtons[0].adsText.Get()), "<sprite=2> 0/3");
}

TEST_F(ShopTest, AnUnknownOfferSaysErrorAndTheShopGoesOn) {
    Open();
    LogCapture log;
    shop->Payment("com.example.nothing");
    EXPECT_TRUE(Toasted("ERROR", Color(1, 0, 0, 1)));
    EXPECT_EQ(log.Count("no offer 'com.example.nothing'"), 1u);
    SetGems(100);
    shop->UpdateUI();
    ASSERT_TRUE(TapOn(OfferButton("gems_to_coins")));
    EXPECT_EQ(Gems(), 0);
}

TEST_F(ShopTest, RemoveAdsBoughtWipedRestoredAndNeverGrantedTwice) {
    Open();
    EXPECT_TRUE(Shown(shop->premiumButton.Get()));
    EXPECT_FALSE(Shown(shop->premiumLabel.Get()));
    ASSERT_TRUE(TapOn(OfferButton("com.tarnovel.noads")));
    Frames(2);
    EXPECT_EQ(Premium(), 1);
    EXPECT_GT(ads.bannerOff, 0) << "the banner goes";
    EXPECT_EQ(store->ConfirmCount("com.tarnovel.noads"), 1);
    Seconds(0.6f);
    EXPECT_FALSE(Shown(shop->premiumButton.Get()));
    EXPECT_TRUE(Shown(shop->premiumLabel.Get()));
    EXPECT_EQ(analytics->Count("in_app_purchase"), 1);
    CloseResult();

    // The data folder is wiped; the store keeps its receipt.
    PlayerPrefs::DeleteAll();
    EXPECT_EQ(Premium(), 0);
    Relaunch();
    Frames(2);
    EXPECT_EQ(Premium(), 1) << "restored from the receipt at the store's start";
    EXPECT_EQ(analytics->Count("in_app_purchase"), 1) << "a restore is no purchase";
    // The restore sets the flag without confirming the purchase again, so the count stays at the
    // one from the first buy.
    EXPECT_EQ(store->ConfirmCount("com.tarnovel.noads"), 1);
    Open();
    EXPECT_FALSE(Shown(shop->premiumButton.Get()));
    // Asking again (an old button, a second device) grants nothing more.
    shop->BuyWithMoney("com.tarnovel.noads");
    Frames(2);
    // Two ways to a second grant are tried, a new purchase of the owned offer and an explicit
    // restore; neither may open the result panel or count as a sale.
    store->RestorePurchases();
    Frames(2);
    EXPECT_EQ(Premium(), 1);
    EXPECT_EQ(analytics->Count("in_app_purchase"), 1);
    EXPECT_FALSE(shop->IsResultShown());
}

TEST_F(ShopTest, APurchasePaidBeforeAQuitIsGrantedAtTheNextStart) {
    Open();
    int gems = Gems();
    ASSERT_TRUE(TapOn(OfferButton("com.tarnovel.gems.large")));
    // The game is closed before the store's answer arrives.
    Relaunch();
    // The purchase was not confirmed before the relaunch, so the same store delivers it to the new
    // controller, which grants the 600 gems and confirms it.
    Frames(3);
    EXPECT_EQ(Gems(), gems + 600);
    EXPECT_EQ(store->ConfirmCount("com.tarnovel.gems.large"), 1);
    Relaunch();
    Frames(3);
    EXPECT_EQ(Gems(), gems + 600) << "confirmed: not delivered again";
}

// Relaunch clears the tutorial flag during SetUp, so it is set again here; the panel must refuse a
// direct call.
TEST_F(ShopTest, NotDuringTheTutorial) {
    PlayerPrefs::SetInt(SavedKeys::TUTO, 1);
    Frames(1);
    EXPECT_FALSE(shop->OpenPanel());
}

}  // namespace
}  // namespace sw::test

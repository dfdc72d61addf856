// The hangar on the real home screen: the carousel under a finger, arrows and wrap-around, the gem
// purchase, selecting an owned ship for the next level, and trying a locked one for one level.
#include "HomeFixture.h"

#include "home/Hangar.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "player/PlayerShipLoader.h"

namespace sw::test {
namespace {

class HangarTest : public HomeFixture {
protected:
    MainshipPanelController* panel = nullptr;
    SwipeController* swipe = nullptr;
    void SetUp() override {
        HomeFixture::SetUp();
        panel = MainshipPanelController::Instance.Get();
        ASSERT_TRUE(panel && panel->swipeController);
        swipe = panel->swipeController.Get();
    }
    void Open() {
        Frames(1);  // the home buttons come back on the frame after a panel closes
        ASSERT_TRUE(TapOn(panel->openButton.Get()));
        ASSERT_TRUE(panel->isOpen);
        Seconds(0.35f);
    }
    // A finger dragging across the carousel by dx pixels over `frames` frames, then lifting.
    void Drag(float dx, int frames = 10) {
        Vector2 at = CentreOf(swipe->gameObject());
        Input::SetPointer(true, at);
        Frames(1);
        for (int i = 1; i <= frames; ++i) {
            Input::SetPointer(true, at + Vector2(dx * float(i) / float(frames), 0));
            Frames(1);
        }
        Input::SetPointer(false, at + Vector2(dx, 0));
        Frames(1);
    }
    static bool Owned(int ship) { return PlayerPrefs::GetInt(SavedKeys::OwnShip(ship), 0) == 1; }
    static int Rank(int ship) { return PlayerPrefs::GetInt(SavedKeys::ShipLevel(ship), 0); }
    // Moves the carousel by arrows until ship n is centred.
    void CentreShip(int n) {
        for (int i = 0; i < 10 && swipe->CenteredShip() != n; ++i) {
            ASSERT_TRUE(TapOn(swipe->nextButton.Get()));
            Seconds(0.4f);
        }
        ASSERT_EQ(swipe->CenteredShip(), n);
    }
};

TEST_F(HangarTest, OpensOnTheSelectedShipAndCirclesByArrowsAndSwipes) {
    Open();
    EXPECT_EQ(swipe->CenteredShip(), 0);
    EXPECT_EQ(LabelText(swipe->shipName.Get()), "Warden");
    EXPECT_EQ(LabelText(swipe->shipLevel.Get()), "Rank 1");
    EXPECT_EQ(LabelText(swipe->selectButtonText.Get()), "SELECT");
    std::vector<int> seen;
    for (int i = 0; i < 6; ++i) {
        seen.push_back(swipe->CenteredShip());
        ASSERT_TRUE(TapOn(swipe->nextButton.Get()));
        Seconds(0.4f);
    }
    // Past the last ship the first comes again.
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 0}));
    ASSERT_TRUE(TapOn(swipe->prevButton.Get()));
    Seconds(0.4f);
    EXPECT_EQ(swipe->CenteredShip(), 0);
    EXPECT_EQ(LabelText(swipe->shipLevel.Get()), "Rank 1");

    // A swipe to the left brings the next ship; a fling carries on and snaps onto a ship.
    Drag(-200, 40);
    Seconds(1.5f);
    EXPECT_EQ(swipe->CenteredShip(), 1);
    EXPECT_NEAR(swipe->scrollbar, swipe->pos[swipe->CurIndex()], 0.01f);
    Drag(200, 40);
    Seconds(1.5f);
    EXPECT_EQ(swipe->CenteredShip(), 0);
    Drag(380, 3);  // a quick fling to the right, past the first ship: wraps round to the last ones
    Seconds(2);
    int c = swipe->CenteredShip();
    EXPECT_TRUE(c >= 2) << c;
    EXPECT_NEAR(swipe->scrollbar, swipe->pos[swipe->CurIndex()], 0.01f);
    EXPECT_EQ(LabelText(swipe->shipName.Get()), ShipCatalogue()->GetShipInfo(c)->name);
}

TEST_F(HangarTest, GemsUnlockThenRankUpAtTheTierPrice) {
    SetGems(300);  // Bastion, tier 2: 300 gems
    Open();
    CentreShip(2);
    EXPECT_EQ(LabelText(swipe->shipLevel.Get()), "Locked");
    EXPECT_EQ(LabelText(swipe->buttonText.Get()), "UNLOCK");
    EXPECT_EQ(LabelText(panel->priceText.Get()), "300<sprite=1>");
    ASSERT_TRUE(Enabled(panel->priceButton.Get()));
    ASSERT_TRUE(TapOn(panel->priceButton.Get()));
    EXPECT_EQ(Gems(), 0);
    EXPECT_TRUE(Owned(2));
    EXPECT_FALSE(Enabled(panel->priceButton.Get())) << "locked while the purchase plays";
    Seconds(0.2f);
    EXPECT_EQ(LabelText(swipe->shipLevel.Get()), "Rank 1");
    EXPECT_EQ(LabelText(swipe->selectButtonText.Get()), "SELECT");
    Seconds(2.6f);
    EXPECT_FALSE(Enabled(panel->priceButton.Get())) << "no gems left";
    // A press with too few gems changes nothing.
    panel->PayForUnlockOrRankup();
    EXPECT_EQ(Rank(2), 0);

    SetGems(700);
    panel->SetupUI(panel->CurTier());
    ASSERT_TRUE(TapOn(panel->priceButton.Get()));
    ASSERT_TRUE(TapOn(panel->priceButton.Get()));  // a second tap while it plays pays nothing
    EXPECT_EQ(Gems(), 400);
    EXPECT_EQ(Rank(2), 1);
    Seconds(3);
    EXPECT_EQ(LabelText(swipe->shipLevel.Get()), "Rank 2");
    EXPECT_EQ(analytics->Count("level_up"), 2);
}

TEST_F(HangarTest, TheUIControllersOpenMainShipPanelOpensIt) {
    ui->OpenMainShipPanel();
    EXPECT_TRUE(panel->isOpen);
    EXPECT_EQ(LabelText(panel->gemsText.Get()), std::to_string(Gems()) + " <sprite=1>");
    Seconds(0.35f);  // the window pops in
    ASSERT_TRUE(TapOn(panel->backButton.Get()));
    EXPECT_FALSE(panel->isOpen);
}

TEST_F(HangarTest, SelectingAnOwnedShipLoadsItForTheNextLevel) {
    PlayerPrefs::SetInt(SavedKeys::OwnShip(1), 1);
    Open();
    CentreShip(1);
    ASSERT_TRUE(TapOn(swipe->selectButton.Get()));
    EXPECT_FALSE(panel->isOpen);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefID::SHIP_ID, -1), 1);
    EXPECT_EQ(PlayerShipLoader::Instance->curShip, 1);
    // Reopened, the hangar centres the selected ship.
    Open();
    EXPECT_EQ(swipe->CenteredShip(), 1);
}

TEST_F(HangarTest, ALockedShipIsTriedForOneLevelAfterAFinishedView) {
    Open();
    CentreShip(3);
    EXPECT_EQ(LabelText(swipe->selectButtonText.Get()), "<sprite=2> TRY NOW");
    ASSERT_TRUE(TapOn(swipe->selectButton.Get()));
    ASSERT_EQ(ads.placements.back(), "TryLockedShip");
    ads.Answer(ShowResult::Skipped);
    EXPECT_TRUE(Toasted("ADS SKIPPED", Color(1, 235.0f / 255, 4.0f / 255, 1)));
    EXPECT_TRUE(panel->isOpen);
    ASSERT_TRUE(TapOn(swipe->selectButton.Get()));
    ads.Answer(ShowResult::Failed);
    EXPECT_TRUE(Toasted("ADS FAILED", Color(1, 0, 0, 1)));
    EXPECT_FALSE(PlayerShipLoader::Instance->isTryingShip);

    ASSERT_TRUE(TapOn(swipe->selectButton.Get()));
    ads.Answer(ShowResult::Finished, 2);  // a repeated answer starts one trial
    EXPECT_FALSE(panel->isOpen);
    auto* loader = PlayerShipLoader::Instance.Get();
    EXPECT_TRUE(loader->isTryingShip);
    EXPECT_EQ(loader->curShip, 3);
    EXPECT_FALSE(Owned(3));
    Seconds(0.6f);
    EXPECT_EQ(gc->State, GameState::PLAYING) << "the level starts half a second later";
    EXPECT_EQ(PlayerPrefs::GetInt(PrefID::SHIP_ID, -1), 0);
    // The trial ends with that level.
    gc->NextGame();
    EXPECT_FALSE(loader->isTryingShip);
    EXPECT_EQ(loader->curShip, 0);
}

TEST_F(HangarTest, TryIsFreeWithoutAdvertisementsAndInTheTutorial) {
    PlayerPrefs::SetInt(SavedKeys::PREMIUM, 1);
    Open();
    CentreShip(4);
    EXPECT_EQ(LabelText(swipe->selectButtonText.Get()), "TRY NOW");
    ASSERT_TRUE(TapOn(swipe->selectButton.Get()));
    EXPECT_TRUE(ads.placements.empty());
    EXPECT_EQ(PlayerShipLoader::Instance->curShip, 4);
    Seconds(0.6f);
    EXPECT_EQ(gc->State, GameState::PLAYING);
}

TEST_F(HangarTest, TutorialCentresItsShipAndTriesItForFree) {
    PlayerPrefs::SetInt(SavedKeys::TUTO, 1);
    Open();
    EXPECT_EQ(swipe->CenteredShip(), swipe->tutoShipIndex);
    EXPECT_EQ(LabelText(swipe->selectButtonText.Get()), "FREE TRY");
    int centred = swipe->CenteredShip();
    ASSERT_TRUE(TapOn(swipe->nextButton.Get()));
    EXPECT_EQ(swipe->CenteredShip(), centred) << "arrows do nothing in the tutorial";
    SetGems(5000);
    panel->PayForUnlockOrRankup();
    EXPECT_EQ(Gems(), 5000) << "no purchase in the tutorial";
    ASSERT_TRUE(TapOn(swipe->selectButton.Get()));
    EXPECT_EQ(PlayerPrefs::GetInt(SavedKeys::TUTO, -1), 0);
    EXPECT_EQ(PlayerShipLoader::Instance->curShip, swipe->tutoShipIndex);
}

TEST_F(HangarTest, SpecialEffectsFillInTheShipsValues) {
    Open();
    CentreShip(2);
    ASSERT_TRUE(TapOn(swipe->infoButton.Get()));
    ASSERT_TRUE(swipe->popup->IsShown());
    EXPECT_EQ(LabelText(swipe->popup->header.Get()), "Bastion");
    std::string body = LabelText(swipe->popup->aboutText.Get());
    EXPECT_NE(body.find("Base health 120%"), std::string::npos) << body;
    EXPECT_NE(body.find("Damage 110%"), std::string::npos) << body;
    EXPECT_NE(body.find("Base Critical Rate 10%"), std::string::npos) << body;
    GameEvents::Instance->CloseUIPanel();
    EXPECT_FALSE(panel->isOpen);
    EXPECT_FALSE(swipe->popup->IsShown());
}

TEST_F(HangarTest, ASavedShipBeyondTheCatalogueIsReportedAndTheHangarWorks) {
    LogCapture log;
    PlayerPrefs::SetInt(PrefID::SHIP_ID, 42);
    swipe->SetUpCarousel();  // as at a launch with that save
    EXPECT_EQ(log.Count("saved ship 42 is not in the catalogue"), 1u);
    Open();
    EXPECT_GE(swipe->CenteredShip(), 0);
    ASSERT_TRUE(TapOn(swipe->nextButton.Get()));
    ASSERT_TRUE(TapOn(panel->backButton.Get()));
    EXPECT_FALSE(panel->isOpen);
}

TEST(TierShowerTest, LightsOneStarPerTierAndIgnoresOutOfRange) {
    World::Reset();
    auto* go = GameObject::Create("Stars");
    auto* shower = go->AddComponent<TierShower>();
    for (int i = 0; i < 5; ++i) shower->stars.push_back(GameObject::Create("Star"));
    shower->ShowStars(0);
    EXPECT_TRUE(shower->stars[0]->ActiveSelf());
    EXPECT_FALSE(shower->stars[1]->ActiveSelf());
    shower->ShowStars(3);
    EXPECT_TRUE(shower->stars[3]->ActiveSelf());
    EXPECT_FALSE(shower->stars[4]->ActiveSelf());
    shower->ShowStars(5);  // as many as there are stars: no change
    shower->ShowStars(-1);
    EXPECT_EQ(shower->shownTier, 3);
    EXPECT_FALSE(shower->stars[4]->ActiveSelf());
    World::Reset();
}

}  // namespace
}  // namespace sw::test



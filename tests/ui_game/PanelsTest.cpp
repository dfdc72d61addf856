// The level-end panels, the home screen and the settings panel as the game ships them: the real
// interface templates driven through the hub, the game controller and a scripted ad client.
#include "ScriptedAds.h"
#include "core/TestSupport.h"
#include "core/GameController.h"
#include "core/GameEvents.h"
#include "core/SavedKeys.h"
#include "platform/Template.h"
#include "platform/ui/Ui.h"
#include "services/MaxAdsClient.h"
#include "ui/LevelWidgets.h"
#include "ui/UIController.h"
#include "ui/Widgets.h"

namespace sw {
namespace {

using test::ScriptedAds;

// One call of the hub's OnShowToast, kept so that a test can compare its text and colour later.
struct Toast {
    std::string text;
    Color color;
};

// Common ground for the panel tests: a hub and a game controller in an empty world, with the ad
// client replaced by a scripted one. Listeners on the hub record toasts, next clicks and played
// ads, so tests check what was announced as well as what was drawn.
class InterfaceTest : public test::WorldTest {
protected:
    GameEvents* hub = nullptr;
    GameController* gc = nullptr;
    ScriptedAds ads;
    std::vector<Toast> toasts;
    int nextClicks = 0, adsPlayed = 0;

    void SetUp() override {
        WorldTest::SetUp();
        // The override is in place before any interface object exists, so no panel can reach
        // another ad client first.
        UIController::adsOverride = &ads;
        hub = GameObject::Create("GameEvents")->AddComponent<GameEvents>();
        gc = GameObject::Create("GameController")->AddComponent<GameController>();
        hub->OnShowToast.Add([this](std::string s, Color c) { toasts.push_back({s, c}); });
        hub->OnNextButtonClicked.Add([this] { ++nextClicks; });
        hub->OnAdsPlayed.Add([this] { ++adsPlayed; });
    }
    void TearDown() override {
        // The override is static and outlives the fixture, while the ads object it points to is a
        // member. It is cleared here so that the next test does not find a dangling pointer.
        UIController::adsOverride = nullptr;
        WorldTest::TearDown();
    }
    // A template that does not load fails the test with its path and gives null, so callers assert
    // on the result before using it.
    static GameObject* Spawn(const std::string& path) {
        auto t = Resources::Load<Template>(path);
        EXPECT_TRUE(t) << path;
        return t ? Instantiate(*t) : nullptr;
    }
    // A null object counts as hidden, and so does an active object under an inactive parent.
    static bool Shown(GameObject* go) { return go && go->ActiveInHierarchy(); }
    // Stored coins before the level, the stored level, the day's triple offers, tutorial over.
    void Store(int coins, int level, int offers, int tutorial = 0, int premium = 0) {
        // These keys are written directly, so they must be stored before the level ends and the
        // panels read them. The defaults describe a player past the tutorial and without premium,
        // who gets the level bonus and may get the offer.
        PlayerPrefs::SetInt(PrefID::COIN_COUNT_ID, coins);
        PlayerPrefs::SetInt(PrefID::NEXT_LEVEL_ID, level);
        PlayerPrefs::SetInt(TimePref::REWARD_ADS_COUNT, offers);
        PlayerPrefs::SetInt(SavedKeys::TUTO, tutorial);
        PlayerPrefs::SetInt(SavedKeys::PREMIUM, premium);
    }
    // The default of -1 keeps a missing key from passing for an empty purse.
    static int Coins() { return PlayerPrefs::GetInt(PrefID::COIN_COUNT_ID, -1); }
};

class LevelEndTest : public InterfaceTest {
protected:
    GameObject* panels = nullptr;
    GameOverPanelController* panel = nullptr;
    GameOverScoreController* score = nullptr;

    void SetUp() override {
        InterfaceTest::SetUp();
        panels = Spawn("templates/ui/LevelEndPanels.json");
        ASSERT_TRUE(panels);
        // The panels get a frame to start up before their instances are read.
        Frames(1);
        panel = GameOverPanelController::Instance.Get();
        score = GameOverScoreController::Instance.Get();
        ASSERT_TRUE(panel && score);
    }
    // Plays a level that ends with `coins` collected.
    void EndLevel(GameState end, int coins) {
        // GameOver carries no result, so the state has to be set before it for the panels to tell
        // a victory from a defeat. The coins are set before it too, as a victory pays them at
        // once.
        hub->StartGame();
        gc->SetCoinCount(coins);
        gc->State = end;
        hub->GameOver();
    }
    void Win(int coins) {
        EndLevel(GameState::VICTORY, coins);
        Seconds(0.6f);  // the panel fades in, then counts
    }
};

// The purse goes from 100 to 155 as soon as the panel is in, before the labels have counted
// anything. The labels only catch up with a payment already made, so leaving early costs the
// player nothing.
TEST_F(LevelEndTest, VictoryPaysAtOnceAndCountsUpTheRewards) {
    Store(100, 3, 2);
    Win(40);
    // 40 collected + 5 per level number × 3.
    EXPECT_EQ(Coins(), 155);
    // The total is this level's reward alone, 40 + 15, without the 100 coins stored before.
    EXPECT_EQ(score->Total(), 55);
    EXPECT_TRUE(Shown(panel->victoryPanel.Get()));
    EXPECT_FALSE(Shown(panel->defeatPanel.Get()));
    Seconds(0.3f);
    // Mid-count the score label shows part of the 40.
    int midway = std::stoi(LabelText(score->scoreText.Get()));
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 40);
    Seconds(2.0f);
    EXPECT_EQ(LabelText(score->scoreText.Get()), "40");
    EXPECT_EQ(LabelText(score->levelBonusText.Get()), "+15");
    // Sprite 1 is the gem icon, as on the home screen's gem counter, so these 10 are not part of
    // the 55 coins below.
    EXPECT_EQ(LabelText(score->winBonusText.Get()), "+10<sprite=1>");
    EXPECT_EQ(LabelText(score->totalText.Get()), "55<sprite=0>");
    EXPECT_TRUE(Shown(score->x3Button.Get()));
    EXPECT_FALSE(Shown(score->x3PremiumButton.Get()));
    // The offer shows the tripled total, 3 × 55, not the amount that would be added to it.
    EXPECT_EQ(LabelText(score->x3Text.Get()), "165<sprite=0>");
    EXPECT_EQ(LabelText(score->offersLeftText.Get()), "2 left today");
    // With the offer the next button waits 3 s.
    EXPECT_FALSE(Shown(score->nextButton.Get()));
    Seconds(3.1f);
    EXPECT_TRUE(Shown(score->nextButton.Get()));
    EXPECT_EQ(Coins(), 155);  // counting pays nothing more
    ASSERT_TRUE(PressButton(score->nextButton.Get()));
    EXPECT_EQ(nextClicks, 1);
}

// The victory has already paid 55, so collecting after a finished ad adds only the other 110: 100
// + 55 + 110 = 265. A skipped or failed ad leaves the purse at 155, keeps both offers and shows a
// toast.
TEST_F(LevelEndTest, TripleRewardPaysOnlyOnAFinishedAdvertisement) {
    struct Case { ShowResult result; int coins, offersLeft; const char* toast; Color colour; bool rewardPanel; };
    const Color red{1, 0, 0, 1}, yellow{1, 235.0f / 255, 4.0f / 255, 1};
    for (Case c : {Case{ShowResult::Finished, 100 + 3 * 55, 1, "", red, true},
                   Case{ShowResult::Skipped, 155, 2, "ADS SKIPPED", yellow, false},
                   Case{ShowResult::Failed, 155, 2, "ADS FAILED", red, false}}) {
        SCOPED_TRACE(int(c.result));
        // All results run in one fixture, so the records of the case before are dropped and the
        // stored values written anew.
        toasts.clear();
        ads.placements.clear();
        Store(100, 3, 2);
        Win(40);
        // The x3 button can be pressed only after the labels have finished counting.
        Seconds(2.5f);
        ASSERT_TRUE(PressButton(score->x3Button.Get()));
        ASSERT_EQ(ads.placements, std::vector<std::string>{"X3Reward"});
        ads.Answer(c.result);
        EXPECT_EQ(Shown(score->rewardPanel.Get()), c.rewardPanel);
        // The offer is used up when the ad finishes, before the player collects.
        EXPECT_EQ(PlayerPrefs::GetInt(TimePref::REWARD_ADS_COUNT, -1), c.offersLeft);
        if (c.rewardPanel) {
            EXPECT_EQ(LabelText(score->rewardText.Get()), "165<sprite=0>");
            EXPECT_EQ(Coins(), 155);  // paid when collected
            Seconds(0.6f);           // the reward panel has popped in
            ASSERT_TRUE(PressButton(score->collectButton.Get()));
            Seconds(1.5f);
            // The old total stays visible, struck through, above the tripled one. The collected
            // coins count up as well, from 40 to 3 × 40 = 120.
            EXPECT_EQ(LabelText(score->totalText.Get()),
                      "<color=red><size=70%><s> 55  </s></size></color><sprite=0>\n165<sprite=0>");
            EXPECT_EQ(LabelText(score->scoreText.Get()), "120");
            // The next button stays away while the tripled reward counts up, then returns between
            // 1.5 and 2.6 s after the collect.
            EXPECT_FALSE(Shown(score->nextButton.Get()));
            Seconds(1.1f);
            EXPECT_TRUE(Shown(score->nextButton.Get()));
        } else {
            ASSERT_EQ(toasts.size(), 1u);
            EXPECT_EQ(toasts[0].text, c.toast);
            EXPECT_EQ(toasts[0].color, c.colour);
        }
        EXPECT_EQ(Coins(), c.coins);
        // Going home and waiting a second lets the panels close before the next case opens them
        // again.
        gc->NextGame();
        Seconds(1);
    }
}

// Both steps of the reward are repeated here. The ad's answer arrives twice, yet the offers drop
// from 2 to 1 and not to 0. The collect then runs twice, yet the purse ends at 265 and not at 375.
TEST_F(LevelEndTest, ADuplicatedRewardCallbackPaysOnce) {
    Store(100, 3, 2);
    Win(40);
    Seconds(2.5f);
    ASSERT_TRUE(PressButton(score->x3Button.Get()));
    ads.Answer(ShowResult::Finished, 2);
    EXPECT_EQ(PlayerPrefs::GetInt(TimePref::REWARD_ADS_COUNT, -1), 1);
    Seconds(0.6f);
    ASSERT_TRUE(PressButton(score->collectButton.Get()));
    // Called directly, since a second press could be stopped by the button itself and would not
    // test the handler.
    score->OnCollectX3();
    EXPECT_EQ(Coins(), 265);
}

// Level 2 gives 30 + 5 × 2 = 40 coins, tripled to 120. The premium button takes the place of the
// ad button and opens the reward panel with no ad requested.
TEST_F(LevelEndTest, PremiumPlayersTripleWithoutAnAdvertisement) {
    Store(0, 2, 1, /*tutorial*/ 0, /*premium*/ 1);
    Win(30);
    Seconds(2.5f);
    EXPECT_FALSE(Shown(score->x3Button.Get()));
    ASSERT_TRUE(Shown(score->x3PremiumButton.Get()));
    EXPECT_EQ(LabelText(score->x3PremiumText.Get()), "120<sprite=0>");
    ASSERT_TRUE(PressButton(score->x3PremiumButton.Get()));
    EXPECT_TRUE(ads.placements.empty());
    EXPECT_TRUE(Shown(score->rewardPanel.Get()));
}

TEST_F(LevelEndTest, NoOfferDuringTheTutorialOrWithoutOffersLeft) {
    // Each case rules out the offer by one condition alone: the tutorial with 3 offers left, then
    // no offers left with the tutorial over.
    struct Case { int tutorial, offers; };
    for (Case c : {Case{1, 3}, Case{0, 0}}) {
        SCOPED_TRACE(c.tutorial);
        Store(10, 4, c.offers, c.tutorial);
        // The tutorial step lives in the UIController, which the level-end template does not
        // bring, so this test makes its own.
        auto* ui = GameObject::Create("UI")->AddComponent<UIController>();
        Frames(1);
        int step = ui->TutoStep;
        Win(20);
        Seconds(2.2f);
        EXPECT_FALSE(Shown(score->x3Button.Get()));
        EXPECT_FALSE(Shown(score->x3PremiumButton.Get()));
        // The tutorial pays no level bonus and moves the tutorial on.
        EXPECT_EQ(Coins(), c.tutorial ? 30 : 10 + 20 + 20);
        // The flag doubles as the expected advance: one step in the tutorial, none outside it.
        EXPECT_EQ(ui->TutoStep, step + c.tutorial);
        Seconds(1.0f);
        EXPECT_TRUE(Shown(score->nextButton.Get()));  // after 1 s without the offer
        gc->NextGame();
        // Destroyed so that the next case works with its own controller only.
        Destroy(ui->gameObject());
        Seconds(1);
    }
}

// The offer to revive lasts 5 s. After 2.5 s the label reads 3, and after 5.1 s the countdown has
// fired the next event once, with no button pressed and no ad requested.
TEST_F(LevelEndTest, DefeatCountdownRunsOutToTheHomeScreen) {
    Store(50, 2, 0);
    EndLevel(GameState::GAMEOVER, 12);
    Frames(1);
    EXPECT_TRUE(Shown(panel->defeatPanel.Get()));
    EXPECT_FALSE(Shown(panel->victoryPanel.Get()));
    EXPECT_EQ(LabelText(panel->countdownText.Get()), "5");
    Seconds(2.5f);
    EXPECT_EQ(LabelText(panel->countdownText.Get()), "3");
    EXPECT_EQ(nextClicks, 0);
    Seconds(2.6f);
    EXPECT_EQ(nextClicks, 1);  // NextGame ran
    Seconds(1);
    EXPECT_FALSE(Shown(panel->defeatPanel.Get()));
    EXPECT_EQ(gc->State, GameState::GAMEOVER);
    EXPECT_TRUE(ads.placements.empty());
    EXPECT_EQ(Coins(), 50);  // a defeat pays nothing
}

// A finished ad sends the hub's ads-played event and puts the game back to PLAYING. Any other
// answer shows a toast and leaves the player on the defeat panel with the rest of the countdown.
TEST_F(LevelEndTest, ReviveOnlyOnAFinishedAdvertisement) {
    struct Case { ShowResult result; bool revived; const char* toast; };
    for (Case c : {Case{ShowResult::Finished, true, ""}, Case{ShowResult::Skipped, false, "ADS SKIPPED"},
                   Case{ShowResult::Failed, false, "ADS FAILED"}}) {
        SCOPED_TRACE(int(c.result));
        toasts.clear();
        ads.placements.clear();
        adsPlayed = nextClicks = 0;
        EndLevel(GameState::GAMEOVER, 0);
        // One second of the 5 s countdown is used up before the button is pressed, which leaves 4
        // s.
        Seconds(1);
        ASSERT_TRUE(PressButton(panel->reviveButton.Get()));
        EXPECT_EQ(ads.placements, std::vector<std::string>{"Revive"});
        // While the advertisement plays the offer does not run out.
        Seconds(6);
        EXPECT_EQ(nextClicks, 0);
        ads.Answer(c.result);
        EXPECT_EQ(adsPlayed, c.revived ? 1 : 0);
        EXPECT_EQ(gc->State, c.revived ? GameState::PLAYING : GameState::GAMEOVER);
        if (c.revived) {
            Seconds(1);
            EXPECT_FALSE(Shown(panel->defeatPanel.Get()));
            // Again longer than a full countdown, to show that reviving stopped the timer and did
            // not just hide it.
            Seconds(6);
            EXPECT_EQ(nextClicks, 0);  // no countdown left behind
        } else {
            ASSERT_EQ(toasts.size(), 1u);
            EXPECT_EQ(toasts[0].text, c.toast);
            // The offer stays for the time it had left, then goes home.
            EXPECT_TRUE(Shown(panel->reviveButton.Get()));
            // The 4 s left over run out within these 5 s, and the player goes home once.
            Seconds(5);
            EXPECT_EQ(nextClicks, 1);
        }
        gc->State = GameState::PAUSE;
        Seconds(1);
    }
}

// Giving up goes home at once, without waiting for the countdown. The request is still open then,
// so its answer must find the offer closed: even a finished ad sends no event and leaves the game
// over.
TEST_F(LevelEndTest, GivingUpGoesHomeAndALateAnswerDoesNotRevive) {
    EndLevel(GameState::GAMEOVER, 0);
    Seconds(1);
    ASSERT_TRUE(PressButton(panel->reviveButton.Get()));
    panel->OnGiveUpClicked();  // e.g. the back key while the ad loads
    EXPECT_EQ(nextClicks, 1);
    ads.Answer(ShowResult::Finished);
    EXPECT_EQ(adsPlayed, 0);
    EXPECT_EQ(gc->State, GameState::GAMEOVER);
}

// The spinner shows from the request until the answer. The ad is skipped here to show that hiding
// it does not depend on a reward.
TEST_F(LevelEndTest, SpinnerFollowsTheAdvertisementRequest) {
    auto* spin = FindObjectOfType<adsSpinLoading>();
    ASSERT_TRUE(spin);
    EndLevel(GameState::GAMEOVER, 0);
    Seconds(1);
    ASSERT_TRUE(PressButton(panel->reviveButton.Get()));
    EXPECT_TRUE(Shown(spin->spinner.Get()));
    ads.Answer(ShowResult::Skipped);
    EXPECT_FALSE(Shown(spin->spinner.Get()));
}

// --- home screen and settings ---

class HomeTest : public InterfaceTest {
protected:
    UIController* ui = nullptr;
    GameObject* hud = nullptr;
    int starts = 0;
    void SetUp() override {
        InterfaceTest::SetUp();
        // The counters are filled when the home screen starts, so the balances are stored before
        // it is spawned.
        PlayerPrefs::SetInt(PrefID::COIN_COUNT_ID, 1234);
        PlayerPrefs::SetInt(PrefID::DIAMOND_COUNT_ID, 56);
        // The HUD comes first, so that it is there for the home screen to pick up as its levelHud.
        hud = Spawn("templates/ui/LevelHud.json");
        ASSERT_TRUE(Spawn("templates/ui/HomeScreen.json"));
        hub->OnGameStart.Add([this] { ++starts; });
        Frames(2);
        ui = UIController::Instance.Get();
        ASSERT_TRUE(ui);
    }
};

TEST_F(HomeTest, CountersShowTheSavedCoinsAndGems) {
    EXPECT_EQ(LabelText(ui->coinText.Get()), "1234<sprite=0>");
    EXPECT_EQ(LabelText(ui->gemText.Get()), "56<sprite=1>");
    EXPECT_EQ(ui->levelHud.Get(), hud);
    // A first launch is in the tutorial; once it is over the stored level shows.
    auto labels = FindObjectsOfType<LevelIndexLabel>();
    ASSERT_FALSE(labels.empty());
    for (auto* l : labels) EXPECT_EQ(l->shown, "TUTORIAL");
    PlayerPrefs::SetInt(SavedKeys::TUTO, 0);
    PlayerPrefs::SetInt(PrefID::NEXT_LEVEL_ID, 4);
    // Writing the keys changes no label by itself. NextGame is what makes the labels read the
    // tutorial flag and the level again.
    gc->NextGame();
    for (auto* l : labels) EXPECT_EQ(l->shown, "LEVEL 4");
    // The game controller gets the interface's pause and exit panels.
    EXPECT_EQ(gc->pausePanel.Get(), ui->pausePanel.Get());
    EXPECT_EQ(gc->exitConfirmPanel.Get(), ui->exitConfirmPanel.Get());
}

// The logical state changes at once and the picture follows: IsHomeShown is false right after the
// start, while the menu object stays active until it has flown out. On the way back the menu is
// active at once and its panels need about half a second to land.
TEST_F(HomeTest, StartFliesTheMenuOutAndNextGameBringsItBack) {
    ui->StartGame();
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(ui->IsHomeShown());
    Seconds(0.6f);
    EXPECT_FALSE(Shown(ui->homeMenu.Get()));
    EXPECT_FLOAT_EQ(hud->GetComponent<CanvasGroup>()->alpha, 1);
    // A second tap (the zone comes back 0.5 s later, the panels lie over it) starts nothing.
    ui->StartGame();
    EXPECT_EQ(starts, 1);
    // Changed while the menu is away, to show that NextGame reads the purse again and does not
    // bring back the old text.
    PlayerPrefs::SetInt(PrefID::COIN_COUNT_ID, 2000);
    gc->NextGame();
    EXPECT_TRUE(ui->IsHomeShown());
    EXPECT_TRUE(Shown(ui->homeMenu.Get()));
    EXPECT_EQ(LabelText(ui->coinText.Get()), "2000<sprite=0>");
    Seconds(0.6f);
    // Each panel is measured against its own home position, so a flight that ends a little off, or
    // drifts with each round trip, is caught.
    for (auto& p : ui->flyPanels) {
        auto* rt = dynamic_cast<RectTransform*>(p->transform());
        EXPECT_NEAR(rt->AnchoredPosition().x, p->HomePosition().x, 0.01f);
        EXPECT_NEAR(rt->AnchoredPosition().y, p->HomePosition().y, 0.01f);
    }
    // The HUD is hidden through its group's alpha, 1 in play and 0 at home; the object itself is
    // not what is checked.
    EXPECT_FLOAT_EQ(hud->GetComponent<CanvasGroup>()->alpha, 0);
}

// An open panel raises IsDisplayUIPanel on the game controller, and StartGame does nothing while
// it is up. The same call works once the panel is closed, so the refused start leaves no block
// behind.
TEST_F(HomeTest, NoStartWhileTheSettingsPanelIsOpen) {
    ASSERT_TRUE(PressButton(ui->settingsButton.Get()));
    EXPECT_TRUE(gc->IsDisplayUIPanel);
    ui->StartGame();
    EXPECT_EQ(starts, 0);
    hub->CloseUIPanel();  // the back key
    EXPECT_FALSE(gc->IsDisplayUIPanel);
    ui->StartGame();
    EXPECT_EQ(starts, 1);
}

// Each control writes its key as soon as it is used, with no save step on closing. The reads
// default to -1, so a key that was not written cannot pass for an "off" or a zero.
TEST_F(HomeTest, SettingsPanelWritesTheKeysAndTheControlScheme) {
    auto* settings = ui->settingsPanel.Get();
    ASSERT_TRUE(settings);
    settings->Open();
    // Music is on when nothing is stored, so the first press turns it off.
    ASSERT_TRUE(PressButton(settings->musicToggle.Get()));
    EXPECT_EQ(PlayerPrefs::GetInt("MusicOn", -1), 0);
    EXPECT_EQ(LabelText(settings->musicLabel.Get()), "OFF");
    ASSERT_TRUE(PressButton(settings->soundToggle.Get()));
    // Two presses come back to "on", which must be stored as 1 and not just left unset.
    ASSERT_TRUE(PressButton(settings->soundToggle.Get()));
    EXPECT_EQ(PlayerPrefs::GetInt("SoundOn", -1), 1);
    settings->musicSlider->SetValue(0.25f);
    settings->soundSlider->SetValue(0.6f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MusicVolume", -1), 0.25f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("SoundVolume", -1), 0.6f);
    settings->SetSoundVolume(2.0f);  // out of range: clamped
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("SoundVolume", -1), 1.0f);
    // The second scheme is stored as 1 and the first as 0, and the game controller takes the
    // change at once, without a restart.
    ASSERT_TRUE(PressButton(settings->control2Button.Get()));
    EXPECT_EQ(PlayerPrefs::GetInt("control", -1), 1);
    EXPECT_EQ(gc->ControlType, 1);
    ASSERT_TRUE(PressButton(settings->control1Button.Get()));
    EXPECT_EQ(gc->ControlType, 0);
    ASSERT_TRUE(PressButton(settings->closeButton.Get()));
    EXPECT_FALSE(Shown(settings->panel.Get()));
    EXPECT_FALSE(gc->IsDisplayUIPanel);
    // Reopened, it shows what is stored.
    settings->Open();
    EXPECT_FLOAT_EQ(settings->musicSlider->Value(), 0.25f);
}

// The state is set to PLAYING by hand, as no level controller runs here to do it. Pausing freezes
// time with a scale of 0, so closing the panel must bring it back to 1 or the game would stand
// still.
TEST_F(HomeTest, PausePanelResumesFromItsCloseButton) {
    ui->StartGame();
    Frames(1);
    gc->State = GameState::PLAYING;
    gc->PauseGame();
    EXPECT_TRUE(Shown(ui->pausePanel.Get()));
    EXPECT_FLOAT_EQ(Time::timeScale, 0);
    // The pause screen's settings are the StartSettingPanel kind, which adds a home button to the
    // usual controls.
    auto* inGame = dynamic_cast<StartSettingPanel*>(ui->pauseSettings.Get());
    ASSERT_TRUE(inGame);
    EXPECT_TRUE(Shown(inGame->homeButton.Get()));
    ASSERT_TRUE(PressButton(inGame->closeButton.Get()));
    EXPECT_FALSE(Shown(ui->pausePanel.Get()));
    EXPECT_FLOAT_EQ(Time::timeScale, 1);
}

// Nothing here touches a widget directly. Coins and respawns go in through the game controller,
// the boss bar, low health and shield through the hub, and each widget must show what it was sent.
TEST_F(HomeTest, HudWidgetsShowWhatTheHubCarries) {
    ui->StartGame();
    Frames(1);
    gc->SetCoinCount(77);
    gc->SetRespawnCount(2);
    // 25 of 100 health fills a quarter of the bar.
    hub->UpdateBossHealthBar(25, 100, 1);
    hub->PlayerLowHealth(true);
    hub->ActiveHealthShield(true);
    auto* scoreW = FindObjectOfType<ScoreController>();
    auto* respawn = FindObjectOfType<RespawnCountController>();
    auto* boss = FindObjectOfType<BossHealthBarController>();
    auto* low = FindObjectOfType<LowHealthEffect>();
    auto* shield = FindObjectOfType<ShieldController>();
    ASSERT_TRUE(scoreW && respawn && boss && low && shield);
    EXPECT_EQ(LabelText(scoreW->text.Get()), "77");
    EXPECT_EQ(LabelText(respawn->text.Get()), "x2");
    EXPECT_TRUE(Shown(boss->bar.Get()));
    EXPECT_FLOAT_EQ(FillOf(boss->fill.Get()), 0.25f);
    EXPECT_TRUE(Shown(low->effect.Get()));
    EXPECT_TRUE(Shown(shield->icon.Get()));
    hub->UpdateBossHealthBar(0, 0, 2);
    // No event takes the low health warning back before this, so it is the end of the game that
    // must clear it.
    hub->GameOver();
    EXPECT_FALSE(Shown(boss->bar.Get()));
    EXPECT_FALSE(Shown(low->effect.Get()));
}

}  // namespace
}  // namespace sw

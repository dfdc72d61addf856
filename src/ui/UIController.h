#pragma once
// The home-screen menu and the level's interface: start of a level, the menu's fly-in and
// fly-out, the touch-to-play zone, the tutorial step and the coin and gem counters; the level-end
// panels with their rewards and the revive offer.
#include <string>
#include <vector>

#include "core/GameLinks.h"
#include "platform/Engine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace sw {

class IAdsClient;
class StartSettingPanel;

// A panel of the home screen that flies off by outOffset (canvas units) and back.
class FlyPanel : public Behaviour {
    SW_COMPONENT(FlyPanel)
public:
    Vector2 outOffset{0, 600};
    float duration = 0.45f;  // real seconds
    float delay = 0;
    bool isIn = true;

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void FlyOut();
    void FlyIn();
    Vector2 HomePosition() const { return home_; }

private:
    void MoveTo(Vector2 target, bool outBack);
    Vector2 home_{0, 0};
};

class UIController : public Behaviour, public IUIController {
    SW_COMPONENT(UIController)
public:
    static inline Ref<UIController> Instance;
    // Tests and tools may answer advertisements instead of the ad client.
    static inline IAdsClient* adsOverride = nullptr;
    static IAdsClient* Ads();

    Ref<GameObject> homeMenu;    // the home screen; flies out when a level starts
    std::vector<Ref<FlyPanel>> flyPanels;
    Ref<GameObject> touchZone;   // the touch-to-play area (found by its StartMouseDown when unset)
    Ref<GameObject> levelHud;    // shown while a level runs
    Ref<Text> coinText, gemText;
    Ref<GameObject> settingsButton;
    Ref<StartSettingPanel> settingsPanel;
    // Handed to the game controller when its own are unset (the interface is a template).
    Ref<GameObject> pausePanel, exitConfirmPanel;
    Ref<ISettingsPanel> pauseSettings;
    Ref<GameObject> exitYesButton, exitNoButton;
    float flyTime = 0.45f;       // real seconds of the menu's fly-out before it switches off
    int TutoStep = 0;
    std::string coinShown, gemShown;  // what the counters show
    // Toasts when a tap cannot start a level because of broken content (the home screen stays).
    std::string levelUnavailableText = "This level could not be loaded";
    std::string shipUnavailableText = "This ship cannot fly";

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Starts a level when the home screen is up and the tap was not on one of its widgets.
    void StartGame() override;
    bool CanStartGame() const;
    void StartGameEffect() override;
    void UpdateCoinGems() override;
    void ExitGame() override;
    void SetTutoStep(int step) { TutoStep = step; }
    void ActiveTouchZone(bool on);
    void OpenMainShipPanel();
    bool IsHomeShown() const { return homeShown_; }

private:
    void LinkGameController();
    Routine HideHomeLater();
    Routine RefreshAfterSeeding();
    bool homeShown_ = true;
    RoutineHandle hideHome_;
};

// Shows the victory or the defeat panel at the end of a level; the defeat panel offers a revive by
// rewarded advertisement "Revive" while a countdown runs, and goes home when it runs out.
class GameOverPanelController : public Behaviour, public ILevelEndPanel {
    SW_COMPONENT(GameOverPanelController)
public:
    static inline Ref<GameOverPanelController> Instance;
    static constexpr const char* REVIVE_PLACEMENT = "Revive";

    Ref<GameObject> victoryPanel, defeatPanel;
    Ref<GameObject> reviveButton, homeButton;
    Ref<Text> countdownText, titleText;
    Ref<Image> countdownRing;
    float reviveTime = 5;  // s the revive offer stays
    float fadeTime = 0.5f; // s of the panels' fade in and out
    int countdownShown = 0;
    bool isReviveOffered = false;
    bool isWaitingForAds = false;

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OnReviveClicked();
    void OnGiveUpClicked();
    void OnHomeClicked() { OnGiveUpClicked(); }
    void DoFadeOut() override;

private:
    void HandleGameOver();
    void HandleAdsPlayed();
    void HandleReviveResult(int result);
    Routine Countdown(float from);
    float remaining_ = 0;
    RoutineHandle countdown_;
};

// The victory panel's rewards: counted-up score, level bonus and win bonus, the triple-reward offer
// through the rewarded advertisement "X3Reward", and the next button.
class GameOverScoreController : public Behaviour {
    SW_COMPONENT(GameOverScoreController)
public:
    static inline Ref<GameOverScoreController> Instance;
    static constexpr const char* X3_PLACEMENT = "X3Reward";
    static constexpr const char* COIN_FORMAT = "{0}<sprite=0>";
    // The old total struck through in red at 70 % above the tripled one.
    static constexpr const char* STRUCK_HEAD = "<color=red><size=70%><s> {0}  ";
    static constexpr const char* STRUCK_TAIL = "</s></size></color><sprite=0>\n{0}<sprite=0>";

    Ref<Text> scoreText, levelBonusText, winBonusText, totalText;
    Ref<GameObject> x3Button, x3PremiumButton, nextButton, rewardPanel, collectButton;
    Ref<Text> x3Text, x3PremiumText, offersLeftText, rewardText;
    std::string offersLeftFormat = "{0} left today";
    std::string bonusFormat = "+{0}";
    bool isOfferAdsReward = true;
    float countTime = 0.6f;  // s per counted label

    // What the panel computed and shows (read by tests and the bot).
    int startCoin = 0, coin = 0, levelBonusCoin = 0, winBonusGems = 0;
    std::string totalShown, x3Shown, rewardShown;
    bool isX3Taken = false, isX3Collected = false, isOfferShown = false;

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OnX3Clicked();
    void OnCollectX3();
    void OnNextClicked();
    int Total() const { return SaturatingAdd(coin, levelBonusCoin); }

private:
    void HandleGameStart();
    void HandleFadeComplete();
    void HandleNext();
    void HandleX3Result(int result);
    void HideButtons();
    Routine ShowRewards();
    Routine CountAgain();
    Routine ShowNextAfter(float seconds);
    Routine CountLabel(Text* label, int to, std::string format);
    bool shownThisLevel_ = false;
    bool isAskingAds_ = false;
    RoutineHandle rewards_, next_;
};

}  // namespace sw

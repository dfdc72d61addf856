#pragma once
// The home-screen menu and the level's interface: start of a level, the menu's fly-in and
// fly-out, the touch-to-play zone, the tutorial step and the coin and gem counters.
#include <string>

#include "core/GameLinks.h"
#include "platform/Engine.h"

namespace sw {

class IAdsClient;

class UIController : public Behaviour, public IUIController {
    SW_COMPONENT(UIController)
public:
    static inline Ref<UIController> Instance;
    // Tests and tools may answer advertisements instead of the ad client.
    static inline IAdsClient* adsOverride = nullptr;
    static IAdsClient* Ads();

    Ref<GameObject> homeMenu;    // flies out when a level starts
    Ref<GameObject> touchZone;   // the touch-to-play area
    Ref<GameObject> levelHud;    // shown while a level runs
    Ref<Component> coinText, gemText;
    int TutoStep = 0;
    std::string coinShown, gemShown;  // what the counters show

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void StartGame();
    void StartGameEffect() override;
    void UpdateCoinGems() override;
    void ExitGame() override;
    void SetTutoStep(int step) { TutoStep = step; }
    void ActiveTouchZone(bool on);
    void OpenMainShipPanel();
    bool IsHomeShown() const { return homeShown_; }

private:
    bool homeShown_ = true;
};

// Shows the victory or the defeat panel at the end of a level; the defeat panel offers a revive by
// rewarded advertisement "Revive" with a countdown.
class GameOverPanelController : public Behaviour, public ILevelEndPanel {
    SW_COMPONENT(GameOverPanelController)
public:
    static inline Ref<GameOverPanelController> Instance;
    static constexpr const char* REVIVE_PLACEMENT = "Revive";

    Ref<GameObject> victoryPanel, defeatPanel;
    Ref<GameObject> reviveButton, homeButton;
    Ref<Component> countdownText, titleText;
    Ref<Component> fade;  // FadeEffects of the victory panel (optional)
    float reviveTime = 5;  // s the revive offer stays
    float fadeTime = 1;    // s before the victory panel counts (when no fade component)
    int countdownShown = 0;
    bool isReviveOffered = false;

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OnReviveClicked();
    void OnGiveUpClicked();
    void OnHomeClicked();
    void DoFadeOut() override;

private:
    void HandleGameOver();
    void HandleAdsPlayed();
    Routine Countdown();
    Routine VictoryFade();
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

    Ref<Component> scoreText, levelBonusText, winBonusText, totalText;
    Ref<GameObject> x3Button, x3PremiumButton, nextButton, rewardPanel;
    Ref<Component> x3Text, x3PremiumText, offersLeftText, rewardText;
    bool isOfferAdsReward = true;
    float countTime = 0.6f;  // s per counted label

    // What the panel computed and shows (read by tests and the bot).
    int startCoin = 0, coin = 0, levelBonusCoin = 0, winBonusGems = 0;
    std::string totalShown, x3Shown, rewardShown;
    bool isX3Taken = false;

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OnX3Clicked();
    void OnCollectX3();
    void OnNextClicked();
    int Total() const { return coin + levelBonusCoin; }

private:
    void HandleGameStart();
    void HandleFadeComplete();
    void HandleNext();
    void HandleX3Result(int result);
    Routine ShowRewards();
    Routine ShowNextAfter(float seconds);
    Routine CountLabel(Component* label, int to);
    int startLevel_ = 1;
    bool shownThisLevel_ = false;
};

}  // namespace sw

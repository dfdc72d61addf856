#include "ui/UIController.h"

#include "core/GameController.h"
#include "core/GameEvents.h"
#include "core/SavedKeys.h"
#include "levels/Glue.h"
#include "levels/Levels.h"
#include "platform/Device.h"
#include "platform/KeyValueStore.h"
#include "services/MaxAdsClient.h"
#include "ui/Widgets.h"

namespace sw {

SW_REGISTER_COMPONENT(UIController);
SW_REGISTER_COMPONENT(GameOverPanelController);
SW_REGISTER_COMPONENT(GameOverScoreController);

IAdsClient* UIController::Ads() {
    if (adsOverride) return adsOverride;
    return MaxAdsClient::Instance();
}

// --- menu controller ---

void UIController::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("homeMenu", homeMenu);
    v("touchZone", touchZone);
    v("levelHud", levelHud);
    v("coinText", coinText);
    v("gemText", gemText);
}

void UIController::Awake() {
    if (!Instance) Instance = this;
    GameLinks::ui.SetIfEmpty(this);
}

void UIController::Start() {
    UpdateCoinGems();
    if (levelHud) levelHud->SetActive(false);
}

void UIController::OnDestroy() {
    if (Instance.Get() == this) Instance.Reset();
}

void UIController::StartGame() {
    homeShown_ = false;
    if (homeMenu) TweenLocalY(homeMenu->transform(), -20, 0.5f);
    if (homeMenu) homeMenu->SetActive(false);
    if (levelHud) levelHud->SetActive(true);
    auto* ev = GameEvents::Instance.Get();
    if (ev) ev->StartGame();
    if (auto* loader = LevelLoader::Instance.Get()) loader->LoadLevel();
    if (ev) ev->MakeMoveInY();
    auto* gc = GameController::Instance.Get();
    if (gc && gc->IsShowTutorial())
        if (auto* ads = Ads()) ads->ToggleBanner(true);
}

void UIController::StartGameEffect() {
    homeShown_ = true;
    if (homeMenu) {
        homeMenu->SetActive(true);
        TweenLocalY(homeMenu->transform(), 0, 0.5f);
    }
    if (levelHud) levelHud->SetActive(false);
    ActiveTouchZone(true);
    UpdateCoinGems();
}

void UIController::UpdateCoinGems() {
    coinShown = std::to_string(PlayerPrefs::GetInt(PrefID::COIN_COUNT_ID, 0));
    gemShown = std::to_string(PlayerPrefs::GetInt(PrefID::DIAMOND_COUNT_ID, 0));
    SetLabelText(coinText.Get(), coinShown);
    SetLabelText(gemText.Get(), gemShown);
}

void UIController::ExitGame() { Device::Quit(); }

void UIController::ActiveTouchZone(bool on) {
    if (touchZone) touchZone->SetActive(on);
}

void UIController::OpenMainShipPanel() {
    if (auto* ev = GameEvents::Instance.Get()) ev->OpenMainShipPanel();
}

// --- level-end panels ---

void GameOverPanelController::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("victoryPanel", victoryPanel);
    v("defeatPanel", defeatPanel);
    v("reviveButton", reviveButton);
    v("homeButton", homeButton);
    v("countdownText", countdownText);
    v("titleText", titleText);
    v("reviveTime", reviveTime);
    v("fadeTime", fadeTime);
}

void GameOverPanelController::Awake() {
    if (!Instance) Instance = this;
    GameLinks::levelEndPanel.SetIfEmpty(this);
}

void GameOverPanelController::Start() {
    SetVisible(victoryPanel.Get(), false);
    SetVisible(defeatPanel.Get(), false);
    if (auto* ev = GameEvents::Instance.Get()) {
        ev->OnGameOver.Add(this, &GameOverPanelController::HandleGameOver);
        ev->OnAdsPlayed.Add(this, &GameOverPanelController::HandleAdsPlayed);
    }
}

void GameOverPanelController::OnDestroy() {
    if (Instance.Get() == this) Instance.Reset();
}

void GameOverPanelController::HandleGameOver() {
    auto* gc = GameController::Instance.Get();
    if (gc && gc->State == GameState::VICTORY) {
        SetVisible(victoryPanel.Get(), true);
        SetVisible(defeatPanel.Get(), false);
        StartRoutine(VictoryFade());
        return;
    }
    SetVisible(defeatPanel.Get(), true);
    SetVisible(reviveButton.Get(), true);
    SetVisible(homeButton.Get(), false);
    isReviveOffered = true;
    countdown_ = StartRoutine(Countdown());
}

Routine GameOverPanelController::VictoryFade() {
    // The panel fades in, then its rewards count up.
    co_await Wait(fadeTime);
    if (auto* ev = GameEvents::Instance.Get()) ev->FadeComplete();
}

Routine GameOverPanelController::Countdown() {
    for (int s = int(reviveTime); s > 0; --s) {
        countdownShown = s;
        SetLabelText(countdownText.Get(), std::to_string(s));
        co_await Wait(1.0f);
    }
    countdownShown = 0;
    OnGiveUpClicked();
}

void GameOverPanelController::OnReviveClicked() {
    if (!isReviveOffered) return;
    StopRoutine(countdown_);
    auto* ads = UIController::Ads();
    auto* ev = GameEvents::Instance.Get();
    if (!ads) {
        if (ev) ev->ShowToast("ADS FAILED", Color(1, 0, 0, 1));
        OnGiveUpClicked();
        return;
    }
    if (ev) ev->ShowAdsLoading(true);
    Ref<GameOverPanelController> self = this;
    ads->ShowRewardedVideo(REVIVE_PLACEMENT, [self](ShowResult r) {
        auto* e = GameEvents::Instance.Get();
        if (e) e->ShowAdsLoading(false);
        if (!self) return;
        if (r == ShowResult::Finished) {
            if (auto* gc = GameController::Instance.Get()) gc->PlayRespawnAfterAds();
            return;
        }
        if (e) {
            if (r == ShowResult::Skipped) e->ShowToast("ADS SKIPPED", Color::Yellow());
            else e->ShowToast("ADS FAILED", Color(1, 0, 0, 1));
        }
        self->OnGiveUpClicked();
    });
}

void GameOverPanelController::OnGiveUpClicked() {
    isReviveOffered = false;
    StopRoutine(countdown_);
    SetVisible(reviveButton.Get(), false);
    SetVisible(homeButton.Get(), true);
}

void GameOverPanelController::OnHomeClicked() {
    if (auto* gc = GameController::Instance.Get()) gc->NextGame();
}

void GameOverPanelController::HandleAdsPlayed() {
    isReviveOffered = false;
    StopRoutine(countdown_);
    SetVisible(defeatPanel.Get(), false);
}

void GameOverPanelController::DoFadeOut() {
    SetVisible(victoryPanel.Get(), false);
    SetVisible(defeatPanel.Get(), false);
}

// --- victory rewards ---

void GameOverScoreController::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("scoreText", scoreText);
    v("levelBonusText", levelBonusText);
    v("winBonusText", winBonusText);
    v("totalText", totalText);
    v("x3Button", x3Button);
    v("x3PremiumButton", x3PremiumButton);
    v("nextButton", nextButton);
    v("rewardPanel", rewardPanel);
    v("x3Text", x3Text);
    v("x3PremiumText", x3PremiumText);
    v("offersLeftText", offersLeftText);
    v("rewardText", rewardText);
    v("isOfferAdsReward", isOfferAdsReward);
    v("countTime", countTime);
}

void GameOverScoreController::Awake() {
    if (!Instance) Instance = this;
}

void GameOverScoreController::Start() {
    for (auto* go : {x3Button.Get(), x3PremiumButton.Get(), nextButton.Get(), rewardPanel.Get()}) SetVisible(go, false);
    if (auto* ev = GameEvents::Instance.Get()) {
        ev->OnGameStart.Add(this, &GameOverScoreController::HandleGameStart);
        ev->OnFadeComplete.Add(this, &GameOverScoreController::HandleFadeComplete);
        ev->OnNextButtonClicked.Add(this, &GameOverScoreController::HandleNext);
    }
}

void GameOverScoreController::OnDestroy() {
    if (Instance.Get() == this) Instance.Reset();
}

void GameOverScoreController::HandleGameStart() {
    startCoin = PlayerPrefs::GetInt(PrefID::COIN_COUNT_ID, 0);
    auto* gc = GameController::Instance.Get();
    startLevel_ = gc && !gc->IsShowTutorial() ? gc->GameLevel() : 0;
    shownThisLevel_ = false;
    isX3Taken = false;
}

void GameOverScoreController::HandleFadeComplete() {
    auto* gc = GameController::Instance.Get();
    if (!gc || gc->State != GameState::VICTORY || shownThisLevel_) return;
    shownThisLevel_ = true;
    if (gc->IsShowTutorial())
        if (auto* ui = UIController::Instance.Get()) ui->SetTutoStep(ui->TutoStep + 1);
    coin = gc->CoinCount();
    levelBonusCoin = gc->LevelBonusCoins * std::max(startLevel_, 0);
    winBonusGems = gc->WinBonusDiamond;
    PlayerPrefs::SetInt(PrefID::COIN_COUNT_ID, startCoin + Total());
    PlayerPrefs::SetInt(PrefID::DIAMOND_COUNT_ID,
                        PlayerPrefs::GetInt(PrefID::DIAMOND_COUNT_ID, 0) + gc->DiamondCount() + winBonusGems);
    StartRoutine(ShowRewards());
}

Routine GameOverScoreController::CountLabel(Component* label, int to) {
    const int steps = 12;
    for (int i = 1; i <= steps; ++i) {
        SetLabelText(label, std::to_string(to * i / steps));
        co_await Wait(countTime / steps);
    }
}

Routine GameOverScoreController::ShowRewards() {
    co_await CountLabel(scoreText.Get(), coin);
    co_await CountLabel(levelBonusText.Get(), levelBonusCoin);
    co_await CountLabel(winBonusText.Get(), winBonusGems);
    totalShown = Format0(COIN_FORMAT, std::to_string(Total()));
    SetLabelText(totalText.Get(), totalShown);
    auto* gc = GameController::Instance.Get();
    int offers = PlayerPrefs::GetInt(TimePref::REWARD_ADS_COUNT, 0);
    bool offer = isOfferAdsReward && offers > 0 && gc && !gc->IsShowTutorial();
    if (offer) {
        bool premium = PlayerPrefs::GetInt(SavedKeys::PREMIUM, 0) == 1;
        x3Shown = Format0(COIN_FORMAT, std::to_string(3 * Total()));
        SetVisible(premium ? x3PremiumButton.Get() : x3Button.Get(), true);
        SetLabelText(premium ? x3PremiumText.Get() : x3Text.Get(), x3Shown);
        SetLabelText(offersLeftText.Get(), std::to_string(offers) + " left today");
    }
    co_await ShowNextAfter(offer ? 3.0f : 1.0f);
}

Routine GameOverScoreController::ShowNextAfter(float seconds) {
    co_await Wait(seconds);
    SetVisible(nextButton.Get(), true);
}

void GameOverScoreController::OnX3Clicked() {
    if (isX3Taken) return;
    if (PlayerPrefs::GetInt(SavedKeys::PREMIUM, 0) == 1) {
        HandleX3Result(int(ShowResult::Finished));
        return;
    }
    auto* ads = UIController::Ads();
    if (!ads) {
        HandleX3Result(int(ShowResult::Failed));
        return;
    }
    if (auto* ev = GameEvents::Instance.Get()) ev->ShowAdsLoading(true);
    Ref<GameOverScoreController> self = this;
    ads->ShowRewardedVideo(X3_PLACEMENT, [self](ShowResult r) {
        if (auto* e = GameEvents::Instance.Get()) e->ShowAdsLoading(false);
        if (self) self->HandleX3Result(int(r));
    });
}

void GameOverScoreController::HandleX3Result(int result) {
    auto* ev = GameEvents::Instance.Get();
    if (result == int(ShowResult::Finished)) {
        isX3Taken = true;
        PlayerPrefs::SetInt(TimePref::REWARD_ADS_COUNT, PlayerPrefs::GetInt(TimePref::REWARD_ADS_COUNT, 0) - 1);
        SetVisible(x3Button.Get(), false);
        SetVisible(x3PremiumButton.Get(), false);
        SetVisible(rewardPanel.Get(), true);
        rewardShown = Format0(COIN_FORMAT, std::to_string(3 * Total()));
        SetLabelText(rewardText.Get(), rewardShown);
        if (rewardPanel) {
            rewardPanel->transform()->SetLocalScale(Vector3(0, 0, 0));
            TweenScale(rewardPanel->transform(), Vector3(1, 1, 1), 0.5f, /*outBack*/ true);
        }
        return;
    }
    if (!ev) return;
    if (result == int(ShowResult::Skipped)) ev->ShowToast("ADS SKIPPED", Color::Yellow());
    else ev->ShowToast("ADS FAILED", Color(1, 0, 0, 1));
}

void GameOverScoreController::OnCollectX3() {
    if (!isX3Taken) return;
    SetVisible(rewardPanel.Get(), false);
    SetVisible(nextButton.Get(), false);
    std::string oldTotal = std::to_string(Total()), newTotal = std::to_string(3 * Total());
    totalShown = "<color=red><size=70%><s> " + oldTotal + "  </s></size></color><sprite=0>\n" + newTotal + "<sprite=0>";
    SetLabelText(totalText.Get(), totalShown);
    PlayerPrefs::SetInt(PrefID::COIN_COUNT_ID, startCoin + 3 * Total());
    StartRoutine(ShowNextAfter(1.0f));
}

void GameOverScoreController::OnNextClicked() {
    if (auto* gc = GameController::Instance.Get()) gc->NextGame();
}

void GameOverScoreController::HandleNext() {
    for (auto* go : {x3Button.Get(), x3PremiumButton.Get(), nextButton.Get(), rewardPanel.Get()}) SetVisible(go, false);
}

}  // namespace sw

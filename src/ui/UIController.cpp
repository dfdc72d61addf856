/*
 * Drives the interface from the home screen through a level to its end panels. A tap reaches
 * UIController::StartGame, which sends the menu away, announces the start through the event hub
 * and loads the level. At the end GameOverPanelController picks the victory or defeat panel; the
 * finished victory fade signals GameOverScoreController, which counts up the rewards and may offer
 * to triple them. Coins, gems and remaining offers live in PlayerPrefs, and leaving either end
 * panel goes through GameController::NextGame.
 */
#include "ui/UIController.h"

#include "core/GameController.h"
#include "core/GameEvents.h"
#include "core/SavedKeys.h"
#include "levels/Levels.h"
#include "platform/Device.h"
#include "platform/Input.h"
#include "platform/KeyValueStore.h"
#include "platform/Tween.h"
#include "platform/ui/Ui.h"
#include "player/PlayerMoving.h"
#include "player/PlayerShipLoader.h"
#include "services/MaxAdsClient.h"
#include "ui/LevelWidgets.h"
#include "ui/Widgets.h"

namespace sw {

SW_REGISTER_COMPONENT(FlyPanel);
SW_REGISTER_COMPONENT(UIController);
SW_REGISTER_COMPONENT(GameOverPanelController);
SW_REGISTER_COMPONENT(GameOverScoreController);

namespace {
// May be null, so callers test the result before raising or subscribing to events.
GameEvents* Hub() { return GameEvents::Instance.Get(); }
const Color TOAST_RED{1, 0, 0, 1};
// Colour channels run from 0 to 1, so byte values are divided by 255: 235 becomes about 0.92.
const Color TOAST_YELLOW{1, 235.0f / 255, 4.0f / 255, 1};
}  // namespace

// The override wins over the real client. The result can be null: the revive and triple offers
// then take their failed-ad path, and the banner is skipped.
IAdsClient* UIController::Ads() {
    if (adsOverride) return adsOverride;
    return MaxAdsClient::Instance();
}

// --- flying panels ---

void FlyPanel::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("outOffset", outOffset);
    v("duration", duration);
    v("delay", delay);
}

void FlyPanel::Awake() {
    // Taken once, before any flight, so both directions are measured from the same resting place.
    // Reading it later could catch the panel in mid-flight and make it drift.
    if (auto* rt = dynamic_cast<RectTransform*>(transform())) home_ = rt->AnchoredPosition();
}

// Moves from wherever the panel is now. The earlier tween on the same rectangle is killed first,
// since two running together would both write the position.
void FlyPanel::MoveTo(Vector2 target, bool outBack) {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt) return;
    Tween::KillTarget(rt);
    // The tween can outlast the panel, so its getter and setter go through a Ref and test it on
    // every call.
    Ref<RectTransform> ref = rt;
    Tween::To([ref] { return ref ? ref->AnchoredPosition() : Vector2(0, 0); },
              [ref](Vector2 p) { if (ref) ref->SetAnchoredPosition(p); }, target, duration)
        .SetTarget(rt)
        .SetDelay(delay)
        .SetEase(outBack ? Ease::OutBack : Ease::InQuad)
        .SetIgnoreTimeScale();
}

// Starts from the current position, unlike FlyIn. With home at (0, -100) and the default offset
// (0, 600) the target is (0, 500).
void FlyPanel::FlyOut() {
    isIn = false;
    MoveTo(home_ + outOffset, false);
}

void FlyPanel::FlyIn() {
    isIn = true;
    if (auto* rt = dynamic_cast<RectTransform*>(transform())) {
        // Comes from off screen even when the fly-out was cut short.
        Tween::KillTarget(rt);
        // Set at once rather than by the tween, so a panel with a delay waits off screen until its
        // flight begins.
        rt->SetAnchoredPosition(home_ + outOffset);
    }
    MoveTo(home_, true);
}

// --- menu controller ---

void UIController::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("homeMenu", homeMenu);
    v("flyPanels", flyPanels);
    v("touchZone", touchZone);
    v("levelHud", levelHud);
    v("coinText", coinText);
    v("levelUnavailableText", levelUnavailableText);
    v("shipUnavailableText", shipUnavailableText);
    v("gemText", gemText);
    v("settingsButton", settingsButton);
    v("settingsPanel", settingsPanel);
    v("pausePanel", pausePanel);
    v("exitConfirmPanel", exitConfirmPanel);
    v("pauseSettings", pauseSettings);
    v("exitYesButton", exitYesButton);
    v("exitNoButton", exitNoButton);
    v("flyTime", flyTime);
}

void UIController::Awake() {
    // The first instance keeps the slot; OnDestroy empties it only when it is the holder, so
    // destroying a duplicate leaves the link intact.
    if (!Instance) Instance = this;
    GameLinks::ui.SetIfEmpty(this);
}

void UIController::Start() {
    // References set in the scene win; only unset ones are searched for. This comes before the HUD
    // is made transparent below, which needs levelHud.
    if (!touchZone)
        if (auto* zone = FindObjectOfType<StartMouseDown>(true)) touchZone = zone->gameObject();
    if (!levelHud)
        if (auto* hud = FindObjectOfType<LevelHudRoot>(true)) levelHud = hud->gameObject();
    LinkGameController();
    // Click handlers hold a Ref and test it, so a late click does not reach a destroyed
    // controller.
    Ref<UIController> self = this;
    OnClick(settingsButton.Get(), [self] {
        if (self && self->settingsPanel) self->settingsPanel->Open();
    }, this);
    OnClick(exitYesButton.Get(), [self] { if (self) self->ExitGame(); }, this);
    OnClick(exitNoButton.Get(), [] {
        if (auto* gc = GameController::Instance.Get()) gc->CloseExitConfirmPanel();
    }, this);
    SetVisible(pausePanel.Get(), false);
    SetVisible(exitConfirmPanel.Get(), false);
    UpdateCoinGems();
    StartRoutine(RefreshAfterSeeding());
    // The HUD stays active and only turns transparent, so its widgets are subscribed before the
    // first level starts.
    SetGroupAlpha(levelHud.Get(), 0);
}

// Fills only the gaps: a panel the game controller already has is kept, and one that is unset here
// is not handed over.
void UIController::LinkGameController() {
    auto* gc = GameController::Instance.Get();
    if (!gc) return;
    if (!gc->pausePanel && pausePanel) gc->pausePanel = pausePanel;
    if (!gc->exitConfirmPanel && exitConfirmPanel) gc->exitConfirmPanel = exitConfirmPanel;
    if (!gc->pause && pauseSettings) gc->pause = pauseSettings;
}

void UIController::OnDestroy() {
    if (Instance.Get() == this) Instance.Reset();
}

bool UIController::CanStartGame() const {
    // The touch-to-play zone lies under the whole home screen: a level starts only from the home
    // screen itself, not from a tap on one of its buttons or panels, nor from a tap on a
    // level-end panel while the zone is back on.
    if (!homeShown_) return false;
    // A missing game controller, settings panel or exit panel does not block the start; only one
    // that is present and open does.
    auto* gc = GameController::Instance.Get();
    if (gc && gc->IsDisplayUIPanel) return false;
    if (settingsPanel && settingsPanel->isOpen) return false;
    if (exitConfirmPanel && exitConfirmPanel->ActiveInHierarchy()) return false;
    // Only the first touch is tested against the interface. With no touch reported this check is
    // skipped.
    if (Input::TouchCount() > 0 && EventSystem::IsPointerOverUI(Input::GetTouch(0).position)) return false;
    return true;
}

void UIController::StartGame() {
    if (!CanStartGame()) return;
    // Broken content (an empty level list, a level without sub-levels, a ship that cannot fire)
    // keeps the player on the home screen with a toast; the content error is in the log.
    auto* loader = LevelLoader::Instance.Get();
    auto* ships = PlayerShipLoader::Instance.Get();
    // Null means nothing objects. Otherwise it points at the member text to show, with the level's
    // problem taking precedence over the ship's. Both checks run before any state changes, so a
    // refused tap leaves the home screen as it was.
    const std::string* refusal = nullptr;
    if (loader && !loader->CanLoadLevel()) refusal = &levelUnavailableText;
    else if (ships && !ships->CanFly()) refusal = &shipUnavailableText;
    if (refusal) {
        if (auto* ev = Hub()) ev->ShowToast(*refusal, TOAST_RED);
        return;
    }
    // Cleared before the animations start: CanStartGame then refuses a second tap, and
    // HideHomeLater reads this flag to decide whether the menu may go.
    homeShown_ = false;
    for (auto& p : flyPanels)
        if (p) p->FlyOut();
    if (homeMenu) {
        FadeGroup(homeMenu.Get(), 0, flyTime);
        StopRoutine(hideHome_);
        hideHome_ = StartRoutine(HideHomeLater());
    }
    SetVisible(levelHud.Get(), true);
    // The HUD takes half the menu's time: with flyTime 0.45 it is fully visible after 0.225 s.
    FadeGroup(levelHud.Get(), 1, flyTime * 0.5f);
    auto* ev = Hub();
    // The start is announced before the level is loaded, and MakeMoveInY follows the loading.
    // Listeners may depend on this order, so keep the three calls in sequence.
    if (ev) ev->StartGame();
    if (loader) loader->LoadLevel();
    if (ev) ev->MakeMoveInY();
    auto* gc = GameController::Instance.Get();
    if (gc && gc->IsShowTutorial())
        if (auto* ads = Ads()) ads->ToggleBanner(true);
}

Routine UIController::RefreshAfterSeeding() {
    // The first launch seeds the saved data during the scene's first frame.
    co_await NextFrame();
    UpdateCoinGems();
}

Routine UIController::HideHomeLater() {
    co_await WaitRealtime(flyTime);
    // Checked again after the wait, because StartGameEffect may have brought the home screen back
    // in the meantime.
    if (!homeShown_) SetVisible(homeMenu.Get(), false);
}

// Undoes StartGame and returns to the home screen. The pending hide is stopped first, otherwise it
// could switch the menu off just after it came back. The HUD is only made transparent, not
// deactivated, and the counters are reread because a level may have changed them.
void UIController::StartGameEffect() {
    homeShown_ = true;
    StopRoutine(hideHome_);
    if (homeMenu) {
        SetVisible(homeMenu.Get(), true);
        FadeGroup(homeMenu.Get(), 1, flyTime * 0.5f);
    }
    for (auto& p : flyPanels)
        if (p) p->FlyIn();
    SetGroupAlpha(levelHud.Get(), 0);
    ActiveTouchZone(true);
    UpdateCoinGems();
}

// Reads the saved values on every call and keeps no running count, so code that changes coins or
// gems must call this for the change to appear. The plain numbers are kept apart from the labels,
// which add a sprite tag.
void UIController::UpdateCoinGems() {
    coinShown = std::to_string(PlayerPrefs::GetInt(PrefID::COIN_COUNT_ID, SavedDefaults::COIN));
    gemShown = std::to_string(PlayerPrefs::GetInt(PrefID::DIAMOND_COUNT_ID, SavedDefaults::DIAMOND));
    SetLabelText(coinText.Get(), coinShown + "<sprite=0>");
    SetLabelText(gemText.Get(), gemShown + "<sprite=1>");
}

void UIController::ExitGame() { Device::Quit(); }

void UIController::ActiveTouchZone(bool on) {
    if (touchZone) touchZone->SetActive(on);
}

void UIController::OpenMainShipPanel() {
    if (auto* ev = Hub()) ev->OpenMainShipPanel();
}

// --- level-end panels ---

void GameOverPanelController::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("victoryPanel", victoryPanel);
    v("defeatPanel", defeatPanel);
    v("reviveButton", reviveButton);
    v("homeButton", homeButton);
    v("countdownText", countdownText);
    v("countdownRing", countdownRing);
    v("titleText", titleText);
    v("reviveTime", reviveTime);
    v("fadeTime", fadeTime);
}

void GameOverPanelController::Awake() {
    if (!Instance) Instance = this;
    GameLinks::levelEndPanel.SetIfEmpty(this);
}

// Both panels start hidden and are shown only by HandleGameOver.
void GameOverPanelController::Start() {
    SetVisible(victoryPanel.Get(), false);
    SetVisible(defeatPanel.Get(), false);
    Ref<GameOverPanelController> self = this;
    OnClick(reviveButton.Get(), [self] { if (self) self->OnReviveClicked(); }, this);
    OnClick(homeButton.Get(), [self] { if (self) self->OnHomeClicked(); }, this);
    if (auto* ev = Hub()) {
        ev->OnGameOver.Add(this, &GameOverPanelController::HandleGameOver);
        ev->OnAdsPlayed.Add(this, &GameOverPanelController::HandleAdsPlayed);
    }
}

void GameOverPanelController::OnDestroy() {
    if (Instance.Get() == this) Instance.Reset();
}

void GameOverPanelController::HandleGameOver() {
    auto* gc = GameController::Instance.Get();
    // Only VICTORY takes this branch; any other state, or a missing game controller, is shown as a
    // defeat.
    if (gc && gc->State == GameState::VICTORY) {
        SetVisible(defeatPanel.Get(), false);
        SetVisible(victoryPanel.Get(), true);
        SetGroupAlpha(victoryPanel.Get(), 0);
        // The rewards count up once the panel has faded in.
        FadeGroup(victoryPanel.Get(), 1, fadeTime, [] {
            if (auto* ev = Hub()) ev->FadeComplete();
        });
        return;
    }
    SetVisible(victoryPanel.Get(), false);
    SetVisible(defeatPanel.Get(), true);
    SetGroupAlpha(defeatPanel.Get(), 0);
    FadeGroup(defeatPanel.Get(), 1, fadeTime);
    // OnGiveUpClicked hides the revive button, so a later defeat has to show it again.
    SetVisible(reviveButton.Get(), true);
    SetVisible(homeButton.Get(), true);
    // This flag gates the whole offer. Reviving, giving up, HandleAdsPlayed and DoFadeOut all
    // clear it, and clicks or ad answers that come afterwards are ignored.
    isReviveOffered = true;
    isWaitingForAds = false;
    // Two countdowns would both subtract from remaining_ and halve the offer's time.
    StopRoutine(countdown_);
    countdown_ = StartRoutine(Countdown(reviveTime));
}

Routine GameOverPanelController::Countdown(float from) {
    // Ticks in real time: the offer must run out even if something paused the game under it.
    remaining_ = from;
    while (remaining_ > 0) {
        // Rounds up, so 4.2 s shows 5 and the label reaches 0 only at the end. The small
        // subtraction absorbs float error: 4.00005 shows 4 instead of jumping to 5.
        countdownShown = int(std::ceil(remaining_ - 1e-4f));
        SetLabelText(countdownText.Get(), std::to_string(countdownShown));
        // The ring shows the share of the full offer, 2.5 of 5 s being half. The test avoids
        // dividing by a zero reviveTime.
        SetFill(countdownRing.Get(), reviveTime > 0 ? remaining_ / reviveTime : 0);
        co_await NextFrame();
        remaining_ -= Time::unscaledDeltaTime;
    }
    remaining_ = 0;
    countdownShown = 0;
    SetLabelText(countdownText.Get(), "0");
    SetFill(countdownRing.Get(), 0);
    // Running out of time counts as giving up, the same path as the home button.
    OnGiveUpClicked();
}

// Stops the countdown while the advertisement runs, so watching it does not use up the offer. The
// time left stays in remaining_, from which HandleReviveResult resumes. Without an ad client the
// request is answered as failed at once.
void GameOverPanelController::OnReviveClicked() {
    if (!isReviveOffered || isWaitingForAds) return;
    StopRoutine(countdown_);
    isWaitingForAds = true;
    auto* ads = UIController::Ads();
    if (!ads) {
        HandleReviveResult(int(ShowResult::Failed));
        return;
    }
    if (auto* ev = Hub()) ev->ShowAdsLoading(true);
    Ref<GameOverPanelController> self = this;
    ads->ShowRewardedVideo(REVIVE_PLACEMENT, [self](ShowResult r) {
        // The loading overlay is removed before the panel is tested, so it goes away even when the
        // panel no longer exists.
        if (auto* e = Hub()) e->ShowAdsLoading(false);
        if (self) self->HandleReviveResult(int(r));
    });
}

// The waiting flag is cleared first, so that after a skipped or failed advertisement the button
// works again. The countdown then resumes with at least one second: 3.2 s left stays 3.2, while
// 0.3 s becomes 1.
void GameOverPanelController::HandleReviveResult(int result) {
    isWaitingForAds = false;
    if (!isReviveOffered) return;  // the player already left
    if (result == int(ShowResult::Finished)) {
        isReviveOffered = false;
        if (auto* gc = GameController::Instance.Get()) gc->PlayRespawnAfterAds();
        return;
    }
    if (auto* ev = Hub()) {
        if (result == int(ShowResult::Skipped)) ev->ShowToast("ADS SKIPPED", TOAST_YELLOW);
        else ev->ShowToast("ADS FAILED", TOAST_RED);
    }
    // The offer stays for the time it had left, so the player may try again or go home.
    countdown_ = StartRoutine(Countdown(std::max(remaining_, 1.0f)));
}

// Reached from the home button and from the end of the countdown. Testing and clearing the flag
// first makes NextGame run once per defeat, even if both happen together.
void GameOverPanelController::OnGiveUpClicked() {
    if (!isReviveOffered) return;
    isReviveOffered = false;
    StopRoutine(countdown_);
    SetVisible(reviveButton.Get(), false);
    if (auto* gc = GameController::Instance.Get()) gc->NextGame();
}

// Fades the defeat panel in half the usual time, 0.25 s by default, and hides it only when the
// fade has finished.
void GameOverPanelController::HandleAdsPlayed() {
    isReviveOffered = false;
    StopRoutine(countdown_);
    FadeGroup(defeatPanel.Get(), 0, fadeTime * 0.5f, [self = Ref<GameOverPanelController>(this)] {
        if (self) SetVisible(self->defeatPanel.Get(), false);
    });
}

void GameOverPanelController::DoFadeOut() {
    isReviveOffered = false;
    StopRoutine(countdown_);
    Ref<GameOverPanelController> self = this;
    for (GameObject* panel : {victoryPanel.Get(), defeatPanel.Get()}) {
        // Panels that are already off are skipped, so only the one on screen is faded.
        if (!panel || !panel->ActiveSelf()) continue;
        Ref<GameObject> p = panel;
        FadeGroup(panel, 0, fadeTime, [p] { if (p) SetVisible(p.Get(), false); });
    }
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
    v("collectButton", collectButton);
    v("x3Text", x3Text);
    v("x3PremiumText", x3PremiumText);
    v("offersLeftText", offersLeftText);
    v("rewardText", rewardText);
    v("offersLeftFormat", offersLeftFormat);
    v("bonusFormat", bonusFormat);
    v("isOfferAdsReward", isOfferAdsReward);
    v("countTime", countTime);
}

void GameOverScoreController::Awake() {
    if (!Instance) Instance = this;
}

void GameOverScoreController::Start() {
    HideButtons();
    Ref<GameOverScoreController> self = this;
    OnClick(x3Button.Get(), [self] { if (self) self->OnX3Clicked(); }, this);
    // Both buttons share one handler; OnX3Clicked reads the saved premium flag itself to decide
    // whether an advertisement is needed.
    OnClick(x3PremiumButton.Get(), [self] { if (self) self->OnX3Clicked(); }, this);
    OnClick(collectButton.Get(), [self] { if (self) self->OnCollectX3(); }, this);
    OnClick(nextButton.Get(), [self] { if (self) self->OnNextClicked(); }, this);
    if (auto* ev = Hub()) {
        ev->OnGameStart.Add(this, &GameOverScoreController::HandleGameStart);
        ev->OnFadeComplete.Add(this, &GameOverScoreController::HandleFadeComplete);
        ev->OnNextButtonClicked.Add(this, &GameOverScoreController::HandleNext);
    }
}

void GameOverScoreController::OnDestroy() {
    if (Instance.Get() == this) Instance.Reset();
}

void GameOverScoreController::HideButtons() {
    for (auto* go : {x3Button.Get(), x3PremiumButton.Get(), nextButton.Get(), rewardPanel.Get()}) SetVisible(go, false);
    SetVisible(offersLeftText ? offersLeftText->gameObject() : nullptr, false);
}

// Clears what the previous level left behind. Resetting shownThisLevel_ is what lets the next
// victory show its rewards; startCoin is provisional here and is replaced by the victory's own
// figure in HandleFadeComplete.
void GameOverScoreController::HandleGameStart() {
    startCoin = PlayerPrefs::GetInt(PrefID::COIN_COUNT_ID, SavedDefaults::COIN);
    shownThisLevel_ = false;
    isX3Taken = isX3Collected = isOfferShown = isAskingAds_ = false;
    totalShown = x3Shown = rewardShown = "";
    for (auto* label : {scoreText.Get(), levelBonusText.Get(), winBonusText.Get(), totalText.Get()}) SetLabelText(label, "");
    HideButtons();
}

void GameOverScoreController::HandleFadeComplete() {
    auto* gc = GameController::Instance.Get();
    // Runs once per level: a repeated signal would restart the counting and advance the tutorial
    // step again.
    if (!gc || gc->State != GameState::VICTORY || shownThisLevel_) return;
    shownThisLevel_ = true;
    if (gc->IsShowTutorial())
        if (auto* ui = UIController::Instance.Get()) ui->SetTutoStep(ui->TutoStep + 1);
    // The victory stored the rewards already; the panel shows what was paid.
    const VictoryReward& paid = gc->LastVictory();
    startCoin = paid.coinsBefore;
    coin = paid.coins;
    levelBonusCoin = paid.levelBonusCoins;
    winBonusGems = paid.winBonusGems;
    StopRoutine(rewards_);
    rewards_ = StartRoutine(ShowRewards());
}

// Counts one label up from 0 to its value. The format is taken by value so the routine owns it
// across its suspensions, and the label is held by Ref because it may disappear between frames.
// With countTime at 0 the loop, and its division, is skipped and the value appears at once.
Routine GameOverScoreController::CountLabel(Text* label, int to, std::string format) {
    // Counts by elapsed (scaled) time so a label takes countTime whatever the frame rate.
    Ref<Text> ref = label;
    float t = 0;
    while (t < countTime) {
        // Proportional to the time passed: for a value of 100, halfway through shows about 50.
        SetLabelText(ref.Get(), Format0(format, std::to_string(int(int64_t(to) * t / countTime))));
        co_await NextFrame();
        t += Time::deltaTime;
    }
    // The loop ends without drawing the final value, so it is written here exactly.
    SetLabelText(ref.Get(), Format0(format, std::to_string(to)));
}

// The labels count one after another, about 1.8 s in all with the default countTime, and the total
// follows. The triple offer needs the feature switched on, an offer left, a game controller
// outside the tutorial and a total above zero.
Routine GameOverScoreController::ShowRewards() {
    co_await CountLabel(scoreText.Get(), coin, "{0}");
    co_await CountLabel(levelBonusText.Get(), levelBonusCoin, bonusFormat);
    co_await CountLabel(winBonusText.Get(), winBonusGems, bonusFormat + "<sprite=1>");
    totalShown = Format0(COIN_FORMAT, std::to_string(Total()));
    SetLabelText(totalText.Get(), totalShown);
    auto* gc = GameController::Instance.Get();
    int offers = PlayerPrefs::GetInt(TimePref::REWARD_ADS_COUNT, SavedDefaults::COUNTER);
    isOfferShown = isOfferAdsReward && offers > 0 && gc && !gc->IsShowTutorial() && Total() > 0;
    if (isOfferShown) {
        bool premium = PlayerPrefs::GetInt(SavedKeys::PREMIUM, SavedDefaults::PREMIUM) == 1;
        // With 120 coins and a level bonus of 30 the total is 150 and the offer reads 450.
        x3Shown = Format0(COIN_FORMAT, std::to_string(SaturatingMul(3, Total())));
        GameObject* button = premium ? x3PremiumButton.Get() : x3Button.Get();
        SetVisible(button, true);
        PopIn(button, 0.4f);
        SetLabelText(premium ? x3PremiumText.Get() : x3Text.Get(), x3Shown);
        SetLabelText(offersLeftText.Get(), Format0(offersLeftFormat, std::to_string(offers)));
        SetVisible(offersLeftText ? offersLeftText->gameObject() : nullptr, true);
    }
    // Next comes after 3 s beside an offer, after 1 s without one.
    co_await ShowNextAfter(isOfferShown ? 3.0f : 1.0f);
}

Routine GameOverScoreController::ShowNextAfter(float seconds) {
    co_await Wait(seconds);
    // Tested after the wait, since the offer may have been taken during it.
    if (isX3Taken && !isX3Collected) co_return;  // the reward panel's collect button comes first
    SetVisible(nextButton.Get(), true);
    PopIn(nextButton.Get(), 0.3f);
}

// Premium players skip the advertisement but go through the same result handler, so this uses up
// one of their offers too.
void GameOverScoreController::OnX3Clicked() {
    if (isX3Taken || isAskingAds_ || !isOfferShown) return;
    if (PlayerPrefs::GetInt(SavedKeys::PREMIUM, SavedDefaults::PREMIUM) == 1) {
        HandleX3Result(int(ShowResult::Finished));
        return;
    }
    auto* ads = UIController::Ads();
    if (!ads) {
        HandleX3Result(int(ShowResult::Failed));
        return;
    }
    // Set before the request, so that an answer given immediately inside the call still leaves the
    // flag cleared.
    isAskingAds_ = true;
    if (auto* ev = Hub()) ev->ShowAdsLoading(true);
    Ref<GameOverScoreController> self = this;
    ads->ShowRewardedVideo(X3_PLACEMENT, [self](ShowResult r) {
        if (auto* e = Hub()) e->ShowAdsLoading(false);
        if (self) self->HandleX3Result(int(r));
    });
}

// Accepting uses up an offer and opens the reward panel; the coins are written only by
// OnCollectX3. After a skipped or failed advertisement isX3Taken stays false and the button stays
// visible, so the player can try again.
void GameOverScoreController::HandleX3Result(int result) {
    isAskingAds_ = false;
    if (isX3Taken) return;  // an answer arriving twice pays once
    auto* ev = Hub();
    if (result == int(ShowResult::Finished)) {
        isX3Taken = true;
        PlayerPrefs::SetInt(TimePref::REWARD_ADS_COUNT,
                            std::max(0, PlayerPrefs::GetInt(TimePref::REWARD_ADS_COUNT, SavedDefaults::COUNTER) - 1));
        SetVisible(x3Button.Get(), false);
        SetVisible(x3PremiumButton.Get(), false);
        SetVisible(offersLeftText ? offersLeftText->gameObject() : nullptr, false);
        // The next button may already be showing if the player took the offer late; collecting has
        // to come first.
        SetVisible(nextButton.Get(), false);
        StopRoutine(next_);
        rewardShown = Format0(COIN_FORMAT, std::to_string(SaturatingMul(3, Total())));
        SetLabelText(rewardText.Get(), rewardShown);
        SetVisible(rewardPanel.Get(), true);
        if (rewardPanel) {
            // Shrunk to nothing first, so the tween has something to grow from.
            rewardPanel->transform()->SetLocalScale(Vector3(0, 0, 0));
            Tween::Scale(rewardPanel->transform(), 1.0f, 0.5f).SetEase(Ease::OutBack);
        }
        return;
    }
    if (!ev) return;
    if (result == int(ShowResult::Skipped)) ev->ShowToast("ADS SKIPPED", TOAST_YELLOW);
    else ev->ShowToast("ADS FAILED", TOAST_RED);
}

void GameOverScoreController::OnCollectX3() {
    if (!isX3Taken || isX3Collected) return;
    isX3Collected = true;
    SetVisible(rewardPanel.Get(), false);
    SetVisible(nextButton.Get(), false);
    // Builds on the coins held before the victory, because the saved count already includes the
    // single reward. With 1000 before and a total of 150, the count goes from 1150 to 1450; adding
    // 450 to the saved count would pay four times.
    PlayerPrefs::SetInt(PrefID::COIN_COUNT_ID, SaturatingAdd(startCoin, SaturatingMul(3, Total())));
    // ShowRewards may still be waiting to reveal the next button; CountAgain now takes over that
    // step.
    StopRoutine(rewards_);
    rewards_ = StartRoutine(CountAgain());
}

// Recounts the score and level bonus from zero to their tripled values. The win bonus is in gems
// and is not tripled, so its label stays as it is.
Routine GameOverScoreController::CountAgain() {
    co_await CountLabel(scoreText.Get(), SaturatingMul(3, coin), "{0}");
    co_await CountLabel(levelBonusText.Get(), SaturatingMul(3, levelBonusCoin), bonusFormat);
    std::string total = std::to_string(Total()), tripled = std::to_string(SaturatingMul(3, Total()));
    // Each half has its own {0}, so they are filled separately: 150 struck through, with 450 on
    // the line below.
    totalShown = Format0(STRUCK_HEAD, total) + Format0(STRUCK_TAIL, tripled);
    SetLabelText(totalText.Get(), totalShown);
    co_await ShowNextAfter(1.0f);
}

void GameOverScoreController::OnNextClicked() {
    // An unset button does not block the call; one that is set must be visible.
    if (nextButton && !nextButton->ActiveInHierarchy()) return;  // not offered yet
    if (auto* gc = GameController::Instance.Get()) gc->NextGame();
}

void GameOverScoreController::HandleNext() {
    // Stopped before hiding, otherwise a routine still counting would show the next button again.
    StopRoutine(rewards_);
    HideButtons();
}

}  // namespace sw

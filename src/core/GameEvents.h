#pragma once
// The play scene's one broadcast point. A component tells the rest of the game that something
// happened by calling a raise operation on GameEvents::Instance; every handler of the matching
// On... event runs in subscription order. Raising walks the handler list as it stood when the
// raise began: a nested raise runs its handlers at once, and a handler added during a raise is
// first called at the next raise. Handlers bound to a scene object are skipped once it is gone.
//
// Subscribe before the first frame (Awake/Start) and keep the subscription for the scene's life,
// unless the component is destroyed before the scene ends (then remove it in OnDestroy).
#include <array>
#include <string>

#include "core/Delegate.h"
#include "platform/Engine.h"

namespace sw {

class GameEvents : public Behaviour {
    SW_COMPONENT(GameEvents)
public:
    // The first hub created in the scene; reads empty once that hub is gone.
    static inline Ref<GameEvents> Instance;

    void Awake() override;

    // --- events, in declaration order ---
    Event<bool> OnActiveShield;                       // isActive
    Event<int> OnRespawnCountChange;                  // count
    Event<> OnFadeComplete;
    Event<> OnGameOver;
    Event<> OnHideDarkNight;
    Event<> OnNextButtonClicked;
    Event<> OnAdsPlayed;
    Event<int> OnShowTierStars;                       // tier
    Event<int> OnUpdateCoin;                          // score: the level's new coin count
    Event<> OnGameStart;
    Event<> OnResetPlayerHealthBar;
    Event<> OnUpdatePlayerHealthBar;
    Event<> OnPause;
    Event<> OnResume;
    Event<> OnResumeAfterReset;
    Event<> OnDestroyAllTarget;
    Event<> OnLoadNewLevel;
    Event<Vector3, int, int> OnSpawnDiamondAndRepair; // position, dProb, rProb (percent)
    Event<Vector3, int> OnSpawnCoin;                  // position, score
    Event<float, float, int> OnUpdateBossHealthBar;   // health, maxHealth, state
    Event<std::string, Color> OnShowToast;            // msg, colour
    Event<> OnLoadShip;
    Event<> OnHidePlayerHealthBar;
    Event<bool> OnPlayerLowHealth;                    // isLowHealth
    Event<float> OnPlayerTrungDoc;                    // toxicHealthRate
    Event<> OnPlayerToxicStart;
    Event<> OnPlayerToxicEnd;
    Event<> OnShowPowerup;
    Event<> OnClosePowerup;
    Event<> OnMainShipRankup;
    Event<bool> OnShowAds;                            // isShow
    Event<Delegate::CallbackCustom> OnBossStart;      // act: run by the camera zoom when it ends
    Event<Delegate::CallbackCustom> OnBossFinish;     // act: run by the camera zoom when it ends
    Event<bool> OnDarknight;                          // isDark
    Event<bool, float, float> OnDarknightCustom;      // isDark, endAlpha, duration (s)
    Event<std::string> OnShowBossName;                // name
    Event<> OnPlayerExplosion;
    Event<> OnTargetExplosion;
    Event<> OnPlayStartEngineAudio;
    Event<> OnPlayWarningAudio;
    Event<> OnPlayButtonAudio;
    Event<> OnPlaySpinAudio;
    Event<> OnStopSpinAudio;
    Event<> OnPlayBackgroundAudio;
    Event<> OnPlayLetsgoAudio;
    Event<> OnPlayCongratulationAudio;
    Event<> OnCloseUIPanel;
    Event<> OnOpenMainShipPanel;
    Event<> OnLoadPlayerData;
    Event<int> OnUpdateDiamondText;                   // diamondCount
    Event<> OnMoveInY;
    Event<> OnMoveOutY;
    Event<int, int, int, float> OnUpdateLevelProgressBar;  // subLvIndex, waveIndex, waveCount, waveFillAmount
    Event<> OnResetProgress;
    Event<int> OnUpdateLevelLabel;                    // subLvIndex
    Event<std::string> OnClearSublevel;               // content
    Event<int> OnUpdateLevelIndex;                    // lv

    // --- raise operations, same order ---
    void ActiveHealthShield(bool isActive) { OnActiveShield.Raise(isActive); }
    void UpdateRespawnCount(int count) { OnRespawnCountChange.Raise(count); }
    void FadeComplete() { OnFadeComplete.Raise(); }
    void GameOver() { OnGameOver.Raise(); }
    void HideDarkNight() { OnHideDarkNight.Raise(); }
    void HandleNextButtonClick() { OnNextButtonClicked.Raise(); }
    void RespawnAdsPlayed() { OnAdsPlayed.Raise(); }
    void ShowTierStars(int tier) { OnShowTierStars.Raise(tier); }
    void UpdateCoinKeeper(int score) { OnUpdateCoin.Raise(score); }
    void StartGame() { OnGameStart.Raise(); }
    void ResetPlayerHealthBar() { OnResetPlayerHealthBar.Raise(); }
    void UpdatePlayerHealthBar() { OnUpdatePlayerHealthBar.Raise(); }
    void Pause() { OnPause.Raise(); }
    void Resume() { OnResume.Raise(); }
    void ResumeGameAfterReset() { OnResumeAfterReset.Raise(); }
    void DestroyAllTarget() { OnDestroyAllTarget.Raise(); }
    void LoadNewLevel() { OnLoadNewLevel.Raise(); }
    void SpawnDiamondAndRepair(Vector3 position, int dProb, int rProb) { OnSpawnDiamondAndRepair.Raise(position, dProb, rProb); }
    void SpawnCoinObject(Vector3 position, int score) { OnSpawnCoin.Raise(position, score); }
    void UpdateBossHealthBar(float health, float maxHealth, int state) { OnUpdateBossHealthBar.Raise(health, maxHealth, state); }
    void ShowToast(const std::string& msg, Color color) { OnShowToast.Raise(msg, color); }
    void LoadedShip() { OnLoadShip.Raise(); }
    void HidePlayerHealthBar() { OnHidePlayerHealthBar.Raise(); }
    void PlayerLowHealth(bool isLowHealth) { OnPlayerLowHealth.Raise(isLowHealth); }
    void PlayerTrungDoc(float toxicHealthRate) { OnPlayerTrungDoc.Raise(toxicHealthRate); }
    void PlayerToxicStart() { OnPlayerToxicStart.Raise(); }
    void PlayerToxicEnd() { OnPlayerToxicEnd.Raise(); }
    void PUShow() { OnShowPowerup.Raise(); }
    void PUClose() { OnClosePowerup.Raise(); }
    void MainShipRankup() { OnMainShipRankup.Raise(); }
    void ShowAdsLoading(bool isShow) { OnShowAds.Raise(isShow); }
    void BossStart(Delegate::CallbackCustom act) { OnBossStart.Raise(std::move(act)); }
    void BossFinish(Delegate::CallbackCustom act) { OnBossFinish.Raise(std::move(act)); }
    void CallDarknight(bool isDark) { OnDarknight.Raise(isDark); }
    void CallDarknightCustom(bool isDark, float endAlpha, float duration) { OnDarknightCustom.Raise(isDark, endAlpha, duration); }
    void ShowBossName(const std::string& name) { OnShowBossName.Raise(name); }
    void PlayAudioWhenPlayerExplosion() { OnPlayerExplosion.Raise(); }
    void PlayAudioWhenTargetExplosion() { OnTargetExplosion.Raise(); }
    void PlayStartEngineAudio() { OnPlayStartEngineAudio.Raise(); }
    void PlayWarningAudio() { OnPlayWarningAudio.Raise(); }
    void PlayButtonAudio() { OnPlayButtonAudio.Raise(); }
    void PlaySpinAudio() { OnPlaySpinAudio.Raise(); }
    void StopSpinAudio() { OnStopSpinAudio.Raise(); }
    void PlayBackgroundAudio() { OnPlayBackgroundAudio.Raise(); }
    void PlayLetsgoAudio() { OnPlayLetsgoAudio.Raise(); }
    void PlayCongratulationAudio() { OnPlayCongratulationAudio.Raise(); }
    void CloseUIPanel() { OnCloseUIPanel.Raise(); }
    void OpenMainShipPanel() { OnOpenMainShipPanel.Raise(); }
    void LoadPlayerData() { OnLoadPlayerData.Raise(); }
    void UpdateDiamondText(int diamondCount) { OnUpdateDiamondText.Raise(diamondCount); }
    void MakeMoveInY() { OnMoveInY.Raise(); }
    void MakeMoveOutY() { OnMoveOutY.Raise(); }
    void UpdateProgressBar(int subLvIndex, int waveIndex, int waveCount, float waveFillAmount) {
        OnUpdateLevelProgressBar.Raise(subLvIndex, waveIndex, waveCount, waveFillAmount);
    }
    void ResetProgress() { OnResetProgress.Raise(); }
    void UpdateLevelLabel(int subLvIndex) { OnUpdateLevelLabel.Raise(subLvIndex); }
    void ShowClearSubLevelText(const std::string& content) { OnClearSublevel.Raise(content); }
    void UpdateLevelIndexLabel(int lv) { OnUpdateLevelIndex.Raise(lv); }

    // Event names in declaration order (inspector, event logs).
    static constexpr std::array<const char*, 57> EVENT_NAMES = {
        "OnActiveShield", "OnRespawnCountChange", "OnFadeComplete", "OnGameOver", "OnHideDarkNight",
        "OnNextButtonClicked", "OnAdsPlayed", "OnShowTierStars", "OnUpdateCoin", "OnGameStart",
        "OnResetPlayerHealthBar", "OnUpdatePlayerHealthBar", "OnPause", "OnResume", "OnResumeAfterReset",
        "OnDestroyAllTarget", "OnLoadNewLevel", "OnSpawnDiamondAndRepair", "OnSpawnCoin",
        "OnUpdateBossHealthBar", "OnShowToast", "OnLoadShip", "OnHidePlayerHealthBar", "OnPlayerLowHealth",
        "OnPlayerTrungDoc", "OnPlayerToxicStart", "OnPlayerToxicEnd", "OnShowPowerup", "OnClosePowerup",
        "OnMainShipRankup", "OnShowAds", "OnBossStart", "OnBossFinish", "OnDarknight", "OnDarknightCustom",
        "OnShowBossName", "OnPlayerExplosion", "OnTargetExplosion", "OnPlayStartEngineAudio",
        "OnPlayWarningAudio", "OnPlayButtonAudio", "OnPlaySpinAudio", "OnStopSpinAudio",
        "OnPlayBackgroundAudio", "OnPlayLetsgoAudio", "OnPlayCongratulationAudio", "OnCloseUIPanel",
        "OnOpenMainShipPanel", "OnLoadPlayerData", "OnUpdateDiamondText", "OnMoveInY", "OnMoveOutY",
        "OnUpdateLevelProgressBar", "OnResetProgress", "OnUpdateLevelLabel", "OnClearSublevel",
        "OnUpdateLevelIndex"};
};

// The hub of the play scene, or null when there is none (tests without a scene, shutdown).
inline GameEvents* Events() { return GameEvents::Instance.Get(); }

}  // namespace sw

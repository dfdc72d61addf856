#pragma once
// The events of the play scene's hub, one row each, in declaration order:
//
//   X(event, raise operation, (raise parameters), (arguments the raise passes on))
//
// GameEvents expands the table into its events (Event<the parameters' types>), its raise
// operations and its list of event names, so a row is the only place an event is written.

#define SW_GAME_EVENTS(X)                                                                              \
    X(OnActiveShield, ActiveHealthShield, (bool isActive), (isActive))                                 \
    X(OnRespawnCountChange, UpdateRespawnCount, (int count), (count))                                  \
    X(OnFadeComplete, FadeComplete, (), ())                                                            \
    X(OnGameOver, GameOver, (), ())                                                                    \
    X(OnHideDarkNight, HideDarkNight, (), ())                                                          \
    X(OnNextButtonClicked, HandleNextButtonClick, (), ())                                              \
    X(OnAdsPlayed, RespawnAdsPlayed, (), ())                                                           \
    X(OnShowTierStars, ShowTierStars, (int tier), (tier))                                              \
    /* score: the level's new coin count */                                                            \
    X(OnUpdateCoin, UpdateCoinKeeper, (int score), (score))                                            \
    X(OnGameStart, StartGame, (), ())                                                                  \
    X(OnResetPlayerHealthBar, ResetPlayerHealthBar, (), ())                                            \
    X(OnUpdatePlayerHealthBar, UpdatePlayerHealthBar, (), ())                                          \
    X(OnPause, Pause, (), ())                                                                          \
    X(OnResume, Resume, (), ())                                                                        \
    X(OnResumeAfterReset, ResumeGameAfterReset, (), ())                                                \
    X(OnDestroyAllTarget, DestroyAllTarget, (), ())                                                    \
    X(OnLoadNewLevel, LoadNewLevel, (), ())                                                            \
    /* dProb, rProb: percent */                                                                        \
    X(OnSpawnDiamondAndRepair, SpawnDiamondAndRepair, (Vector3 position, int dProb, int rProb),        \
      (position, dProb, rProb))                                                                        \
    X(OnSpawnCoin, SpawnCoinObject, (Vector3 position, int score), (position, score))                  \
    X(OnUpdateBossHealthBar, UpdateBossHealthBar, (float health, float maxHealth, int state),          \
      (health, maxHealth, state))                                                                      \
    X(OnShowToast, ShowToast, (const std::string& msg, Color color), (msg, color))                     \
    X(OnLoadShip, LoadedShip, (), ())                                                                  \
    X(OnHidePlayerHealthBar, HidePlayerHealthBar, (), ())                                              \
    X(OnPlayerLowHealth, PlayerLowHealth, (bool isLowHealth), (isLowHealth))                           \
    X(OnPlayerTrungDoc, PlayerTrungDoc, (float toxicHealthRate), (toxicHealthRate))                    \
    X(OnPlayerToxicStart, PlayerToxicStart, (), ())                                                    \
    X(OnPlayerToxicEnd, PlayerToxicEnd, (), ())                                                        \
    X(OnShowPowerup, PUShow, (), ())                                                                   \
    X(OnClosePowerup, PUClose, (), ())                                                                 \
    X(OnMainShipRankup, MainShipRankup, (), ())                                                        \
    X(OnShowAds, ShowAdsLoading, (bool isShow), (isShow))                                              \
    /* act: run by the camera zoom when it ends */                                                     \
    X(OnBossStart, BossStart, (Delegate::CallbackCustom act), (std::move(act)))                        \
    X(OnBossFinish, BossFinish, (Delegate::CallbackCustom act), (std::move(act)))                      \
    X(OnDarknight, CallDarknight, (bool isDark), (isDark))                                             \
    /* duration: seconds */                                                                            \
    X(OnDarknightCustom, CallDarknightCustom, (bool isDark, float endAlpha, float duration),           \
      (isDark, endAlpha, duration))                                                                    \
    X(OnShowBossName, ShowBossName, (const std::string& name), (name))                                 \
    X(OnPlayerExplosion, PlayAudioWhenPlayerExplosion, (), ())                                         \
    X(OnTargetExplosion, PlayAudioWhenTargetExplosion, (), ())                                         \
    X(OnPlayStartEngineAudio, PlayStartEngineAudio, (), ())                                            \
    X(OnPlayWarningAudio, PlayWarningAudio, (), ())                                                    \
    X(OnPlayButtonAudio, PlayButtonAudio, (), ())                                                      \
    X(OnPlaySpinAudio, PlaySpinAudio, (), ())                                                          \
    X(OnStopSpinAudio, StopSpinAudio, (), ())                                                          \
    X(OnPlayBackgroundAudio, PlayBackgroundAudio, (), ())                                              \
    X(OnPlayLetsgoAudio, PlayLetsgoAudio, (), ())                                                      \
    X(OnPlayCongratulationAudio, PlayCongratulationAudio, (), ())                                      \
    X(OnCloseUIPanel, CloseUIPanel, (), ())                                                            \
    X(OnOpenMainShipPanel, OpenMainShipPanel, (), ())                                                  \
    X(OnLoadPlayerData, LoadPlayerData, (), ())                                                        \
    X(OnUpdateDiamondText, UpdateDiamondText, (int diamondCount), (diamondCount))                      \
    X(OnMoveInY, MakeMoveInY, (), ())                                                                  \
    X(OnMoveOutY, MakeMoveOutY, (), ())                                                                \
    X(OnUpdateLevelProgressBar, UpdateProgressBar,                                                     \
      (int subLvIndex, int waveIndex, int waveCount, float waveFillAmount),                            \
      (subLvIndex, waveIndex, waveCount, waveFillAmount))                                              \
    X(OnResetProgress, ResetProgress, (), ())                                                          \
    X(OnUpdateLevelLabel, UpdateLevelLabel, (int subLvIndex), (subLvIndex))                            \
    X(OnClearSublevel, ShowClearSubLevelText, (const std::string& content), (content))                 \
    X(OnUpdateLevelIndex, UpdateLevelIndexLabel, (int lv), (lv))

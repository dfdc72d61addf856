#pragma once
// The play scene's controller of the game: the game state, the counters of the level being
// played (coins, gems, revives), the play-area and bullet-area bounds everything is tested
// against, the player's stats at game start, and the flows that change the game as a whole
// (start, pause, back key and exit panel, revive, next game, back to home). It also drifts the
// background planets down the screen. Reached through GameController::Instance.
#include <array>
#include <string>
#include <vector>

#include "core/GameLinks.h"
#include "core/GameState.h"
#include "platform/Audio.h"
#include "platform/Resources.h"
#include "platform/Engine.h"

namespace sw {

class Template;

// What a won level paid. Stored at the moment of victory, together with the next level number,
// so a run closed at any later moment keeps both or (killed mid-write) neither; the victory panel
// only counts these up.
struct VictoryReward {
    bool paid = false;
    int level = 0;            // the level won (its levelIndex; the tutorial is 0)
    int coinsBefore = 0;      // the stored "coin" before the payout
    int coins = 0;            // coins collected in the level
    int levelBonusCoins = 0;  // LevelBonusCoins per level number (none in the tutorial)
    int gems = 0;             // gems collected in the level
    int winBonusGems = 0;
    int TotalCoins() const;   // coins + levelBonusCoins, held to the integer range
};

class GameController : public Behaviour {
    SW_COMPONENT(GameController)
public:
    static constexpr float PLAYER_START_Y = -3.2f;  // where the ship rests
    static const std::array<Color, 6> TARGET_COLOR_ARR;
    // Seconds after launch before GameLevel accepts writes.
    static constexpr float LEVEL_WRITE_GUARD = 5.0f;
    // The largest level bonus and win bonus content may set.
    static constexpr int MAX_BONUS = 1'000'000;

    static inline Ref<GameController> Instance;

    // --- scene-set ---
    std::string NoInternetText = "No internet connection";
    Ref<IRectArea> boundary;     // the play area (enemies, ship)
    Ref<IRectArea> bulletBound;  // where bullets live
    Ref<GameObject> pausePanel;
    Ref<ISettingsPanel> pause;   // shown in the pause panel
    Ref<GameObject> exitConfirmPanel;
    std::vector<AssetRef<Template>> planets;  // background planet templates
    float timeBetweenPlanets = 5.0f;       // s
    float planetsSpeed = 1.0f;             // world units per second, downward
    AudioClipRef startGameSound;           // played when play starts

    // --- state ---
    float _minX = 0, _minY = 0, _maxX = 0, _maxY = 0;
    float _bulletMinX = 0, _bulletMinY = 0, _bulletMaxX = 0, _bulletMaxY = 0;
    int ControlType = int(Controll::CONTROL_1);
    bool IsDisplayUIPanel = false;
    float _levelUpTime = 0;
    int WinBonusGems = 500;
    int LevelBonusCoins = 5;
    int WinBonusDiamond = 10;
    int LoseBonusDiamond = 5;
    int ScoreRatio = 100;
    GameState State = GameState::PAUSE;
    GameState StateBeforePause = GameState::PAUSE;
    std::vector<Ref<GameObject>> planetObjects;

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    // --- properties ---
    bool IsPlaying() const { return _isPlaying; }
    void SetIsPlaying(bool v) { _isPlaying = v; }
    int CoinCount() const { return _coin; }
    void SetCoinCount(int value);
    int DiamondCount() const { return _diamondCount; }
    void SetDiamondCount(int value);
    int RespawnCount() const { return _respawnCount; }
    void SetRespawnCount(int value);
    float CollisionDamage() const { return collisionDamage; }
    void SetCollisionDamage(float v) { collisionDamage = v; }
    int GameLevel() const;
    void SetGameLevel(int value);
    bool IsShowTutorial() const;
    // Puts a stored level that names no level back to `value`, whatever the guards of
    // SetGameLevel say: the repair of bad saved data is stored at once.
    void RepairGameLevel(int value);

    // The victory of level `levelIndex` (the level controller calls it when the last sub-level
    // ends): pays the level's coins, level bonus, gems and win bonus into "coin" and "diamond"
    // and stores the next level (under the same guards as SetGameLevel), all in one change.
    void StoreVictory(int levelIndex);
    // The last victory's payout (paid is false before the first victory of the run).
    const VictoryReward& LastVictory() const { return lastVictory_; }

    void SetGameConfig();
    void LoadLevelData();
    void LoadPlayerData();

    // --- bounds ---
    // (minX, minY, maxX, maxY) of a rectangle centred on position.
    static Vector4 CalculateBound(Vector3 position, Vector2 size);
    void SetupBoundary();
    bool CheckOutsideBoundary(float x, float y) const;   // a point on the edge is outside
    bool CheckBulletOutsideBound(float x, float y) const;
    bool CheckWhenDisablePlanet(float x, float y) const;
    // (-X, X, -Y, Y) with (X, Y) the world point of the screen's top-right corner.
    Vector4 GetBound() const;
    float GetCollisionDamage(bool isPlayer) const;
    Transform* FindTarget() const;

    // --- flows ---
    void PauseGame();
    // The app went to the background: a running level pauses as the pause button would (its
    // panel shows on return), unless it is the game's own full-screen advertisement or purchase
    // sheet that took the app away, which pauses and resumes the game in its own way. A level
    // already paused, a power-up choice or an ended level stay as they are. True when it paused.
    bool PauseForBackground();
    void Continue();
    void DisplayExitConfirmPanel(bool isVisible);
    void PauseGameAndDisplayExitPanel() { DisplayExitConfirmPanel(true); }
    void CloseExitConfirmPanel();
    void PlayRespawnAfterAds();
    Routine ResumeWhenRespawnAdsPlayed();
    void NextGame();
    void BackToHome();
    void TouchToPlayZoneMouseDownHandle(GameObject* gameObj);
    void PreventPlayerMove();
    void Unload();

    // Developer shortcuts (scene controls only).
    void Set1() { SetGameLevel(1); }
    void Set2() { SetGameLevel(2); }
    void Set3() { SetGameLevel(3); }
    void Set4() { SetGameLevel(4); }
    void SetLv(int lv) { SetGameLevel(lv); }
    void SetScore1() { SetCoinCount(120); }
    void SetScore2() { SetCoinCount(1380); }

    // --- planets ---
    void MakePlanetPool();

private:
    void HandleGameStart();
    void HandleBackKey();
    Routine PlanetRoutine();
    Routine ReactivateLater(Ref<GameObject> obj);

    bool CanWriteGameLevel() const;

    VictoryReward lastVictory_;
    bool _isPlaying = false;
    int _coin = 0;
    int _diamondCount = 0;
    int _respawnCount = 1;
    float collisionDamage = 15;
};

}  // namespace sw

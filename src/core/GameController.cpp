/*
 * Holds the counters, limits and state of a level and carries the game through start, pause,
 * respawn, victory payout and the way home. On the game-start event it marks the game as playing
 * and copies the saved stats, scaled by the ship's multipliers, to the current ship. The counter
 * setters also notify the event hub, so displays follow each change. SetupBoundary caches the
 * limits that the outside checks use and must run again whenever the rectangles change, as
 * BoundaryController does after a zoom. The ship, UI and sounds are reached through links that may
 * be empty, so they are tested before use.
 */
#include "core/GameController.h"

#include "core/CameraView.h"
#include "core/GameEvents.h"
#include "core/SavedKeys.h"
#include "core/TimeController.h"
#include "platform/Device.h"
#include "platform/Input.h"
#include "platform/KeyValueStore.h"
#include "core/Movers.h"
#include "core/RectArea.h"
#include "platform/Template.h"

namespace sw {

SW_REGISTER_COMPONENT(GameController);

namespace {
constexpr Color Rgb(int r, int g, int b) { return Color(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f); }


// Looked up anew on each call instead of being kept, because the ship can be replaced during a
// run. Null when there is no loader or no ship.
IPlayerShip* CurrentShip() {
    auto* loader = GameLinks::shipLoader.Get();
    return loader ? loader->CurrentShip() : nullptr;
}
}  // namespace

const std::array<Color, 6> GameController::TARGET_COLOR_ARR = {
    Rgb(141, 188, 28), Rgb(50, 157, 54), Rgb(232, 217, 2), Rgb(235, 178, 6), Rgb(221, 71, 26), Rgb(213, 2, 3)};

void GameController::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("NoInternetText", NoInternetText);
    v("boundary", boundary);
    v("bulletBound", bulletBound);
    v("pausePanel", pausePanel);
    v("pause", pause);
    v("exitConfirmPanel", exitConfirmPanel);
    v("planets", planets);
    v("timeBetweenPlanets", timeBetweenPlanets);
    v("planetsSpeed", planetsSpeed);
    v("startGameSound", startGameSound);
    v("ControlType", ControlType);
    v("WinBonusGems", WinBonusGems, 0, MAX_BONUS);
    v("LevelBonusCoins", LevelBonusCoins, 0, MAX_BONUS);
    v("collisionDamage", collisionDamage);
}

void GameController::Awake() {
    if (!Instance) Instance = this;
    SetGameConfig();
}

void GameController::SetGameConfig() {
    Device::SetSleepTimeout(Device::SLEEP_NEVER);
    Device::SetTargetFrameRate(60);
    Device::SetVSyncCount(1);
}

void GameController::Start() {
    if (auto* ev = Events()) ev->OnGameStart.Add(this, &GameController::HandleGameStart);
    MakePlanetPool();
    StartRoutine(PlanetRoutine());
    SetupBoundary();
}

void GameController::HandleGameStart() {
    SetIsPlaying(true);
    LoadPlayerData();
    State = GameState::PLAYING;
    if (auto* sounds = GameLinks::sounds.Get(); sounds && !startGameSound.Empty())
        sounds->PlayOnSoundChannel(startGameSound);
}

void GameController::Update() {
    // The back key exists on Android only; desktop Escape stays free for the developer.
    if (Device::Platform() != RuntimePlatform::Android) return;
    if (Input::GetKeyDown(KeyCode::Escape)) HandleBackKey();
}

void GameController::HandleBackKey() {
    // An open panel takes the back key first; with none open, the key asks whether to leave.
    if (!IsDisplayUIPanel) DisplayExitConfirmPanel(true);
    else if (auto* ev = Events()) ev->CloseUIPanel();
}

// --- counters ------------------------------------------------------------------

void GameController::SetCoinCount(int value) {
    _coin = value;
    if (auto* ev = Events()) ev->UpdateCoinKeeper(value);
}

void GameController::SetDiamondCount(int value) {
    int today = PlayerPrefs::GetInt(TimePref::GEMS_TODAY, SavedDefaults::GEMS_TODAY);
    int cap = TimeController::Instance ? TimeController::Instance->MaxGemsPerDay : TimeController::DEFAULT_MAX_GEMS_PER_DAY;
    // Just a rise counts towards the day's gems, so the reset to 0 in LoadLevelData leaves the
    // tally alone. The cap limits the tally, not the counter: with 8 of 10 today and a counter
    // going from 3 to 7, the tally stops at 10 and the counter still becomes 7.
    if (today < cap && value > _diamondCount) {
        // Widened before subtracting, since the difference of two ints may not fit in an int.
        int64_t gained = int64_t(value) - _diamondCount;
        int total = int(std::clamp<int64_t>(today + gained, 0, cap));
        PlayerPrefs::SetInt(TimePref::GEMS_TODAY, total);
    }
    _diamondCount = value;
    if (auto* ev = Events()) ev->UpdateDiamondText(value);
}

void GameController::SetRespawnCount(int value) {
    _respawnCount = value;
    if (auto* ev = Events()) ev->UpdateRespawnCount(value);
}

int GameController::GameLevel() const { return PlayerPrefs::GetInt(PrefID::NEXT_LEVEL_ID, SavedDefaults::NEXT_LEVEL); }

bool GameController::CanWriteGameLevel() const {
    if (IsShowTutorial()) return false;
    // Measured in real time, so a pause that sets the time scale to 0 does not lengthen the guard.
    return Time::realtimeSinceStartup - _levelUpTime > LEVEL_WRITE_GUARD;
}

void GameController::SetGameLevel(int value) {
    // A refused write leaves both the store and the label as they were, and the caller is not
    // told.
    if (!CanWriteGameLevel()) return;
    PlayerPrefs::SetInt(PrefID::NEXT_LEVEL_ID, value);
    if (auto* ev = Events()) ev->UpdateLevelIndexLabel(value);
}

// Skips the guard that SetGameLevel obeys, so it writes during the tutorial and right after a
// level-up as well.
void GameController::RepairGameLevel(int value) {
    PlayerPrefs::SetInt(PrefID::NEXT_LEVEL_ID, value);
    if (auto* ev = Events()) ev->UpdateLevelIndexLabel(value);
}

int VictoryReward::TotalCoins() const { return SaturatingAdd(coins, levelBonusCoins); }

// Adds the level's earnings to the saved balances and keeps a record of the payout. With 1000
// coins saved, 250 collected and LevelBonusCoins of 100 at level 3, the total is 250 + 300 = 550
// and 1550 is stored. Call it once per win: the counters are not cleared here, that is left to
// LoadLevelData.
void GameController::StoreVictory(int levelIndex) {
    VictoryReward r;
    r.paid = true;
    r.level = levelIndex;
    // Read before the write below, so the record keeps the balance from before the payout.
    r.coinsBefore = PlayerPrefs::GetInt(PrefID::COIN_COUNT_ID, SavedDefaults::COIN);
    r.coins = CoinCount();
    // The tutorial is level 0 and pays no level bonus.
    r.levelBonusCoins = IsShowTutorial() ? 0 : SaturatingMul(LevelBonusCoins, std::max(levelIndex, 0));
    r.gems = DiamondCount();
    r.winBonusGems = WinBonusDiamond;
    int gemsBefore = PlayerPrefs::GetInt(PrefID::DIAMOND_COUNT_ID, SavedDefaults::DIAMOND);
    std::vector<std::pair<std::string, PrefValue>> changes = {
        {PrefID::COIN_COUNT_ID, SaturatingAdd(r.coinsBefore, r.TotalCoins())},
        {PrefID::DIAMOND_COUNT_ID, SaturatingAdd(gemsBefore, SaturatingAdd(r.gems, r.winBonusGems))},
    };
    int next = SaturatingAdd(levelIndex, 1);
    // Asked once and remembered, because the answer depends on the clock: asking again below could
    // give a label that disagrees with the store. When it is false, as in the tutorial, coins and
    // gems are still paid but the next level is not written.
    bool levelStored = CanWriteGameLevel();
    if (levelStored) changes.emplace_back(PrefID::NEXT_LEVEL_ID, next);
    // Balances and level go into the store through a single call instead of one write each.
    PlayerPrefs::SetMany(changes);
    lastVictory_ = r;
    if (levelStored)
        if (auto* ev = Events()) ev->UpdateLevelIndexLabel(next);
}

bool GameController::IsShowTutorial() const { return PlayerPrefs::GetInt(SavedKeys::TUTO, SavedDefaults::TUTO) == 1; }

// Starts the level's own counters at zero; the saved balances are not touched.
void GameController::LoadLevelData() {
    SetCoinCount(0);
    SetDiamondCount(0);
}

void GameController::LoadPlayerData() {
    SetRespawnCount(PlayerPrefs::GetInt(PrefID::RESPAWN_COUNT_ID, SavedDefaults::RESPAWN));
    IPlayerShip* ship = CurrentShip();
    if (ship) {
        // Saved values are bases that the ship scales: 300 health with a multiplier of 1.2 gives
        // 360. The critical rate is the exception among the ship's bonuses, as its extension is
        // added. All bases are set before ResetCurrentStats and the health-bar reset, so both find
        // the new ones.
        ship->SetMaxHealth(PlayerPrefs::GetFloat(PrefID::HEALTH_ID, SavedDefaults::HEALTH) * ship->HealthMultiplier());
        ship->SetInitDamage(PlayerPrefs::GetFloat(PrefID::PLAYER_DAMAGE_ID, SavedDefaults::BULLET_DAMAGE) * ship->DamageMultiplier());
        ship->SetGunsInitFireSpeed(PlayerPrefs::GetFloat(PrefID::FIRE_SPEED_ID, SavedDefaults::FIRE_SPEED) * ship->FireSpeedMultiplier());
        ship->ResetPowerupEffects();
        ship->SetPlayerCriticalRate(PlayerPrefs::GetFloat(PrefID::CRITICAL_RATE_ID, SavedDefaults::CRITICAL_RATE) +
                                    ship->CriticalRateExtension());
        ship->SetPlayerCriticalPercents(PlayerPrefs::GetFloat(PrefID::CRITICAL_PERCENT_ID, SavedDefaults::CRITICAL_PERCENTS));
    }
    ControlType = PlayerPrefs::GetInt(PrefID::CONTROL_TYPE_ID, SavedDefaults::CONTROL);
    if (ship) ship->ResetCurrentStats();
    if (auto* ev = Events()) ev->ResetPlayerHealthBar();
    // The health-bar handler may replace the ship; ask again.
    if ((ship = CurrentShip())) ship->SetWeaponLevel(PlayerPrefs::GetInt(PrefID::WEAPON_LEVEL_ID, SavedDefaults::WEAPON));
}

// --- bounds --------------------------------------------------------------------

Vector4 GameController::CalculateBound(Vector3 position, Vector2 size) {
    // Packed as min x, min y, max x, max y: centre (0, 1) and size (6, 10) give (-3, -4, 3, 6).
    // GetBound uses another order, so the two results cannot be swapped.
    return {position.x - size.x / 2, position.y - size.y / 2, position.x + size.x / 2, position.y + size.y / 2};
}

void GameController::SetupBoundary() {
    Vector3 centre;
    Vector2 size;
    // When the rectangle cannot be read, the previous limits stay in force. The bullet area below
    // is handled separately in the same way.
    if (RectArea::Get(boundary.Get(), centre, size)) {
        Vector4 b = CalculateBound(centre, size);
        _minX = b.x; _minY = b.y; _maxX = b.z; _maxY = b.w;
    }
    if (RectArea::Get(bulletBound.Get(), centre, size)) {
        Vector4 b = CalculateBound(centre, size);
        _bulletMinX = b.x; _bulletMinY = b.y; _bulletMaxX = b.z; _bulletMaxY = b.w;
    }
}

bool GameController::CheckOutsideBoundary(float x, float y) const {
    // The comparisons are strict, so a point exactly on an edge is already outside. Written as a
    // negated inside test, it also reports a NaN coordinate as outside.
    return !(_minX < x && x < _maxX && _minY < y && y < _maxY);
}

bool GameController::CheckBulletOutsideBound(float x, float y) const {
    return !(_bulletMinX < x && x < _bulletMaxX && _bulletMinY < y && y < _bulletMaxY);
}

// Looks at the bottom edge alone, so a planet above or beside the play area is not reported.
bool GameController::CheckWhenDisablePlanet(float, float y) const { return y < _minY; }

Vector4 GameController::GetBound() const {
    Vector2 tr = CameraView::TopRightWorld();
    // Left, right, bottom, top of the camera's view, not of the boundary rectangle. Mirroring the
    // top-right corner assumes a view centred on the origin.
    return {-tr.x, tr.x, -tr.y, tr.y};
}

float GameController::GetCollisionDamage(bool isPlayer) const {
    float d = collisionDamage;
    IPlayerShip* ship = CurrentShip();
    // The power-up's share e moves damage from the ship to the enemy. With collisionDamage 100, e
    // = 0.3 and an enemy ratio of 2, the ship takes 70 and the enemy 60; with e = 0 both take 100.
    float e = ship ? ship->CollisionDamagePUEffect() : 0.0f;
    if (e == 0) return d;
    if (isPlayer) return (1 - e) * d;
    // The ship cannot be null here: without one e is 0 and the function has already returned.
    return e * (ship->CollisionDamageEnemyRatio() * d);
}

Transform* GameController::FindTarget() const {
    IPlayerShip* ship = CurrentShip();
    // Null while no ship is loaded, so callers have to test the result.
    return ship ? ship->ShipTransform() : nullptr;
}

// --- flows ---------------------------------------------------------------------

void GameController::PauseGame() {
    // A level that is already won or lost can be neither paused nor resumed.
    if (State == GameState::VICTORY || State == GameState::GAMEOVER) return;
    // One call serves both directions: IsPlaying decides whether to open the panel and stop time
    // or to close it and set time back to 1. State is not written here, so it cannot be used to
    // tell a paused level from a running one.
    bool wasPlaying = IsPlaying();
    SetIsPlaying(!wasPlaying);
    if (wasPlaying) {
        // The settings are prepared before the panel that shows them becomes visible.
        if (auto* settings = pause.Get()) settings->InitForInGame();
        if (pausePanel) pausePanel->SetActive(true);
        Time::timeScale = 0;
    } else {
        if (pausePanel) pausePanel->SetActive(false);
        Time::timeScale = 1;
    }
}

bool GameController::PauseForBackground() {
    if (Device::IsOwnFullScreenShowing()) return false;
    // Only a level in play: PauseGame toggles, so a paused level must not be unpaused, and a
    // power-up choice (not playing, time running) has nothing that can hurt the ship.
    if (State != GameState::PLAYING || !IsPlaying() || Time::timeScale == 0) return false;
    PauseGame();
    // True means that this very call paused the level.
    return true;
}

void GameController::Continue() { Time::timeScale = 1; }

void GameController::DisplayExitConfirmPanel(bool isVisible) {
    if (exitConfirmPanel) exitConfirmPanel->SetActive(isVisible);
    // Works through the time scale and leaves IsPlaying and State alone, unlike PauseGame.
    Time::timeScale = isVisible ? 0.0f : 1.0f;
}

void GameController::CloseExitConfirmPanel() {
    Log::Info("NO click");
    DisplayExitConfirmPanel(false);
}

void GameController::PlayRespawnAfterAds() {
    auto* ev = Events();
    if (ev) ev->RespawnAdsPlayed();
    // Playing and State are set between the two events, so listeners of ResumeGameAfterReset find
    // the game already running.
    SetIsPlaying(true);
    State = GameState::PLAYING;
    if (ev) ev->ResumeGameAfterReset();
}

Routine GameController::ResumeWhenRespawnAdsPlayed() {
    // The wait runs in scaled time, so it does not end while the time scale is 0. After it come
    // the same steps as in PlayRespawnAfterAds, without the RespawnAdsPlayed event.
    co_await Wait(0.1f);
    SetIsPlaying(true);
    State = GameState::PLAYING;
    if (auto* ev = Events()) ev->ResumeGameAfterReset();
    Log::Info("TEST");
}

void GameController::NextGame() {
    Time::timeScale = 1;
    auto* ev = Events();
    if (ev) ev->HandleNextButtonClick();
    if (auto* panel = GameLinks::levelEndPanel.Get()) panel->DoFadeOut();
    if (ev) ev->MakeMoveOutY();
    if (ev) ev->DestroyAllTarget();
    if (auto* ui = GameLinks::ui.Get()) ui->StartGameEffect();
    // A ship on trial is given up here, also when the call comes from BackToHome.
    if (auto* loader = GameLinks::shipLoader.Get(); loader && loader->IsTryingShip()) loader->EndTrial();
}

void GameController::BackToHome() {
    // Set first, so PauseGame refuses to act while the way home is under way.
    State = GameState::GAMEOVER;
    if (pausePanel) pausePanel->SetActive(false);
    // Needed before BossFinish: the camera zoom that runs the callback waits in scaled time and
    // would hang at its first step if the game was paused.
    Time::timeScale = 1;
    auto* ev = Events();
    if (!ev) return;
    ev->HidePlayerHealthBar();
    ev->HideDarkNight();
    ev->PlayerLowHealth(false);
    // The callback may run many frames later, after the zoom has ended, so it tests a Ref instead
    // of relying on this still being there.
    Ref<GameController> self = this;
    // NextGame waits for the camera to be back at its normal size; if it already is, the zoom has
    // no steps and the callback follows at once.
    ev->BossFinish([self] {
        if (auto* hub = Events()) hub->UpdateBossHealthBar(0, 0, 2);
        if (self) self->NextGame();
    });
}

void GameController::TouchToPlayZoneMouseDownHandle(GameObject* gameObj) {
    if (!gameObj) return;
    // Hidden for half a second so that a quick second touch does not hit the zone again.
    // ReactivateLater holds a Ref because the object may be destroyed in the meantime.
    gameObj->SetActive(false);
    StartRoutine(ReactivateLater(gameObj));
}

Routine GameController::ReactivateLater(Ref<GameObject> obj) {
    co_await Wait(0.5f);
    if (obj) obj->SetActive(true);
}

void GameController::PreventPlayerMove() {
    Log::Info("OK");
    if (auto* ship = CurrentShip()) ship->StopAllTweens();
}

void GameController::Unload() {
    // This is the mark DataLoader takes for an unseeded store, so the next load writes the
    // first-run values again. The five upgrade levels are cleared here because the seed does not
    // write them.
    PlayerPrefs::SetInt(SavedKeys::LOADED, -1);
    for (int i = 0; i <= 4; ++i) PlayerPrefs::SetInt(SavedKeys::Upgrade(i), 0);
}

// --- planets -------------------------------------------------------------------

void GameController::MakePlanetPool() {
    for (auto& planet : planets) {
        GameObject* copy = planet.Get() ? Instantiate(planet) : nullptr;
        // Entries without a usable template are skipped, so the pool can be smaller than planets
        // or even empty.
        if (!copy) continue;
        copy->SetActive(false);
        // planetsSpeed is how fast they come down; the mover's speed is signed, negative is down
        // (the pool only takes back a planet that has left through the bottom).
        if (auto* mover = copy->GetComponent<DirectMoving>()) mover->speed = -std::fabs(planetsSpeed);
        planetObjects.push_back(copy);
    }
}

Routine GameController::PlanetRoutine() {
    for (;;) {
        // Waiting comes before the empty check on purpose: with the wait after it, an empty pool
        // would spin here forever without giving control back.
        co_await Wait(timeBetweenPlanets);
        if (planetObjects.empty()) continue;
        int index = Random::Range(0, int(planetObjects.size()));
        if (auto& planet = planetObjects[size_t(index)]) {
            planet->SetActive(true);
            Vector3 p = planet->transform()->Position();
            // The planet keeps its x and restarts at height 10. planetPooling switches it off
            // below -15, so a fall covers 25 units, about 12.5 s at a speed of 2.
            planet->transform()->SetPosition(Vector3(p.x, 10.0f, 0.0f));
        }
    }
}

}  // namespace sw

#include "bot/AutoPlay.h"

#include "bot/AutoPlayHazards.h"

#include <cmath>
#include <cstdio>

#include "bosses/BaseShell.h"
#include "bosses/BossCore.h"
#include "core/GameController.h"
#include "core/GameEvents.h"
#include "core/SavedKeys.h"
#include "enemies/Enemy.h"
#include "core/Movers.h"
#include "levels/Levels.h"
#include "platform/Camera.h"
#include "platform/Device.h"
#include "platform/Input.h"
#include "platform/KeyValueStore.h"
#include "platform/Screen.h"
#include "platform/ui/RectTransform.h"
#include "platform/vendor/DesktopOverlay.h"
#include "platform/vendor/DesktopVendors.h"
#include "powerups/PowerupController.h"
#include "player/Player.h"
#include "player/PlayerMoving.h"
#include "player/PlayerShipLoader.h"
#include "projectiles/BulletController.h"
#include "projectiles/Toxic.h"

namespace sw {

namespace {
AutoPlay* gCurrent = nullptr;
constexpr float HOME_WAIT_FRAMES = 30;     // frames on the home screen before the tap
constexpr float LOOK_AHEAD = 1.1f;         // s of enemy-bullet flight the bot considers
constexpr float DODGE_HALF_WIDTH = 0.6f;   // how close (x) a bullet may pass the ship
constexpr float STEP_X = 0.15f;

Vector2 ToScreen(Vector3 world) {
    if (auto* cam = Camera::Main()) {
        Vector3 s = cam->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    return {0, 0};
}

struct Threat {
    Vector2 position, velocity;
};

std::vector<Threat> EnemyBullets(const BotSight& sight) {
    std::vector<Threat> out;
    for (auto* b : sight.bullets) {
        GameObject* go = b->gameObject();
        if (go->CompareTag("Bullet")) continue;
        // A lobbed glob flies over everything to its mark: the hazards weigh where it lands.
        if (dynamic_cast<ToxicBulletController*>(b)) continue;
        Vector3 v{0, -3, 0};
        if (auto* m = go->GetComponent<DirectMoving>()) v = m->Velocity();
        Vector3 p = go->transform()->Position();
        out.push_back({{p.x, p.y}, {v.x, v.y}});
    }
    return out;
}

float Danger(float x, float shipY, const std::vector<Threat>& threats) {
    float danger = 0;
    for (const auto& t : threats) {
        float dy = t.position.y - shipY;
        if (std::fabs(dy) < 0.45f && std::fabs(t.position.x - x) < DODGE_HALF_WIDTH) danger += 4;
        if (t.velocity.y >= -0.01f || dy < 0) continue;
        float time = dy / -t.velocity.y;
        if (time > LOOK_AHEAD) continue;
        float bx = t.position.x + t.velocity.x * time;
        if (std::fabs(bx - x) < DODGE_HALF_WIDTH) danger += 1.5f - time;
    }
    return danger;
}
// --- bosses ---

// The live boss of the running wave, if any.
BaseShell* LiveBoss(const BotSight& sight) {
    for (auto* b : sight.bosses)
        if (b->isActive && !b->isDestroyed) return b;
    return nullptr;
}

// Keeps the ship out of a core's locked aim line (from its warning to the end of the beam) and
// out of the close-range radius of the bosses that have a sword.
float BossDanger(BaseShell* boss, float x, float shipY) {
    if (!boss) return 0;
    float danger = 0;
    if (BaseCore* core = boss->bossCore.Get(); core && core->IsAttacking) {
        Vector3 o = core->transform()->Position();
        Vector3 d = core->transform()->Down();
        if (d.y < -0.05f) {
            float lineX = o.x + d.x * (shipY - o.y) / d.y;
            if (std::fabs(lineX - x) < 1.1f) danger += 6;
        }
    }
    if (auto* ronin = dynamic_cast<RoninShell*>(boss)) {
        Vector3 b = ronin->transform()->Position();
        float dx = x - b.x, dy = shipY - b.y;
        float r = ronin->detectRadius + 0.6f;
        if (dx * dx + dy * dy < r * r) danger += 6;
    }
    return danger;
}
}  // namespace

std::string AutoPlayResult::Line() const {
    if (!started) return "autoplay: no level started (" + notStarted + ")";
    char buf[160];
    std::snprintf(buf, sizeof buf, "autoplay: %s level %d coins %d time %.1fs", victory ? "victory" : "defeat", level,
                  coins, seconds);
    return buf;
}

AutoPlay::AutoPlay() {
    gCurrent = this;
    Input::InstallFrameHook();
    system_ = World::Get().AddSystem(Phase::Input, [this] { Step(); }, 100);
}

AutoPlay::~AutoPlay() {
    if (gCurrent == this) gCurrent = nullptr;
    if (toastToken_)
        if (auto* ev = GameEvents::Instance.Get()) ev->OnShowToast.Remove(toastToken_);
}

AutoPlay& AutoPlay::Install(bool quitWhenDone, float maxSeconds) {
    auto& bot = World::Get().Service<AutoPlay>();
    bot.quitWhenDone_ = quitWhenDone;
    bot.maxSeconds_ = maxSeconds;
    return bot;
}

AutoPlay* AutoPlay::Current() { return gCurrent; }

float AutoPlay::ChooseX(float shipX, float shipY, float minX, float maxX, float wantX) {
    const BotSight sight = BotSight::Look();
    return ChooseX(sight, BotHazards::Gather(sight, shipY), shipX, shipY, minX, maxX, wantX);
}

float AutoPlay::ChooseX(const BotSight& sight, const BotHazards& hazards, float shipX, float shipY, float minX, float maxX,
                        float wantX) {
    auto threats = EnemyBullets(sight);
    BaseShell* boss = LiveBoss(sight);   // looked up once: it is the same for every x weighed
    float best = shipX, bestCost = 1e9f;
    for (float x = minX; x <= maxX + 1e-4f; x += STEP_X) {
        float cost = (Danger(x, shipY, threats) + hazards.Cost(x, shipY) + BossDanger(boss, x, shipY)) * 10 +
                     std::fabs(x - wantX) * 0.5f +
                     std::fabs(x - shipX) * 0.3f;
        if (cost < bestCost) {
            bestCost = cost;
            best = x;
        }
    }
    return best;
}

void AutoPlay::Step() {
    auto* gc = GameController::Instance.Get();
    switch (stage_) {
        case Stage::WaitHome:
            if (!gc || !PlayerShipLoader::Instance) {
                if (++sceneFrames_ > SCENE_FRAMES_BEFORE_GIVING_UP) {
                    result_.notStarted = "no play scene";
                    Finish(false);
                }
                return;
            }
            if (gc->State == GameState::PLAYING) return;
            if (++homeFrames_ < HOME_WAIT_FRAMES) return;
            // The bot plays the stored level: a store still in the tutorial skips it, as the
            // developer control does.
            if (PlayerPrefs::GetInt(SavedKeys::TUTO, SavedDefaults::TUTO) == 1) {
                PlayerPrefs::SetInt(SavedKeys::TUTO, 0);
                Log::Info("autoplay: tutorial skipped");
            }
            stage_ = Stage::Tap;
            // A refusal to start (no internet, a level that cannot load) comes as a toast.
            if (auto* ev = GameEvents::Instance.Get(); ev && !toastToken_)
                toastToken_ = ev->OnShowToast.Add([this](std::string text, Color) { lastToast_ = text; });
            // The touch-to-play zone covers the lower screen; the finger lands below the ship.
            Input::SetPointer(true, ToScreen(Vector3(0, Player::START_Y - 0.5f, 0)));
            return;
        case Stage::Tap:
            if (!gc) return;
            if (gc->State != GameState::PLAYING) {
                if (++tapFrames_ > TAP_FRAMES_BEFORE_GIVING_UP) return FinishWithoutStart();
                // Lift and touch again now and then: a refused tap is not repeated by holding.
                bool down = tapFrames_ % 60 < 50;
                Input::SetPointer(down, ToScreen(Vector3(0, Player::START_Y - 0.5f, 0)));
                return;
            }
            result_.started = true;
            startTime_ = Time::time;
            stage_ = Stage::Play;
            [[fallthrough]];
        case Stage::Play: {
            if (!gc) return;
            if (auto* loader = LevelLoader::Instance.Get())
                if (auto* level = loader->CurrentLevel())
                    if (auto* lc = level->GetComponent<LevelController>()) result_.level = lc->levelIndex;
            // Only what the store holds: a victory stores the level's coins at once, a defeat none.
            result_.coins = 0;
            if (gc->State == GameState::VICTORY) {
                if (gc->LastVictory().paid) result_.coins = gc->LastVictory().coins;
                return Finish(true);
            }
            if (gc->State == GameState::GAMEOVER) return Finish(false);
            if (Time::time - startTime_ > maxSeconds_) return Finish(false);
            if (CloseAdvertisement() || ChoosePowerUp()) return;
            Steer();
            return;
        }
        case Stage::Done:
            return;
    }
}

void AutoPlay::Steer() {
    auto* loader = PlayerShipLoader::Instance.Get();
    Player* ship = loader ? loader->GetPlayer() : nullptr;
    PlayerMoving* moving = loader ? loader->GetPlayerMoving() : nullptr;
    if (!ship || !moving) return;
    Vector3 s = ship->transform()->Position();
    // Under the lowest enemy on screen (it is the one the guns reach first).
    // What is in the world this frame, looked at once for the aim and the dodge.
    const BotSight sight = BotSight::Look();
    float want = s.x, lowest = 1e9f;
    for (auto* e : sight.enemies) {
        Vector3 p = e->transform()->Position();
        if (p.y > 5.3f || e->isDestroyed) continue;
        if (p.y < lowest - 0.3f || (std::fabs(p.y - lowest) <= 0.3f && std::fabs(p.x - s.x) < std::fabs(want - s.x))) {
            lowest = std::min(lowest, p.y);
            want = p.x;
        }
    }
    if (lowest > 1e8f)
        if (BaseShell* boss = LiveBoss(sight)) want = boss->transform()->Position().x;  // no minion lower: the boss
    // The obstacles are gathered once a frame: the aim and the dodge both weigh them.
    const BotHazards hazards = BotHazards::Gather(sight, Player::START_Y);
    want = HazardAim(hazards, s.x, Player::START_Y, want, lowest);
    float minX = moving->borders.minX, maxX = moving->borders.maxX;
    if (maxX <= minX) minX = -2.6f, maxX = 2.6f;
    targetX_ = ChooseX(sight, hazards, s.x, Player::START_Y, minX, maxX, std::clamp(want, minX, maxX));
    Input::SetPointer(true, ToScreen(Vector3(targetX_, Player::START_Y - moving->yOffset, 0)));
}

void AutoPlay::FinishWithoutStart() {
    if (Device::InternetReachability() == NetworkReachability::NotReachable) result_.notStarted = "offline";
    else result_.notStarted = lastToast_.empty() ? "the tap started nothing" : lastToast_;
    Finish(false);
}

float AutoPlay::HazardAim(const BotHazards& hazards, float shipX, float shipY, float want, float lowestEnemyY) {
    // A fence coming down is broken at a post; a meteorite or block in the lane is shot first.
    float aim = want;
    if (hazards.FenceAim(shipX, shipY, aim)) return aim;
    if (hazards.hasLaneTarget && hazards.laneTargetY < lowestEnemyY + 0.5f) return hazards.laneTargetX;
    return want;
}

// --- the power-up choice ---

namespace {
// The kinds the bot takes first, best first.
constexpr const char* CARD_PREFERENCE[] = {"PowerUpDamage", "PowerUpFirespeed", "PowerUpBullet", "PowerUpCriticalRate"};

int CardRank(const PowerupSelectionController& card) {
    const PUData* d = card.data;
    if (!d || card.selectedIndex < 0 || card.selectedIndex >= d->Count()) return 100;
    const BasePowerUp* pu = d->Data[size_t(card.selectedIndex)].LazyPowerUp();
    for (int i = 0; pu && i < int(std::size(CARD_PREFERENCE)); ++i)
        if (std::string(pu->TypeName()) == CARD_PREFERENCE[i]) return i;
    return 50;
}

Vector2 CardCentre(const PowerupSelectionController& card) {
    auto* rt = dynamic_cast<RectTransform*>(card.transform());
    if (!rt) return {0, 0};
    Rect r = rt->WorldRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}
}  // namespace

bool AutoPlay::ChoosePowerUp() {
    auto* pc = PowerupController::Instance.Get();
    if (!pc || !pc->IsOpen()) {
        cardFrames_ = 0;
        return false;
    }
    if (!pc->IsSpinFinished()) {
        // Lift the steering finger and wait for the cards to settle.
        Input::SetPointer(false, ToScreen(Vector3(targetX_, Player::START_Y - 0.5f, 0)));
        return true;
    }
    PowerupSelectionController* best = nullptr;
    for (auto& ref : pc->selectionButtons) {
        auto* card = ref.Get();
        if (!card || !card->gameObject()->ActiveInHierarchy()) continue;
        if (!best || CardRank(*card) < CardRank(*best)) best = card;
    }
    if (!best) return true;
    Vector2 at = CardCentre(*best);
    // Press, hold a frame, release: a tap on the card's button.
    ++cardFrames_;
    if (cardFrames_ <= 2) Input::SetPointer(true, at);
    else {
        Input::SetPointer(false, at);
        cardFrames_ = 0;
    }
    return true;
}

bool AutoPlay::CloseAdvertisement() {
    if (!DesktopOverlay::IsModalOpen()) {
        adFrames_ = 0;
        return false;
    }
    auto layout = OverlayLayout::For(float(Screen::width), float(Screen::height));
    Rect b = layout.closeButton;
    Vector2 at{b.x + b.width / 2, float(Screen::height) - (b.y + b.height / 2)};  // bottom-left origin
    // Tap every half second until the countdown lets it close.
    ++adFrames_;
    Input::SetPointer(adFrames_ % 30 == 1, at);
    return true;
}

void AutoPlay::Finish(bool victory) {
    stage_ = Stage::Done;
    result_.finished = true;
    result_.victory = victory;
    result_.seconds = result_.started ? Time::time - startTime_ : 0;
    Input::SetPointer(false, ToScreen(Vector3(targetX_, Player::START_Y - 0.5f, 0)));
    std::string line = result_.Line();
    Log::Info("{}", line);
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    if (quitWhenDone_) Device::Quit();
}

}  // namespace sw

#pragma once
// The bot behind --autoplay: it plays through the same touch input a player uses (Input::
// SetPointer), taps the touch-to-play zone, then holds a finger below the ship and steers it
// under the nearest enemy while keeping clear of enemy bullets. At a power-up choice it waits for
// the cards to settle and taps the first one of its preference (damage, fire speed, multi shot,
// critical chance; else the leftmost card); it closes advertisements once they may be closed. When the level ends it prints one
// result line and, when asked, ends the run.
#include <string>

#include "platform/Engine.h"

namespace sw {

struct BotHazards;
struct BotSight;

struct AutoPlayResult {
    bool finished = false;
    bool started = false;  // a level started after the tap
    bool victory = false;
    int level = 0;      // the level played (the template's levelIndex)
    int coins = 0;      // coins of the level that were stored (a defeat stores none)
    float seconds = 0;  // game time from the tap to the end
    std::string notStarted;  // why no level started: "offline", a toast's text, ...
    // "autoplay: victory level 1 coins 120 time 83.4s", or
    // "autoplay: no level started (offline)".
    std::string Line() const;
};

class AutoPlay : public WorldService {
public:
    // Installs the bot in the current world. quitWhenDone ends the run after the result line;
    // maxSeconds of game time after the tap count as a defeat.
    static AutoPlay& Install(bool quitWhenDone, float maxSeconds = 900);
    static AutoPlay* Current();

    const AutoPlayResult& Result() const { return result_; }
    // The x the bot steers the ship to this frame (world units), for tests.
    float TargetX() const { return targetX_; }
    // The pointer's world position the bot holds (ship position minus the control offset).
    static float ChooseX(float shipX, float shipY, float minX, float maxX, float wantX);

    AutoPlay();
    ~AutoPlay() override;

private:
    enum class Stage { WaitHome, Tap, Play, Done };
    void Step();
    void Steer();
    void Finish(bool victory);
    void FinishWithoutStart();
    // Game time the bot taps the touch-to-play zone before it reports that no level started.
    static constexpr int TAP_FRAMES_BEFORE_GIVING_UP = 600;
    // Frames the bot waits for a play scene (its game controller and ship loader) before it
    // reports that none came: a scene that failed to load must not leave a headless run waiting.
    static constexpr int SCENE_FRAMES_BEFORE_GIVING_UP = 60 * 60;
    // The power-up choice: true while the bot is busy with the panel (no steering then).
    bool ChoosePowerUp();
    // A full-screen advertisement over the game: taps its close button once it may close.
    bool CloseAdvertisement();
    // The x to aim at once the obstacles are counted (fence posts, meteorites and blocks in the lane).
    static float HazardAim(const BotHazards& hazards, float shipX, float shipY, float want, float lowestEnemyY);
    // ChooseX with what is in the world and the obstacles of this frame already gathered (Steer
    // gathers them once).
    static float ChooseX(const BotSight& sight, const BotHazards& hazards, float shipX, float shipY, float minX, float maxX,
                         float wantX);

    Stage stage_ = Stage::WaitHome;
    int homeFrames_ = 0;
    int tapFrames_ = 0;
    int sceneFrames_ = 0;
    std::string lastToast_;
    uint64_t toastToken_ = 0;
    float startTime_ = 0;
    bool quitWhenDone_ = false;
    float maxSeconds_ = 900;
    float targetX_ = 0;
    int system_ = 0;
    int cardFrames_ = 0;  // frames since the bot began its tap on a card
    int adFrames_ = 0;
    AutoPlayResult result_;
};

}  // namespace sw

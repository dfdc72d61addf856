#pragma once
// The choice of power-ups between waves. A power-up wave stops play and opens the panel; each
// card spins like a slot machine through random pictures and stops on a row drawn by weighted
// chance; the player taps one, its power-up is applied at its current level, the panel closes
// and the sub-level's next wave loads.
//
//   closed -> opening (0.2 s) -> spinning (1.5 s) -> waiting for a tap -> closing (1 s) -> closed
//
// PowerupController owns the draw and the levels (one per play scene, on the panel template);
// PowerupSelectionController is one card.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/GameLinks.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Tween.h"
#include "powerups/PowerUps.h"

namespace sw {

class Animator;
class Button;
class CanvasGroup;
class IAdsClient;
class Image;
class Player;
class Text;
class PowerupController;

class PowerupSelectionController : public Behaviour {
    SW_COMPONENT(PowerupSelectionController)
public:
    static constexpr int SPIN_STEPS = 5;
    static constexpr float STEP_DURATION = 0.25f;  // s of each of the first four steps
    static constexpr float BOB_DISTANCE = 20;      // canvas units
    static constexpr float BOB_DURATION = 1;       // s each way

    const PUData* data = nullptr;  // the controller's list while this card shows a row
    Ref<PowerupController> controller;
    Ref<Image> image;              // the card picture; it moves
    Ref<Transform> endImage;       // its local y marks where a spin step ends
    Ref<Image> iconImage;
    Ref<Text> levelText;
    Ref<GameObject> highLevelAnim;
    Ref<Button> button;            // the card's button (HandleOnClick)
    int pscIndex = 0;
    Vector3 initPos{0, 0, 0};      // the picture's start position
    int randIndex = 0;
    bool isRandomSelectFinish = false;
    int selectedIndex = -1;        // row shown
    int shownLevel = 0;            // level the row is offered at
    Ref<Text> namePU, descriptionPU;

    void Fields(FieldVisitor& v) override;
    void Awake() override;

    // Clears the texts and the mark, stops the bob and any running spin.
    void Clear();
    void Setup(const PUData* data, int selectedIndex, int level, float endDuration);
    void StartSelection(int level, float endDuration);
    void HandleOnClick();
    void SetPictureVisible(bool on);
    bool IsBobbing() const { return bob_.IsActive(); }

private:
    Routine Spin(int level, float endDuration);
    void ShowResult(int level);
    const BasePowerUp* PowerUpOf(int row) const;
    RoutineHandle spin_;
    Tween move_, bob_;
    Rng rng_;
};

class PowerupController : public Behaviour {
    SW_COMPONENT(PowerupController)
public:
    static constexpr int SPIN_FACES = 6;        // levelSprites used while spinning
    static constexpr float OPEN_DELAY = 0.2f;   // s after "showPU" before the cards spin
    static constexpr float END_DURATION = 0.5f; // s of the settling step
    static constexpr float CLOSE_DELAY = 1.0f;  // s between the pick and the next wave
    static constexpr float GUIDE_DELAY = 1.0f;  // s before the tutorial's pointer shows
    static constexpr const char* AD_PLACEMENT = "SelectPowerUp";

    static inline Ref<PowerupController> Instance;

    std::string TutoPUData;        // the tutorial's list (set by the tutorial's power-up wave)
    Ref<GameObject> guideHand;
    std::vector<int> levels;       // current level of each row
    std::vector<int> appliedPowerUps;
    Ref<CanvasGroup> canvasGroup;  // whether the cards take taps
    std::vector<Ref<PowerupSelectionController>> psc, tutorialPsc;
    std::vector<std::string> levelSprites;  // card faces flashed while spinning
    // The sub-level to continue after the pick; reads empty once its level is gone.
    struct SubLevelRef {
        RefBase owner;
        ISubLevel* subLevel = nullptr;
        ISubLevel* Get() const { return owner.GetObject() ? subLevel : nullptr; }
        void Set(ISubLevel* s) {
            owner.Set(dynamic_cast<Object*>(s));
            subLevel = s;
        }
    } currentubLevelController;
    std::vector<float> points;     // cumulative weights, one per row
    float sumOfPopularity = 0;
    Ref<Player> player;
    std::shared_ptr<PUDataAsset> data;
    std::vector<Ref<PowerupSelectionController>> selectionButtons;
    bool IsShowFullSelection = false;
    Ref<Animator> anim;            // bool "showPU"
    bool isShowTutoHand = true;
    std::vector<int> backupLevel;
    IAdsClient* adsOverride = nullptr;  // tests

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Opens the panel; once the player has picked and the panel has closed, the sub-level (when
    // given and still there) loads its next wave.
    void ShowPowerupPanel(ISubLevel* subLevel);
    virtual void UpdatePUData();
    void ResetPowerUp();
    void Setup();
    void BackupTutoLevels();
    void RecoveryBackupLevels();
    virtual std::vector<Ref<PowerupSelectionController>> SetSelectionButtons();
    // A card was tapped: applies row index at its level.
    void ShowPUInfo(int index, int pscIndex);

    // One draw as the weights stand: the row, or -1 when that row may not be offered now.
    int GenerateRandomIndex();
    // The row a uniform u in [0, 1) falls on (row 0 when none).
    int RowForDraw(double u) const;
    // Whether row i may be offered now (ready, below its MaxLevel, with weight).
    bool IsEligible(int row) const;
    int EligibleCount() const;
    // A weighted draw among the eligible rows not in `taken` (the same chances as repeating
    // GenerateRandomIndex until it gives a new eligible row); -1 when none is left.
    int DrawRow(const std::vector<int>& taken);

    const PUData* Data() const { return data ? &data->data : nullptr; }
    const std::string& LevelSprite(int k) const;
    bool IsOpen() const { return open_; }
    bool IsSpinFinished() const;  // every card of the draw has settled
    bool IsShowingTutorial() const;

private:
    void HandleGameStart();
    void HandleLoadShip();
    void TakeShipList();
    Routine Open();
    Routine Close();
    Routine ShowGuideLater();
    void HandBack();
    IAdsClient* Ads();
    double Uniform();

    bool open_ = false;
    bool closing_ = false;
    std::string dataPath_;
    Rng rng_;
};

}  // namespace sw

#pragma once
// The level's widgets. They listen to the hub's events and show what they carry; two act on the
// game: the ship's health bar refills the ship after a revive, and the gem counter decides the
// gem drop of a kill.
#include <map>
#include <string>
#include <vector>

#include "core/GameLinks.h"
#include "platform/Engine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace sw {

class Player;
class Slider;

// Marks the root of the level's widgets, which the UI controller shows while a level runs.
class LevelHudRoot : public Behaviour {
    SW_COMPONENT(LevelHudRoot)
public:
    void Fields(FieldVisitor& v) override { Behaviour::Fields(v); }
};

// Shows or hides the ship's health bar; refills the ship on a reset after a revive.
class HealthBarController : public Behaviour {
    SW_COMPONENT(HealthBarController)
public:
    Ref<GameObject> bar;
    bool isShown = false;
    void Fields(FieldVisitor& v) override;
    void Start() override;
    void HandleReset();
    void HandleHide();
    void HandleGameOver();
    void HandleResume();
};

class HealthBarInnerController : public Behaviour {
    SW_COMPONENT(HealthBarInnerController)
public:
    Ref<Image> fill;  // image with fill amount
    float fillAmount = 1;
    void Fields(FieldVisitor& v) override;
    void Start() override;
    void Refresh();
};

class PlayerHealthTextController : public Behaviour {
    SW_COMPONENT(PlayerHealthTextController)
public:
    Ref<Text> text;
    std::string shown;
    void Fields(FieldVisitor& v) override;
    void Start() override;
    void Refresh();
};

class BossHealthBarController : public Behaviour {
    SW_COMPONENT(BossHealthBarController)
public:
    Ref<GameObject> bar;
    Ref<Image> fill;
    float fillAmount = 0;
    void Fields(FieldVisitor& v) override;
    void Start() override;
    void HandleUpdate(float health, float maxHealth, int state);  // state 2 hides the bar
};

class ShieldController : public Behaviour {
    SW_COMPONENT(ShieldController)
public:
    Ref<GameObject> icon;
    bool isShown = false;
    void Fields(FieldVisitor& v) override;
    void Start() override;
};

class RespawnCountController : public Behaviour {
    SW_COMPONENT(RespawnCountController)
public:
    Ref<Text> text;
    std::string format = "x{0}";
    std::string shown;
    void Fields(FieldVisitor& v) override;
    void Start() override;
};

class ScoreController : public Behaviour {
    SW_COMPONENT(ScoreController)
public:
    Ref<Text> text;
    std::string shown = "0";
    void Fields(FieldVisitor& v) override;
    void Start() override;
};

// The level's gem counter; decides and shows the gem drop of a kill.
class DiamondController : public Behaviour {
    SW_COMPONENT(DiamondController)
public:
    Ref<Text> text;
    AssetRef<Template> gemTemplate;  // the gem that flies to the counter
    std::string shown = "0";
    int dropped = 0;
    void Fields(FieldVisitor& v) override;
    void Start() override;
    void HandleSpawn(Vector3 position, int dProb, int rProb);
    // The draw itself: a uniform integer in [0, 100) below the chance drops a gem.
    static bool Drops(int roll, int dProb) { return roll < dProb; }
    // Gems on their way to the counter.
    int InFlight() const { return int(flying_.size()); }
    // The level has ended: every gem still flying reaches the counter now, before the rewards
    // are paid, so each gem counted is also saved.
    void LandAll();

private:
    Routine Fly(int id, Ref<GameObject> gem);
    void Land(int id);
    std::map<int, Ref<GameObject>> flying_;
    int nextFlight_ = 0;
};

// Sub-level label ("AREA CLEAR", wave number, boss name).
class LevelLabelController : public Behaviour {
    SW_COMPONENT(LevelLabelController)
public:
    Ref<Text> text;
    Ref<GameObject> banner;
    std::string format = "AREA {0}";
    std::string shown;
    float showTime = 1.5f;
    void Fields(FieldVisitor& v) override;
    void Start() override;
    void Show(const std::string& text);

private:
    Routine HideLater();
    RoutineHandle hide_;
};

class LevelIndexLabel : public Behaviour {
    SW_COMPONENT(LevelIndexLabel)
public:
    Ref<Text> text;
    std::string format = "LEVEL {0}";
    std::string tutorialText = "TUTORIAL";  // shown instead while the tutorial runs
    std::string shown;
    void Fields(FieldVisitor& v) override;
    void Start() override;
    void Refresh(int level);
};

// Red vignette while the ship is low on health or poisoned.
class LowHealthEffect : public Behaviour {
    SW_COMPONENT(LowHealthEffect)
public:
    Ref<GameObject> effect;
    bool isLow = false, isPoisoned = false;
    void Fields(FieldVisitor& v) override;
    void Start() override;

private:
    void Refresh();
};

class warningController : public Behaviour {
    SW_COMPONENT(warningController)
public:
    Ref<GameObject> sign;
    float showTime = 2;
    void Fields(FieldVisitor& v) override;
    void Start() override;
    void ShowWarning();

private:
    Routine HideLater();
};

class adsSpinLoading : public Behaviour {
    SW_COMPONENT(adsSpinLoading)
public:
    Ref<GameObject> spinner;
    bool isShown = false;
    void Fields(FieldVisitor& v) override;
    void Start() override;
};

// The in-level buttons (pause): shown while the level runs, hidden around panels and boss intros.
class ButtonController : public Behaviour {
    SW_COMPONENT(ButtonController)
public:
    std::vector<Ref<GameObject>> buttons;
    Ref<GameObject> pauseButton;
    bool isShown = false;
    void Fields(FieldVisitor& v) override;
    void Start() override;
    void SetShown(bool on);
    void OnPauseClicked();
};

// Music and sound switches and volumes, and the control scheme. The home screen opens it as a
// panel; the pause panel shows its own copy for in-game use, whose close button resumes the game.
class StartSettingPanel : public Behaviour, public ISettingsPanel {
    SW_COMPONENT(StartSettingPanel)
public:
    Ref<GameObject> panel;
    Ref<GameObject> musicToggle, soundToggle;    // buttons; their labels show ON or OFF
    Ref<Text> musicLabel, soundLabel;
    Ref<Slider> musicSlider, soundSlider;        // 0..1
    Ref<GameObject> control1Button, control2Button;
    Ref<GameObject> closeButton, homeButton;     // home: in-game only (back to the home screen)
    std::string onText = "ON", offText = "OFF";
    Color selectedColor{0.153f, 0.878f, 1, 1}, unselectedColor{0.35f, 0.4f, 0.47f, 1};
    bool isInGame = false;
    bool isOpen = false;

    void Fields(FieldVisitor& v) override;
    void Start() override;
    void Open();
    void Close();
    void InitForInGame() override;
    void SetMusicOn(bool on);
    void SetSoundOn(bool on);
    void SetMusicVolume(float v);
    void SetSoundVolume(float v);
    void SetControlType(int control);
    // Shows the stored settings.
    void Refresh();

private:
    void HandleCloseUIPanel();
    bool wired_ = false;
    void Wire();
};

// The ship's shield: deflects enemy bullets that touch it.
class shieldController : public Behaviour {
    SW_COMPONENT(shieldController)
public:
    std::vector<std::string> tags{"EnemyBullet", "SniperBullet", "HuntingBullet"};
    void Fields(FieldVisitor& v) override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnContact(GameObject* other);
};

}  // namespace sw

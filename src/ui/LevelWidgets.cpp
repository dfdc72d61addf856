/*
 * Connects the level's interface to the game. Most widgets subscribe to the hub's events in Start,
 * then turn what each event carries into a label, a fill amount or a visibility flag. The health
 * widgets instead take an event as a signal and read the ship afresh through CurrentPlayer. Some
 * widgets also act on the game: a health bar reset refills the ship, gems that land raise the
 * diamond count, the settings panel stores choices and can resume play, and the ship's shield
 * switches off bullets. Hub, ship and controller lookups may give null, so handlers check them
 * before use.
 */
#include "ui/LevelWidgets.h"

#include "audio/MusicsManager.h"
#include "core/GameController.h"
#include "core/GameEvents.h"
#include "core/SavedKeys.h"
#include "core/Spawning.h"
#include "projectiles/Contacts.h"
#include "platform/KeyValueStore.h"
#include "player/Player.h"
#include "player/PlayerShipLoader.h"
#include "core/CameraView.h"
#include "platform/Tween.h"
#include "platform/ui/Ui.h"
#include "ui/Widgets.h"

namespace sw {

SW_REGISTER_COMPONENT(LevelHudRoot);
SW_REGISTER_COMPONENT(HealthBarController);
SW_REGISTER_COMPONENT(HealthBarInnerController);
SW_REGISTER_COMPONENT(PlayerHealthTextController);
SW_REGISTER_COMPONENT(BossHealthBarController);
SW_REGISTER_COMPONENT(ShieldController);
SW_REGISTER_COMPONENT(RespawnCountController);
SW_REGISTER_COMPONENT(ScoreController);
SW_REGISTER_COMPONENT(DiamondController);
SW_REGISTER_COMPONENT(LevelLabelController);
SW_REGISTER_COMPONENT(LevelIndexLabel);
SW_REGISTER_COMPONENT(LowHealthEffect);
SW_REGISTER_COMPONENT(warningController);
SW_REGISTER_COMPONENT(adsSpinLoading);
SW_REGISTER_COMPONENT(ButtonController);
SW_REGISTER_COMPONENT(StartSettingPanel);
// Differs from ShieldController above only in the case of its first letter. This one reacts to
// bullets touching the ship's shield, while the other shows the shield icon, so take care when
// renaming or searching.
SW_REGISTER_COMPONENT(shieldController);

namespace {
// Looked up on each call and not cached, so callers get the loader's present ship. Null means
// there is no loader or it has no ship, and callers then leave their display as it was.
Player* CurrentPlayer() {
    auto* loader = PlayerShipLoader::Instance.Get();
    return loader ? loader->GetPlayer() : nullptr;
}
GameEvents* Hub() { return GameEvents::Instance.Get(); }
}  // namespace

// --- ship health ---

void HealthBarController::Fields(FieldVisitor& v) { Behaviour::Fields(v); v("bar", bar); }

void HealthBarController::Start() {
    auto* ev = Hub();
    if (!ev) return;
    ev->OnResetPlayerHealthBar.Add(this, &HealthBarController::HandleReset);
    ev->OnHidePlayerHealthBar.Add(this, &HealthBarController::HandleHide);
    ev->OnGameOver.Add(this, &HealthBarController::HandleGameOver);
    ev->OnResumeAfterReset.Add(this, &HealthBarController::HandleResume);
}

// The order matters: health is refilled first and the update event is raised last, so the fill and
// the text redraw from the full value and not from the one before the reset.
void HealthBarController::HandleReset() {
    // After a revive (and at level start) the ship comes back at full health.
    if (auto* p = CurrentPlayer()) p->ResetPlayerHealth();
    isShown = true;
    SetVisible(bar.Get(), true);
    if (auto* ev = Hub()) ev->UpdatePlayerHealthBar();
}
void HealthBarController::HandleHide() { isShown = false; SetVisible(bar.Get(), false); }
void HealthBarController::HandleGameOver() { HandleHide(); }
void HealthBarController::HandleResume() { isShown = true; SetVisible(bar.Get(), true); }

void HealthBarInnerController::Fields(FieldVisitor& v) { Behaviour::Fields(v); v("fill", fill); }
void HealthBarInnerController::Start() {
    auto* ev = Hub();
    if (!ev) return;
    ev->OnUpdatePlayerHealthBar.Add(this, &HealthBarInnerController::Refresh);
    ev->OnGameStart.Add(this, &HealthBarInnerController::Refresh);
    ev->OnResumeAfterReset.Add(this, &HealthBarInnerController::Refresh);
}
// The fraction is clamped to 0..1, and a maximum of zero gives an empty bar instead of a division
// by zero. For example, 30 health of 120 gives a fill of 0.25. Without a ship the last fill stays.
void HealthBarInnerController::Refresh() {
    auto* p = CurrentPlayer();
    if (!p) return;
    fillAmount = p->MaxHealth > 0 ? mathf::Clamp01(p->Health() / p->MaxHealth) : 0;
    SetFill(fill.Get(), fillAmount);
}

void PlayerHealthTextController::Fields(FieldVisitor& v) { Behaviour::Fields(v); v("text", text); }
void PlayerHealthTextController::Start() {
    if (auto* ev = Hub()) ev->OnUpdatePlayerHealthBar.Add(this, &PlayerHealthTextController::Refresh);
}
void PlayerHealthTextController::Refresh() {
    auto* p = CurrentPlayer();
    if (!p) return;
    // Health is rounded up, so a ship with 0.4 left of 100 reads 1/100 and not 0/100 while it
    // still has some health. The maximum is cut to a whole number.
    shown = std::to_string(int(std::ceil(p->Health()))) + "/" + std::to_string(int(p->MaxHealth));
    SetLabelText(text.Get(), shown);
}

void BossHealthBarController::Fields(FieldVisitor& v) { Behaviour::Fields(v); v("bar", bar); v("fill", fill); }
void BossHealthBarController::Start() {
    if (auto* ev = Hub()) ev->OnUpdateBossHealthBar.Add(this, &BossHealthBarController::HandleUpdate);
    SetVisible(bar.Get(), false);
}
// State 2 hides the bar and returns before the health values are looked at. Any other state shows
// the bar again and redraws it, so 150 of 600 gives a fill of 0.25. The bar therefore needs no
// separate call to reappear for a later boss.
void BossHealthBarController::HandleUpdate(float health, float maxHealth, int state) {
    if (state == 2) {
        SetVisible(bar.Get(), false);
        fillAmount = 0;
        return;
    }
    SetVisible(bar.Get(), true);
    fillAmount = maxHealth > 0 ? mathf::Clamp01(health / maxHealth) : 0;
    SetFill(fill.Get(), fillAmount);
}

// --- counters ---

void ShieldController::Fields(FieldVisitor& v) { Behaviour::Fields(v); v("icon", icon); }
void ShieldController::Start() {
    // The handler captures a Ref and tests it before use, so an event that arrives once the widget
    // is gone does nothing. The other lambda handlers here follow the same pattern.
    Ref<ShieldController> self = this;
    if (auto* ev = Hub())
        ev->OnActiveShield.Add([self](bool on) {
            if (!self) return;
            self->isShown = on;
            SetVisible(self->icon.Get(), on);
        }, this);
}

void RespawnCountController::Fields(FieldVisitor& v) { Behaviour::Fields(v); v("text", text); v("format", format); }
void RespawnCountController::Start() {
    Ref<RespawnCountController> self = this;
    if (auto* ev = Hub())
        ev->OnRespawnCountChange.Add([self](int n) {
            if (!self) return;
            self->shown = Format0(self->format, std::to_string(n));
            SetLabelText(self->text.Get(), self->shown);
        }, this);
    // The event only reports changes, so the starting count is read straight from the controller.
    // With the default format a count of 3 shows as x3.
    if (auto* gc = GameController::Instance.Get()) {
        shown = Format0(format, std::to_string(gc->RespawnCount()));
        SetLabelText(text.Get(), shown);
    }
}

void ScoreController::Fields(FieldVisitor& v) { Behaviour::Fields(v); v("text", text); }
// The number shown is the one carried by the coin event. Nothing is drawn here at start, so the
// shown value stays at its default of 0 until the first event.
void ScoreController::Start() {
    Ref<ScoreController> self = this;
    if (auto* ev = Hub())
        ev->OnUpdateCoin.Add([self](int n) {
            if (!self) return;
            self->shown = std::to_string(n);
            SetLabelText(self->text.Get(), self->shown);
        }, this);
}

void DiamondController::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("text", text);
    v("gemTemplate", gemTemplate);
}
void DiamondController::Start() {
    auto* ev = Hub();
    if (!ev) return;
    ev->OnSpawnDiamondAndRepair.Add(this, &DiamondController::HandleSpawn);
    ev->OnGameOver.Add(this, &DiamondController::LandAll);
    Ref<DiamondController> self = this;
    ev->OnUpdateDiamondText.Add([self](int n) {
        if (!self) return;
        self->shown = std::to_string(n);
        SetLabelText(self->text.Get(), self->shown);
    }, this);
}
// The roll is compared with dProb: at 30, rolls 0 to 29 drop a gem and 30 does not, and at 0 no
// roll does. The third argument is not used here.
void DiamondController::HandleSpawn(Vector3 position, int dProb, int) {
    if (!Drops(Random::Range(0, 100), dProb)) return;
    // Counts gems at the moment the drop is decided, so it can run ahead of the gems that have
    // landed.
    ++dropped;
    int id = nextFlight_++;
    GameObject* gem = SpawnTemplate(gemTemplate, position);
    // The gem is entered in the map before its flight starts, because Land only counts ids it
    // finds there. If no object could be spawned, the entry is landed at once, so the drop still
    // counts without a flight.
    flying_[id] = gem;
    if (gem) StartRoutine(Fly(id, gem));
    else Land(id);
}
// The one place where a gem is counted. Both the end of Fly and LandAll can ask for the same id,
// and erasing the entry makes the second request do nothing, so a gem is never paid twice. A gem
// whose object has already gone still counts, since the map entry decides and not the object.
void DiamondController::Land(int id) {
    auto it = flying_.find(id);
    if (it == flying_.end()) return;  // landed already
    if (GameObject* gem = it->second.Get()) Destroy(gem);
    flying_.erase(it);
    if (auto* gc = GameController::Instance.Get()) gc->SetDiamondCount(gc->DiamondCount() + 1);
}
// Ends because every Land removes the entry it is given. Flights still waiting at that moment
// later call Land with an id that is no longer in the map, which has no effect.
void DiamondController::LandAll() {
    while (!flying_.empty()) Land(flying_.begin()->first);
}
Routine DiamondController::Fly(int id, Ref<GameObject> gem) {
    // The counter is an interface element (screen pixels); the gem flies in the world to the
    // point under it.
    Vector3 target = transform()->Position();
    // The cast tells a counter laid out in screen space from one placed in the world. Only the
    // first needs converting; a world position is used as it is.
    if (dynamic_cast<RectTransform*>(transform())) target = CameraView::ScreenToWorldPoint(Vector3(Vector2(target), 0));
    target.z = 0;
    Tween::Move(gem->transform(), target, 0.8f).SetEase(Ease::InQuad);
    // Must match the length of the tween above. A shorter wait would destroy the gem before it
    // reaches the counter, and a longer one would leave it resting there uncounted.
    co_await Wait(0.8f);
    Land(id);
}

// --- labels ---

void LevelLabelController::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("text", text);
    v("banner", banner);
    v("format", format);
    v("showTime", showTime);
}
void LevelLabelController::Start() {
    auto* ev = Hub();
    if (!ev) return;
    Ref<LevelLabelController> self = this;
    // The sub-level number goes through the format, so 3 becomes AREA 3 by default, while the
    // clear text and the boss name below are shown as they are sent.
    ev->OnUpdateLevelLabel.Add([self](int sub) { if (self) self->Show(Format0(self->format, std::to_string(sub))); }, this);
    ev->OnClearSublevel.Add([self](std::string s) { if (self) self->Show(s); }, this);
    ev->OnShowBossName.Add([self](std::string s) { if (self) self->Show(s); }, this);
    SetVisible(banner.Get(), false);
}
void LevelLabelController::Show(const std::string& s) {
    shown = s;
    SetLabelText(text.Get(), s);
    SetVisible(banner.Get(), true);
    PopIn(banner.Get(), 0.35f);
    // Cancels the hide still pending from an earlier label. With a showTime of 1.5, a label shown
    // one second after another would otherwise vanish after half a second; restarting the timer
    // gives it the full time.
    StopRoutine(hide_);
    hide_ = StartRoutine(HideLater());
}
Routine LevelLabelController::HideLater() {
    co_await Wait(showTime);
    SetVisible(banner.Get(), false);
}

void LevelIndexLabel::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("text", text);
    v("format", format);
    v("tutorialText", tutorialText);
}
void LevelIndexLabel::Start() {
    Ref<LevelIndexLabel> self = this;
    // Reads the level from the controller at the moment it runs, for events that carry no level
    // number. Without a controller the label keeps its text.
    auto current = [self] {
        if (auto* gc = GameController::Instance.Get(); gc && self) self->Refresh(gc->GameLevel());
    };
    if (auto* ev = Hub()) {
        ev->OnUpdateLevelIndex.Add([self](int lv) { if (self) self->Refresh(lv); }, this);
        // The first launch seeds the saved data after the labels start; back on the home screen
        // the tutorial may have ended and a level been won.
        ev->OnGameStart.Add(current, this);
        ev->OnNextButtonClicked.Add(current, this);
    }
    // Draws the label straight away, even when there is no hub to subscribe to.
    current();
}
// The tutorial text wins over the level number, but only while the controller reports the tutorial
// and the text is not empty. Clearing tutorialText thus makes the label show the level, such as
// LEVEL 4, during the tutorial too.
void LevelIndexLabel::Refresh(int level) {
    auto* gc = GameController::Instance.Get();
    shown = gc && gc->IsShowTutorial() && !tutorialText.empty() ? tutorialText : Format0(format, std::to_string(level));
    SetLabelText(text.Get(), shown);
}

// --- effects ---

void LowHealthEffect::Fields(FieldVisitor& v) { Behaviour::Fields(v); v("effect", effect); }
// Low health and poison are kept as two flags because they start and end independently. If the
// ship is healed while poisoned, the effect stays until the poison ends as well. Game over clears
// both, so the effect does not outlast the run.
void LowHealthEffect::Start() {
    auto* ev = Hub();
    if (!ev) return;
    Ref<LowHealthEffect> self = this;
    ev->OnPlayerLowHealth.Add([self](bool low) { if (self) { self->isLow = low; self->Refresh(); } }, this);
    ev->OnPlayerTrungDoc.Add([self](float) { if (self) { self->isPoisoned = true; self->Refresh(); } }, this);
    ev->OnPlayerToxicEnd.Add([self] { if (self) { self->isPoisoned = false; self->Refresh(); } }, this);
    ev->OnGameOver.Add([self] { if (self) { self->isLow = self->isPoisoned = false; self->Refresh(); } }, this);
    Refresh();
}
void LowHealthEffect::Refresh() { SetVisible(effect.Get(), isLow || isPoisoned); }

void warningController::Fields(FieldVisitor& v) { Behaviour::Fields(v); v("sign", sign); v("showTime", showTime); }
void warningController::Start() {
    SetVisible(sign.Get(), false);
    // The warning sign and siren come with the boss's name.
    Ref<warningController> self = this;
    if (auto* ev = Hub()) ev->OnShowBossName.Add([self](std::string) { if (self) self->ShowWarning(); }, this);
}
void warningController::ShowWarning() {
    SetVisible(sign.Get(), true);
    if (auto* ev = Hub()) ev->PlayWarningAudio();
    StartRoutine(HideLater());
}
Routine warningController::HideLater() {
    co_await Wait(showTime);
    SetVisible(sign.Get(), false);
}

void adsSpinLoading::Fields(FieldVisitor& v) { Behaviour::Fields(v); v("spinner", spinner); }
void adsSpinLoading::Start() {
    Ref<adsSpinLoading> self = this;
    if (auto* ev = Hub())
        ev->OnShowAds.Add([self](bool on) {
            if (!self) return;
            self->isShown = on;
            SetVisible(self->spinner.Get(), on);
        }, this);
    SetVisible(spinner.Get(), false);
}

void ButtonController::Fields(FieldVisitor& v) { Behaviour::Fields(v); v("buttons", buttons); v("pauseButton", pauseButton); }
void ButtonController::Start() {
    Ref<ButtonController> self = this;
    // Wired before the hub check, so the pause button answers clicks even without a hub.
    OnClick(pauseButton.Get(), [self] { if (self) self->OnPauseClicked(); }, this);
    auto* ev = Hub();
    if (!ev) { SetShown(false); return; }
    // Builds a handler with the wanted visibility fixed inside it, so the plain show and hide
    // events below can share one piece of code.
    auto show = [self](bool on) { return [self, on] { if (self) self->SetShown(on); }; };
    ev->OnGameStart.Add(show(true), this);
    ev->OnResumeAfterReset.Add(show(true), this);
    ev->OnGameOver.Add(show(false), this);
    ev->OnShowPowerup.Add(show(false), this);
    ev->OnClosePowerup.Add(show(true), this);
    ev->OnBossStart.Add([self](Delegate::CallbackCustom) { if (self) self->SetShown(false); }, this);
    ev->OnBossFinish.Add([self](Delegate::CallbackCustom) {
        auto* gc = GameController::Instance.Get();
        // A boss can finish when the game is no longer in play, so the buttons return only in the
        // PLAYING state. Without a controller they stay hidden.
        if (self) self->SetShown(gc && gc->State == GameState::PLAYING);
    }, this);
    SetShown(false);
}
void ButtonController::SetShown(bool on) {
    isShown = on;
    for (auto& b : buttons) SetVisible(b.Get(), on);
}
void ButtonController::OnPauseClicked() {
    if (auto* gc = GameController::Instance.Get()) gc->PauseGame();
}

// --- settings ---

void StartSettingPanel::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("panel", panel);
    v("musicToggle", musicToggle);
    v("soundToggle", soundToggle);
    v("musicLabel", musicLabel);
    v("soundLabel", soundLabel);
    v("musicSlider", musicSlider);
    v("soundSlider", soundSlider);
    v("control1Button", control1Button);
    v("control2Button", control2Button);
    v("closeButton", closeButton);
    v("homeButton", homeButton);
    v("onText", onText);
    v("offText", offText);
    v("selectedColor", selectedColor);
    v("unselectedColor", unselectedColor);
}

void StartSettingPanel::Start() {
    if (auto* ev = Hub()) ev->OnCloseUIPanel.Add(this, &StartSettingPanel::HandleCloseUIPanel);
    Wire();
    // Open or InitForInGame may have run before Start. Hiding without this check would close a
    // panel that has just been opened.
    if (!isOpen) SetVisible(panel.Get(), false);
}

// Called from Start, Open and InitForInGame, since any of them may come first. The flag attaches
// the handlers once; with two copies, one click on a switch would toggle it twice and leave it
// where it was.
void StartSettingPanel::Wire() {
    if (wired_) return;
    wired_ = true;
    Ref<StartSettingPanel> self = this;
    OnClick(musicToggle.Get(), [self] {
        if (!self) return;
        auto* m = MusicsManager::Instance.Get();
        // Despite the MUTE in the key's name, a stored 1 means the music is on. The effects key
        // below works the same way, and the setters write it in that sense.
        bool on = m ? m->MusicOn() : PlayerPrefs::GetInt(PrefID::SETTING_BACKGROUND_AUDIO_MUTE, SavedDefaults::MUSIC_ON) == 1;
        self->SetMusicOn(!on);
    }, this);
    OnClick(soundToggle.Get(), [self] {
        if (!self) return;
        auto* m = MusicsManager::Instance.Get();
        bool on = m ? m->SoundOn() : PlayerPrefs::GetInt(PrefID::SETTING_EFFECT_AUDIO_MUTE, SavedDefaults::SOUND_ON) == 1;
        self->SetSoundOn(!on);
    }, this);
    if (musicSlider) musicSlider->onValueChanged.Add([self](float v) { if (self) self->SetMusicVolume(v); }, this);
    if (soundSlider) soundSlider->onValueChanged.Add([self](float v) { if (self) self->SetSoundVolume(v); }, this);
    OnClick(control1Button.Get(), [self] { if (self) self->SetControlType(int(Controll::CONTROL_1)); }, this);
    OnClick(control2Button.Get(), [self] { if (self) self->SetControlType(int(Controll::CONTROL_2)); }, this);
    OnClick(closeButton.Get(), [self] { if (self) self->Close(); }, this);
    // Hides the panel directly instead of calling Close, which in game would also call PauseGame
    // before the return to the home screen.
    OnClick(homeButton.Get(), [self] {
        if (!self) return;
        self->isOpen = false;
        SetVisible(self->panel.Get(), false);
        if (auto* gc = GameController::Instance.Get()) gc->BackToHome();
    }, this);
}

// Takes each audio value from the music manager when there is one and from the saved preferences
// otherwise, so the panel also works in a scene without the manager. The control scheme is always
// read from the preferences.
void StartSettingPanel::Refresh() {
    auto* m = MusicsManager::Instance.Get();
    bool musicOn = m ? m->MusicOn() : PlayerPrefs::GetInt(PrefID::SETTING_BACKGROUND_AUDIO_MUTE, SavedDefaults::MUSIC_ON) == 1;
    bool soundOn = m ? m->SoundOn() : PlayerPrefs::GetInt(PrefID::SETTING_EFFECT_AUDIO_MUTE, SavedDefaults::SOUND_ON) == 1;
    float musicVolume = m ? m->MusicVolume() : PlayerPrefs::GetFloat(PrefID::SETTING_BACKGROUND_AUDIO_VOLUME, SavedDefaults::MUSIC_VOLUME);
    float soundVolume = m ? m->SoundVolume() : PlayerPrefs::GetFloat(PrefID::SETTING_EFFECT_AUDIO_VOLUME, SavedDefaults::SOUND_VOLUME);
    int control = PlayerPrefs::GetInt(PrefID::CONTROL_TYPE_ID, SavedDefaults::CONTROL) == int(Controll::CONTROL_2) ? 1 : 0;
    SetLabelText(musicLabel.Get(), musicOn ? onText : offText);
    SetLabelText(soundLabel.Get(), soundOn ? onText : offText);
    if (auto* b = FindButton(musicToggle.Get())) SetLabelColor(b->GetComponent<Image>(), musicOn ? selectedColor : unselectedColor);
    if (auto* b = FindButton(soundToggle.Get())) SetLabelColor(b->GetComponent<Image>(), soundOn ? selectedColor : unselectedColor);
    // Set without notifying, because the sliders' change handlers call the volume setters. A plain
    // redraw would otherwise write the settings back.
    if (musicSlider) musicSlider->SetValueWithoutNotify(mathf::Clamp01(musicVolume));
    if (soundSlider) soundSlider->SetValueWithoutNotify(mathf::Clamp01(soundVolume));
    if (auto* b = FindButton(control1Button.Get())) SetLabelColor(b->GetComponent<Image>(), control == 0 ? selectedColor : unselectedColor);
    if (auto* b = FindButton(control2Button.Get())) SetLabelColor(b->GetComponent<Image>(), control == 1 ? selectedColor : unselectedColor);
    SetVisible(homeButton.Get(), isInGame);
}

void StartSettingPanel::Open() {
    // Needed here because the panel can be opened before its own Start has run.
    Wire();
    isInGame = false;
    isOpen = true;
    SetVisible(panel.Get(), true);
    PopIn(panel.Get(), 0.3f);
    Refresh();
    if (auto* gc = GameController::Instance.Get()) gc->IsDisplayUIPanel = true;
}

// The isOpen check matters most in game: PauseGame is also what the pause button calls, so a
// repeated Close must not reach it. The in-game branch returns before the display flag is cleared,
// as InitForInGame never set it; only Open does.
void StartSettingPanel::Close() {
    if (!isOpen) return;
    isOpen = false;
    SetVisible(panel.Get(), false);
    if (isInGame) {
        if (auto* gc = GameController::Instance.Get()) gc->PauseGame();  // resumes
        return;
    }
    if (auto* gc = GameController::Instance.Get()) gc->IsDisplayUIPanel = false;
}

void StartSettingPanel::InitForInGame() {
    Wire();
    isInGame = true;
    isOpen = true;
    SetVisible(panel.Get(), true);
    Refresh();
}

// In game the event is ignored, because Close would resume the level as a side effect.
void StartSettingPanel::HandleCloseUIPanel() {
    if (!isInGame) Close();
}

// The manager, when present, takes the change; otherwise the preference is written directly, with
// 1 for on. Refresh comes last so that it reads the new state for the label and the button colour.
void StartSettingPanel::SetMusicOn(bool on) {
    if (auto* m = MusicsManager::Instance.Get()) m->SetMusicOn(on);
    else PlayerPrefs::SetInt(PrefID::SETTING_BACKGROUND_AUDIO_MUTE, on ? 1 : 0);
    Refresh();
}
void StartSettingPanel::SetSoundOn(bool on) {
    if (auto* m = MusicsManager::Instance.Get()) m->SetSoundOn(on);
    else PlayerPrefs::SetInt(PrefID::SETTING_EFFECT_AUDIO_MUTE, on ? 1 : 0);
    Refresh();
}
// Values outside 0..1 are clamped, so 1.3 is passed on as 1. Unlike the switches this does not
// call Refresh.
void StartSettingPanel::SetMusicVolume(float v) {
    v = mathf::Clamp01(v);
    if (auto* m = MusicsManager::Instance.Get()) m->SetMusicVolume(v);
    else PlayerPrefs::SetFloat(PrefID::SETTING_BACKGROUND_AUDIO_VOLUME, v);
}
void StartSettingPanel::SetSoundVolume(float v) {
    v = mathf::Clamp01(v);
    if (auto* m = MusicsManager::Instance.Get()) m->SetSoundVolume(v);
    else PlayerPrefs::SetFloat(PrefID::SETTING_EFFECT_AUDIO_VOLUME, v);
}
void StartSettingPanel::SetControlType(int control) {
    // Reduces the argument to 1 for CONTROL_2 and 0 for anything else, so only these two values
    // are saved. The copy to the controller below keeps the current game in step with the
    // preference.
    control = control == int(Controll::CONTROL_2) ? 1 : 0;
    PlayerPrefs::SetInt(PrefID::CONTROL_TYPE_ID, control);
    if (auto* gc = GameController::Instance.Get()) gc->ControlType = control;
    Refresh();
}

// --- ship shield ---

void shieldController::Fields(FieldVisitor& v) { Behaviour::Fields(v); v("tags", tags); }
void shieldController::OnTriggerEnter2D(Collider2D* other) {
    if (auto* go = ContactObject(other)) OnContact(go);
}
// A matching bullet is deactivated, not destroyed. Objects whose tag is not in the list are left
// alone. The argument must not be null; the trigger handler above checks that before calling.
void shieldController::OnContact(GameObject* other) {
    if (std::find(tags.begin(), tags.end(), other->Tag()) != tags.end()) other->SetActive(false);
}

}  // namespace sw

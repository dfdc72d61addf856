/*
 * Brings the interface into the one screen named by `show` and leaves it there. Start launches a
 * coroutine that lets a frame pass, writes the saved keys, then walks through home, settings, HUD,
 * pause and end of level, leaving at the requested one. Pause and the two endings are therefore
 * built on a started game with a filled HUD.
 */
#include "ui/UiPreview.h"

#include "core/GameController.h"
#include "core/GameEvents.h"
#include "core/SavedKeys.h"
#include "platform/KeyValueStore.h"
#include "ui/LevelWidgets.h"
#include "ui/UIController.h"
#include "ui/Widgets.h"

namespace sw {

SW_REGISTER_COMPONENT(UiPreview);

void UiPreview::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("show", show);
    v("coins", coins);
    v("level", level);
    v("health", health);
}

void UiPreview::Start() { StartRoutine(Run()); }

Routine UiPreview::Run() {
    co_await NextFrame();  // every Start has subscribed
    auto* ev = GameEvents::Instance.Get();
    auto* gc = GameController::Instance.Get();
    auto* ui = UIController::Instance.Get();
    if (!ev || !gc || !ui) {
        Log::Error("UiPreview: the scene needs GameEvents, GameController and the interface");
        co_return;
    }
    PlayerPrefs::SetInt(SavedKeys::TUTO, 0);
    PlayerPrefs::SetInt(PrefID::NEXT_LEVEL_ID, level);
    // Only a missing or used-up count is raised to 3; a positive stored count stays as it is.
    if (PlayerPrefs::GetInt(TimePref::REWARD_ADS_COUNT, 0) <= 0) PlayerPrefs::SetInt(TimePref::REWARD_ADS_COUNT, 3);
    ui->UpdateCoinGems();
    for (auto* label : FindObjectsOfType<LevelIndexLabel>(true)) label->Refresh(level);
    if (show == "home") co_return;
    if (show == "settings") {
        if (ui->settingsPanel) ui->settingsPanel->Open();
        co_return;
    }
    // A level in progress: the HUD with its widgets.
    ui->StartGame();
    co_await WaitRealtime(0.6f);
    gc->SetCoinCount(coins);
    gc->SetDiamondCount(2);
    ev->UpdateLevelLabel(2);
    // With the default health of 0.35 the bar fills to 35%, the label reads "105/300", and the
    // low-health signal below is on because 0.35 < 0.4.
    for (auto* bar : FindObjectsOfType<HealthBarInnerController>(true)) SetFill(bar->fill.Get(), health);
    for (auto* t : FindObjectsOfType<PlayerHealthTextController>(true))
        SetLabelText(t->text.Get(), std::to_string(int(300 * health)) + "/300");
    ev->UpdateBossHealthBar(620, 1000, 1);
    ev->ActiveHealthShield(true);
    ev->PlayerLowHealth(health < 0.4f);
    if (show == "hud") co_return;
    if (show == "pause") {
        gc->PauseGame();
        co_return;
    }
    // Any value of `show` not handled above, "defeat" or a misspelled one, ends as GAMEOVER. The
    // state is set before GameOver() so that whatever reacts to the event can already read the
    // outcome.
    gc->State = show == "victory" ? GameState::VICTORY : GameState::GAMEOVER;
    ev->UpdateBossHealthBar(0, 0, 2);
    ev->PlayerLowHealth(false);
    ev->GameOver();
}

}  // namespace sw

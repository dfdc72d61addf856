/*
 * Opens the power-up panel on a chosen list with every row at one level. Run waits a frame,
 * replaces the panel's data, resets it, sets the levels and only then builds and shows it.
 */
#include "powerups/PowerUpPreview.h"

#include "core/SavedKeys.h"
#include "platform/KeyValueStore.h"
#include "powerups/PowerupController.h"

namespace sw {

SW_REGISTER_COMPONENT(PowerUpPreview);

void PowerUpPreview::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("list", list);
    v("level", level);
}

// Done in Awake so that the key is already 0 when Run opens the panel.
void PowerUpPreview::Awake() { PlayerPrefs::SetInt(SavedKeys::TUTO, 0); }

void PowerUpPreview::Start() { StartRoutine(Run()); }

Routine PowerUpPreview::Run() {
    co_await NextFrame();  // the panel has taken its own list by now
    auto* pc = PowerupController::Instance.Get();
    if (!pc) {
        Log::Error("power-up preview: no power-up panel in this scene");
        co_return;
    }
    pc->data = LoadPUData(list);
    pc->ResetPowerUp();
    // Written after the reset, which could otherwise undo the chosen level, and before Setup.
    for (auto& l : pc->levels) l = level;
    pc->Setup();
    pc->ShowPowerupPanel(nullptr);
}

}  // namespace sw

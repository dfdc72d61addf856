#pragma once
// The real play scene, loaded headless with fake services: the shared start of every whole-flow
// test. Touches go in through Input as a finger's would.
#include <gtest/gtest.h>

#include <filesystem>

#include "PlaySceneSetup.h"

#include "core/GameController.h"
#include "core/SavedKeys.h"
#include "enemies/Enemy.h"
#include "levels/Levels.h"
#include "platform/Camera.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/KeyValueStore.h"
#include "platform/Physics2D.h"
#include "platform/ProjectSettings.h"
#include "platform/SceneManager.h"
#include "platform/Screen.h"
#include "platform/Storage.h"
#include "platform/vendor/Vendors.h"
#include "player/Player.h"
#include "player/PlayerShipLoader.h"
#include "powerups/PowerupController.h"

namespace sw {

class PlaySceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(LoadPlaySceneHeadless("starwarden_playscene_test"));
        Frames(5);  // the data loader seeds the first-run store
    }
    void TearDown() override {
        World::Reset();
        Input::Reset();
        Vendors::Reset();
        Device::Reset();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) World::Get().Step(1.0f / 60.0f);
    }
    static void Seconds(float s) { Frames(int(s * 60 + 0.5f)); }
    static Vector2 ToScreen(Vector3 world) {
        Vector3 s = Camera::Main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    static void Tap(Vector2 screen) {
        Input::SetPointer(true, screen);
        Frames(2);
        Input::SetPointer(false, screen);
        Frames(1);
    }

    // The stored progress the flow starts from; level writes are taken only 5 s after launch.
    static void StoreProgress(int nextLevel) {
        PlayerPrefs::SetInt(SavedKeys::TUTO, 0);
        PlayerPrefs::SetInt(PrefID::NEXT_LEVEL_ID, nextLevel);
        Seconds(5.5f);
    }
    // A tap on the touch-to-play zone, below the ship.
    static void TapToPlay() { Tap(ToScreen(Vector3(0, -3.7f, 0))); }
    static GameController& Game() { return *GameController::Instance.Get(); }
    static Player* Ship() { return PlayerShipLoader::Instance->GetPlayer(); }
    static LevelController* Level() {
        GameObject* go = LevelLoader::Instance->CurrentLevel();
        return go ? go->GetComponent<LevelController>() : nullptr;
    }
    // Takes the first card of a power-up choice once its cards have settled.
    static void TakeFirstPowerUpCard() {
        if (auto* pc = PowerupController::Instance.Get(); pc && pc->IsSpinFinished())
            pc->selectionButtons.front()->HandleOnClick();
    }
    // Destroys every enemy of the running waves (as the ship's guns would, one kill each) and
    // takes the first card of a power-up choice.
    static int KillActiveEnemies() {
        TakeFirstPowerUpCard();
        int n = 0;
        for (auto* e : World::Get().FindObjectsOfType<BaseEnemy>())
            if (!e->isDestroyed) {
                e->GetDamage(1e6f);
                ++n;
            }
        return n;
    }
};

}  // namespace sw

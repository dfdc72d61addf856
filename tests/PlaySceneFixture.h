#pragma once
// The real play scene, loaded headless with fake services: the shared start of every whole-flow
// test. Touches go in through Input as a finger's would.
#include <gtest/gtest.h>

#include <filesystem>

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

namespace sw {

class PlaySceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        // Files the desktop services write (analytics lines) go to a scratch folder.
        Storage::SetDataDirectory((std::filesystem::temp_directory_path() / "starwarden_playscene_test").string());
        PlayerPrefs::UseMemoryStore();
        Device::Reset();
        Device::SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
        Vendors::Reset();
        Input::Reset();
        Screen::width = 540;
        Screen::height = 960;
        ProjectSettings::EnsureLoaded();
        Physics2D::LoadLayerCollisionMatrixText(ProjectSettings::Data().dump(), ProjectSettings::PATH);
        ASSERT_TRUE(SceneManager::LoadScene("GamePlayScene"));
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
};

}  // namespace sw

#pragma once
// Loads the real play scene headless with fake services and an in-memory store: the shared start
// of the whole-flow tests and of the benchmarks that run the game. Files the desktop services
// write (analytics lines) go to a scratch folder of that name under the system's temp folder.
#include <filesystem>
#include <string>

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

inline bool LoadPlaySceneHeadless(const std::string& scratchFolder) {
    World::Reset();
    Storage::SetDataDirectory((std::filesystem::temp_directory_path() / scratchFolder).string());
    PlayerPrefs::UseMemoryStore();
    Device::Reset();
    Device::SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    Vendors::Reset();
    Input::Reset();
    Screen::width = 540;
    Screen::height = 960;
    ProjectSettings::EnsureLoaded();
    Physics2D::LoadLayerCollisionMatrixText(ProjectSettings::Data().dump(), ProjectSettings::PATH);
    return SceneManager::LoadScene("GamePlayScene");
}

}  // namespace sw

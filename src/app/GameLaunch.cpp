#include "app/GameLaunch.h"

#include "app/ApplicationStart.h"
#include "core/DataLoader.h"
#include "platform/Audio.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/MainThread.h"
#include "platform/Physics2D.h"
#include "platform/ProjectSettings.h"
#include "platform/Storage.h"
#include "platform/vendor/Vendors.h"

namespace sw {

bool GameLaunch::Boot(const LaunchOptions& o) {
    Random::InitState(o.seed);
    if (!o.dataDir.empty()) Storage::SetDataDirectory(o.dataDir);
    if (!o.assetDir.empty()) Resources::SetAssetRoot(o.assetDir);
    if (o.level > 0) DataLoader::RequestStartLevel(o.level);
    Log::Info("assets from {}", Resources::AssetRoot());
    MainThreadDispatcher::Attach();
    AudioSystem::Open(o.headless);
    // Headless runs (tests, the bot) must not depend on the machine's network: they count as
    // online unless told offline. A window checks the real network.
    if (o.offline) Device::SetReachabilityOverride(NetworkReachability::NotReachable);
    else if (o.headless) Device::SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    else Device::StartReachabilityMonitor();
    // Layer names first: the physics layer matrix names layers.
    ProjectSettings::EnsureLoaded();
    Physics2D::LoadLayerCollisionMatrixText(ProjectSettings::Data().dump(), ProjectSettings::PATH);
    // The saved data is read now, before any scene: the first scene's frames find it in memory,
    // and what the store still has to write (a first launch creates its file) goes on off the
    // frame loop.
    PlayerPrefs::Store();
    ApplicationStart::OnStartBeforeSceneLoad();  // the persistent services, before any scene
    return SceneManager::LoadScene(o.scene);
}

void GameLaunch::Shutdown() {
    World::Reset();        // scripts' OnDestroy run while the backend is still whole
    Vendors::Reset();      // the SDK facades end (their worker threads stop) while the device is whole
    Device::StopReachabilityMonitor();
    PlayerPrefs::Flush();  // every change made is on disk before the process ends
    AudioSystem::Close();
}

}  // namespace sw

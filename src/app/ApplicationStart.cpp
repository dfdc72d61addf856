/*
 * Runs the one-time start-up work and ties platform events to the game's reactions. The start
 * hooks scene loads, creates the persistent services, then registers for low memory, pausing and
 * quitting. Those callbacks forward to the static handlers here, except quitting, which saves
 * directly. A flag keeps a second start from registering anything twice, and the tokens kept in
 * this file let a test undo the device registrations.
 */
#include "app/ApplicationStart.h"

#include <functional>

#include "core/AppConfig.h"
#include "core/GameController.h"
#include "platform/KeyValueStore.h"
#include "platform/Painter.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/Device.h"
#include "platform/World.h"
#include "platform/MainThread.h"
#include "services/AdmobAppOpenService.h"
#include "services/FirebaseService.h"
#include "services/MaxAdsClient.h"
#include "services/UserLogServer.h"

namespace sw {

namespace {
bool gStarted = false;
// Tokens of the device callbacks, kept so they can be removed; 0 stands for not registered.
uint64_t gLowMemoryToken = 0;
uint64_t gPauseToken = 0;
uint64_t gQuitToken = 0;

// The one shared scene-loaded handler, made once.
const std::function<void(const std::string&)>& SceneLoadedHandler() {
    static const std::function<void(const std::string&)> handler = [](const std::string& name) {
        ApplicationStart::OnSceneLoaded(name);
    };
    return handler;
}
}  // namespace

void ApplicationStart::OnStartBeforeSceneLoad() {
    if (gStarted) return;
    gStarted = true;
    MainThreadDispatcher::Attach();
    RegisterSceneEvent();
    RegisterServices();
    gLowMemoryToken = Device::OnLowMemory().Add([] { ApplicationStart::OnLowMemory(); });
    gPauseToken = Device::OnApplicationPause().Add([](bool paused) { ApplicationStart::OnApplicationPause(paused); });
    // The system ending the app (or the player quitting): what is stored goes to disk first.
    gQuitToken = Device::OnQuit().Add([] { PlayerPrefs::Save(); });
}

// Safe to call again: the earlier handler is removed first, so a scene load is reported once. The
// token lives in this function and ResetForTests leaves it alone, so the next start replaces the
// handler.
void ApplicationStart::RegisterSceneEvent() {
    static uint64_t token = 0;
    if (token) SceneManager::sceneLoaded.Remove(token);
    token = SceneManager::sceneLoaded.Add([](Scene* scene) {
        if (scene) SceneLoadedHandler()(scene->Name());
    });
}

void ApplicationStart::RegisterServices() {
    RegisterMonoService<FirebaseService>();
    RegisterMonoService<AdmobAppOpenService>();
    RegisterAppFlyer();
}

void ApplicationStart::RegisterAppFlyer() {
    auto* attribution = RegisterMonoService<AttributionService>();
    const AppConfig& config = AppConfig::Get();
    attribution->appId = config.AppFlyerAppId;
    attribution->devKey = config.AppFlyerDevKey;
    attribution->getConversionData = true;
}

void ApplicationStart::OnLowMemory() {
    // Only assets nothing uses any more are freed (and the sprite rasters not on screen, made
    // again when shown); the game goes on.
    size_t assets = Resources::UnloadUnusedAssets();
    // Stays 0 when there is no current painter, as the log line is written either way.
    size_t rasters = 0;
    if (Painter* p = Painter::Current()) rasters = p->ReleaseIdleSprites();
    Log::Info("low memory: released {} unused assets and {} sprite rasters", assets, rasters);
}

void ApplicationStart::OnApplicationPause(bool paused) {
    // Coming back to the foreground needs nothing here; the level is not resumed by this handler.
    if (!paused) return;
    // The controller may not exist yet, and the line is logged only if PauseForBackground reports
    // true.
    if (auto* gc = GameController::Instance.Get(); gc && gc->PauseForBackground())
        Log::Info("in the background: the level is paused");
    // After the pause, so whatever it stored goes to disk too.
    PlayerPrefs::Save();
}

// Runs for every loaded scene, so the ad client's Init is called again each time.
void ApplicationStart::OnSceneLoaded(const std::string& sceneName) {
    Log::Info("scene loaded: {}", sceneName);
    UserLogServer::LogServer().LogScene(sceneName);
    MaxAdsClient::Instance()->Init();
}

bool ApplicationStart::HasStarted() { return gStarted; }

void ApplicationStart::ResetForTests() {
    // The callbacks must go before the flag is cleared; otherwise the next start would add a
    // second set and each event would be handled twice.
    if (gLowMemoryToken) Device::OnLowMemory().Remove(gLowMemoryToken);
    if (gPauseToken) Device::OnApplicationPause().Remove(gPauseToken);
    if (gQuitToken) Device::OnQuit().Remove(gQuitToken);
    gLowMemoryToken = gPauseToken = gQuitToken = 0;
    gStarted = false;
}

}  // namespace sw

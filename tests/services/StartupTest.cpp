/*
 * Runs the application's startup path against fake vendors: the hook before the first scene, the
 * scene-loaded event, the loading of settings, app-open ads, and finally the real play scene. The
 * startup hook makes the persistent services, and a later scene load adds the ad client. Much of
 * the checking is counting, since neither repeated hooks nor repeated loads may leave a second
 * service. Startup state is static, so the fixtures reset it around each test.
 */
#include "ServicesSupport.h"
#include "app/ApplicationStart.h"
#include "core/AppConfig.h"
#include "platform/Resources.h"
#include "platform/Storage.h"

#include <filesystem>
#include "platform/SceneManager.h"
#include "services/AdmobAppOpenService.h"
#include "services/FirebaseService.h"
#include "services/MaxAdsClient.h"
#include "audio/SoundController.h"
#include "core/DataLoader.h"
#include "core/GameController.h"
#include "core/GameEvents.h"
#include "core/TimeController.h"
#include "core/Utilities.h"

namespace sw {
namespace {

class StartupTest : public test::ServicesTest {
protected:
    void SetUp() override {
        // The base fixture goes first so that startup is reset in a fresh world with the fakes in
        // place; TearDown undoes this in the opposite order.
        ServicesTest::SetUp();
        ApplicationStart::ResetForTests();
    }
    void TearDown() override {
        ApplicationStart::ResetForTests();
        ServicesTest::TearDown();
    }
    template <class T> size_t Count() { return World::Get().FindObjectsOfType<T>().size(); }
};

TEST_F(StartupTest, CreatesThePersistentServicesOnce) {
    ApplicationStart::OnStartBeforeSceneLoad();
    // The second call is deliberate: startup must be repeatable without adding services.
    ApplicationStart::OnStartBeforeSceneLoad();
    EXPECT_EQ(Count<FirebaseService>(), 1u);
    EXPECT_EQ(Count<AdmobAppOpenService>(), 1u);
    EXPECT_EQ(Count<AttributionService>(), 1u);
    auto* firebase = World::Get().FindObjectOfType<FirebaseService>();
    // Belonging to the persistent scene is what lets the service outlive scene loads.
    EXPECT_EQ(firebase->gameObject()->GetScene(), World::Get().PersistentScene());
    EXPECT_EQ(firebase->gameObject()->Name(), "sw::FirebaseService");
    auto* attribution = World::Get().FindObjectOfType<AttributionService>();
    EXPECT_EQ(attribution->appId, test::TestConfig().AppFlyerAppId);
    EXPECT_TRUE(attribution->getConversionData);
    Settle(3);
    // The local pointer above hides the fixture's member of the same name, so this-> is needed to
    // reach the fake.
    EXPECT_TRUE(this->attribution->IsStarted());
}

TEST_F(StartupTest, EverySceneLoadIsLoggedAndMakesTheAdClientOnce) {
    // Only the mock server writes the scene lines counted below, so the fixture's Firebase default
    // is replaced before startup runs.
    UserLogServer::serverType = UserLogServer::Debug;
    ApplicationStart::OnStartBeforeSceneLoad();
    LogCapture log;
    // The event is raised by hand on newly created scenes, so the ad client found below comes from
    // the load handler and not from scene content.
    for (int i = 0; i < 2; ++i) SceneManager::sceneLoaded.Raise(World::Get().CreateScene("GamePlayScene"));
    EXPECT_EQ(log.Count("Mock log: Scene GamePlayScene"), 2u);
    EXPECT_EQ(Count<MaxAdsClient>(), 1u);
    // A client placed in a scene that is loaded again destroys its own copy.
    GameObject::Create("placed")->AddComponent<MaxAdsClient>();
    // Destruction takes effect at the end of a frame, so the duplicate can still be counted until
    // one has been stepped.
    Frames(1);
    EXPECT_EQ(Count<MaxAdsClient>(), 1u);
    EXPECT_EQ(Count<AdmobAppOpenService>(), 1u);
    EXPECT_EQ(Count<FirebaseService>(), 1u);
}

TEST_F(StartupTest, LowMemoryOnlyFreesUnusedAssets) {
    ApplicationStart::OnStartBeforeSceneLoad();
    auto held = Resources::LoadText("data/LoadingTips.json");
    ASSERT_TRUE(held);
    // Only a weak reference is kept, which leaves the cache as the sole owner and makes the asset
    // eligible for release.
    std::weak_ptr<TextAsset> dropped = Resources::LoadText("data/LevelData.json");
    ASSERT_FALSE(dropped.expired());  // the cache keeps it while nothing else does
    Device::NotifyLowMemory();
    Frames(1);
    EXPECT_TRUE(dropped.expired());                                  // freed
    // This compares pointers. Since held is still alive, a reloaded copy would have another
    // address and fail.
    EXPECT_EQ(Resources::LoadText("data/LoadingTips.json"), held);  // still in use: kept
    EXPECT_EQ(Count<FirebaseService>(), 1u);                         // the game goes on
}

TEST(AppConfigTest, ShippedSettingsHaveTheStatedShapes) {
    ASSERT_TRUE(AppConfig::Load(AppConfig::DEFAULT_FILE));
    const AppConfig& c = AppConfig::Get();
    EXPECT_EQ(c.MaxSdkKey.size(), 86u);
    EXPECT_TRUE(AppConfig::IsHex16(c.InterstitialAdUnitId));
    EXPECT_TRUE(AppConfig::IsHex16(c.RewardedAdUnitId));
    EXPECT_TRUE(AppConfig::IsHex16(c.BannerAdUnitId));
    // These two units are expected to be absent, unlike the three checked above.
    EXPECT_TRUE(c.RewardedInterstitialAdUnitId.empty());
    EXPECT_TRUE(c.MRecAdUnitId.empty());
    EXPECT_EQ(c.AppFlyerDevKey.size(), 22u);
    EXPECT_EQ(c.AppFlyerAppId.size(), 19u);
    for (auto& id : c.AdmobOpenAppIds) EXPECT_TRUE(AppConfig::IsAppOpenUnitId(id));
}

// A shipped build runs from its own asset folder (--assets or $SW_ASSETS), not the source tree.
TEST(AppConfigTest, SettingsComeFromTheAssetFolderInUse) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / "starwarden_appconfig_test";
    fs::create_directories(root / "settings");
    // 19 characters long, so it passes the shape check, yet differs from the shipped value, so the
    // source of the setting can be told.
    const std::string appId = "9876543210987654321";
    ASSERT_TRUE(Storage::WriteFileAtomic((root / AppConfig::DEFAULT_FILE).string(),
                                   R"({"AppFlyerAppId": ")" + appId + R"("})"));
    Resources::SetAssetRoot(root.string());
    // Get() must follow the new root without an explicit Load; the Load below then has to resolve
    // the same relative path against that root.
    EXPECT_EQ(AppConfig::Get().AppFlyerAppId, appId);
    ASSERT_TRUE(AppConfig::Load(AppConfig::DEFAULT_FILE));
    EXPECT_EQ(AppConfig::Get().AppFlyerAppId, appId);
    // The asset root is global, so it has to be put back before other tests read settings.
    Resources::SetAssetRoot("");
    EXPECT_NE(AppConfig::Get().AppFlyerAppId, appId);  // back to the build's folder
    EXPECT_EQ(AppConfig::Get().AppFlyerAppId.size(), 19u);
    fs::remove_all(root);
}

TEST(AppConfigTest, ValuesOfTheWrongShapeAreRefusedWithoutBeingLogged) {
    LogCapture log;
    // Starts as true so that a false result can only have been written by Parse.
    bool ok = true;
    AppConfig c = AppConfig::Parse(
        R"({"MaxSdkKey": "short-secret-value", "RewardedAdUnitId": "zzzzzzzzzzzzzzzz",
            "AdmobOpenAppIds": ["ca-app-pub-1/2", "x", "y"]})",
        "app-config.json", &ok);
    EXPECT_FALSE(ok);
    // A refused value leaves its field empty, and the error names the field without quoting what
    // was in it.
    EXPECT_TRUE(c.MaxSdkKey.empty());
    EXPECT_TRUE(c.RewardedAdUnitId.empty());
    EXPECT_TRUE(log.Contains("MaxSdkKey", LogLevel::Error));
    EXPECT_FALSE(log.Contains("short-secret-value"));
    EXPECT_FALSE(log.Contains("zzzzzzzzzzzzzzzz"));
    struct Case { const char* id; bool valid; };
    // The first id is well formed: 16 digits, a slash, 10 digits. The others each break one thing:
    // 15 digits in the first group, a dash for the slash, and a wrong prefix.
    for (Case k : {Case{"ca-app-pub-1234567890123456/1234567890", true}, {"ca-app-pub-123456789012345/1234567890", false},
                   {"ca-app-pub-1234567890123456-1234567890", false}, {"xx-app-pub-1234567890123456/1234567890", false}})
        EXPECT_EQ(AppConfig::IsAppOpenUnitId(k.id), k.valid) << k.id;
}

TEST_F(StartupTest, AppOpenAdShowsOnReturnUnlessOurOwnAdWasShowing) {
    // Startup was not run in this test, so asking for the instance is what brings the service into
    // being.
    auto* service = AdmobAppOpenService::Instance();
    Settle(3);
    ASSERT_TRUE(service->IsAdAvailable());
    // The flag suppresses a single return to the foreground. The first event shows nothing and
    // sets it back to true, so the second one shows the ad.
    service->CanShow = false;  // the ad client is showing a rewarded video
    Vendors::AppOpen().OnAppForegroundChanged.Raise(true);
    EXPECT_EQ(appOpen->ShowCount(), 0);
    EXPECT_TRUE(service->CanShow);
    Vendors::AppOpen().OnAppForegroundChanged.Raise(true);
    EXPECT_EQ(appOpen->ShowCount(), 1);
}

TEST_F(StartupTest, AppOpenLoadsTryTheNextUnitIdThenRetryLater) {
    // Set before the service exists, because loading begins by itself once it does. With three ids
    // failing once each, the first round makes 3 loads and leaves no index, shown as -1.
    appOpen->script.failLoadsBeforeFill = 1;  // each id fails its first load
    auto* service = AdmobAppOpenService::Instance();
    Settle(5);
    EXPECT_EQ(service->LoadedIndex(), -1);
    EXPECT_EQ(appOpen->LoadCount(), 3);  // all three ids tried in order
    // 150 frames are 2.5 s, enough to pass the 2 s delay. The first id has used up its failure, so
    // load number 4 fills and the index is 0.
    Settle(150);                          // the retry after 2 s starts from the first id again
    EXPECT_EQ(service->LoadedIndex(), 0);
    EXPECT_EQ(appOpen->LoadCount(), 4);
}

}  // namespace
}  // namespace sw

namespace sw {
namespace {

class PlaySceneTest : public test::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        ApplicationStart::ResetForTests();
        // The device is online before the startup hook runs, so the services do not begin by
        // waiting for a network.
        Device::SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
        ApplicationStart::OnStartBeforeSceneLoad();
    }
    void TearDown() override {
        ApplicationStart::ResetForTests();
        ServicesTest::TearDown();
    }
};

TEST_F(PlaySceneTest, TheGameStartsIntoThePlaySceneAndSeedsTheStore) {
    LogCapture log;
    ASSERT_TRUE(SceneManager::LoadScene("GamePlayScene"));
    Settle(5);
    EXPECT_TRUE(log.Contains("scene loaded: GamePlayScene"));
    EXPECT_TRUE(GameEvents::Instance);
    EXPECT_TRUE(GameController::Instance);
    EXPECT_TRUE(DataLoader::Instance);
    EXPECT_TRUE(TimeController::Instance);
    EXPECT_TRUE(ToastMessage::Instance);
    EXPECT_TRUE(MusicsManager::Instance);
    EXPECT_TRUE(SoundController::Instance);
    // The fixture's store starts out empty, so these values must have been written while the scene
    // loaded.
    EXPECT_EQ(PlayerPrefs::GetInt("loaded"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("coin"), 20000);
    EXPECT_EQ(GameController::Instance->planetObjects.size(), 3u);
    // The play area comes from the scene's rectangle: 9 x 17 around (0, 1.5), reaching above the
    // screen where wave enemies wait before they fly in.
    EXPECT_FALSE(GameController::Instance->CheckOutsideBoundary(4.4f, 9.9f));
    // The limits are 0 ± 4.5 across and 1.5 ± 8.5 up, which is -7 to 10. Points exactly on an
    // edge, such as x = 4.5 and y = -7, count as outside.
    EXPECT_TRUE(GameController::Instance->CheckOutsideBoundary(4.5f, 0));
    EXPECT_TRUE(GameController::Instance->CheckOutsideBoundary(0, -7.0f));
    EXPECT_EQ(World::Get().FindObjectsOfType<MaxAdsClient>().size(), 1u);
}

TEST_F(PlaySceneTest, LoadingThePlaySceneAgainMakesNoSecondService) {
    ASSERT_TRUE(SceneManager::LoadScene("GamePlayScene"));
    Settle(3);
    ASSERT_TRUE(SceneManager::LoadScene("GamePlayScene"));
    Settle(3);
    EXPECT_EQ(World::Get().FindObjectsOfType<MaxAdsClient>().size(), 1u);
    EXPECT_EQ(World::Get().FindObjectsOfType<FirebaseService>().size(), 1u);
    EXPECT_EQ(World::Get().FindObjectsOfType<AdmobAppOpenService>().size(), 1u);
    // The controllers come with the scene, so a count of 1 here means the second load replaced the
    // first set instead of adding to it.
    EXPECT_EQ(World::Get().FindObjectsOfType<GameController>().size(), 1u);
    EXPECT_EQ(World::Get().FindObjectsOfType<GameEvents>().size(), 1u);
}

}  // namespace
}  // namespace sw

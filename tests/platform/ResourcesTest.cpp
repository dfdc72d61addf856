// Resources (text, templates, data assets by path), project settings, scene loading.
#include "ContentFixture.h"
#include "platform/ProjectSettings.h"

using namespace sw;
using sw::test::ContentFixture;

namespace {

// The component that the templates and scenes below name in their JSON. It carries both kinds of
// link a file can hold: an asset given by path, and another object given by an "@" reference.
class Spawner : public Behaviour {
    SW_COMPONENT(Spawner)
public:
    AssetRef<Template> prefab;
    Ref<Transform> anchor;
    // Lets the sceneLoaded handler tell that Awake has run exactly once by the time it is called.
    int awakeCount = 0;
    void Awake() override { ++awakeCount; }
    // The names given to the visitor are the JSON keys, and they also appear in error messages
    // such as 'Spawner.anchor'. Renaming one breaks both the test files and the expected texts.
    void Fields(FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("prefab", prefab);
        v("anchor", anchor);
    }
};
SW_REGISTER_COMPONENT(Spawner);

// A plain record, not a component: DataAsset fills it through Fields. The member initialisers
// matter, since a key absent from the file leaves its member as it was.
struct Tuning {
    int lives = 3;
    float speed = 1;
    std::string title = "x";
    std::vector<AssetRef<Template>> Levels;
    void Fields(FieldVisitor& v) {
        v("lives", lives);
        v("speed", speed);
        v("title", title);
        v("Levels", Levels);
    }
};

class ResourcesTest : public ContentFixture {};

TEST_F(ResourcesTest, TextByPathWithExtensionSearchAndCache) {
    Write("PlayerData/Upgrade/upgrade-data.txt", "1,2,3\n4,5,6\n");
    auto a = Resources::LoadText("PlayerData/Upgrade/upgrade-data");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->text, "1,2,3\n4,5,6\n");
    EXPECT_EQ(Resources::LoadText("PlayerData/Upgrade/upgrade-data").get(), a.get());  // cached

    LogCapture log;
    EXPECT_FALSE(Resources::LoadText("PlayerData/missing"));
    EXPECT_FALSE(Resources::LoadText("PlayerData/missing"));
    EXPECT_EQ(log.Count("PlayerData/missing"), 1u);  // reported once, not every frame
    // A path that climbs out of the asset folder and an absolute one are each refused with a
    // message of their own, so the log tells why nothing was loaded.
    EXPECT_FALSE(Resources::LoadText("../outside"));
    EXPECT_FALSE(Resources::LoadText("/etc/hostname"));
    EXPECT_TRUE(log.Contains("'..' is not allowed", LogLevel::Error));
    EXPECT_TRUE(log.Contains("absolute paths are not allowed", LogLevel::Error));
}

TEST_F(ResourcesTest, TemplatesLoadLazilyAndUnloadWhenUnused) {
    Write("templates/Bullet.json", R"({"name": "Bullet", "components": [{"type": "Spawner"}]})");
    // The gun reaches the bullet by path and its own child by "@Tip". The path is kept unresolved,
    // so loading the gun must not pull the bullet in with it.
    Write("templates/Gun.json", R"({"name": "Gun", "components": [{"type": "Spawner",
        "prefab": "templates/Bullet.json", "anchor": "@Tip"}], "children": [{"name": "Tip"}]})");
    auto gun = Resources::Load<Template>("templates/Gun");
    ASSERT_TRUE(gun);
    EXPECT_EQ(Resources::Load<Template>("templates/Gun.json").get(), gun.get());  // one prototype
    EXPECT_EQ(Resources::CachedCount(), 1u);  // the bullet is not loaded until used

    GameObject* g = Instantiate(*gun);
    auto* sp = g->GetComponent<Spawner>();
    // The reference must point at the copy's own Tip. If it still led to the prototype's child,
    // all copies would share one anchor.
    EXPECT_EQ(sp->anchor.Get(), g->transform()->Find("Tip"));
    // Instantiating through the reference is what loads the bullet, so the cached count goes from
    // 1 to 2.
    GameObject* b = Instantiate(sp->prefab, Vector3(0, 1, 0), Quaternion(1, 0, 0, 0));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Name(), "Bullet(Clone)");
    EXPECT_EQ(Resources::CachedCount(), 2u);

    // Held by the copy's reference and by `gun`: nothing goes.
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 0u);
    const GameObject* proto = gun->Prototype();
    ASSERT_TRUE(proto);
    // A Ref reads as null once its object is destroyed, so it can watch the prototype without
    // keeping it alive. The cast is there because Prototype() gives a const pointer.
    Ref<GameObject> protoRef(const_cast<GameObject*>(proto));
    // Destroying the copy drops its reference to the bullet, and resetting `gun` drops the handle
    // on the gun. The bullet is then held only by the gun's prototype, so one unload call has to
    // follow the chain to free both.
    World::Get().DestroyImmediate(g);
    gun.reset();
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 2u);  // the gun, then the bullet it held
    EXPECT_FALSE(protoRef);                          // its prototype went with it
    EXPECT_EQ(Resources::CachedCount(), 0u);
    EXPECT_TRUE(b);  // copies are independent of the template
}

TEST_F(ResourcesTest, AsyncLoadIsReadyOnTheNextFrame) {
    Write("templates/Level1.json", R"({"name": "Level1"})");
    auto req = Resources::LoadAsync<Template>("templates/Level1");
    auto missing = Resources::LoadAsync<Template>("templates/Level9");
    EXPECT_FALSE(req->isDone());
    // Capture starts after both requests were made, so the error for the missing file has to come
    // from the frame that finishes the load, not from the call.
    LogCapture log;
    Frames(1);
    EXPECT_TRUE(req->isDone());
    ASSERT_TRUE(req->As<Template>());
    EXPECT_EQ(req->As<Template>()->Name(), "Level1");
    // A failed request also ends as done, so a waiting caller does not hang. Only the null asset
    // tells it apart from a success.
    EXPECT_TRUE(missing->isDone());
    EXPECT_FALSE(missing->asset());
    EXPECT_TRUE(log.Contains("templates/Level9", LogLevel::Error));
}

TEST_F(ResourcesTest, BrokenTemplateFailsOnceWithFileNamed) {
    Write("templates/Broken.json", R"({"name": "B", "components": [{"type": "Spawner", "anchor": "@Nope"}]})");
    LogCapture log;
    AssetRef<Template> ref("templates/Broken");
    // The first Get fails and reports. The second Get and the Instantiate return null without a
    // new report, which is why the count below is 1 after three tries.
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(Instantiate(ref), nullptr);
    EXPECT_EQ(log.Count("templates/Broken: object 'B', field 'Spawner.anchor': dangling reference '@Nope'"), 1u);
    // The object was named and given a component before its anchor proved wrong. Nothing of it may
    // stay in the world.
    EXPECT_EQ(VisibleObjects(), 0u);
}

TEST_F(ResourcesTest, DataAssetsReadRecordsWithAssetPaths) {
    Write("templates/L1.json", R"({"name": "L1"})");
    // "speed" is left out to test the default. The null in "Levels" keeps its place as an empty
    // reference, so the list has two entries.
    Write("data/Tuning.json", R"({"lives": 5, "title": "Hard", "Levels": ["templates/L1", null]})");
    auto t = Resources::Load<DataAsset<Tuning>>("data/Tuning");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->data.lives, 5);
    EXPECT_FLOAT_EQ(t->data.speed, 1);  // absent: the default stays
    ASSERT_EQ(t->data.Levels.size(), 2u);
    EXPECT_EQ(t->data.Levels[0]->Name(), "L1");  // loaded on first use
    EXPECT_FALSE(t->data.Levels[1]);

    // One value of the wrong type fails the whole asset: the caller gets null, not a record with
    // the other fields filled in.
    Write("data/Bad.json", R"({"lives": "many"})");
    LogCapture log;
    EXPECT_FALSE(Resources::Load<DataAsset<Tuning>>("data/Bad"));
    EXPECT_TRUE(log.Contains("data/Bad: field 'lives': expected an integer", LogLevel::Error));
}

TEST_F(ResourcesTest, ProjectSettingsNameLayersAndTags) {
    Write("settings/project.json", R"({"layers": {"Enemy": 9, "Block": 10}, "tags": ["EnemyBullet"],
        "layerCollisionMatrix": {"Enemy": ["Block"]}})");
    ProjectSettings::EnsureLoaded();
    EXPECT_EQ(Layers::NameToLayer("Enemy"), 9);
    // The mask has one bit per layer: layers 9 and 10 give 512 + 1024 = 1536.
    EXPECT_EQ(Layers::GetMask({"Enemy", "Block"}), (1u << 9) | (1u << 10));
    EXPECT_TRUE(ProjectSettings::IsTagDefined("EnemyBullet"));
    // "Untagged" counts as defined although the file does not list it.
    EXPECT_TRUE(ProjectSettings::IsTagDefined("Untagged"));
    EXPECT_TRUE(ProjectSettings::Data().contains("layerCollisionMatrix"));
    // The template gives its layer by name, and the settings loaded above turn "Block" into 10.
    auto t = Template::FromJson(R"({"name": "E", "layer": "Block", "tag": "EnemyBullet"})", "e.json");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Prototype()->Layer(), 10);

    LogCapture log;
    // A layer has to fit one bit of a 32-bit mask, so 31 is the last valid number and 32 is the
    // first one refused.
    EXPECT_FALSE(ProjectSettings::LoadFromText(R"({"layers": {"Wide": 32}})"));
    EXPECT_TRUE(log.Contains("settings/project.json: field 'layers.Wide': expected a layer number 0..31"));
    // This differs from the listed "EnemyBullet" only in the case of one letter, and still counts
    // as unlisted.
    auto u = Template::FromJson(R"({"name": "E", "tag": "Enemybullet"})", "u.json");
    EXPECT_TRUE(u);  // an unlisted tag loads, with a warning
    EXPECT_TRUE(log.Contains("u.json: object 'E', field 'tag': tag 'Enemybullet' is not listed", LogLevel::Warning));
}

// --- scenes -----------------------------------------------------------------------------

class SceneTest : public ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        Write("templates/Drone.json", R"({"name": "Drone", "components": [{"type": "Spawner"}]})");
        std::string objects;
        // The doubled braces are fmt's escape for single ones. Each filler begins with a comma
        // because it is appended after "Stage" in the array. Twenty of them bring the scene to 22
        // root objects, so a budget of 4 objects a frame has to span several frames.
        for (int i = 0; i < 20; ++i) objects += fmt::format(R"(, {{"name": "Filler{}"}})", i);
        // "Director" comes first but refers to a child of "Stage", which follows it. Such a
        // reference can be resolved only after the later objects exist.
        Write("scenes/Play.json", R"({"objects": [
            {"name": "Director", "components": [{"type": "Spawner", "prefab": "templates/Drone",
                "anchor": "@Stage/Left"}]},
            {"name": "Stage", "children": [{"name": "Left"}, {"name": "Right"}]})" + objects + "]}");
        // "A" is valid and comes before the faulty "B", so a failed load shows whether anything of
        // a half-read scene is left behind.
        Write("scenes/Broken.json", R"({"objects": [{"name": "A"}, {"name": "B", "components": [
            {"type": "Spawner", "anchor": "@A/Missing"}]}]})");
    }
};

TEST_F(SceneTest, LoadReplacesScenesButKeepsPersistentObjects) {
    GameObject* old = GameObject::Create("OldThing");
    Ref<GameObject> oldRef(old);
    GameObject* keeper = GameObject::Create("Keeper");
    DontDestroyOnLoad(keeper);
    std::vector<std::string> loaded;
    // sceneLoaded is static and the handler captures a local by reference, so the token is kept to
    // remove the handler before that local goes.
    uint64_t token = SceneManager::sceneLoaded.Add([&](Scene* s) {
        // Raised after Awake: the scene's objects are ready.
        auto* sp = FindObjectOfType<Spawner>();
        loaded.push_back(s->Name() + (sp && sp->awakeCount == 1 ? ":awake" : ":asleep"));
    });

    ASSERT_TRUE(SceneManager::LoadScene("Play"));
    SceneManager::sceneLoaded.Remove(token);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Play:awake"}));
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Play");
    // The short name "Play" was completed with the folder and the extension.
    EXPECT_EQ(SceneManager::GetActiveScene()->path, "scenes/Play.json");
    EXPECT_FALSE(oldRef);
    EXPECT_TRUE(GameObject::Find("Keeper"));
    GameObject* director = GameObject::Find("Director");
    ASSERT_TRUE(director);
    EXPECT_EQ(director->GetScene(), SceneManager::GetActiveScene());
    // A reference from one root object into another.
    EXPECT_EQ(director->GetComponent<Spawner>()->anchor.Get(), GameObject::Find("Stage/Left")->transform());
    EXPECT_TRUE(Instantiate(director->GetComponent<Spawner>()->prefab));

    // Loading again replaces the scene (and only it).
    ASSERT_TRUE(SceneManager::LoadScene("Play"));
    // The drone copied above has a Spawner too, but it went with the replaced scene. Only the new
    // Director's is left, and the drone template's prototype is not counted.
    EXPECT_EQ(FindObjectsOfType<Spawner>().size(), 1u);
    EXPECT_EQ(World::Get().Scenes().size(), 3u);  // Play, DontDestroyOnLoad, Templates
}

TEST_F(SceneTest, FailedLoadLeavesCurrentSceneAlone) {
    ASSERT_TRUE(SceneManager::LoadScene("Play"));
    size_t before = World::Get().AllObjects().size();
    LogCapture log;
    EXPECT_FALSE(SceneManager::LoadScene("Broken"));
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    EXPECT_EQ(World::Get().AllObjects().size(), before);
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Play");
    EXPECT_EQ(log.Count("scenes/Broken.json: object 'B', field 'Spawner.anchor': dangling reference '@A/Missing'"), 1u);
    EXPECT_TRUE(log.Contains("scenes/Nowhere.json: scene 'Nowhere' not found", LogLevel::Error));
    EXPECT_FALSE(SceneManager::GetSceneByName("Broken"));

    // The asynchronous path must fail the same way. The operation still becomes done, so a caller
    // has to look at Failed() to learn that no swap took place.
    auto op = SceneManager::LoadSceneAsync("Broken");
    Frames(5);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->Failed());
    EXPECT_EQ(World::Get().AllObjects().size(), before);
}

TEST_F(SceneTest, AsyncLoadAdvancesOverFramesAndWaitsForActivation) {
    SceneManager::objectsPerFrame = 4;
    auto op = SceneManager::LoadSceneAsync("Play");
    // Set before the first frame runs; otherwise the scene would swap in as soon as it was built.
    op->allowSceneActivation = false;
    int completed = 0;
    op->completed.Add([&](AsyncOperation*) { ++completed; });
    std::vector<float> seen;
    // Forty frames are more than the build needs at 4 objects a frame. The remaining ones show
    // that progress holds at 0.9 while activation is withheld.
    for (int i = 0; i < 40 && seen.size() < 40; ++i) {
        Frames(1);
        seen.push_back(op->progress());
    }
    // The budget is static, so it is set back before the checks and does not slow the loads of
    // later tests.
    SceneManager::objectsPerFrame = 64;
    EXPECT_FALSE(op->isDone());
    EXPECT_FLOAT_EQ(seen.back(), 0.9f);  // built, held back
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    // At least five frames lie strictly between start and finish, which shows the work was spread
    // and not done in one go.
    EXPECT_GT(std::count_if(seen.begin(), seen.end(), [](float p) { return p > 0 && p < 0.9f; }), 4);
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Main");
    EXPECT_FALSE(GameObject::Find("Director"));  // staged objects are not visible yet

    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Play");
    EXPECT_EQ(op->GetScene(), SceneManager::GetActiveScene());
    auto* sp = GameObject::Find("Director")->GetComponent<Spawner>();
    // The swap frame activates the objects but does not start them; Start comes with the next
    // frame.
    EXPECT_FALSE(sp->IsStarted());
    Frames(1);
    EXPECT_TRUE(sp->IsStarted());
}

// A script that loads the next scene from its own Update: the swap waits for the frame's end.
bool gSurvivedOwnLoadCall = false;
class Switcher : public Behaviour {
    SW_COMPONENT(Switcher)
public:
    bool switched = false;
    void Update() override {
        // The object stays alive until the frame's end, so the flag makes sure the load is
        // requested only once.
        if (switched) return;
        switched = true;
        SceneManager::LoadScene("Play");
        // Kept in a global because the swap destroys this component before the test can read it.
        gSurvivedOwnLoadCall = gameObject()->GetScene() && gameObject()->GetScene()->Name() == "Main";
    }
};
SW_REGISTER_COMPONENT(Switcher);

TEST_F(SceneTest, LoadFromInsideAFrameSwapsAtTheFrameEnd) {
    Ref<Switcher> sw = GameObject::Create("S")->AddComponent<Switcher>();
    Frames(1);  // Start
    Frames(1);  // Update loads
    EXPECT_TRUE(gSurvivedOwnLoadCall);
    EXPECT_FALSE(sw);
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Play");
    EXPECT_TRUE(GameObject::Find("Director"));
}

TEST_F(SceneTest, AssetFolderFromEnvironmentOrSetter) {
    EXPECT_EQ(Resources::AssetRoot(), root.string());
    Resources::SetAssetRoot("");
    EXPECT_NE(Resources::AssetRoot(), root.string());  // back to SW_ASSETS or the build's folder
    // The asset root is shared state, so the fixture's folder is set again. The check above is an
    // EXPECT, which lets this line run even when it fails.
    Resources::SetAssetRoot(root.string());
}

}  // namespace

// A scene swapped in by an asynchronous load is shown once its first picture is made: the swap
// frame draws nothing (its objects have not started), the frames after it make the textures the
// picture needs within their share and draw nothing, and the last complete picture stays on the
// target meanwhile. A screenshot is always drawn whole.
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

#include "ContentFixture.h"
#include "platform/Application.h"
#include "platform/Camera.h"
#include "platform/Painter.h"
#include "platform/ParticleSystem.h"
#include "platform/Renderers.h"
#include "platform/Screen.h"
#include "platform/SpriteAssets.h"
#include "platform/ui/Graphic.h"

using namespace sw;

namespace {

// Hides its object when it starts: what it shows must never reach the screen.
class HideOnStart : public Behaviour {
    SW_COMPONENT(HideOnStart)
public:
    void Start() override { gameObject()->SetActive(false); }
};
SW_REGISTER_COMPONENT(HideOnStart);

class ScenePreparationTest : public test::ContentFixture {
protected:
    static float X(int i) { return -1.8f + 1.2f * float(i); }
    void SetUp() override {
        ContentFixture::SetUp();
        SpriteAssets::ClearCache();
        auto square = [](const char* fill) {
            return fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">)"
                               R"(<rect width="100" height="100" fill="{}"/></svg>)", fill);
        };
        const char* fills[] = {"#ffff00", "#00ffff", "#ff00ff", "#ffffff"};
        for (int i = 0; i < 4; ++i) Write(fmt::format("sprites/s{}.svg", i), square(fills[i]));
        auto camera = [](const char* colour) {
            return fmt::format(R"({{"name": "Main Camera", "tag": "MainCamera", "components": [)"
                               R"({{"type": "Transform", "position": [0, 0, -10]}},)"
                               R"({{"type": "Camera", "orthographicSize": 5, "backgroundColor": "{}"}}]}})", colour);
        };
        Write("scenes/First.json", R"({"objects": [)" + camera("#ff0000") + "]}");
        std::string second = R"({"objects": [)" + camera("#0000ff");
        // Four sprites in a row, and a flash in the middle that hides itself when it starts.
        for (int i = 0; i < 4; ++i)
            second += fmt::format(R"(, {{"name": "S{0}", "components": [{{"type": "Transform", "position": [{1}, 3, 0]}},)"
                                  R"({{"type": "SpriteRenderer", "sprite": "sprites/s{0}.svg"}}]}})", i, X(i));
        // Its sprite is not there: making it would be reported.
        second += R"(, {"name": "Flash", "components": [{"type": "Transform", "position": [0, 0, 0]},
            {"type": "SpriteRenderer", "sprite": "sprites/flash.svg"}, {"type": "HideOnStart"}]}]})";
        Write("scenes/Second.json", second);
        // A closed panel: an image and a label that show only later.
        Write("scenes/Third.json", R"({"objects": [)" + camera("#0000ff") + R"(, {"name": "Canvas", "components": [
            {"type": "RectTransform", "sizeDelta": [1080, 1920]}, {"type": "Canvas", "matchWidthOrHeight": 0}],
            "children": [{"name": "Panel", "active": false, "components": [
                {"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Image", "sprite": "sprites/s0.svg"}],
                "children": [{"name": "Label", "components": [{"type": "RectTransform", "anchoredPosition": [0, 300], "sizeDelta": [400, 100]},
                    {"type": "Text", "text": "7", "fontSize": 40}]}]}]}]})");
        // A full-screen effect (green), closed in Fourth, shown at once in Fifth.
        Write("sprites/big.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 90 160" preserveAspectRatio="none">)"
                                 R"(<rect width="90" height="160" fill="#00ff00"/></svg>)");
        auto fullScreen = [&](bool active) {
            return R"({"objects": [)" + camera("#0000ff") + R"(, {"name": "Canvas", "components": [
                {"type": "RectTransform", "sizeDelta": [1080, 1920]}, {"type": "Canvas", "matchWidthOrHeight": 0}],
                "children": [{"name": "Effect", "active": )" + std::string(active ? "true" : "false") + R"(, "components": [
                    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                    {"type": "Image", "sprite": "sprites/big.svg", "preserveAspect": false}]}]}]})";
        };
        Write("scenes/Fourth.json", fullScreen(false));
        Write("scenes/Fifth.json", fullScreen(true));
        AppOptions o;
        o.headless = true;
        app = std::make_unique<Application>(o);
        ASSERT_TRUE(app->Init());
        ASSERT_TRUE(SceneManager::LoadScene("First"));
        app->Frame();
        ASSERT_TRUE(IsColour(Centre(), 1, 0, 0));
    }
    void TearDown() override {
        Painter::prepareShareMs = savedShare;
        World::Reset();
        app.reset();
        SpriteAssets::ClearCache();
        ContentFixture::TearDown();
    }
    // Pixels of the target: the centre (the flash) and where sprite i stands.
    Color Centre() { return app->ReadPixel(Screen::width / 2, Screen::height / 2); }
    Color SpritePixel(int i) {
        float ppu = float(Screen::height) / 10.0f;
        return app->ReadPixel(int(float(Screen::width) / 2 + X(i) * ppu), int(float(Screen::height) / 2 - 3 * ppu));
    }
    static bool IsColour(const Color& c, float r, float g, float b) {
        return std::abs(c.r - r) < 0.05f && std::abs(c.g - g) < 0.05f && std::abs(c.b - b) < 0.05f;
    }
    // Frames until the load swaps the scene in; every one of them shows the first scene.
    void FramesUntilSwapped(const std::shared_ptr<AsyncOperation>& op) {
        for (int i = 0; i < 60 && !op->isDone(); ++i) {
            app->Frame();
            EXPECT_TRUE(IsColour(Centre(), 1, 0, 0)) << "frame " << i;
        }
        ASSERT_TRUE(op->isDone());
        ASSERT_FALSE(op->Failed());
    }
    std::unique_ptr<Application> app;
    double savedShare = Painter::prepareShareMs;
};

TEST_F(ScenePreparationTest, TheNewSceneShowsOnceItsPictureIsMadeAndNeverBeforeItsObjectsStart) {
    Painter::prepareShareMs = 0;  // one texture a frame: the preparation is spread as far as it goes
    size_t cached = app->SpriteCacheSize();
    LogCapture log;
    auto op = SceneManager::LoadSceneAsync("Second");
    FramesUntilSwapped(op);
    // The swap frame made nothing and drew nothing.
    EXPECT_EQ(app->SpriteCacheSize(), cached);
    EXPECT_TRUE(Painter::Preparing());
    int preparing = 0;
    while (Painter::Preparing() && preparing < 20) {
        size_t before = app->SpriteCacheSize();
        app->Frame();
        ++preparing;
        EXPECT_LE(app->SpriteCacheSize(), before + 1);
        EXPECT_TRUE(IsColour(Centre(), 1, 0, 0)) << "preparing frame " << preparing;  // the last picture stays
    }
    EXPECT_FALSE(Painter::Preparing());
    EXPECT_GE(preparing, 4);  // four sprites, one a frame
    EXPECT_GE(app->SpriteCacheSize(), cached + 4);
    app->Frame();
    EXPECT_TRUE(IsColour(Centre(), 0, 0, 1));  // the new scene, without its flash
    EXPECT_TRUE(IsColour(SpritePixel(0), 1, 1, 0));
    EXPECT_TRUE(IsColour(SpritePixel(3), 1, 1, 1));
    EXPECT_FALSE(log.Contains("flash.svg"));  // hidden before anything was made or drawn for it
}

TEST_F(ScenePreparationTest, HiddenInterfaceIsMadeReadyBeforeTheSceneShows) {
    Painter::prepareShareMs = 0;
    auto op = SceneManager::LoadSceneAsync("Third");
    FramesUntilSwapped(op);
    for (int i = 0; i < 30 && Painter::Preparing(); ++i) app->Frame();
    ASSERT_FALSE(Painter::Preparing());
    size_t made = app->SpriteCacheSize();
    EXPECT_GE(made, 1u);  // the closed panel's image
    GameObject* canvas = GameObject::Find("Canvas");
    ASSERT_TRUE(canvas && canvas->transform()->ChildCount() == 1);
    GameObject* panel = canvas->transform()->GetChild(0)->gameObject();  // inactive: not found by name
    panel->SetActive(true);
    app->Frame();
    EXPECT_EQ(app->SpriteCacheSize(), made);  // opening it rasterized nothing
    EXPECT_TRUE(IsColour(Centre(), 1, 1, 0));
}

TEST_F(ScenePreparationTest, AScreenshotDuringThePreparationIsDrawnWhole) {
    Painter::prepareShareMs = 0;
    auto op = SceneManager::LoadSceneAsync("Second");
    FramesUntilSwapped(op);
    app->Frame();  // one texture made, nothing drawn
    ASSERT_TRUE(Painter::Preparing());
    auto png = root / "shot.png";
    app->Frame(png.string());
    EXPECT_TRUE(std::filesystem::exists(png));
    EXPECT_FALSE(Painter::Preparing());
    EXPECT_TRUE(IsColour(Centre(), 0, 0, 1));
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(IsColour(SpritePixel(i), i == 1 ? 0 : 1, i == 2 ? 0 : 1, i == 0 ? 0 : 1)) << i;
}

TEST_F(ScenePreparationTest, AFrameOutsideAPreparationMakesWhateverItNeeds) {
    Painter::prepareShareMs = 0;
    ASSERT_TRUE(SceneManager::LoadScene("Second"));  // at once: drawn on the next frame
    app->Frame();
    EXPECT_FALSE(Painter::Preparing());
    EXPECT_EQ(app->SpriteCacheSize(), 4u);  // all four at once; the flash started (and hid) first
    EXPECT_TRUE(IsColour(SpritePixel(2), 1, 0, 1));
}

// A full-screen raster takes longer than a frame's share: it is made on a worker thread, started
// by the preparation for a closed panel, so the panel opens with it ready; shown without one, it
// appears a few frames late instead of stalling the frame; a screenshot waits for it.
TEST_F(ScenePreparationTest, FullScreenImagesAreMadeAwayFromTheFrameLoop) {
    auto effect = [] {
        GameObject* canvas = GameObject::Find("Canvas");
        return canvas && canvas->transform()->ChildCount() == 1 ? canvas->transform()->GetChild(0)->gameObject() : nullptr;
    };
    auto cachedFor = [](GameObject* go) {
        Rect r = go->GetComponent<Image>()->DrawRect();
        return Painter::Current()->CachedSpriteTexture("sprites/big.svg", int(std::lround(r.width)), int(std::lround(r.height)));
    };
    auto framesUntilGreen = [&] {
        int frames = 0;
        while (!IsColour(Centre(), 0, 1, 0) && frames < 2000) {
            app->Frame();
            ++frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return frames;
    };

    auto op = SceneManager::LoadSceneAsync("Fourth");
    FramesUntilSwapped(op);
    for (int i = 0; i < 30 && Painter::Preparing(); ++i) app->Frame();
    ASSERT_FALSE(Painter::Preparing());
    GameObject* closed = effect();
    ASSERT_NE(closed, nullptr);
    ASSERT_GE(closed->GetComponent<Image>()->DrawRect().width * closed->GetComponent<Image>()->DrawRect().height,
              float(Painter::LARGE_SPRITE_PIXELS));
    for (int i = 0; i < 2000 && !cachedFor(closed); ++i) {
        app->Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(cachedFor(closed));  // made while the panel was still closed
    closed->SetActive(true);
    app->Frame();
    EXPECT_TRUE(IsColour(Centre(), 0, 1, 0));  // shown on the frame it opens

    // A fresh launch (no raster cached) straight into the scene showing the effect.
    auto launchFifth = [&] {
        SpriteAssets::ClearCache();
        app = nullptr;
        World::Reset();
        AppOptions o;
        o.headless = true;
        app = std::make_unique<Application>(o);
        return app->Init() && SceneManager::LoadScene("Fifth");
    };
    // Shown at once, never prepared: the frames go on without it until it is ready.
    ASSERT_TRUE(launchFifth());
    app->Frame();
    EXPECT_TRUE(IsColour(Centre(), 0, 0, 1));  // not stalled for it: the camera's blue
    EXPECT_LT(framesUntilGreen(), 2000);

    // A screenshot is drawn whole: it waits for the raster.
    ASSERT_TRUE(launchFifth());
    app->Frame((root / "whole.png").string());
    EXPECT_TRUE(IsColour(Centre(), 0, 1, 0));
}

// Loading makes and frees objects in an order that depends on when it runs; effects must look the
// same however it went, so their random draws never depend on the objects' slots.
TEST(ParticleSeeds, DoNotDependOnTheObjectsMadeAndFreedBefore) {
    auto burst = [](int objectsBefore) {
        World::Reset();
        Random::InitState(5);
        std::vector<GameObject*> made;
        for (int i = 0; i < objectsBefore; ++i) made.push_back(GameObject::Create("filler"));
        for (size_t i = 0; i < made.size(); i += 2) World::Get().DestroyImmediate(made[i]);
        auto* ps = GameObject::Create("boom")->AddComponent<ParticleSystem>();
        ps->Stop(true);
        ps->rateOverTime = 0;
        ps->startSpeed = 3;
        ps->bursts = {{0, 12}};
        ps->Play();
        ps->Simulate(0.2f);
        Rect b = ps->Bounds();
        World::Reset();
        return std::vector<float>{b.x, b.y, b.width, b.height};
    };
    auto a = burst(0);
    EXPECT_EQ(burst(37), a);
    EXPECT_EQ(burst(200), a);
    EXPECT_GT(a[2], 0.1f);  // the burst spread out
}

}  // namespace

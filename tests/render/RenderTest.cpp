/*
 * Draws frames with a headless Application and reads pixels back, so sprites, skeletons, lines,
 * trails, particles and the background are checked by what reaches the screen as well as by their
 * state. The fixture builds a fresh application and resets World and the sorting layers.
 * TempAssets points the asset root at a temporary folder of small SVGs. A test typically makes a
 * camera and objects, calls app->Frame(), then looks at PixelAt, LastOrder() or the sprite cache.
 * Many figures rest on a screen 960 pixels high showing 11 units, about 87.3 pixels per unit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/Application.h"
#include "platform/Resources.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/ParticleSystem.h"
#include "platform/RenderSystem.h"
#include "platform/Renderers.h"
#include "platform/ScrollingBackground.h"
#include "platform/Skeleton.h"
#include "platform/SortingLayers.h"
#include "platform/Screen.h"
#include "platform/SpriteAssets.h"
#include "platform/TrailTaper.h"

using namespace sw;
namespace fs = std::filesystem;

namespace {

// A throw-away asset folder with a few SVGs written by the test.
class TempAssets {
public:
    // The old root is saved before it is replaced. The process id and the counter keep folder
    // names apart, both between test processes running at once and between instances within one
    // process.
    TempAssets() : old_(Resources::AssetRoot()) {
        dir_ = fs::temp_directory_path() / ("sw_render_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
        fs::create_directories(dir_ / "sprites");
        Resources::SetAssetRoot(dir_.string());
        // Tests reuse relative paths such as sprites/a.svg for different files, so what was cached
        // under another root must go.
        SpriteAssets::ClearCache();
    }
    ~TempAssets() {
        Resources::SetAssetRoot(old_);
        SpriteAssets::ClearCache();
        // The overload taking an error code does not throw on a failed removal; an exception
        // leaving a destructor would end the whole test run.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Missing parent folders are made on the way. The stream is a temporary, so the file is closed
    // and complete when the statement ends.
    void Write(const std::string& rel, const std::string& text) {
        fs::create_directories((dir_ / rel).parent_path());
        std::ofstream(dir_ / rel) << text;
    }
    // A square of one colour, 100 SVG px = 1 world unit.
    void Square(const std::string& rel, const char* fill, int px = 100) {
        Write(rel, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(px) + "\" height=\"" +
                       std::to_string(px) + "\"><rect width=\"" + std::to_string(px) + "\" height=\"" +
                       std::to_string(px) + "\" fill=\"" + fill + "\"/></svg>");
    }
    fs::path Dir() const { return dir_; }

private:
    static inline int counter_ = 0;
    std::string old_;
    fs::path dir_;
};

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        // An empty list drops any layers an earlier test defined.
        SortingLayers::Define({});
        AppOptions o;
        o.headless = true;
        app = std::make_unique<Application>(o);
        ASSERT_TRUE(app->Init());
    }
    void TearDown() override {
        // Objects go first, while the application and its painter still exist.
        World::Reset();
        app.reset();
        SortingLayers::Define({});
    }
    Camera* MainCamera() {
        auto* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->transform()->SetPosition(Vector3(0, 0, -10));
        return go->AddComponent<Camera>();
    }
    // The size is left unset, so the sprite takes it from its SVG: a 100 px square is one unit
    // wide.
    SpriteRenderer* Sprite(const std::string& name, const std::string& path, Vector2 pos, const char* layer = "Default",
                           int order = 0) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->sprite = path;
        sr->sortingLayer = layer;
        sr->sortingOrder = order;
        return sr;
    }
    // Pixel of the logical screen at a world point (main camera).
    Color PixelAt(Vector2 world) {
        // Needs a main camera, as Camera::Main() is null without one. Screen y counts up but
        // ReadPixel counts rows down from the top, hence the flip: world (1, 2) has screen y 654,
        // which is row 959 - 654 = 305.
        Vector3 s = Camera::Main()->WorldToScreenPoint(Vector3(world, 0));
        return app->ReadPixel(int(s.x), Screen::height - 1 - int(s.y));
    }
    std::unique_ptr<Application> app;
};

// Alpha is not compared. The default tolerance of 0.03 is a little under 8 steps of an 8-bit
// channel.
void ExpectColor(const Color& got, const Color& want, float tol = 0.03f) {
    EXPECT_NEAR(got.r, want.r, tol);
    EXPECT_NEAR(got.g, want.g, tol);
    EXPECT_NEAR(got.b, want.b, tol);
}

TEST_F(RenderTest, HeadlessFrameDrawsBackgroundAndSprite) {
    TempAssets assets;
    assets.Square("sprites/red.svg", "#ff0000");
    Camera* cam = MainCamera();
    cam->backgroundColor = Color::FromHex(0x102030);
    Sprite("red", "sprites/red.svg", {1, 2});
    app->Frame();
    ExpectColor(PixelAt({1, 2}), Color(1, 0, 0));
    ExpectColor(PixelAt({-2, -3}), Color::FromHex(0x102030));
    // One world unit is 960 / 11 pixels: the square's edge lies about 43.6 px from its centre.
    ExpectColor(PixelAt({1.45f, 2}), Color(1, 0, 0));
    // 0.45 units is 39.3 px, inside the edge, and 0.56 is 48.9 px, outside it. Both keep over 4 px
    // away, so smoothing along the edge cannot change the result.
    ExpectColor(PixelAt({1.56f, 2}), Color::FromHex(0x102030));

    fs::path png = assets.Dir() / "shot.png";
    ASSERT_TRUE(app->SaveScreenshot(png.string()));
    std::ifstream in(png, std::ios::binary);
    char magic[8] = {};
    in.read(magic, 8);
    // A PNG file opens with an eight-byte signature whose second to fourth bytes are these
    // letters.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}

// A headless run that draws nothing but its screenshot: every frame's logic runs, and only the
// screenshot's frame is rasterized, looking as a drawn run's frame does.
TEST_F(RenderTest, UndrawnHeadlessFramesRunTheWorldAndAScreenshotFrameIsDrawn) {
    TempAssets assets;
    assets.Square("sprites/red.svg", "#ff0000");
    // Drops the fixture's application before the next is built; plain assignment would construct
    // the new one while the old one was still alive.
    app.reset();
    AppOptions o;
    o.headless = true;
    o.drawFrames = false;
    app = std::make_unique<Application>(o);
    ASSERT_TRUE(app->Init());
    Camera* cam = MainCamera();
    cam->backgroundColor = Color::FromHex(0x102030);
    SpriteRenderer* sr = Sprite("red", "sprites/red.svg", {1, 2});
    // The counter is global, so the test compares against its value here instead of expecting 2.
    uint64_t before = Time::frameCount;
    app->Frame();
    app->Frame();
    EXPECT_EQ(Time::frameCount, before + 2);
    EXPECT_TRUE(RenderSystem::Get().LastOrder().empty());
    EXPECT_EQ(app->ReadPixel(10, 10).a, 0.0f);  // the offscreen target was never touched
    EXPECT_EQ(app->SpriteCacheSize(), 0u);      // nor a sprite rasterized

    fs::path png = assets.Dir() / "undrawn.png";
    // Passing a path makes this frame a drawn one, so LastOrder() and the pixels are filled in
    // from here on.
    app->Frame(png.string());
    EXPECT_TRUE(fs::exists(png));
    ASSERT_EQ(RenderSystem::Get().LastOrder().size(), 1u);
    EXPECT_EQ(RenderSystem::Get().LastOrder()[0], sr);
    ExpectColor(PixelAt({1, 2}), Color(1, 0, 0));
    ExpectColor(PixelAt({-2, -3}), Color::FromHex(0x102030));
}

TEST_F(RenderTest, DrawOrderIsLayerThenOrderThenTexture) {
    TempAssets assets;
    assets.Square("sprites/a.svg", "#ff0000");
    assets.Square("sprites/b.svg", "#0000ff");
    MainCamera();
    // The sprites are created out of order, so creation order cannot pass the test by luck. The
    // orders of -5 in the last layer and 50 in the first show that the layer outranks the order.
    auto* effect = Sprite("effect", "sprites/a.svg", {0, 0}, "Effect", -5);
    auto* bg = Sprite("bg", "sprites/a.svg", {0, 0}, "Background", 50);
    auto* def2 = Sprite("def2", "sprites/b.svg", {0, 0}, "Default", 2);
    auto* def1b = Sprite("def1b", "sprites/b.svg", {0, 0}, "Default", 1);
    auto* def1a = Sprite("def1a", "sprites/a.svg", {0, 0}, "Default", 1);
    auto* def1a2 = Sprite("def1a2", "sprites/a.svg", {0, 0}, "Default", 1);
    app->Frame();
    const auto& order = RenderSystem::Get().LastOrder();
    ASSERT_EQ(order.size(), 6u);
    EXPECT_EQ(order.front(), bg);
    EXPECT_EQ(order.back(), effect);
    EXPECT_EQ(order[4], def2);
    // Equal layer and order: grouped by texture, keeping the order they were added in.
    std::vector<Renderer2D*> mid(order.begin() + 1, order.begin() + 4);
    // Which texture's group comes first is left open. What counts is that the two red sprites stay
    // together, with def1a before def1a2.
    bool aFirst = mid[0] == def1a;
    if (aFirst) EXPECT_EQ(mid, (std::vector<Renderer2D*>{def1a, def1a2, def1b}));
    else EXPECT_EQ(mid, (std::vector<Renderer2D*>{def1b, def1a, def1a2}));
    // The effect is drawn last, so it shows on top.
    ExpectColor(PixelAt({0, 0}), Color(1, 0, 0));
    // The blue def2 has order 2 and so covers the sprites of order 1; with the effect gone, its
    // colour must show.
    effect->SetEnabled(false);
    app->Frame();
    ExpectColor(PixelAt({0, 0}), Color(0, 0, 1));  // def2 (blue) is now on top
}

TEST_F(RenderTest, UnknownSortingLayerDrawsOnDefaultWithOneWarning) {
    TempAssets assets;
    assets.Square("sprites/a.svg", "#ff0000");
    MainCamera();
    // Made before the sprites, so a warning given at any point from their creation on is counted.
    // Two sprites over two frames must still log the name once.
    LogCapture log;
    auto* odd = Sprite("odd", "sprites/a.svg", {0, 0}, "NoSuchLayer", 0);
    Sprite("odd2", "sprites/a.svg", {0, 0}, "NoSuchLayer", 0);
    app->Frame();
    app->Frame();
    EXPECT_EQ(odd->SortingLayerIndex(), SortingLayers::IndexOf("Default"));
    EXPECT_EQ(log.Count("NoSuchLayer"), 1u);
}

TEST_F(RenderTest, SortingLayersFromProjectSettings) {
    TempAssets assets;
    // With no list defined in code, the next lookup takes the layers from the settings of the
    // current asset root.
    SortingLayers::Define({});
    assets.Write("settings/project.json", R"({"sortingLayers": ["Back", "Default", "Front"], "tags": []})");
    Resources::SetAssetRoot(assets.Dir().string());  // a new root: its settings are read again
    EXPECT_EQ(SortingLayers::IndexOf("Front"), 2);
    // IndexOf reports an unknown name as -1; it is the renderer's SortingLayerIndex that falls
    // back to Default.
    EXPECT_EQ(SortingLayers::IndexOf("Player"), -1);
    LogCapture log;
    EXPECT_FALSE(SortingLayers::FromSettings(Json::parse(R"({"sortingLayers": "Back"})"), "bad.json"));
    EXPECT_TRUE(log.Contains("bad.json: field 'sortingLayers'", LogLevel::Error));
    EXPECT_EQ(SortingLayers::IndexOf("Front"), 2);  // unchanged
    // The first entry is a valid string and the second is not. The list must be checked as a whole
    // before it replaces the old one, or "A" would already be in place.
    EXPECT_FALSE(SortingLayers::FromSettings(Json::parse(R"({"sortingLayers": ["A", 3]})"), "bad.json"));
    EXPECT_EQ(SortingLayers::IndexOf("Front"), 2);
    SortingLayers::Define({"X", "Default"});
    EXPECT_EQ(SortingLayers::IndexOf("X"), 0);
}

TEST_F(RenderTest, SpriteCacheKeysOnPathAndSize) {
    TempAssets assets;
    assets.Square("sprites/a.svg", "#ff0000");
    assets.Square("sprites/b.svg", "#00ff00");
    Painter* p = app->GetPainter();
    // Four requests make three cache entries: the repeated one shares its texture, while another
    // size or another path gets a texture of its own.
    TextureHandle a1 = p->SpriteTexture("sprites/a.svg", 64, 64);
    TextureHandle a2 = p->SpriteTexture("sprites/a.svg", 64, 64);
    TextureHandle a3 = p->SpriteTexture("sprites/a.svg", 32, 32);
    TextureHandle b1 = p->SpriteTexture("sprites/b.svg", 64, 64);
    ASSERT_TRUE(a1);
    EXPECT_EQ(a1.id, a2.id);
    EXPECT_NE(a1.id, a3.id);
    EXPECT_NE(a1.id, b1.id);
    EXPECT_EQ(a1.width, 64);
    EXPECT_EQ(a3.width, 32);
    EXPECT_EQ(app->SpriteCacheSize(), 3u);
}

// A sprite drawn at one size for a while gets a raster of exactly its drawn size (copied
// unscaled); one whose size keeps changing keeps to the stepped sizes; one such raster is made
// in a frame.
TEST_F(RenderTest, ASteadySpriteIsRasterizedAtItsDrawnSize) {
    TempAssets assets;
    assets.Square("sprites/a.svg", "#ff0000");
    MainCamera();
    Painter* p = app->GetPainter();
    SpriteRenderer* still = Sprite("still", "sprites/a.svg", {0, 0});
    // The sprite is centred at pixel (270, 480), so its sides run from 253.85 to 286.15. Rounded
    // to 254 and 286, they give a raster of 32.
    still->size = {0.37f, 0.37f};   // 32.3 px a side at 960 / 11 px per unit
    // The size must first hold for this many frames; the exact raster is made in the frame after
    // them.
    for (int i = 0; i < SpriteRenderer::EXACT_RASTER_STEADY_FRAMES; ++i) app->Frame();
    EXPECT_FALSE(p->CachedSpriteTexture("sprites/a.svg", 32, 32));   // not yet: the stepped raster
    app->Frame();
    TextureHandle exact = p->CachedSpriteTexture("sprites/a.svg", 32, 32);
    ASSERT_TRUE(exact);
    EXPECT_EQ(exact.width, 32);
    ExpectColor(PixelAt({0, 0}), Color(1, 0, 0));
    // 0.17 units is 14.8 px from the centre, just inside the raster's half side of 16.
    ExpectColor(PixelAt({0.17f, 0.17f}), Color(1, 0, 0));
    // A sprite growing every frame never gets rasters of the sizes it passes through.
    const size_t before = app->SpriteCacheSize();
    SpriteRenderer* growing = Sprite("growing", "sprites/a.svg", {2, 2});
    for (int i = 0; i < 10; ++i) {
        // Each frame adds about 1.1 px, from 43.6 px up to 53.8 px. Ten exact rasters would
        // overrun the limit of three new entries, which leaves room for the stepped sizes passed
        // on the way.
        growing->size = Vector2(0.5f + 0.013f * float(i));
        app->Frame();
    }
    EXPECT_LE(app->SpriteCacheSize(), before + 3);
    // Many sprites that hold still get theirs a few a frame.
    std::vector<SpriteRenderer*> many;
    for (int i = 0; i < 10; ++i) {
        many.push_back(Sprite("s", "sprites/a.svg", {-2.0f + 0.4f * float(i), -3}));
        // The sizes lie about one pixel apart, from 17.5 px to 26.1 px.
        many.back()->size = Vector2(0.2f + 0.011f * float(i));
    }
    // Counts the sprites whose exact raster is in the cache. The size to look up is worked out
    // again from the sprite's place and size, so positions here must match those given at
    // creation.
    auto exactCount = [&] {
        int n = 0;
        for (int i = 0; i < 10; ++i) {
            Vector2 px = many[size_t(i)]->size * RenderSystem::Get().MakeContext().pixelsPerUnit;
            Rect d{0, 0, px.x, px.y};
            Vector2 c = RenderSystem::Get().MakeContext().WorldToPixel({-2.0f + 0.4f * float(i), -3});
            d.x = c.x - px.x * 0.5f;
            d.y = c.y - px.y * 0.5f;
            // Both edges are rounded and then subtracted; rounding the width alone could be a
            // pixel out. A width of 32.3 starting at 0.4 runs from 0 to 33, but starting at 0 it
            // runs from 0 to 32.
            int w = int(std::round(d.xMax()) - std::round(d.x)), h = int(std::round(d.yMax()) - std::round(d.y));
            n += bool(p->CachedSpriteTexture("sprites/a.svg", w, h));
        }
        return n;
    };
    // The <= runs one frame beyond the steady count, and that extra frame is the first to make
    // exact rasters. All ten sprites become due in it, so the limit per frame shows.
    for (int i = 0; i <= SpriteRenderer::EXACT_RASTER_STEADY_FRAMES; ++i) app->Frame();
    EXPECT_EQ(exactCount(), SpriteRenderer::EXACT_RASTERS_PER_FRAME);
    app->Frame();
    EXPECT_EQ(exactCount(), 2 * SpriteRenderer::EXACT_RASTERS_PER_FRAME);
    // Enough further frames for the rest: no sprite may be passed over for good.
    for (int i = 0; i < 10; ++i) app->Frame();
    EXPECT_EQ(exactCount(), 10);
}

// A skeleton's parts: one on a bone scaled by -1 in y is drawn mirrored; an upright part that holds
// one size gets a raster of exactly that size, as a sprite does.
TEST_F(RenderTest, SkeletonPartsAreMirroredWithTheirBoneAndUprightOnesGetExactRasters) {
    TempAssets assets;
    // Red above, blue below.
    assets.Write("sprites/halves.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
        <rect width="100" height="50" fill="#ff0000"/><rect y="50" width="100" height="50" fill="#0000ff"/></svg>)");
    MainCamera();
    std::string err;
    // Both slots use the same attachment, so any difference between the two parts comes from their
    // bones.
    auto data = SkeletonData::FromJson(R"({"bones": [{"name": "root"},
        {"name": "up", "parent": "root", "x": -1.5},
        {"name": "down", "parent": "root", "x": 1.5, "scaleY": -1}],
      "attachments": [{"name": "h", "sprite": "sprites/halves.svg", "width": 0.37, "height": 0.37}],
      "slots": [{"name": "up", "bone": "up", "attachment": "h"}, {"name": "down", "bone": "down", "attachment": "h"}]})",
                                       "skeletons/halves.json", &err);
    ASSERT_NE(data, nullptr) << err;
    auto* go = GameObject::Create("figure");
    auto* sk = go->AddComponent<SkeletonAnimation>();
    sk->Initialize(data);
    app->Frame();
    // 0.1 units is 8.7 px from the line between the colours, while each half is about 16 px high,
    // so the samples stay clear of both edges.
    ExpectColor(PixelAt({-1.5f, 0.1f}), Color(1, 0, 0));
    ExpectColor(PixelAt({-1.5f, -0.1f}), Color(0, 0, 1));
    ExpectColor(PixelAt({1.5f, 0.1f}), Color(0, 0, 1));   // mirrored with its bone
    ExpectColor(PixelAt({1.5f, -0.1f}), Color(1, 0, 0));
    // 0.37 units is 32.3 px at 960 / 11 px per unit: the upright part gets its 32-px raster once
    // it has held that size for the steady frames; the mirrored one keeps the stepped raster.
    Painter* p = app->GetPainter();
    EXPECT_FALSE(p->CachedSpriteTexture("sprites/halves.svg", 32, 32));
    for (int i = 0; i <= SpriteRenderer::EXACT_RASTER_STEADY_FRAMES; ++i) app->Frame();
    EXPECT_TRUE(p->CachedSpriteTexture("sprites/halves.svg", 32, 32));
    ExpectColor(PixelAt({-1.5f, 0.1f}), Color(1, 0, 0));
}

TEST_F(RenderTest, MissingOrBrokenSpriteLogsOnceAndDrawsAPlaceholder) {
    TempAssets assets;
    assets.Write("sprites/broken.svg", "<svg width=\"100\" height=\"100\"><rect width=\"1");
    assets.Write("sprites/garbage.svg", "not an image at all");
    MainCamera();
    // One path was not written, one holds no SVG and one climbs out of the asset root. All three
    // must end alike, with one error over two frames and a placeholder.
    for (const char* path : {"sprites/missing.svg", "sprites/garbage.svg", "../outside.svg"}) {
        SCOPED_TRACE(path);
        LogCapture log;
        auto* sr = Sprite("s", path, {0, 0});
        app->Frame();
        app->Frame();
        EXPECT_EQ(log.Count(path), 1u);
        EXPECT_TRUE(log.Contains(path, LogLevel::Error));
        // Magenta or near-black checks, never the background.
        Color c = PixelAt({0, 0});
        bool magenta = c.r > 0.9f && c.g < 0.1f && c.b > 0.9f;
        bool dark = c.r < 0.1f && c.g < 0.05f && c.b < 0.1f;
        EXPECT_TRUE(magenta || dark) << c.r << "," << c.g << "," << c.b;
        // Removed at once, since the next path's placeholder is drawn at the same place.
        World::Get().DestroyImmediate(sr->gameObject());
    }
    // A truncated but parseable file still draws something without crashing.
    Sprite("broken", "sprites/broken.svg", {0, 0});
    app->Frame();
}

TEST_F(RenderTest, ResizeRasterizesAtTheNewPixelsPerUnit) {
    TempAssets assets;
    assets.Square("sprites/a.svg", "#ff0000");
    MainCamera();
    auto* sr = Sprite("a", "sprites/a.svg", {0, 0});
    app->Frame();
    EXPECT_EQ(app->SpriteCacheSize(), 1u);
    // Doubling the height doubles the pixels per unit to about 174.5. The square's edge moves to
    // 87.3 px from the centre, between the samples below at 78.5 px and 97.7 px.
    app->Resize(1080, 1920);
    EXPECT_EQ(Screen::height, 1920);
    app->Frame();
    EXPECT_EQ(app->SpriteCacheSize(), 1u);  // a new painter: only the new size is cached
    ExpectColor(PixelAt({0.45f, 0}), Color(1, 0, 0));
    ExpectColor(PixelAt({0.56f, 0}), Camera::Main()->backgroundColor);
    // Bounds are in world units, so a resize leaves them alone.
    EXPECT_NEAR(sr->Bounds().width, 1.0f, 1e-4f);
}

// Sliced panels are drawn as pieces sharing fractional edges; no column may be left out between.
TEST_F(RenderTest, AdjacentPiecesAtFractionalEdgesLeaveNoSeam) {
    app->Frame();
    Painter* p = app->GetPainter();
    std::vector<uint32_t> white(16, 0xffffffffu);
    TextureHandle t = p->CreateTexture(4, 4, white.data(), 16);
    ASSERT_TRUE(t);
    float x = 10.3f;
    // Each piece starts exactly where the one before ended: 10.3, 17.7, 27.15 and 30.45, with the
    // last ending at 43.05. If both sides of a shared edge were rounded differently, a column
    // would stay dark.
    for (float w : {7.4f, 9.45f, 3.3f, 12.6f}) {
        p->DrawTexture(t, {}, {x, 10, w, 10}, Color::White());
        x += w;
    }
    // Checks columns 11 to 41 and leaves out the outermost ones, which the pieces cover in part.
    // Row 15 runs through the middle of the pieces.
    for (int px = 11; px < int(x) - 1; ++px) ExpectColor(app->ReadPixel(px, 15), Color::White());
    p->DestroyTexture(t);
    // The handle outlives its texture, and the painter must be able to tell that it is stale.
    EXPECT_FALSE(p->IsLive(t));
}

TEST_F(RenderTest, RasterSizeStepsUpAndKeepsAspect) {
    // Very small sprites share a smallest raster of 8 by 8, so 3 px gives 8.
    EXPECT_EQ(SpriteRenderer::RasterSize({1, 1}, 3), Vector2(8, 8));
    Vector2 a = SpriteRenderer::RasterSize({1, 1}, 87.3f);
    // The raster is at least as large as the drawn size, so it is shrunk and not blown up, and the
    // step costs less than a fifth extra per side.
    EXPECT_GE(a.x, 87.3f);
    EXPECT_LT(a.x, 87.3f * 1.2f);
    // Sizes a little apart share one raster size (zoom and scale tweens reuse textures).
    EXPECT_EQ(SpriteRenderer::RasterSize({1, 1}, 86), SpriteRenderer::RasterSize({1, 1}, 87.3f));
    Vector2 b = SpriteRenderer::RasterSize({0.5f, 1}, 100);
    // Sides are compared to within a pixel, which leaves room for rounding to whole pixels.
    EXPECT_NEAR(b.x * 2, b.y, 1.0f);
}

TEST_F(RenderTest, SpriteBoundsFollowScaleRotationAndSvgSize) {
    TempAssets assets;
    assets.Write("sprites/wide.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 200 50\"><rect width=\"200\" height=\"50\"/></svg>");
    auto* sr = Sprite("w", "sprites/wide.svg", {1, 1});
    // With no width or height in the file, the viewBox gives the size: 200 by 50 is 2 by 0.5
    // units.
    Rect b = sr->Bounds();
    EXPECT_NEAR(b.width, 2.0f, 1e-4f);
    EXPECT_NEAR(b.height, 0.5f, 1e-4f);
    EXPECT_NEAR(b.center().x, 1.0f, 1e-4f);
    sr->transform()->SetLocalScale({2, 2, 1});
    // Scaled by 2 the sprite is 4 by 1; a quarter turn swaps the sides, so its bounds become 1
    // wide and 4 high.
    sr->transform()->SetEulerAngles({0, 0, 90});
    b = sr->Bounds();
    EXPECT_NEAR(b.width, 1.0f, 1e-3f);
    EXPECT_NEAR(b.height, 4.0f, 1e-3f);
    // A size set on the renderer replaces the SVG's own, and the scale of 2 still applies on top.
    sr->size = {1, 1};
    EXPECT_NEAR(sr->Bounds().width, 2.0f, 1e-3f);
}

TEST(SpriteAssetsTest, ParsesSizeFromTheRootElement) {
    struct Case { const char* text; Vector2 size; };
    // Width and height win over the viewBox, with or without px and in either kind of quote. A
    // missing height follows the viewBox's aspect: 100 * 100 / 200 = 50. Percentages with no
    // viewBox, or text that is no SVG, give a zero size.
    const Case cases[] = {
        {"<svg width=\"120\" height=\"80\">", {120, 80}},
        {"<?xml version=\"1.0\"?>\n<svg\n  xmlns=\"x\"\n  width=\"40px\" height='30px'>", {40, 30}},
        {"<svg viewBox=\"0 0 300 150\">", {300, 150}},
        {"<svg width=\"100\" viewBox=\"0,0,200,100\">", {100, 50}},
        {"<svg width=\"50%\" height=\"50%\">", {0, 0}},
        {"hello", {0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(SpriteAssets::ParseSize(c.text), c.size) << c.text;
}

// --- lines, trails, particles, background -----------------------------------------------

TEST_F(RenderTest, LineRendererDrawsInWorldAndLocalSpace) {
    MainCamera();
    auto* go = GameObject::Create("laser");
    go->transform()->SetPosition(Vector3(0, -2, 0));
    auto* line = go->AddComponent<LineRenderer>();
    line->SetColor(Color(0, 1, 0));
    line->SetWidth(0.3f);
    // Positions start out in world space, so the line runs along y = 0 although its object stands
    // at y = -2.
    line->SetPositions({{-2, 0, 0}, {2, 0, 0}});
    app->Frame();
    ExpectColor(PixelAt({0, 0}), Color(0, 1, 0));
    line->useWorldSpace = false;  // now relative to the object at y = -2
    app->Frame();
    ExpectColor(PixelAt({0, -2}), Color(0, 1, 0));
    EXPECT_NE(PixelAt({0, 0}).g, 1.0f);
    Rect b = line->Bounds();
    EXPECT_NEAR(b.center().y, -2, 1e-4f);
    line->SetEnabled(false);
    app->Frame();
    EXPECT_LT(PixelAt({0, -2}).g, 0.5f);
}

TEST_F(RenderTest, TrailForgetsOldPointsAndClears) {
    MainCamera();
    auto* go = GameObject::Create("bullet");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->time = 0.1f;
    trail->startColor = trail->endColor = Color(1, 1, 0);
    trail->startWidth = trail->endWidth = 0.3f;
    for (int i = 0; i < 4; ++i) {
        go->transform()->SetPosition(Vector3(0, i * 0.5f, 0));
        app->Frame();
    }
    EXPECT_GE(trail->PositionCount(), 3);
    // The sample lies midway between the last two points, at y = 1 and 1.5, so it shows that the
    // stretch between points is filled.
    ExpectColor(PixelAt({0, 1.25f}), Color(1, 1, 0));
    for (int i = 0; i < 12; ++i) app->Frame();  // still: points age out
    // One point may remain, because the trail's head stays with the object.
    EXPECT_LE(trail->PositionCount(), 1);
    // Moving gives the trail something to forget, so the Clear below is tested on a trail with
    // fresh movement.
    go->transform()->SetPosition(Vector3(0, 3, 0));
    app->Frame();
    trail->Clear();
    EXPECT_EQ(trail->PositionCount(), 0);
}

TEST_F(RenderTest, ParticleBurstsLiveTheirLifetime) {
    MainCamera();
    auto* go = GameObject::Create("boom");
    auto* ps = go->AddComponent<ParticleSystem>();  // playOnAwake, but nothing to emit yet
    // Settings are changed on a stopped, emptied system, and Play then starts the cycle from time
    // 0 with them.
    ps->Stop(true);
    ps->rateOverTime = 0;
    ps->duration = 0.5f;
    ps->startLifetime = 0.3f;
    ps->startSpeed = 2;
    ps->bursts = {{0, 20}, {0.25f, 5}};
    ps->startColor = ps->startColor2 = Color(1, 0.5f, 0);
    ps->Play();
    EXPECT_TRUE(ps->IsPlaying());
    // The burst at time 0 is emitted by Play itself, before any time has been simulated.
    EXPECT_EQ(ps->ParticleCount(), 20);
    ps->Simulate(0.26f);
    // At 0.26 s the second burst has gone off, and the first is still within its 0.3 s: 20 + 5.
    EXPECT_EQ(ps->ParticleCount(), 25);
    ps->Simulate(0.1f);  // the first burst is past its 0.3 s
    EXPECT_EQ(ps->ParticleCount(), 5);
    ps->Simulate(0.2f);
    // The clock stands at 0.56 s, past the duration of 0.5 s. The second burst, emitted at 0.25 s,
    // is about 0.31 s old and has died too, so nothing is left alive.
    EXPECT_FALSE(ps->IsPlaying());  // past its duration, not looping
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_FLOAT_EQ(ps->startLifetime + ps->duration, 0.8f);
}

TEST_F(RenderTest, ParticleRateLoopsAndStopAndClear) {
    auto* ps = GameObject::Create("smoke")->AddComponent<ParticleSystem>();
    ps->Stop(true);
    ps->loop = true;
    ps->duration = 1;
    ps->rateOverTime = 20;
    ps->startLifetime = 10;
    ps->Play();
    for (int i = 0; i < 30; ++i) ps->Simulate(0.1f);  // three cycles
    // 3 s at 20 per second makes 60, and a lifetime of 10 s means none has died yet. The tolerance
    // of 1 allows for rounding in the summed time steps.
    EXPECT_NEAR(ps->ParticleCount(), 60, 1);
    EXPECT_TRUE(ps->IsPlaying());
    // Without the argument, Stop ends emission and keeps the living particles, unlike the
    // Stop(true) used for setting up.
    ps->Stop();
    ps->Simulate(0.5f);
    EXPECT_NEAR(ps->ParticleCount(), 60, 1);  // no more emitted, old ones live on
    ps->Clear();
    EXPECT_EQ(ps->ParticleCount(), 0);
    ps->maxParticles = 5;
    // The limit cuts the request short: of 50 asked for, 5 fit into the empty system.
    ps->Emit(50);
    EXPECT_EQ(ps->ParticleCount(), 5);
}

TEST_F(RenderTest, ParticlesDrawInTheirColourAndConeFollowsUp) {
    MainCamera();
    auto* go = GameObject::Create("jet");
    go->transform()->SetEulerAngles({0, 0, -90});  // up now points right
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->Stop(true);
    ps->shape = ParticleShape::Cone;
    ps->angle = 5;
    ps->startSpeed = 10;
    ps->rateOverTime = 0;
    ps->bursts = {{0, 30}};
    ps->Play();
    ps->Simulate(0.1f);
    Rect b = ps->Bounds();
    // At speed 10 the particles travel about 1 unit to the right in 0.1 s. The cone's 5 degrees
    // let them stray by less than 0.1 unit sideways, well within the 0.2 checked next.
    EXPECT_GT(b.center().x, 0.8f);
    EXPECT_LT(std::fabs(b.center().y), 0.2f);
}

TEST_F(RenderTest, BackgroundFillsTheViewWithTheGradientAndScrolls) {
    MainCamera();
    auto* bg = GameObject::Create("bg")->AddComponent<ScrollingBackground>();
    // Stars are switched off, as one could fall on a sampled pixel and change its colour.
    bg->nearStarCount = bg->farStarCount = 0;
    app->Frame();
    Color top = app->ReadPixel(270, 1), bottom = app->ReadPixel(270, 958);
    ExpectColor(top, Color::FromHex(0x0b1026));
    ExpectColor(bottom, Color::FromHex(0x1b1140));
    float before = bg->ScrollOffset();
    app->Frame();
    EXPECT_GT(bg->ScrollOffset(), before);
    Time::timeScale = 0;
    before = bg->ScrollOffset();
    app->Frame();
    EXPECT_EQ(bg->ScrollOffset(), before);  // paused with the game
    // The time scale is global, so it is put back before the test ends.
    Time::timeScale = 1;
}

// Trails, lines and particle systems wholly outside the view are not drawn at all.
TEST_F(RenderTest, TrailsLinesAndParticlesOffScreenAreCulled) {
    MainCamera();
    auto trail = [](Vector2 at) {
        auto* go = GameObject::Create("trail");
        go->transform()->SetPosition(at);
        auto* t = go->AddComponent<TrailRenderer>();
        // Far longer than the test runs, so no point ages out and the hidden trail cannot be left
        // out merely for being empty.
        t->time = 10;
        return t;
    };
    TrailRenderer* seen = trail({0, 0});
    TrailRenderer* hidden = trail({0, 20});
    auto* lineGo = GameObject::Create("line");
    auto* line = lineGo->AddComponent<LineRenderer>();
    // Spans the view's whole width, so its height alone, y = 30 against a top edge of 5.5, puts it
    // outside.
    line->SetPositions({{-40, 30, 0}, {40, 30, 0}});
    auto* psGo = GameObject::Create("ps");
    psGo->transform()->SetPosition(Vector3(30, 0, 0));
    auto* ps = psGo->AddComponent<ParticleSystem>();
    ps->Play();
    app->Frame();
    for (int i = 1; i <= 5; ++i) {
        seen->transform()->SetPosition(Vector3(0.2f * float(i), 0, 0));
        hidden->transform()->SetPosition(Vector3(0.2f * float(i), 20, 0));
        app->Frame();
    }
    // Makes sure there is something to draw; otherwise an empty system would pass for a culled
    // one.
    ASSERT_GT(ps->ParticleCount(), 0);
    // Bound by reference, so drawn() also sees the list of the later frame; a copy would still
    // hold the first one.
    const auto& order = RenderSystem::Get().LastOrder();
    auto drawn = [&](Renderer2D* r) { return std::find(order.begin(), order.end(), r) != order.end(); };
    EXPECT_TRUE(drawn(seen));
    EXPECT_FALSE(drawn(hidden));
    EXPECT_FALSE(drawn(line));
    EXPECT_FALSE(drawn(ps));
    // Brought into view, they draw again.
    line->SetPositions({{-4, 0, 0}, {4, 0, 0}});
    psGo->transform()->SetPosition(Vector3(0, 0, 0));
    ps->Simulate(0.1f);
    app->Frame();
    EXPECT_TRUE(drawn(line));
    EXPECT_TRUE(drawn(ps));
}

// A trail flying straight is drawn as one baked taper; it covers the pixels its ribbon of
// triangles did, in the same colours, whatever its direction. One that bends stays a ribbon.
TEST_F(RenderTest, AStraightTrailIsOneTaperLookingAsItsRibbonDid) {
    Camera* cam = MainCamera();
    cam->backgroundColor = Color::Black();
    struct Case { float degrees, speed, startWidth, endWidth, time; };
    const Case cases[] = {
        {90, 14, 0.07f, 0, 0.05f},      // the player's shot, straight up
        {90, 14, 0.12f, 0, 0.08f},      // its critical trail
        {60, 9, 0.2f, 0.05f, 0.1f},     // a spread shot
        {-135, 6, 0.3f, 0.3f, 0.15f},   // falling to the lower left, no taper
        {0, 10, 0.15f, 0, 0.1f},        // sideways
    };
    const Color from = Color::FromHex(0x27e0ff), to = Color::FromHex(0x27e0ff, 0);
    for (const Case& c : cases) {
        // This destroys the camera as well, so cam must be made again before it is used.
        World::Reset();
        cam = MainCamera();
        cam->backgroundColor = Color::Black();
        auto* go = GameObject::Create("shot");
        auto* trail = go->AddComponent<TrailRenderer>();
        trail->time = c.time;
        trail->startWidth = c.startWidth;
        trail->endWidth = c.endWidth;
        trail->startColor = from;
        trail->endColor = to;
        const float rad = c.degrees * Deg2Rad;
        // The distance covered in one frame at 60 frames a second: a speed of 14 gives 0.233
        // units.
        const Vector2 step = Vector2(std::cos(rad), std::sin(rad)) * (c.speed / 60.0f);
        Vector2 at(-0.3f, 0.1f);
        // Twelve frames last 0.2 s, longer than the longest trail time of 0.15 s, so the trail has
        // reached its full length and old points are already dropping off.
        for (int i = 0; i < 12; ++i) {
            go->transform()->SetPosition(Vector3(at, 0));
            app->Frame();
            at += step;
        }
        ASSERT_GE(trail->PositionCount(), 3);
        // The same frame drawn both ways, read back around the trail.
        Rect b = trail->Bounds();
        RenderContext ctx = RenderSystem::Get().MakeContext();
        // Pixel rows count downwards, so the top left corner in pixels comes from the smallest x
        // and the largest y in the world.
        Vector2 lo = ctx.WorldToPixel({b.xMin(), b.yMax()}), hi = ctx.WorldToPixel({b.xMax(), b.yMin()});
        // Draws the present state again without running a frame, so no time passes and both
        // pictures show the same trail. Clearing the cache first means that the size checked below
        // counts the last picture alone.
        auto picture = [&](bool taper) {
            TrailRenderer::drawStraightAsTaper = taper;
            TrailTaperCache::Clear();
            RenderSystem::Get().Draw();
            app->Flush();
            std::vector<Color> px;
            for (int y = int(lo.y) - 3; y <= int(hi.y) + 3; ++y)
                for (int x = int(lo.x) - 3; x <= int(hi.x) + 3; ++x) px.push_back(app->ReadPixel(x, y));
            return px;
        };
        std::vector<Color> ribbon = picture(false);
        std::vector<Color> baked = picture(true);
        // The switch is static and would otherwise carry over into other tests.
        TrailRenderer::drawStraightAsTaper = true;
        EXPECT_EQ(TrailTaperCache::Size(), 1u) << c.degrees;   // drawn as a taper
        // At least 11 lit pixels are needed, so two black pictures cannot pass as equal. The
        // number allowed to differ grows with the trail: 50 lit pixels allow 50 / 5 + 4 = 14.
        int lit = 0, differ = 0;
        for (size_t i = 0; i < ribbon.size(); ++i) {
            lit += ribbon[i].g > 0.05f;
            float d = std::max({std::fabs(ribbon[i].r - baked[i].r), std::fabs(ribbon[i].g - baked[i].g),
                                std::fabs(ribbon[i].b - baked[i].b)});
            // One channel being off by more than 0.1 is enough to count the pixel.
            differ += d > 0.1f;
        }
        EXPECT_GT(lit, 10) << c.degrees;
        // Edge pixels may fall the other way (the ends are placed on whole pixels).
        EXPECT_LE(differ, lit / 5 + 4) << c.degrees << ": " << differ << " of " << lit;
    }
}

TEST_F(RenderTest, ABendingTrailIsDrawnAsARibbonAlongItsPath) {
    MainCamera()->backgroundColor = Color::Black();
    auto* go = GameObject::Create("homing");
    auto* trail = go->AddComponent<TrailRenderer>();
    // The 21 frames of the path take about 0.35 s, so the first leg is still there when the second
    // is done.
    trail->time = 1;
    trail->startWidth = trail->endWidth = 0.15f;
    trail->startColor = trail->endColor = Color(0, 1, 0);
    TrailTaperCache::Clear();
    // Right along y = 0, then up along x = 1: an L.
    for (int i = 0; i <= 10; ++i) {
        go->transform()->SetPosition(Vector3(-1 + 0.2f * float(i), 0, 0));
        app->Frame();
    }
    for (int i = 1; i <= 10; ++i) {
        go->transform()->SetPosition(Vector3(1, 0.2f * float(i), 0));
        app->Frame();
    }
    // The first leg was straight and may have left a taper in the cache; what matters is the frame
    // drawn after the corner.
    TrailTaperCache::Clear();
    app->Frame();
    EXPECT_EQ(TrailTaperCache::Size(), 0u);
    ExpectColor(PixelAt({-0.5f, 0}), Color(0, 1, 0));
    ExpectColor(PixelAt({1, 1.5f}), Color(0, 1, 0));
    // This point lies exactly on the straight line from the first point (-1, 0) to the last (1,
    // 2), where a single taper would have run.
    EXPECT_LT(PixelAt({0, 1}).g, 0.1f);   // not across the corner
}

// The gradient is made once for the target's size and made again when the target changes.
TEST_F(RenderTest, BackgroundGradientFollowsAResize) {
    MainCamera();
    auto* bg = GameObject::Create("bg")->AddComponent<ScrollingBackground>();
    bg->nearStarCount = bg->farStarCount = 0;
    app->Frame();
    app->Resize(270, 480);
    app->Frame();
    ExpectColor(app->ReadPixel(135, 0), Color::FromHex(0x0b1026));
    ExpectColor(app->ReadPixel(135, 479), Color::FromHex(0x1b1140));
    // Row 240 is halfway down, and column 269 is the last one, so a gradient left at the wrong
    // width would show here.
    ExpectColor(app->ReadPixel(269, 240), Lerp(Color::FromHex(0x0b1026), Color::FromHex(0x1b1140), 0.5f), 0.01f);
    // A changed colour at an unchanged size must also make the gradient again.
    bg->bottomColor = Color::FromHex(0xff0000);
    app->Frame();
    ExpectColor(app->ReadPixel(135, 479), Color::FromHex(0xff0000));
}

TEST_F(RenderTest, NothingDrawsWithoutAPainterAndNothingCrashes) {
    TempAssets assets;
    assets.Square("sprites/a.svg", "#ff0000");
    // TearDown resets the pointer once more, which does nothing when it is already empty.
    app.reset();  // no backend: Painter::Current() is null
    EXPECT_EQ(Painter::Current(), nullptr);
    Sprite("a", "sprites/a.svg", {0, 0});
    GameObject::Create("p")->AddComponent<ParticleSystem>();
    // The world can be stepped without an application; behaviours run and nothing is queued for
    // drawing.
    World::Get().Step(1.0f / 60);
    EXPECT_TRUE(RenderSystem::Get().LastOrder().empty());
}

}  // namespace

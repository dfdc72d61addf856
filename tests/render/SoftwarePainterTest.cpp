// The software painter draws the common things itself (fills, copies at their own size, tinted
// copies made once): what it draws must look as the renderer's own drawing of the same calls.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "platform/Application.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/RenderSystem.h"
#include "platform/Renderers.h"
#include "platform/Resources.h"
#include "platform/SdlPainter.h"
#include "platform/SoftBlit.h"
#include "platform/SpriteAssets.h"

using namespace sw;
namespace fs = std::filesystem;

namespace {

// One software renderer on a surface of its own, and a painter over it.
struct Target {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 160, 120, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    std::unique_ptr<SdlPainter> painter = std::make_unique<SdlPainter>(renderer);
    explicit Target(bool direct) {
        if (direct) painter->SetSoftwareSurface(surface);
        painter->BeginFrame();
    }
    ~Target() {
        painter.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    uint32_t At(int x, int y) {
        SDL_RenderFlush(renderer);
        return static_cast<uint32_t*>(surface->pixels)[size_t(y) * size_t(surface->pitch / 4) + size_t(x)];
    }
    // The largest difference of any channel of any pixel from another target's.
    int MaxDifference(Target& other) {
        SDL_RenderFlush(renderer);
        SDL_RenderFlush(other.renderer);
        int worst = 0;
        for (int y = 0; y < surface->h; ++y)
            for (int x = 0; x < surface->w; ++x) {
                uint32_t a = At(x, y), b = other.At(x, y);
                for (int s = 0; s < 24; s += 8) worst = std::max(worst, std::abs(int((a >> s) & 255) - int((b >> s) & 255)));
            }
        return worst;
    }
};

std::vector<uint32_t> Noise(int n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint32_t> px(static_cast<size_t>(n));
    for (auto& p : px) {
        p = rng();
        // Many fully clear and fully opaque pixels, as sprites have.
        switch (rng() % 4) {
            case 0: p &= 0x00ffffffu; break;
            case 1: p |= 0xff000000u; break;
            default: break;
        }
    }
    return px;
}

// Everything a frame draws, in one order: fills translucent and opaque, sprites with alpha at their
// own size, scaled and turned ones (which stay the renderer's), tinted ones, a clip, pieces hanging
// over the edges, into a viewport that is not the whole target.
void DrawScene(SdlPainter& painter, SDL_Renderer* r, int frames) {
    Painter& p = painter;  // the drawing calls as the engine makes them (defaults included)
    std::vector<uint32_t> a = Noise(23 * 17, 1), b = Noise(9 * 31, 2);
    TextureHandle ta = p.CreateTexture(23, 17, a.data(), 23 * 4), tb = p.CreateTexture(9, 31, b.data(), 9 * 4);
    for (int f = 0; f < frames; ++f) {
        painter.BeginFrame();
        SDL_Rect vp{6, 4, 150, 110};
        SDL_RenderSetViewport(r, &vp);
        p.FillRect({0, 0, 150, 110}, Color::FromHex(0x0b1026));
        p.FillRect({10.3f, 5.6f, 90, 60}, Color(0.07f, 0.09f, 0.15f, 0.85f));
        p.DrawTexture(ta, {}, {20, 12, 23, 17}, Color::White());
        p.DrawTexture(tb, {}, {-4, 90, 9, 31}, Color::White());          // over two edges
        p.DrawTexture(ta, {3, 2, 11, 9}, {70, 40, 11, 9}, Color::White());  // a piece
        p.DrawTexture(ta, {}, {40, 60, 30, 22}, Color::White());           // scaled
        p.DrawTexture(tb, {}, {100, 20, 9, 31}, Color::White(), 30);       // turned
        p.DrawTexture(ta, {}, {60, 70, 23, 17}, Color(1, 0.5f, 0.2f, 0.7f));  // tinted
        Rect clip{30, 30, 50, 40};
        p.SetClip(&clip);
        p.FillRect({0, 0, 150, 110}, Color(1, 1, 1, 0.3f));
        p.DrawTexture(tb, {}, {25, 25, 9, 31}, Color::White());
        p.SetClip(nullptr);
        p.FillRect({140, 100, 40, 40}, Color(0.2f, 0.9f, 0.4f, 0.5f));   // off the viewport's corner
        SDL_RenderFlush(r);
    }
}

TEST(SoftwarePainter, DrawsWhatTheRendererDraws) {
    for (bool wide : {true, false}) {
        SCOPED_TRACE(wide ? "eight pixels at a time" : "four pixels at a time");
        softblit::AllowWide(wide);
        Target direct(true), renderer(false);
        // Three frames: the tinted sprite is drawn modulated first, then from its tinted copy.
        DrawScene(*direct.painter, direct.renderer, 3);
        DrawScene(*renderer.painter, renderer.renderer, 3);
        EXPECT_GT(direct.painter->DirectDraws(), 0u);
        EXPECT_EQ(renderer.painter->DirectDraws(), 0u);
        EXPECT_EQ(direct.painter->TintedCacheSize(), 1u);
        // Each blend rounds within one level of the renderer's; two of them over a pixel, two.
        EXPECT_LE(direct.MaxDifference(renderer), 2);
    }
    softblit::AllowWide(true);
}

TEST(SoftwarePainter, BlendRowsAgreeWithTheScalarRuleAtEveryWidth) {
    // Every width from 1 to 40 (the eight- and four-pixel loops and their tails).
    for (bool wide : {true, false}) {
        softblit::AllowWide(wide);
        for (int w = 1; w <= 40; ++w) {
            std::vector<uint32_t> src = Noise(w * 3, uint32_t(w)), dst = Noise(w * 3, uint32_t(w + 100)), want = dst;
            for (size_t i = 0; i < want.size(); ++i) {
                uint32_t s = src[i], d = want[i], a = s >> 24, out = (a + (d >> 24) * (255 - a) / 255) << 24;
                for (int sh = 0; sh < 24; sh += 8)
                    out |= ((((s >> sh) & 255) * a + ((d >> sh) & 255) * (255 - a)) / 255) << sh;
                want[i] = out;
            }
            softblit::BlendRect(dst.data(), w, src.data(), w, w, 3);
            ASSERT_EQ(dst, want) << "width " << w << (wide ? " (eight at a time)" : " (four at a time)");
        }
    }
    softblit::AllowWide(true);
}

TEST(SoftwarePainter, ATintedCopyFollowsItsSourceWhenTheSourceChanges) {
    Target t(true);
    std::vector<uint32_t> red(8 * 8, 0xff0000ffu), blue(8 * 8, 0xffff0000u);   // bytes r,g,b,a in memory
    TextureHandle tex = t.painter->CreateTexture(8, 8, red.data(), 32);
    Painter& p = *t.painter;
    const Color half{1, 1, 1, 0.5f};
    for (int f = 0; f < 3; ++f) {
        t.painter->BeginFrame();
        t.painter->FillRect({0, 0, 160, 120}, Color(0, 0, 0, 1));
        p.DrawTexture(tex, {}, {10, 10, 8, 8}, half);
    }
    EXPECT_EQ(t.painter->TintedCacheSize(), 1u);
    EXPECT_EQ(t.At(12, 12) & 0x00ffffffu, 0x00800000u);   // half red on black
    t.painter->UpdateTexture(tex, blue.data(), 32);         // a glyph atlas that gained glyphs
    EXPECT_EQ(t.painter->TintedCacheSize(), 0u);
    t.painter->BeginFrame();
    t.painter->FillRect({0, 0, 160, 120}, Color(0, 0, 0, 1));
    p.DrawTexture(tex, {}, {10, 10, 8, 8}, half);
    EXPECT_EQ(t.At(12, 12) & 0x00ffffffu, 0x00000080u);   // half blue
}

TEST(SoftwarePainter, SvgRastersHaveExactlyTheSizeAskedFor) {
    const std::string old = Resources::AssetRoot();
    fs::path dir = fs::temp_directory_path() / ("sw_softpaint_" + std::to_string(::getpid()));
    fs::create_directories(dir / "sprites");
    std::ofstream(dir / "sprites/tall.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"14\" height=\"44\">"
                                               "<rect width=\"14\" height=\"44\" fill=\"#27e0ff\"/></svg>";
    Resources::SetAssetRoot(dir.string());
    {
        Target t(true);
        // The drawing's own proportions would give 12 x 38 for these (the loader keeps them).
        for (auto [w, h] : {std::pair{12, 39}, std::pair{13, 38}, std::pair{12, 38}, std::pair{40, 40}}) {
            TextureHandle tex = t.painter->SpriteTexture("sprites/tall.svg", w, h);
            EXPECT_EQ(tex.width, w);
            EXPECT_EQ(tex.height, h);
        }
    }
    Resources::SetAssetRoot(old);
    fs::remove_all(dir);
}

// A sprite renderer that keeps the handle of its exact raster asks the cache for it no more; its
// drawing keeps the raster alive, so it is not made again every few seconds.
TEST(SoftwarePainter, ARasterInUseIsNotFreedAsIdle) {
    const std::string old = Resources::AssetRoot();
    fs::path dir = fs::temp_directory_path() / ("sw_softpaint_idle_" + std::to_string(::getpid()));
    fs::create_directories(dir / "sprites");
    std::ofstream(dir / "sprites/dot.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"30\">"
                                              "<circle cx=\"15\" cy=\"15\" r=\"14\" fill=\"#ff3d7f\"/></svg>";
    Resources::SetAssetRoot(dir.string());
    SpriteAssets::ClearCache();
    World::Reset();
    {
        AppOptions o;
        o.headless = true;
        Application app(o);
        ASSERT_TRUE(app.Init());
        auto* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition(Vector3(0, 0, -10));
        cam->AddComponent<Camera>();
        auto* go = GameObject::Create("dot");
        go->AddComponent<SpriteRenderer>()->sprite = "sprites/dot.svg";
        for (int i = 0; i < SpriteRenderer::EXACT_RASTER_STEADY_FRAMES + 5; ++i) app.Frame();
        const Rect drawn = RenderSystem::Get().LastOrder().at(0)->Bounds();
        const int px = int(std::lround(drawn.width * RenderSystem::Get().MakeContext().pixelsPerUnit));
        const TextureHandle exact = app.GetPainter()->CachedSpriteTexture("sprites/dot.svg", px, px);
        ASSERT_TRUE(exact);
        for (int i = 0; i < 400; ++i) app.Frame();   // longer than a raster may sit unused
        EXPECT_EQ(app.GetPainter()->CachedSpriteTexture("sprites/dot.svg", px, px).id, exact.id)
            << "the raster drawn all along was kept";
        World::Reset();
    }
    Resources::SetAssetRoot(old);
    SpriteAssets::ClearCache();
    fs::remove_all(dir);
}

// The dark layer: one fill of its colour over the view, nothing at all while (nearly) clear.
TEST(SoftwarePainter, AColorLayerFillsTheViewAndIsSkippedWhileClear) {
    World::Reset();
    AppOptions o;
    o.headless = true;
    Application app(o);
    ASSERT_TRUE(app.Init());
    auto* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition(Vector3(0, 0, -10));
    cam->AddComponent<Camera>()->backgroundColor = Color::FromHex(0x808080);
    auto* layer = GameObject::Create("dark")->AddComponent<ColorLayer>();
    layer->color = Color(0, 0, 0, 0.5f);
    app.Frame();
    EXPECT_EQ(RenderSystem::Get().LastOrder().size(), 1u);
    EXPECT_NEAR(app.ReadPixel(5, 5).r, 64.0f / 255, 1.5f / 255);
    EXPECT_NEAR(app.ReadPixel(530, 950).r, 64.0f / 255, 1.5f / 255);
    layer->color.a = ColorLayer::MIN_ALPHA * 0.9f;
    app.Frame();
    EXPECT_TRUE(RenderSystem::Get().LastOrder().empty());
    EXPECT_NEAR(app.ReadPixel(5, 5).r, 128.0f / 255, 0.5f / 255);
    World::Reset();
}

TEST(FrameTimes, EachFrameIsWrittenWithWhetherItWasDrawn) {
    fs::path file = fs::temp_directory_path() / ("sw_frame_times_" + std::to_string(::getpid()) + ".csv");
    for (bool drawn : {true, false}) {
        World::Reset();
        AppOptions o;
        o.headless = true;
        o.frames = 4;
        o.drawFrames = drawn;
        o.frameTimes = file.string();
        {
            Application app(o);
            ASSERT_TRUE(app.Init());
            ASSERT_EQ(app.Run(), 0);
        }
        std::ifstream in(file);
        std::string line;
        std::getline(in, line);
        EXPECT_EQ(line, "frame,ms,drawn");
        int n = 0;
        while (std::getline(in, line)) {
            int frame = -1, flag = -1;
            double ms = -1;
            ASSERT_EQ(std::sscanf(line.c_str(), "%d,%lf,%d", &frame, &ms, &flag), 3) << line;
            EXPECT_EQ(frame, n);
            EXPECT_GE(ms, 0);
            EXPECT_EQ(flag, drawn ? 1 : 0);
            ++n;
        }
        EXPECT_EQ(n, 4);
    }
    fs::remove(file);
    World::Reset();
}

}  // namespace

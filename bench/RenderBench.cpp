// A frame of 5,000 sprites through the world renderer against a bare SDL_RenderCopy loop drawing
// the same textures at the same places, both on the headless software target (540 × 960).
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "platform/Application.h"
#include "platform/Resources.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/RenderSystem.h"
#include "platform/Renderers.h"
#include "platform/SpriteAssets.h"

using namespace sw;

namespace {

constexpr int SPRITES = 5000;
const char* const PATHS[] = {"sprites/enemy_basic.svg", "sprites/bullet_enemy.svg", "sprites/coin.svg",
                             "sprites/bullet_player.svg"};

struct Placed {
    int kind;
    Vector2 position;
};

std::vector<Placed> Layout() {
    Rng rng(42);
    std::vector<Placed> out;
    for (int i = 0; i < SPRITES; ++i)
        out.push_back({i % 4, {rng.Range(-3.0f, 3.0f), rng.Range(-5.4f, 5.4f)}});
    return out;
}

// Our side: a headless application with a camera and the sprites as scene objects.
struct Ours {
    std::unique_ptr<Application> app;
    Ours() {
        World::Reset();
        AppOptions o;
        o.headless = true;
        app = std::make_unique<Application>(o);
        app->Init();
        auto* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>();
        for (auto& p : Layout()) {
            auto* go = GameObject::Create("s");
            go->transform()->SetPosition(p.position);
            auto* sr = go->AddComponent<SpriteRenderer>();
            sr->sprite = PATHS[p.kind];
            sr->sortingOrder = p.kind;
        }
        app->Frame();  // warm the sprite cache
    }
    ~Ours() {
        World::Reset();
        app.reset();
    }
};

// The baseline: the same textures blitted with SDL_RenderCopyF in a loop.
struct Bare {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* textures[4] = {};
    struct Item { SDL_Texture* t; SDL_FRect dst; };
    std::vector<Item> items;
    Bare() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        const float ppu = 960.0f / 11.0f;
        Vector2 px[4];
        for (int k = 0; k < 4; ++k) {
            Vector2 base = SpriteAssets::NaturalWorldSize(PATHS[k]);
            px[k] = base * ppu;
            Vector2 raster = SpriteRenderer::RasterSize(base, std::max(px[k].x, px[k].y));
            SDL_RWops* rw = SDL_RWFromFile(Resources::Resolve(PATHS[k]).c_str(), "rb");
            SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, int(raster.x), int(raster.y));
            SDL_RWclose(rw);
            textures[k] = SDL_CreateTextureFromSurface(renderer, s);
            SDL_SetTextureBlendMode(textures[k], SDL_BLENDMODE_BLEND);
            SDL_FreeSurface(s);
        }
        for (auto& p : Layout()) {
            Vector2 c{p.position.x * ppu + 270.0f, 480.0f - p.position.y * ppu};
            items.push_back({textures[p.kind], {c.x - px[p.kind].x / 2, c.y - px[p.kind].y / 2, px[p.kind].x, px[p.kind].y}});
        }
        std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.t < b.t; });
    }
    ~Bare() {
        for (auto* t : textures) SDL_DestroyTexture(t);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    void Frame() {
        SDL_SetRenderDrawColor(renderer, 11, 16, 38, 255);
        SDL_RenderClear(renderer);
        for (auto& it : items) SDL_RenderCopyF(renderer, it.t, nullptr, &it.dst);
        SDL_RenderFlush(renderer);
    }
};

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Ours and the bare loop in one loop, alternating, so the ratio compares like with like on a
// shared machine.
template <class OursFrame>
void TimeAgainstBare(benchmark::State& state, Bare& bare, OursFrame&& ours) {
    double oursTotal = 0, bareTotal = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        ours();
        auto t1 = std::chrono::steady_clock::now();
        bare.Frame();
        auto t2 = std::chrono::steady_clock::now();
        oursTotal += Seconds(t1 - t0);
        bareTotal += Seconds(t2 - t1);
    }
    state.counters["ours_ms"] = oursTotal / double(state.iterations()) * 1e3;
    state.counters["bare_ms"] = bareTotal / double(state.iterations()) * 1e3;
    state.counters["ratio"] = oursTotal / bareTotal;
}

// The whole frame of our loop.
void BM_Sprites5000_OursVsBare(benchmark::State& state) {
    Ours ours;
    Bare bare;
    TimeAgainstBare(state, bare, [&] { ours.app->Frame(); });
    state.counters["drawn"] = double(RenderSystem::Get().LastOrder().size());
}
BENCHMARK(BM_Sprites5000_OursVsBare)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The renderer's own work only (collect, sort, draw), without the rest of the frame loop.
void BM_Sprites5000_DrawOnly(benchmark::State& state) {
    Ours ours;
    Bare bare;
    TimeAgainstBare(state, bare, [&] {
        RenderSystem::Get().Draw();
        ours.app->Flush();
    });
}
BENCHMARK(BM_Sprites5000_DrawOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

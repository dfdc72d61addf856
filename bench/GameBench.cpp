// Whole-game figures on the headless software target at 540 x 960, each with what it is compared
// against timed in the same loop. The game is launched as main() launches it (GameLaunch::Boot:
// the SQLite store in a fresh data folder, opened before the first scene, the start-up services,
// the desktop SDK facades, the loading scene); left out are the window and its present, the sound
// device (headless: silent) and the network check (headless counts as online).
//   BM_AutoplayLevel_UndrawnVsDrawn  level 1 played by the bot from a first launch (loading
//       screen, scene load, home screen, level start, the level, its end): game seconds per wall
//       second without drawing and with drawing, the two runs alternating; and the worst and
//       99th-percentile frame (its work: events, world step, drawing) of each
//   BM_AutoplayBossLevel_Drawn/N  the boss level N (9 the eye, 10 the Anubis, 11 the Ronin, 12 the
//       excavator, 13 the Shaman, 14 the Watcher, 15 the plasma reactor, 16 the gun machine)
//       the same way, as --level N starts it: one undrawn run and three drawn runs of the same
//       frames, with each frame's fastest drawn run and the boss fight's frames
//   BM_FirstLaunchLevel_SlowDiskVsDisk  the same level 1, drawn, on a disk whose every sync
//       takes 200 ms, against the same run on the machine's disk: the worst frames of both
//   BM_HomePanels_OpenVsHome      each home panel open (the spin panel with its reel turning)
//       against the home screen without a panel, in alternating blocks of frames
//   BM_DarkLayer_OnVsOff          a frame of the play scene with the bosses' dark layer shown
//       against one without it, alternately
//   BM_CrowdedFrame_OursVsBareSdl/N  one whole frame of the play scene mid-level with N extra
//       real bullets flying on screen (60 % player bullets with their trails, 40 % enemy
//       bullets) against a bare SDL loop blitting the same background and the same sprites at
//       the places they had in one frame
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>

#include "PairedTiming.h"
#include "app/ApplicationStart.h"
#include "app/GameLaunch.h"
#include "bosses/BaseShell.h"
#include "bosses/DarknightController.h"
#include "bot/AutoPlay.h"
#include "core/GameController.h"
#include "core/SavedKeys.h"
#include "home/Hangar.h"
#include "home/HomePanel.h"
#include "home/LuckySpin.h"
#include "home/Shop.h"
#include "home/UpgradeControllerNew.h"
#include "platform/Application.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/KeyValueStore.h"
#include "platform/Painter.h"
#include "platform/Physics2D.h"
#include "platform/RenderSystem.h"
#include "platform/Renderers.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/Storage.h"
#include "platform/vendor/Vendors.h"

using namespace sw;

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

constexpr int FRAME_CAP = 60 * 60;   // a level that has not ended after a minute counts as stuck
constexpr int BOSS_LEVEL_FRAME_CAP = 60 * 240;   // the boss levels last a minute and a half or more

std::string FreshDataFolder() {
    static int run = 0;
    auto dir = std::filesystem::temp_directory_path() /
               ("sw_gamebench_" + std::to_string(::getpid()) + "_" + std::to_string(run++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

// A first launch as main() makes it, in a fresh data folder (level > 0: started at that level
// with the tutorial done, as --level does).
std::unique_ptr<Application> Launch(bool draw, const std::string& scene, int level = 0) {
    World::Reset();
    PlayerPrefs::SetStore(nullptr);   // the boot opens the new folder's store
    ApplicationStart::ResetForTests();
    Device::Reset();
    Vendors::Reset();
    Input::Reset();
    AppOptions o;
    o.headless = true;
    o.drawFrames = draw;
    auto app = std::make_unique<Application>(o);
    if (!app->Init()) return nullptr;
    LaunchOptions l;
    l.dataDir = FreshDataFolder();
    l.scene = scene;
    l.headless = true;
    l.level = level;
    if (!GameLaunch::Boot(l)) return nullptr;
    Painter::BeginPreparing();  // as main does: the first picture is made over the first frames
    return app;
}

void Close(std::unique_ptr<Application>& app) {
    GameLaunch::Shutdown();
    app.reset();
    Input::Reset();
    Device::Reset();
    PlayerPrefs::SetStore(nullptr);
    ApplicationStart::ResetForTests();
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}
double Worst(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

struct LevelRun {
    int frames = 0;
    double wallMs = 0;
    std::vector<double> frameMs;
    std::vector<bool> bossFight;   // a boss was fighting during the frame (boss levels)
    bool victory = false;
    int worstAt = 0;
};

bool BossFighting() {
    for (auto* b : World::Get().FindObjectsOfType<BaseShell>())
        if (b->isActive && !b->IsInDestroyState()) return true;
    return false;
}

// level 0: the stored level of a fresh store (level 1); otherwise that level, as --level N starts it.
LevelRun PlayLevel(bool draw, int level = 0) {
    LevelRun r;
    auto app = Launch(draw, "Loading", level);
    if (!app) return r;
    AutoPlay::Install(true);
    const int cap = level > 0 ? BOSS_LEVEL_FRAME_CAP : FRAME_CAP;
    while (!Device::QuitRequested() && r.frames < cap) {
        auto t0 = Clock::now();
        app->Frame();
        double ms = Ms(Clock::now() - t0);
        r.frameMs.push_back(ms);
        if (level > 0) r.bossFight.push_back(BossFighting());
        r.wallMs += ms;
        ++r.frames;
    }
    if (auto* bot = AutoPlay::Current()) r.victory = bot->Result().victory;
    for (size_t i = 0; i < r.frameMs.size(); ++i)
        if (r.frameMs[i] > r.frameMs[size_t(r.worstAt)]) r.worstAt = int(i);
    Close(app);
    return r;
}

void BM_AutoplayLevel_UndrawnVsDrawn(benchmark::State& state) {
    const int level = 0;   // a first launch: level 1 with the tutorial
    double undrawnWall = 0, drawnWall = 0, gameSeconds = 0;
    double worstDrawn = 0, p99Drawn = 0, worstUndrawn = 0;
    int worstFrame = 0, runs = 0, victories = 0;
    for (auto _ : state) {
        LevelRun u = PlayLevel(false, level);
        LevelRun d = PlayLevel(true, level);
        undrawnWall += u.wallMs;
        drawnWall += d.wallMs;
        gameSeconds += double(d.frames) / 60.0;   // a fixed 1/60 s per headless frame
        victories += int(u.victory) + int(d.victory);
        if (Worst(d.frameMs) > worstDrawn) {
            worstDrawn = Worst(d.frameMs);
            worstFrame = d.worstAt;
        }
        p99Drawn = std::max(p99Drawn, Percentile(d.frameMs, 0.99));
        worstUndrawn = std::max(worstUndrawn, Worst(u.frameMs));
        ++runs;
    }
    state.counters["undrawn_x_realtime"] = gameSeconds / (undrawnWall / 1e3);
    state.counters["drawn_x_realtime"] = gameSeconds / (drawnWall / 1e3);
    state.counters["ratio"] = drawnWall / undrawnWall;
    state.counters["drawn_worst_ms"] = worstDrawn;
    state.counters["drawn_worst_at"] = worstFrame;
    state.counters["drawn_p99_ms"] = p99Drawn;
    state.counters["undrawn_worst_ms"] = worstUndrawn;
    state.counters["victories"] = victories;
    state.counters["game_s"] = gameSeconds / runs;
}
BENCHMARK(BM_AutoplayLevel_UndrawnVsDrawn)->Unit(benchmark::kMillisecond)->Iterations(2);

// --- a first launch on a slow disk -----------------------------------------------------------

void BM_FirstLaunchLevel_SlowDiskVsDisk(benchmark::State& state) {
    double worstSlow = 0, worstDisk = 0, p99Slow = 0, p99Disk = 0;
    int worstSlowAt = 0, victories = 0;
    std::atomic<long> syncs{0};
    Storage::SetSyncObserver([&] { ++syncs; });
    long slowSyncs = 0;
    for (auto _ : state) {
        Storage::SetSyncDelayMs(200);
        long before = syncs;
        LevelRun slow = PlayLevel(true);
        slowSyncs += syncs - before;
        Storage::SetSyncDelayMs(0);
        LevelRun disk = PlayLevel(true);
        victories += int(slow.victory) + int(disk.victory);
        if (Worst(slow.frameMs) > worstSlow) {
            worstSlow = Worst(slow.frameMs);
            worstSlowAt = slow.worstAt;
        }
        worstDisk = std::max(worstDisk, Worst(disk.frameMs));
        p99Slow = std::max(p99Slow, Percentile(slow.frameMs, 0.99));
        p99Disk = std::max(p99Disk, Percentile(disk.frameMs, 0.99));
    }
    Storage::SetSyncObserver(nullptr);
    state.counters["slow_worst_ms"] = worstSlow;
    state.counters["slow_worst_at"] = worstSlowAt;
    state.counters["slow_p99_ms"] = p99Slow;
    state.counters["disk_worst_ms"] = worstDisk;
    state.counters["disk_p99_ms"] = p99Disk;
    state.counters["slow_syncs"] = double(slowSyncs) / double(state.iterations());
    state.counters["victories"] = victories;
}
BENCHMARK(BM_FirstLaunchLevel_SlowDiskVsDisk)->Unit(benchmark::kMillisecond)->Iterations(1);

// --- the home panels -------------------------------------------------------------------------

// Frames of the home screen after the launch, at rest, the tutorial done.
std::unique_ptr<Application> LaunchToHome() {
    auto app = Launch(true, "Loading", 1);
    if (!app) return nullptr;
    for (int i = 0; i < 60 * 12 && !HomePanel::HomeAtRest(); ++i) app->Frame();
    for (int i = 0; i < 60; ++i) app->Frame();   // the home screen's own entrance over
    if (!HomePanel::HomeAtRest()) Close(app);
    return app;
}

void BM_HomePanels_OpenVsHome(benchmark::State& state) {
    auto app = LaunchToHome();
    if (!app) {
        state.SkipWithError("the home screen did not come up");
        return;
    }
    PlayerPrefs::SetInt(PrefID::DIAMOND_COUNT_ID, 100000);   // the reel can be turned every time
    struct Panel { const char* name; HomePanel* panel; std::vector<double> ms; };
    std::vector<Panel> panels = {
        {"upgrade", World::Get().FindObjectOfType<UpgradeControllerNew>()},
        {"hangar", World::Get().FindObjectOfType<MainshipPanelController>()},
        {"spin", World::Get().FindObjectOfType<LuckySpinController>()},
        {"shop", World::Get().FindObjectOfType<ShopController>()},
    };
    for (auto& p : panels)
        if (!p.panel) {
            state.SkipWithError((std::string("no ") + p.name + " panel").c_str());
            Close(app);
            return;
        }
    constexpr int SETTLE = 30, TIMED = 90;
    std::vector<double> home;
    auto frames = [&](int n, std::vector<double>* into) {
        for (int i = 0; i < n; ++i) {
            auto t0 = Clock::now();
            app->Frame();
            if (into) into->push_back(Ms(Clock::now() - t0));
        }
    };
    for (auto _ : state) {
        for (auto& p : panels) {
            frames(TIMED, &home);
            if (!p.panel->OpenPanel()) {
                state.SkipWithError((std::string("the ") + p.name + " panel did not open").c_str());
                break;
            }
            if (auto* spin = dynamic_cast<LuckySpinController*>(p.panel)) spin->Start5Spin();
            frames(SETTLE, nullptr);   // its pop-in
            frames(TIMED, &p.ms);
            p.panel->ClosePanel();
            frames(SETTLE, nullptr);
        }
    }
    const double homeP50 = Percentile(home, 0.5), homeP99 = Percentile(home, 0.99);
    state.counters["home_p50_ms"] = homeP50;
    state.counters["home_p99_ms"] = homeP99;
    state.counters["home_worst_ms"] = Worst(home);
    for (auto& p : panels) {
        std::string n = p.name;
        double p50 = Percentile(p.ms, 0.5), p99 = Percentile(p.ms, 0.99);
        state.counters[n + "_p50_ms"] = p50;
        state.counters[n + "_p99_ms"] = p99;
        state.counters[n + "_worst_ms"] = Worst(p.ms);
        state.counters[n + "_ratio"] = homeP50 > 0 ? p50 / homeP50 : 0;
        state.counters[n + "_ratio_p99"] = homeP99 > 0 ? p99 / homeP99 : 0;
    }
    Close(app);
}
BENCHMARK(BM_HomePanels_OpenVsHome)->Unit(benchmark::kMillisecond)->Iterations(3);

// --- the play scene mid-level ----------------------------------------------------------------

// The play scene about 8 s into level 1, the bot steering.
std::unique_ptr<Application> LaunchIntoLevel() {
    auto app = Launch(true, "GamePlayScene");
    if (!app) return nullptr;
    AutoPlay::Install(false);
    for (int i = 0; i < 60 * 8 && AutoPlay::Current()->Result().finished == false; ++i) app->Frame();
    return app;
}

void BM_DarkLayer_OnVsOff(benchmark::State& state) {
    auto app = LaunchIntoLevel();
    auto* dark = app ? World::Get().FindObjectOfType<DarknightController>() : nullptr;
    if (!dark) {
        state.SkipWithError("no dark layer in the play scene");
        if (app) Close(app);
        return;
    }
    PairedTiming timing;
    for (auto _ : state) {
        dark->HandleDarknightCustom(true, dark->darkAlpha, 0);
        auto t0 = Clock::now();
        app->Frame();
        auto t1 = Clock::now();
        dark->HandleDarknightCustom(false, 0, 0);
        app->Frame();
        timing.Add(t0, t1, Clock::now());
    }
    timing.Report(state, "ms");   // base_ms: the frame without the dark layer
    state.counters["dark_cost_ms"] = (timing.ours - timing.base) / double(state.iterations()) * 1e3;
    Close(app);
}
BENCHMARK(BM_DarkLayer_OnVsOff)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A boss level (9: the eye, 10: the Anubis, 11: the Ronin, 12: the excavator, 13: the Shaman, 14:
// the Watcher, 15: the plasma reactor, 16: the gun machine) played by the bot
// from a fresh store: one undrawn run, then three drawn runs of the very same frames (a fixed step
// and seed make them the same game). Reported: the worst and 99th-percentile drawn frame of any
// run (loading, scene load, level start, the power-up choice and the fight included); the same of
// each frame's fastest of the three runs, which leaves out what a shared machine's other work adds
// to a frame now and then; and the worst of those over the boss fight's frames alone.
void BM_AutoplayBossLevel_Drawn(benchmark::State& state) {
    const int level = int(state.range(0));
    double worst = 0, p99 = 0, worstOfBest = 0, p99OfBest = 0, worstFight = 0, worstUndrawn = 0;
    double drawnWall = 0, undrawnWall = 0, gameSeconds = 0;
    int worstFrame = 0, worstOfBestFrame = 0, victories = 0, runs = 0;
    for (auto _ : state) {
        LevelRun u = PlayLevel(false, level);
        undrawnWall += u.wallMs;
        victories += int(u.victory);
        for (double ms : u.frameMs) worstUndrawn = std::max(worstUndrawn, ms);
        std::vector<double> best;
        std::vector<bool> fight;
        for (int k = 0; k < 3; ++k) {
            LevelRun d = PlayLevel(true, level);
            drawnWall += d.wallMs / 3;
            victories += int(d.victory);
            if (k == 0) {
                gameSeconds += double(d.frames) / 60.0;
                best = d.frameMs;
                fight = d.bossFight;
            }
            for (size_t i = 0; i < d.frameMs.size(); ++i)
                if (d.frameMs[i] > worst) { worst = d.frameMs[i]; worstFrame = int(i); }
            p99 = std::max(p99, Percentile(d.frameMs, 0.99));
            best.resize(std::min(best.size(), d.frameMs.size()));
            for (size_t i = 0; i < best.size(); ++i) best[i] = std::min(best[i], d.frameMs[i]);
        }
        for (size_t i = 0; i < best.size(); ++i) {
            if (best[i] > worstOfBest) { worstOfBest = best[i]; worstOfBestFrame = int(i); }
            if (i < fight.size() && fight[i]) worstFight = std::max(worstFight, best[i]);
        }
        p99OfBest = std::max(p99OfBest, Percentile(best, 0.99));
        ++runs;
    }
    state.counters["drawn_worst_ms"] = worst;
    state.counters["drawn_worst_at"] = worstFrame;
    state.counters["drawn_p99_ms"] = p99;
    state.counters["best_of_3_worst_ms"] = worstOfBest;
    state.counters["best_of_3_worst_at"] = worstOfBestFrame;
    state.counters["best_of_3_p99_ms"] = p99OfBest;
    state.counters["best_of_3_fight_worst_ms"] = worstFight;
    state.counters["undrawn_worst_ms"] = worstUndrawn;
    state.counters["drawn_x_realtime"] = gameSeconds / (drawnWall / 1e3);
    state.counters["ratio"] = drawnWall / undrawnWall;
    state.counters["victories"] = victories;
    state.counters["game_s"] = gameSeconds / runs;
}
BENCHMARK(BM_AutoplayBossLevel_Drawn)->DenseRange(9, 16)->Unit(benchmark::kMillisecond)->Iterations(1);

// --- a crowded frame ---------------------------------------------------------------------------

// The baseline: the backdrop blitted once and the same sprite images at the same rectangles.
struct BareScene {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* backdrop = nullptr;
    std::map<std::tuple<std::string, int, int>, SDL_Texture*> textures;
    struct Item { SDL_Texture* t; SDL_FRect dst; };
    std::vector<Item> items;

    explicit BareScene(const std::vector<std::pair<std::string, Rect>>& sprites) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        backdrop = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 540, 960);
        std::vector<uint32_t> px(540 * 960, 0xff0b1026u);
        SDL_UpdateTexture(backdrop, nullptr, px.data(), 540 * 4);
        SDL_SetTextureBlendMode(backdrop, SDL_BLENDMODE_NONE);
        for (auto& [path, r] : sprites) {
            int w = std::max(1, int(std::lround(r.width))), h = std::max(1, int(std::lround(r.height)));
            auto key = std::make_tuple(path, w, h);
            SDL_Texture*& t = textures[key];
            if (!t) {
                SDL_RWops* rw = SDL_RWFromFile(Resources::Resolve(path).c_str(), "rb");
                SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
                if (rw) SDL_RWclose(rw);
                if (!s) continue;
                t = SDL_CreateTextureFromSurface(renderer, s);
                SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
                SDL_FreeSurface(s);
            }
            items.push_back({t, {r.x, r.y, r.width, r.height}});
        }
    }
    ~BareScene() {
        for (auto& [k, t] : textures) SDL_DestroyTexture(t);
        SDL_DestroyTexture(backdrop);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    void Frame() {
        SDL_RenderCopy(renderer, backdrop, nullptr, nullptr);
        for (auto& it : items) SDL_RenderCopyF(renderer, it.t, nullptr, &it.dst);
        SDL_RenderFlush(renderer);
    }
};

void BM_CrowdedFrame_OursVsBareSdl(benchmark::State& state) {
    const int crowdSize = int(state.range(0));
    auto app = LaunchIntoLevel();
    if (!app) {
        state.SkipWithError("the play scene did not load");
        return;
    }
    // The crowd: real bullets, standing in for a bullet-hell moment; their colliders are off so
    // they stay (the physics of such a crowd is measured on its own).
    auto player = Resources::Load<Template>("templates/bullets/PlayerBullet.json");
    auto enemy = Resources::Load<Template>("templates/bullets/EnemyBullet.json");
    if (!player || !enemy) {
        state.SkipWithError("bullet templates not loaded");
        Close(app);
        return;
    }
    // The crowd flies as bullets do, so the trails are as long as in play; one that reaches an
    // edge of the view comes back in at the other, its trail cleared as a re-fired bullet's is.
    Rng rng(3);
    struct Flying { Ref<GameObject> go; std::vector<TrailRenderer*> trails; };
    std::vector<Flying> crowd;
    for (int i = 0; i < crowdSize; ++i) {
        Vector3 at(rng.Range(-3.0f, 3.0f), rng.Range(-5.0f, 5.0f), 0);
        GameObject* go = Instantiate(i % 5 < 3 ? *player : *enemy, at, Quaternion(1, 0, 0, 0), nullptr);
        go->SetActive(true);
        for (auto* c : go->GetComponents<Collider2D>()) c->SetEnabled(false);
        crowd.push_back({go, go->GetComponentsInChildren<TrailRenderer>(true)});
    }
    constexpr float TOP = 4.7f, BOTTOM = -4.9f;   // a frame's flight short of the bullet bound
    auto wrap = [&] {
        for (auto& f : crowd) {
            GameObject* go = f.go.Get();
            if (!go || !go->ActiveSelf()) continue;
            Vector3 p = go->transform()->Position();
            if (p.y <= TOP && p.y >= BOTTOM) continue;
            p.y += p.y > TOP ? BOTTOM - TOP : TOP - BOTTOM;
            go->transform()->SetPosition(p);
            for (auto* t : f.trails) t->Clear();
        }
    };
    for (int i = 0; i < 10; ++i) {   // long enough for every trail to reach its length
        wrap();
        app->Frame();
    }
    wrap();
    app->Frame();
    // What our frame drew, as the baseline draws it.
    std::vector<std::pair<std::string, Rect>> sprites;
    RenderContext ctx = RenderSystem::Get().MakeContext();
    for (Renderer2D* r : RenderSystem::Get().LastOrder())
        if (auto* sr = dynamic_cast<SpriteRenderer*>(r)) {
            Rect b = sr->Bounds();
            Vector2 lo = ctx.WorldToPixel({b.xMin(), b.yMax()}), hi = ctx.WorldToPixel({b.xMax(), b.yMin()});
            sprites.push_back({sr->sprite, {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}});
        }
    BareScene bare(sprites);
    PairedTiming timing;
    size_t drawn = 0;
    for (auto _ : state) {
        wrap();
        auto t0 = Clock::now();
        app->Frame();
        auto t1 = Clock::now();
        bare.Frame();
        timing.Add(t0, t1, Clock::now());
        drawn += RenderSystem::Get().LastOrder().size();
    }
    double n = double(state.iterations());
    timing.Report(state, "ms");   // base_ms: the bare SDL loop
    state.counters["renderers"] = double(drawn) / n;
    state.counters["bare_sprites"] = double(bare.items.size());
    Close(app);
}
BENCHMARK(BM_CrowdedFrame_OursVsBareSdl)->Arg(1000)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

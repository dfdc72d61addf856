// starwarden: parse the flags, boot the engine and the first scene, run the frame loop.
#include <CLI/CLI.hpp>
#include <chrono>
#include <thread>

#include "platform/AppPaths.h"
#include "platform/Engine.h"
#include "platform/ProjectSettings.h"

namespace {

struct AppOptions {
    bool headless = false;
    int frames = 0;           // 0: run until quit
    uint64_t seed = 1;
    std::string dataDir;      // empty: the platform default
    std::string assetDir;     // empty: SW_ASSETS or the build's asset folder
    std::string scene = "Demo";
};

// Returns -1 to go on, or the exit code (help, bad flags).
int ParseOptions(int argc, char** argv, AppOptions& o) {
    CLI::App app{"Starwarden"};
    app.add_flag("--headless", o.headless, "run without a window or audio device, 1/60 s per frame");
    app.add_option("--frames", o.frames, "exit after this many frames")->check(CLI::Range(0, 1 << 30));
    app.add_option("--seed", o.seed, "seed of the random generator");
    app.add_option("--data-dir", o.dataDir, "folder for saved data");
    app.add_option("--assets", o.assetDir, "asset folder (default: $SW_ASSETS or the source tree's assets)");
    app.add_option("--scene", o.scene, "first scene, from assets/scenes/NAME.json");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    return -1;
}

bool Boot(const AppOptions& o) {
    sw::Random::InitState(o.seed);
    if (!o.dataDir.empty()) sw::AppPaths::SetDataDir(o.dataDir);
    if (!o.assetDir.empty()) sw::Resources::SetAssetRoot(o.assetDir);
    sw::Log::Info("assets from {}, data in {}", sw::Resources::AssetRoot(), sw::AppPaths::DataDir());
    sw::ProjectSettings::EnsureLoaded();
    return sw::SceneManager::LoadScene(o.scene);
}

int Run(const AppOptions& o) {
    auto& world = sw::World::Get();
    constexpr float FRAME = 1.0f / 60.0f;
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    for (int i = 0; o.frames <= 0 || i < o.frames; ++i) {
        if (o.headless) {
            world.Step(FRAME);  // a fixed step keeps headless runs reproducible
            continue;
        }
        auto next = last + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(FRAME));
        std::this_thread::sleep_until(next);
        auto now = Clock::now();
        world.Step(std::chrono::duration<float>(now - last).count());
        last = now;
    }
    sw::Log::Info("ran {} frames", o.frames);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    AppOptions options;
    if (int code = ParseOptions(argc, argv, options); code >= 0) return code;
    if (!Boot(options)) return 1;
    int code = Run(options);
    sw::World::Reset();  // scripts' OnDestroy run while the engine is still whole
    return code;
}

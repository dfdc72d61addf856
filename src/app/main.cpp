// starwarden: parse the flags, boot the engine and the first scene, run the frame loop.
#include <CLI/CLI.hpp>

#include "app/ApplicationStart.h"
#include "core/DataLoader.h"
#include "home/HomePreview.h"
#include "bot/AutoPlay.h"
#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/MainThread.h"
#include "platform/Painter.h"
#include "platform/Physics2D.h"
#include "platform/ProjectSettings.h"
#include "platform/Storage.h"
#include "platform/vendor/Vendors.h"

namespace {

struct Options {
    sw::AppOptions display;   // backend, frames, screenshot, window size
    uint64_t seed = 1;
    std::string dataDir;      // empty: the platform default (Storage::DataDirectory)
    std::string assetDir;     // empty: SW_ASSETS or the build's asset folder
    std::string scene = "Loading";
    bool autoplay = false;
    bool offline = false;     // report no internet, whatever the network says
    bool draw = false;        // headless: rasterize every frame
    bool noDraw = false;      // headless: rasterize only a screenshot's frame
    std::string panel;        // a home-screen panel to open for a screenshot (HomePreview)
    int level = 0;            // > 0: start at this level with the tutorial done
};

// Returns -1 to go on, or the exit code (help, bad flags).
int ParseOptions(int argc, char** argv, Options& o) {
    CLI::App app{"Starwarden"};
    app.add_flag("--headless", o.display.headless, "run without a window or audio device, 1/60 s per frame");
    app.add_option("--frames", o.display.frames, "exit after this many frames")->check(CLI::Range(0, 1 << 30));
    app.add_option("--seed", o.seed, "seed of the random generator");
    app.add_option("--data-dir", o.dataDir, "folder for saved data");
    app.add_option("--assets", o.assetDir, "asset folder (default: $SW_ASSETS or the source tree's assets)");
    app.add_option("--scene", o.scene, "first scene, from assets/scenes/NAME.json");
    app.add_flag("--autoplay", o.autoplay, "a bot plays the stored level by touch; headless runs print its result and end");
    app.add_option("--screenshot", o.display.screenshot, "write a PNG of the last frame (with --frames)");
    app.add_option("--level", o.level, "start at level N with the tutorial done (other saved keys are kept)")
        ->check(CLI::Range(1, 100000));
    app.add_flag("--offline", o.offline, "behave as if there were no internet connection");
    app.add_option("--panel", o.panel, "open a home-screen panel for a screenshot: upgrade, hangar, spin, shop, ... (scratch --data-dir)");
    app.add_flag("--gpu", o.display.gpu, "use an accelerated renderer instead of the software one");
    app.add_option("--width", o.display.width, "window width in pixels")->check(CLI::Range(90, 8192));
    app.add_option("--height", o.display.height, "window height in pixels")->check(CLI::Range(160, 8192));
    std::vector<float> insets;
    app.add_option("--safe-area", insets,
                   "edges a notch, rounded corners or gesture bar cover: TOP,RIGHT,BOTTOM,LEFT in window points")
        ->delimiter(',')->expected(4)->check(CLI::Range(0.0f, 8192.0f));
    auto* draw = app.add_flag("--draw", o.draw, "headless: rasterize every frame (the default unless --autoplay)");
    app.add_flag("--no-draw", o.noDraw, "headless: rasterize only the frame a screenshot is taken of (the default with --autoplay)")
        ->excludes(draw);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    if (insets.size() == 4) {
        o.display.safeInsets = {insets[0], insets[1], insets[2], insets[3]};
        o.display.shadeInsets = true;
    }
    // A headless bot run only wants the result line (and a screenshot, if asked): no drawing.
    o.display.drawFrames = !o.display.headless || o.draw || !(o.autoplay || o.noDraw);
    return -1;
}

bool Boot(const Options& o) {
    sw::Random::InitState(o.seed);
    if (!o.dataDir.empty()) sw::Storage::SetDataDirectory(o.dataDir);
    if (!o.assetDir.empty()) sw::Resources::SetAssetRoot(o.assetDir);
    if (o.level > 0) sw::DataLoader::RequestStartLevel(o.level);
    sw::Log::Info("assets from {}", sw::Resources::AssetRoot());
    sw::MainThreadDispatcher::Attach();
    sw::AudioSystem::Open(o.display.headless);
    // Headless runs (tests, the bot) must not depend on the machine's network: they count as
    // online unless told --offline. A window checks the real network.
    if (o.offline) sw::Device::SetReachabilityOverride(sw::NetworkReachability::NotReachable);
    else if (o.display.headless) sw::Device::SetReachabilityOverride(sw::NetworkReachability::ReachableViaLocalAreaNetwork);
    else sw::Device::StartReachabilityMonitor();
    // Layer names first: the physics layer matrix names layers.
    sw::ProjectSettings::EnsureLoaded();
    sw::Physics2D::LoadLayerCollisionMatrixText(sw::ProjectSettings::Data().dump(), sw::ProjectSettings::PATH);
    sw::ApplicationStart::OnStartBeforeSceneLoad();  // the persistent services, before any scene
    return sw::SceneManager::LoadScene(o.scene);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (int code = ParseOptions(argc, argv, options); code >= 0) return code;
    int code = 1;
    {
        sw::Application application(options.display);
        if (!application.Init()) return 1;
        if (!options.panel.empty()) sw::HomePreview::Request(options.panel);
        if (Boot(options)) {
            // The first scene's first picture is made over the first frames, within a share of
            // each, behind the still black screen, as a swapped-in scene's is behind the last one.
            sw::Painter::BeginPreparing();
            // With --frames the run ends there (a screenshot after the result); else at the result.
            if (options.autoplay) sw::AutoPlay::Install(options.display.headless && options.display.frames <= 0);
            else if (options.display.headless && options.display.frames <= 0)
                sw::Log::Info("headless: running until interrupted (--frames N ends the run, --autoplay lets the bot play)");
            code = application.Run();
            sw::Log::Info("ran {} frames", application.FrameCount());
        }
        sw::World::Reset();  // scripts' OnDestroy run while the backend is still whole
        sw::Vendors::Reset();  // the SDK facades end (their worker threads stop) while the device is whole
        sw::Device::StopReachabilityMonitor();
        sw::AudioSystem::Close();
    }
    return code;
}

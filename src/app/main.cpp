// starwarden: parse the flags, boot the engine and the first scene, run the frame loop.
#include <CLI/CLI.hpp>

#include "app/GameLaunch.h"
#include "home/HomePreview.h"
#include "bot/AutoPlay.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Painter.h"

namespace {

struct Options {
    sw::AppOptions display;   // backend, frames, screenshot, window size
    sw::LaunchOptions launch; // seed, folders, first scene, network, starting level
    bool autoplay = false;
    bool draw = false;        // headless: rasterize every frame
    bool noDraw = false;      // headless: rasterize only a screenshot's frame
    std::string panel;        // a home-screen panel to open for a screenshot (HomePreview)
};

// Returns -1 to go on, or the exit code (help, bad flags).
int ParseOptions(int argc, char** argv, Options& o) {
    CLI::App app{"Starwarden"};
    app.add_flag("--headless", o.display.headless, "run without a window or audio device, 1/60 s per frame");
    app.add_option("--frames", o.display.frames, "exit after this many frames")->check(CLI::Range(0, 1 << 30));
    app.add_option("--seed", o.launch.seed, "seed of the random generator");
    app.add_option("--data-dir", o.launch.dataDir, "folder for saved data");
    app.add_option("--assets", o.launch.assetDir, "asset folder (default: $SW_ASSETS or the source tree's assets)");
    app.add_option("--scene", o.launch.scene, "first scene, from assets/scenes/NAME.json");
    app.add_flag("--autoplay", o.autoplay, "a bot plays the stored level by touch; headless runs print its result and end");
    app.add_option("--screenshot", o.display.screenshot, "write a PNG of the last frame (with --frames)");
    app.add_option("--level", o.launch.level, "start at level N with the tutorial done (other saved keys are kept)")
        ->check(CLI::Range(1, 100000));
    app.add_flag("--offline", o.launch.offline, "behave as if there were no internet connection");
    app.add_option("--panel", o.panel, "open a home-screen panel for a screenshot: upgrade, hangar, spin, shop, ... (scratch --data-dir)");
    app.add_option("--frame-times", o.display.frameTimes,
                   "write each frame's time to FILE when the run ends (lines \"frame,ms,drawn\")");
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

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (int code = ParseOptions(argc, argv, options); code >= 0) return code;
    int code = 1;
    {
        sw::Application application(options.display);
        if (!application.Init()) return 1;
        if (!options.panel.empty()) sw::HomePreview::Request(options.panel);
        options.launch.headless = options.display.headless;
        if (sw::GameLaunch::Boot(options.launch)) {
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
        sw::GameLaunch::Shutdown();
    }
    return code;
}

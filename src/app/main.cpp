#include <CLI/CLI.hpp>

#include "platform/Application.h"
#include "platform/Engine.h"

int main(int argc, char** argv) {
    CLI::App app{"Starwarden"};
    sw::AppOptions display;
    uint64_t seed = 1;
    app.add_flag("--headless", display.headless, "run without a window or audio device");
    app.add_option("--frames", display.frames, "exit after this many frames");
    app.add_option("--seed", seed, "seed of the random generator");
    app.add_option("--screenshot", display.screenshot, "write a PNG of the last frame (with --frames)");
    app.add_flag("--gpu", display.gpu, "use an accelerated renderer instead of the software one");
    app.add_option("--width", display.width, "window width in pixels")->check(CLI::Range(90, 8192));
    app.add_option("--height", display.height, "window height in pixels")->check(CLI::Range(160, 8192));
    CLI11_PARSE(app, argc, argv);
    sw::Random::InitState(seed);

    sw::Application application(display);
    if (!application.Init()) return 1;
    int code = application.Run();
    sw::Log::Info("ran {} frames", application.FrameCount());
    return code;
}

#include <CLI/CLI.hpp>

#include "platform/Engine.h"

int main(int argc, char** argv) {
    CLI::App app{"Starwarden"};
    bool headless = false;
    int frames = 0;
    uint64_t seed = 1;
    app.add_flag("--headless", headless, "run without a window or audio device");
    app.add_option("--frames", frames, "exit after this many frames");
    app.add_option("--seed", seed, "seed of the random generator");
    CLI11_PARSE(app, argc, argv);
    sw::Random::InitState(seed);
    auto& world = sw::World::Get();
    for (int i = 0; frames <= 0 || i < frames; ++i) world.Step(1.0f / 60.0f);
    sw::Log::Info("ran {} frames", frames);
    return 0;
}

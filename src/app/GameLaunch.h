#pragma once
// What a launch of the game does around its frame loop, shared by main() and the benchmarks that
// measure the game as it ships: the seed and folders, the main-thread queue, the sound device,
// the network check, the layer names, the saved data (opened before the first scene, so no frame
// waits on the disk for it), the start-up services, then the first scene.
#include <cstdint>
#include <string>

namespace sw {

struct LaunchOptions {
    uint64_t seed = 1;
    std::string dataDir;      // empty: the platform default (Storage::DataDirectory)
    std::string assetDir;     // empty: SW_ASSETS or the build's asset folder
    std::string scene = "Loading";
    bool headless = false;    // silent sound device; online unless offline (a window checks the network)
    bool offline = false;     // report no internet, whatever the network says
    int level = 0;            // > 0: start at this level with the tutorial done
};

class GameLaunch {
public:
    // Everything before the first frame, after the window or offscreen target exists. False when
    // the first scene could not be loaded.
    static bool Boot(const LaunchOptions& options);
    // After the last frame, while the backend is still whole: the scripts' OnDestroy, the SDK
    // facades' threads, the network check, the saved data's last writes, the sound device.
    static void Shutdown();
};

}  // namespace sw

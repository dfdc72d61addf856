// A skeleton on screen for checking the runtime by eye: plays "attack" then returns to "idle"
// on completion, logging each "fire" event.
//   skeleton_demo [--skeleton skeletons/demo_turret.json] [--headless] [--frames N] [--screenshot out.png]
#include <CLI/CLI.hpp>

#include "platform/Application.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Skeleton.h"

using namespace sw;

int main(int argc, char** argv) {
    CLI::App cli{"skeleton_demo"};
    AppOptions opts;
    std::string path = "skeletons/demo_turret.json";
    cli.add_option("--skeleton", path, "skeleton asset");
    cli.add_flag("--headless", opts.headless, "no window");
    cli.add_option("--frames", opts.frames, "frames to run");
    cli.add_option("--screenshot", opts.screenshot, "PNG of the last frame");
    CLI11_PARSE(cli, argc, argv);

    Application app(opts);
    if (!app.Init()) return 1;
    auto* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();

    auto* go = GameObject::Create("boss");
    go->transform()->SetPosition(Vector3(0, 1.5f, 0));
    go->transform()->SetLocalScale({1.3f, 1.3f, 1});
    auto* anim = go->AddComponent<SkeletonAnimation>();
    anim->skeletonData.path = path;
    anim->startingAnimation = "attack";
    anim->startingLoop = false;
    anim->Awake();   // load now, before the first frame
    if (!anim->Valid()) return 1;
    anim->State()->Complete.Add([anim](TrackEntry* e) {
        if (e->AnimationName() == "attack") anim->State()->SetAnimation(0, "idle", true);
        else anim->State()->SetAnimation(0, "attack", false);
    });
    anim->State()->EventFired.Add([](TrackEntry*, const EventData& ev) { Log::Info("skeleton_demo: event {}", ev.name); });
    return app.Run();
}

// A skeleton on screen for checking a skeleton file by eye: plays the animations it is given one
// after the other (the last one looping), logging each event as it fires, and can write a PNG of
// the last frame. See docs/SKELETONS.md.
//
//   skeleton_demo --skeleton skeletons/ronin.json --list
//   skeleton_demo --skeleton skeletons/ronin.json --play idle
//   skeleton_demo --skeleton skeletons/ronin.json --play thrust,idle --headless --frames 40 --screenshot thrust.png
//
// Without --play it plays "attack" then "idle" when the file has them, else every animation in
// turn. --frames N runs N frames of 1/60 s (so frame 30 shows the pose half a second in).
#include <CLI/CLI.hpp>

#include <cstdio>
#include <sstream>

#include "platform/Application.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Skeleton.h"

using namespace sw;

namespace {
std::vector<std::string> Split(const std::string& list) {
    std::vector<std::string> out;
    std::stringstream s(list);
    for (std::string item; std::getline(s, item, ',');)
        if (!item.empty()) out.push_back(item);
    return out;
}

void PrintSummary(const SkeletonData& d) {
    std::printf("skeleton %s: %zu bones, %zu slots, %zu attachments\n", d.name.c_str(), d.bones.size(), d.slots.size(),
                d.attachments.size());
    for (auto& a : d.animations) {
        std::printf("  animation %-12s %.2fs", a.name.c_str(), double(a.duration));
        for (auto& e : a.events) std::printf("  event %s at %.2fs", d.events[size_t(e.event)].name.c_str(), double(e.time));
        std::printf("\n");
    }
}
}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"skeleton_demo"};
    AppOptions opts;
    std::string path = "skeletons/demo_turret.json";
    std::string play;
    bool list = false;
    float scale = 1.3f, rotation = 0, y = 1.5f, speed = 1;
    cli.add_option("--skeleton", path, "skeleton asset");
    cli.add_option("--play", play, "animations to play in order, comma separated; the last one loops");
    cli.add_option("--speed", speed, "time scale of the whole animation");
    cli.add_option("--scale", scale, "scale of the figure");
    cli.add_option("--rotation", rotation, "rotation of the figure, degrees (an arm drawn along +x: -90 points it down)");
    cli.add_option("--y", y, "height of the figure's origin, world units");
    cli.add_flag("--list", list, "print the bones, slots, animations and events, then exit");
    cli.add_flag("--headless", opts.headless, "no window");
    cli.add_option("--frames", opts.frames, "frames to run");
    cli.add_option("--screenshot", opts.screenshot, "PNG of the last frame");
    CLI11_PARSE(cli, argc, argv);

    Application app(opts);
    if (!app.Init()) return 1;
    auto data = SkeletonData::Load(path);
    if (!data) return 1;   // the loader has logged the file and field
    if (list) {
        PrintSummary(*data);
        return 0;
    }
    std::vector<std::string> order = Split(play);
    if (order.empty()) {
        if (data->FindAnimation("attack") && data->FindAnimation("idle")) order = {"attack", "idle"};
        else
            for (auto& a : data->animations) order.push_back(a.name);
    }
    for (auto& name : order)
        if (!data->FindAnimation(name)) {
            std::fprintf(stderr, "skeleton_demo: %s has no animation '%s'\n", path.c_str(), name.c_str());
            PrintSummary(*data);
            return 1;
        }

    auto* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();

    auto* go = GameObject::Create("figure");
    go->transform()->SetPosition(Vector3(0, y, 0));
    go->transform()->SetLocalScale({scale, scale, 1});
    go->transform()->SetEulerAngles(Vector3(0, 0, rotation));
    auto* anim = go->AddComponent<SkeletonAnimation>();
    anim->Initialize(data);
    if (!anim->Valid()) return 1;
    anim->State()->timeScale = speed;
    auto next = std::make_shared<size_t>(0);
    auto start = [anim, order, next] {
        bool last = *next + 1 >= order.size();
        anim->State()->SetAnimation(0, order[*next], last);
        Log::Info("skeleton_demo: {} {}", order[*next], last ? "(looping)" : "");
    };
    start();
    anim->State()->Complete.Add([start, order, next](TrackEntry*) {
        if (*next + 1 >= order.size()) return;
        ++*next;
        start();
    });
    anim->State()->EventFired.Add([](TrackEntry* e, const EventData& ev) {
        Log::Info("skeleton_demo: event {} ({} at {:.2f}s)", ev.name, e->AnimationName(), e->AnimationTime());
    });
    return app.Run();
}

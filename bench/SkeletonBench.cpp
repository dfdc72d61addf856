// A skeletal boss posed and drawn every frame beside a sprite boss of the same size: whole frames
// of a headless application (540 x 960 software target, the camera zoomed out to the boss fights'
// size 8), the Ronin's skeleton idling or playing its three-cut combo on one side and one sprite
// covering the skeleton's bounds on the other, timed alternately in the same loop. The other boss is moved
// out of view meanwhile (culled), so each frame draws one boss over the same background.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "PairedTiming.h"
#include "platform/Application.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Renderers.h"
#include "platform/ScrollingBackground.h"
#include "platform/Skeleton.h"

using namespace sw;

namespace {

const Vector3 ON_SCREEN{0, 2, 0};
const Vector3 AWAY{100, 100, 0};

struct BossScene {
    std::unique_ptr<Application> app;
    SkeletonAnimation* skeleton = nullptr;
    SpriteRenderer* sprite = nullptr;
    Rect bounds;

    explicit BossScene(const char* animation) {
        World::Reset();
        AppOptions o;
        o.headless = true;
        app = std::make_unique<Application>(o);
        app->Init();
        auto* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>()->orthographicSize = 8;
        GameObject::Create("Background")->AddComponent<ScrollingBackground>();

        auto* figure = GameObject::Create("Ronin");
        figure->transform()->SetPosition(ON_SCREEN);
        skeleton = figure->AddComponent<SkeletonAnimation>();
        skeleton->sortingLayer = "Enemy";
        skeleton->Initialize(SkeletonData::Load("skeletons/ronin.json"));
        skeleton->State()->SetAnimation(0, animation, true);
        bounds = skeleton->Bounds();

        auto* flat = GameObject::Create("SpriteBoss");
        flat->transform()->SetPosition(AWAY);
        sprite = flat->AddComponent<SpriteRenderer>();
        sprite->sprite = "sprites/bosses/anubis_body.svg";
        sprite->size = {bounds.width, bounds.height};
        sprite->sortingLayer = "Enemy";
        // Warm both: rasters made, exact sizes settled.
        for (int i = 0; i < 60; ++i) Frame(true);
        for (int i = 0; i < 60; ++i) Frame(false);
    }
    ~BossScene() {
        World::Reset();
        app.reset();
    }
    void Frame(bool skeletal) {
        skeleton->transform()->SetPosition(skeletal ? ON_SCREEN : AWAY);
        sprite->transform()->SetPosition(skeletal ? AWAY : Vector3(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2, 0));
        app->Frame();
    }
};

// Arg 0: the Ronin idle (its body upright, the arms and blade turned); 1: its three-cut combo
// (nearly every part turned every frame).
void BM_SkeletalBossFrame_VsSpriteBoss(benchmark::State& state) {
    BossScene scene(state.range(0) == 0 ? "idle" : "combo");
    PairedTiming t;
    for (auto _ : state) {
        auto t0 = PairedTiming::Clock::now();
        scene.Frame(true);
        auto t1 = PairedTiming::Clock::now();
        scene.Frame(false);
        auto t2 = PairedTiming::Clock::now();
        t.Add(t0, t1, t2);
    }
    t.Report(state, "us");
    state.counters["parts"] = double(scene.skeleton->GetSkeleton()->slots.size());
    state.counters["boss_w"] = scene.bounds.width;
    state.counters["boss_h"] = scene.bounds.height;
}
BENCHMARK(BM_SkeletalBossFrame_VsSpriteBoss)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The pose alone, every frame of the combo: the animation advanced, applied and the bones' world
// transforms worked out, against the same number of plain transform matrices composed by hand.
void BM_SkeletalBossPose_VsMatrices(benchmark::State& state) {
    auto data = SkeletonData::Load("skeletons/ronin.json");
    Skeleton sk(data);
    AnimationState anim(data);
    anim.SetAnimation(0, "combo", true);
    const size_t bones = sk.bones.size();
    std::vector<float> m(bones * 6, 0);
    PairedTiming t;
    float angle = 0;
    for (auto _ : state) {
        auto t0 = PairedTiming::Clock::now();
        anim.Update(1.0f / 60);
        sk.SetToSetupPose();
        anim.Apply(sk);
        sk.UpdateWorldTransform();
        benchmark::DoNotOptimize(sk.bones.back().worldX);
        auto t1 = PairedTiming::Clock::now();
        // Baseline: one rotation matrix per bone composed onto its parent's, as a hand-written
        // rig would, with the angles changing every frame.
        angle += 0.01f;
        for (size_t i = 0; i < bones; ++i) {
            float c = std::cos(angle + float(i)), s = std::sin(angle + float(i));
            int p = data->bones[i].parent;
            float* o = &m[i * 6];
            if (p < 0) { o[0] = c; o[1] = -s; o[2] = s; o[3] = c; o[4] = 0; o[5] = 0; continue; }
            const float* q = &m[size_t(p) * 6];
            o[0] = q[0] * c + q[1] * s; o[1] = -q[0] * s + q[1] * c;
            o[2] = q[2] * c + q[3] * s; o[3] = -q[2] * s + q[3] * c;
            o[4] = q[0] * data->bones[i].x + q[1] * data->bones[i].y + q[4];
            o[5] = q[2] * data->bones[i].x + q[3] * data->bones[i].y + q[5];
        }
        benchmark::DoNotOptimize(m.back());
        auto t2 = PairedTiming::Clock::now();
        t.Add(t0, t1, t2);
    }
    t.Report(state, "us");
    state.counters["bones"] = double(bones);
}
BENCHMARK(BM_SkeletalBossPose_VsMatrices)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

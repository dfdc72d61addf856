// 10,000 running tweens updated in one frame, against a plain interpolation loop writing the same
// transforms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>

#include "platform/Engine.h"
#include "platform/Tween.h"

using namespace sw;

namespace {

constexpr int TWEENS = 10000;
// At one DT a step, covering this many seconds would take about 60 million updates.
constexpr float DURATION = 1e6f;  // never completes while measured
constexpr float DT = 1.0f / 60.0f;

// Nanoseconds per frame of the plain loop, kept for the tween benchmark registered after it. It
// stays 0 when a filter leaves the baseline out, and x_baseline is then not reported.
double gPlainNs = 0;

// Starts from an emptied world. The fixed seed gives both benchmarks the same end points, so they
// move equal transforms over equal distances.
struct Targets {
    std::vector<Transform*> transforms;
    std::vector<Vector3> ends;
    Targets() {
        World::Reset();
        std::mt19937 rng(3);
        std::uniform_real_distribution<float> u(-10, 10);
        for (int i = 0; i < TWEENS; ++i) {
            transforms.push_back(GameObject::Create("t")->transform());
            ends.push_back({u(rng), u(rng), 0});
        }
    }
};

void BM_Tweens_PlainInterpolationBaseline(benchmark::State& state) {
    Targets s;
    std::vector<Vector3> starts(TWEENS, Vector3(0));
    std::vector<float> elapsed(TWEENS, 0);
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (int i = 0; i < TWEENS; ++i) {
            elapsed[size_t(i)] += DT;
            float e = EaseValue(Ease::OutQuad, elapsed[size_t(i)] / DURATION);
            s.transforms[size_t(i)]->SetPosition(starts[size_t(i)] + (s.ends[size_t(i)] - starts[size_t(i)]) * e);
        }
    }
    // The library may call this function several times with different iteration counts; each call
    // overwrites the value, so the last one stands.
    gPlainNs = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
               double(state.iterations());
    World::Reset();
}
BENCHMARK(BM_Tweens_PlainInterpolationBaseline)->Unit(benchmark::kMicrosecond);

void BM_Tweens_TweenManager(benchmark::State& state) {
    Targets s;
    for (int i = 0; i < TWEENS; ++i) Tween::Move(s.transforms[size_t(i)], s.ends[size_t(i)], DURATION);
    auto& manager = World::Get().Service<TweenManager>();
    // One update ahead of the clock keeps whatever the first one has to set up out of the timing.
    manager.Update(DT, DT);
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) manager.Update(DT, DT);
    double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
                double(state.iterations());
    state.counters["running"] = double(manager.ActiveCount());
    // A value of 1.5 means the manager's frame took one and a half times as long as the plain
    // loop's.
    if (gPlainNs > 0) state.counters["x_baseline"] = ns / gPlainNs;
    World::Reset();
}
BENCHMARK(BM_Tweens_TweenManager)->Unit(benchmark::kMicrosecond);

}  // namespace

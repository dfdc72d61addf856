// Engine core against plain baselines measured in the same run: instantiating a 20-component
// template vs. building the same objects by hand (timed alternately in one loop), resuming 10,000 routines vs. calling 10,000
// std::function, raising an event with 100 handlers vs. a loop over 100 std::function.
// The ratios are printed after the table (ratio = engine time / baseline time).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>

#include "PairedTiming.h"
#include "platform/Engine.h"
#include "platform/RoutineScheduler.h"

using namespace sw;

namespace {

class BenchPart : public Behaviour {
    SW_COMPONENT(BenchPart)
public:
    float speed = 1;
    int hp = 10;
    Vector3 offset{0, 0, 0};
    Color tint;
    std::string label;
    Ref<Transform> target;
    Ref<BenchPart> buddy;
    void Fields(FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("speed", speed);
        v("hp", hp);
        v("offset", offset);
        v("tint", tint);
        v("label", label);
        v("target", target);
        v("buddy", buddy);
    }
};
SW_REGISTER_COMPONENT(BenchPart);

constexpr int OBJECTS = 5, PARTS = 4;  // 5 objects x 4 parts = 20 components

std::string TemplateText() {
    // Root plus four children; every part points at the next child's transform and a sibling part.
    auto parts = [](int obj) {
        std::string s;
        for (int p = 0; p < PARTS; ++p) {
            s += fmt::format(R"({}{{"type": "BenchPart", "speed": {}, "hp": {}, "offset": [1, 2, 3],
                "tint": [1, 0.5, 0.25, 1], "label": "part{}", "target": "@C{}:Transform", "buddy": "{}:BenchPart[{}]"}})",
                             p ? ", " : "", p + 1, obj * 10 + p, p, (obj + 1) % (OBJECTS - 1) + 1,
                             obj == 0 ? "@" : fmt::format("@C{}", obj), (p + 1) % PARTS);
        }
        return s;
    };
    std::string children;
    for (int c = 1; c < OBJECTS; ++c)
        children += fmt::format(R"({}{{"name": "C{}", "components": [{}]}})", c > 1 ? ", " : "", c, parts(c));
    return fmt::format(R"({{"name": "Root", "components": [{}], "children": [{}]}})", parts(0), children);
}

// The copy of the template and the same objects built by hand, alternately in one loop. The
// hand-built side copies its names and labels from strings made once, as the copy does (it formats
// nothing per instance).
void BM_InstantiateTemplate_OursVsByHand(benchmark::State& state) {
    World::Reset();
    World& w = World::Get();
    auto t = Template::FromJson(TemplateText(), "bench.json");
    if (!t) { state.SkipWithError("template failed to load"); return; }
    std::string names[OBJECTS], labels[PARTS];
    for (int o = 0; o < OBJECTS; ++o) names[o] = o == 0 ? "Root(Clone)" : fmt::format("C{}", o);
    for (int p = 0; p < PARTS; ++p) labels[p] = fmt::format("part{}", p);
    using Clock = PairedTiming::Clock;
    PairedTiming timing;
    for (auto _ : state) {
        auto t0 = Clock::now();
        GameObject* go = Instantiate(*t);
        benchmark::DoNotOptimize(go);
        w.DestroyImmediate(go);
        auto t1 = Clock::now();
        GameObject* objs[OBJECTS];
        BenchPart* parts[OBJECTS][PARTS];
        for (int o = 0; o < OBJECTS; ++o) {
            objs[o] = w.CreateGameObject(names[o], o ? objs[0]->transform() : nullptr, true);
            for (int p = 0; p < PARTS; ++p) parts[o][p] = objs[o]->AddComponent<BenchPart>();
        }
        for (int o = 0; o < OBJECTS; ++o)
            for (int p = 0; p < PARTS; ++p) {
                BenchPart* b = parts[o][p];
                b->speed = float(p + 1);
                b->hp = o * 10 + p;
                b->offset = {1, 2, 3};
                b->tint = Color(1, 0.5f, 0.25f, 1);
                b->label = labels[p];
                b->target = objs[(o + 1) % (OBJECTS - 1) + 1]->transform();
                b->buddy = parts[o][(p + 1) % PARTS];
            }
        w.FinishConstruction(objs[0]);
        benchmark::DoNotOptimize(objs[0]);
        w.DestroyImmediate(objs[0]);
        timing.Add(t0, t1, Clock::now());
    }
    timing.Report(state, "us");
    t.reset();
    World::Reset();
}
BENCHMARK(BM_InstantiateTemplate_OursVsByHand);

constexpr int ROUTINES = 10000;
long gCounter = 0;

class Host : public Behaviour {
public:
    Routine Spin() {
        while (true) {
            ++gCounter;
            co_await NextFrame();
        }
    }
};

void BM_ResumeRoutines(benchmark::State& state) {
    World::Reset();
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    for (int i = 0; i < ROUTINES; ++i) host->StartRoutine(host->Spin());
    auto& sched = World::Get().Routines();
    for (auto _ : state) {
        ++Time::frameCount;  // NextFrame waits end when the frame number moves on
        sched.ResumeUpdate();
    }
    benchmark::DoNotOptimize(gCounter);
    World::Reset();
}
BENCHMARK(BM_ResumeRoutines);

void BM_ResumeRoutinesBaseline(benchmark::State& state) {
    std::vector<std::function<void()>> calls(ROUTINES, [] { ++gCounter; });
    for (auto _ : state) {
        for (auto& f : calls) f();
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(gCounter);
}
BENCHMARK(BM_ResumeRoutinesBaseline);

constexpr int HANDLERS = 100;

void BM_RaiseEvent(benchmark::State& state) {
    Event<int> ev;
    long sum = 0;
    for (int i = 0; i < HANDLERS; ++i) ev.Add([&sum](int v) { sum += v; });
    for (auto _ : state) {
        ev.Raise(1);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_RaiseEvent);

void BM_RaiseEventBaseline(benchmark::State& state) {
    long sum = 0;
    std::vector<std::function<void(int)>> handlers(HANDLERS, [&sum](int v) { sum += v; });
    for (auto _ : state) {
        for (auto& h : handlers) h(1);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_RaiseEventBaseline);

// Remembers each benchmark's time per iteration so ratios can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> nsPerIter;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (auto& r : runs)
            if (!r.error_occurred && r.iterations > 0) nsPerIter[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    Log::SetConsoleLevel(LogLevel::Warning);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const std::pair<const char*, const char*> pairs[] = {
        {"BM_ResumeRoutines", "BM_ResumeRoutinesBaseline"},
        {"BM_RaiseEvent", "BM_RaiseEventBaseline"},
    };
    std::printf("\nratio (engine / baseline, same run):\n");
    for (auto& [engine, base] : pairs) {
        auto e = reporter.nsPerIter.find(engine), b = reporter.nsPerIter.find(base);
        if (e == reporter.nsPerIter.end() || b == reporter.nsPerIter.end() || b->second <= 0) continue;
        std::printf("  %-24s %8.2fx  (%.0f vs %.0f, time units of the table)\n", engine, e->second / b->second, e->second,
                    b->second);
    }
    benchmark::Shutdown();
    return 0;
}

#pragma once
// Ours and a baseline timed alternately in one benchmark loop: each iteration adds one timing of
// each; Report writes the counters ours_<unit>, base_<unit> (per iteration) and ratio = ours / base.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

struct PairedTiming {
    using Clock = std::chrono::steady_clock;
    double ours = 0, base = 0;   // seconds
    // t0..t1 ours, t1..t2 the baseline.
    void Add(Clock::time_point t0, Clock::time_point t1, Clock::time_point t2) {
        ours += std::chrono::duration<double>(t1 - t0).count();
        base += std::chrono::duration<double>(t2 - t1).count();
    }
    // unit: "us" or "ms".
    void Report(benchmark::State& state, const std::string& unit) const {
        double n = double(state.iterations()), scale = unit == "ms" ? 1e3 : 1e6;
        state.counters["ours_" + unit] = ours / n * scale;
        state.counters["base_" + unit] = base / n * scale;
        state.counters["ratio"] = base > 0 ? ours / base : 0;
    }
};

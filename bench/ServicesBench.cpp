// Saved data and skeletal animation, each against a plain baseline timed in the same loop:
//   BM_StoreWrite_OursVsRawSqlite  one committed PlayerPrefs-style write vs a raw prepared SQLite
//                                  INSERT OR REPLACE on an identical table and settings
//   BM_Skeleton20Bones_PoseVsPlain one frame of a 20-bone skeleton (state update, apply, world
//                                  transforms) vs the same matrix math on precomputed values
// Counters: ours_ns and base_ns per operation, ratio = ours / base.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>

#include "platform/KeyValueStore.h"
#include "platform/Skeleton.h"

using namespace sw;

namespace {

using Clock = std::chrono::steady_clock;

std::string TempDir() {
    // mkdtemp overwrites the six X characters in place, so the path has to be a writable local
    // array; returning it as std::string copies the name before the array goes out of scope.
    char tmpl[] = "/tmp/sw_bench_XXXXXX";
    return mkdtemp(tmpl);
}

void BM_StoreWrite_OursVsRawSqlite(benchmark::State& state) {
    std::string dir = TempDir();
    SqliteKeyValueStore store(dir + "/prefs.db");

    sqlite3* db = nullptr;
    sqlite3_open_v2((dir + "/raw.db").c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // With WAL and synchronous=NORMAL a commit appends to the log without a disk sync of its own,
    // so the timed write is mostly SQLite's own work. The value column has no declared type, so it
    // keeps whatever type is bound.
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                     "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", -1, &st, nullptr);

    std::string keys[64];
    for (int i = 0; i < 64; ++i) keys[i] = "upgrade-" + std::to_string(i);
    int32_t value = 0;
    double ours = 0, base = 0;
    for (auto _ : state) {
        // The key is picked before the increment and wraps at 64: the first pass writes 1 to
        // upgrade-0, the 65th writes 65 to upgrade-0 again. From then on every write replaces an
        // existing row, and both sides get the same key and value.
        const std::string& key = keys[value & 63];
        ++value;
        auto t0 = Clock::now();
        store.Set(key, value);
        auto t1 = Clock::now();
        // SQLITE_STATIC makes SQLite keep the pointer instead of copying the text, which holds
        // because keys outlives the statement.
        sqlite3_bind_text(st, 1, key.data(), int(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(st, 2, 1);
        sqlite3_bind_int(st, 3, value);
        // No transaction is open, so this step commits by itself. The reset after it is required
        // before the next iteration can bind new values.
        sqlite3_step(st);
        sqlite3_reset(st);
        auto t2 = Clock::now();
        ours += std::chrono::duration<double, std::nano>(t1 - t0).count();
        base += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    // The statement goes before its connection: sqlite3_close refuses to close while a prepared
    // statement is still alive.
    sqlite3_finalize(st);
    sqlite3_close(db);
    std::filesystem::remove_all(dir);
    double n = double(state.iterations());
    state.counters["ours_ns"] = ours / n;
    state.counters["base_ns"] = base / n;
    state.counters["ratio"] = base > 0 ? ours / base : 0;
}
BENCHMARK(BM_StoreWrite_OursVsRawSqlite)->Unit(benchmark::kMicrosecond);

// A 20-bone tree (a spine of 8 and three arms of 4) with rotate, translate and scale timelines of
// 9 keys on every bone, one slot per bone, and two events.
std::string TwentyBoneRig() {
    std::string bones = R"({"name": "b0"})", slots, tl;
    for (int i = 1; i < 20; ++i) {
        int parent = i < 8 ? i - 1 : (i < 12 ? 3 : (i < 16 ? 5 : 7)) + (i % 4 == 0 ? 0 : 0);
        // Within an arm each bone hangs on the one before it; only the first of four joins the
        // spine. So b8 hangs on b3, b12 on b5 and b16 on b7, while b9 hangs on b8. A parent's
        // index is always lower than its child's.
        if (i >= 8 && (i - 8) % 4 != 0) parent = i - 1;
        bones += R"(, {"name": "b)" + std::to_string(i) + R"(", "parent": "b)" + std::to_string(parent) +
                 R"(", "x": 0.4, "rotation": )" + std::to_string(i * 7) + "}";
    }
    for (int i = 0; i < 20; ++i) {
        if (i) slots += ", ";
        slots += R"({"name": "s)" + std::to_string(i) + R"(", "bone": "b)" + std::to_string(i) + R"(", "attachment": "part"})";
        if (i) tl += ", ";
        std::string rot, tr, sc;
        // Nine keys, 0.25 s apart, span 0 to 2 s. Angles cycle through -10, 0, 10, while x
        // alternates 0 and 0.05 and y scale alternates 1 and 1.1, so neighbouring keys always
        // differ.
        for (int k = 0; k <= 8; ++k) {
            std::string t = std::to_string(k * 0.25);
            const char* sep = k ? ", " : "";
            rot += sep + std::string(R"({"time": )") + t + R"(, "angle": )" + std::to_string((k % 3) * 10 - 10) + "}";
            tr += sep + std::string(R"({"time": )") + t + R"(, "x": )" + std::to_string(0.05 * (k % 2)) + R"(, "y": 0})";
            sc += sep + std::string(R"({"time": )") + t + R"(, "x": 1, "y": )" + std::to_string(1 + 0.1 * (k % 2)) + "}";
        }
        tl += R"("b)" + std::to_string(i) + R"(": {"rotate": [)" + rot + R"(], "translate": [)" + tr + R"(], "scale": [)" + sc + "]}";
    }
    return R"({"bones": [)" + bones + R"(], "attachments": [{"name": "part", "sprite": "sprites/coin.svg"}], "slots": [)" + slots +
           R"(], "events": [{"name": "hit"}, {"name": "step"}], "animations": {"attack": {"bones": {)" + tl +
           R"(}, "events": [{"time": 0.5, "name": "hit"}, {"time": 1.5, "name": "step"}]}}})";
}

void BM_Skeleton20Bones_PoseVsPlain(benchmark::State& state) {
    std::string err;
    auto data = SkeletonData::FromJson(TwentyBoneRig(), "bench", &err);
    if (!data) {
        state.SkipWithError(err.c_str());
        return;
    }
    Skeleton sk(data);
    AnimationState anim(data);
    anim.SetAnimation(0, "attack", true);
    int events = 0;
    anim.EventFired.Add([&](TrackEntry*, const EventData&) { ++events; });

    // Baseline: the same world-transform math over precomputed local values, with one linear
    // interpolation per channel, no key search, no timelines, no events.
    struct Plain { float x, y, r, sx, sy; int parent; float a, b, c, d, wx, wy; };
    std::vector<Plain> plain(20);
    // Parent indices come from the loaded skeleton, so both sides walk the same hierarchy; the
    // matrix starts as identity.
    for (int i = 0; i < 20; ++i) plain[size_t(i)] = {0.4f, 0, float(i * 7), 1, 1, data->bones[size_t(i)].parent, 1, 0, 0, 1, 0, 0};
    float t = 0;
    double ours = 0, base = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        anim.Update(1.0f / 60);
        sk.SetToSetupPose();
        anim.Apply(sk);
        sk.UpdateWorldTransform();
        auto t1 = Clock::now();
        t += 1.0f / 60;
        // Fraction of the current quarter second, matching the rig's key spacing: t = 0.3 gives
        // 0.05 / 0.25 = 0.2, which adds 2 degrees to the rotation below.
        float f = std::fmod(t, 0.25f) / 0.25f;
        for (auto& b : plain) {
            float rot = b.r + f * 10, rad = rot * 0.0174532925f, cs = std::cos(rad), sn = std::sin(rad);
            float sx = b.sx, sy = b.sy + 0.1f * f, x = b.x + 0.05f * f;
            float la = cs * sx, lb = -sn * sy, lc = sn * sx, ld = cs * sy;
            if (b.parent < 0) { b.a = la; b.b = lb; b.c = lc; b.d = ld; b.wx = x; b.wy = b.y; continue; }
            // Reads the parent's matrix from this same frame, which works only because parents
            // come before their children in the array.
            const Plain& p = plain[size_t(b.parent)];
            b.a = p.a * la + p.b * lc; b.b = p.a * lb + p.b * ld;
            b.c = p.c * la + p.d * lc; b.d = p.c * lb + p.d * ld;
            b.wx = p.a * x + p.b * b.y + p.wx; b.wy = p.c * x + p.d * b.y + p.wy;
        }
        auto t2 = Clock::now();
        // Reading a result from each side keeps the compiler from dropping the math; it sits after
        // t2, so it is not timed.
        benchmark::DoNotOptimize(sk.bones.back().worldX);
        benchmark::DoNotOptimize(plain.back().wx);
        ours += std::chrono::duration<double, std::nano>(t1 - t0).count();
        base += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    double n = double(state.iterations());
    state.counters["ours_ns"] = ours / n;
    state.counters["base_ns"] = base / n;
    state.counters["ratio"] = base > 0 ? ours / base : 0;
    // A total for the whole run, not divided by the iterations as the timings are.
    state.counters["events"] = events;
}
BENCHMARK(BM_Skeleton20Bones_PoseVsPlain)->Unit(benchmark::kMicrosecond);

}  // namespace

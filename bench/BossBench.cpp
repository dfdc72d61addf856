// One frame step of the play scene during the Anubis fight at its densest: the gate field open and
// firing, summoned scarabs and their bullets, the boss bullets of the previous patterns. Timed
// against the 16.67 ms frame of a 60 Hz phone (counter "of_frame"), headless, nothing drawn.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "../tests/PlaySceneSetup.h"
#include "bosses/Anubis.h"
#include "bosses/BaseShell.h"
#include "core/GameController.h"
#include "core/GameEvents.h"
#include "core/Spawning.h"
#include "enemies/Enemy.h"
#include "platform/Camera.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/KeyValueStore.h"
#include "platform/Physics2D.h"
#include "platform/ProjectSettings.h"
#include "platform/SceneManager.h"
#include "platform/Screen.h"
#include "platform/Storage.h"
#include "platform/vendor/Vendors.h"
#include "projectiles/BulletController.h"

using namespace sw;

namespace {

constexpr float FRAME = 1.0f / 60.0f;

void Steps(int n) {
    for (int i = 0; i < n; ++i) World::Get().Step(FRAME);
}

// The play scene with the Anubis fighting: returns the number of bullets and enemies alive.
int BuildFight() {
    LoadPlaySceneHeadless("starwarden_boss_bench");
    Steps(5);
    auto* gc = GameController::Instance.Get();
    gc->State = GameState::PLAYING;
    gc->SetIsPlaying(true);
    GameEvents::Instance->BossStart(nullptr);  // the camera and the play area zoom out as in a fight
    Steps(60 * 2);
    GameObject* go = SpawnTemplate("templates/bosses/Anubis.json", Vector3(0, 4.3f, 0));
    Steps(1);
    auto* boss = go->GetComponent<AnubisShell>();
    boss->isActive = true;
    RoninWeapon* w = boss->Weapon();
    // Scarabs from an earlier summon, then the gate field; bullets pile up for a few seconds.
    for (int i = 0; i < 3; ++i)
        if (GameObject* m = SpawnTemplate("templates/bosses/AnubisMinion.json", Vector3(-2.0f + 2.0f * float(i), 2.5f, 0)))
            if (auto* e = m->GetComponent<BaseEnemy>()) e->ActiveObject();
    boss->ChangeState(boss->attackState.get());
    boss->StopAllRoutines();
    w->StopAllRoutines();
    w->StartRoutine(w->specialAttackPatterns[2]->Attack());
    Steps(60 * 2);
    return 0;
}

// Enemy bullets, gates and enemies alive now.
int Alive() {
    int alive = 0;
    for (auto* b : World::Get().FindObjectsOfType<BulletController>()) alive += b->CompareTag("EnemyBullet") ? 1 : 0;
    return alive + int(World::Get().FindObjectsOfType<BaseEnemy>().size()) +
           int(World::Get().FindObjectsOfType<HellGateAttacker>().size());
}

}  // namespace

static void BM_AnubisGateFieldFrameStep(benchmark::State& state) {
    BuildFight();
    double total = 0, objects = 0, samples = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        World::Get().Step(FRAME);
        auto t1 = std::chrono::steady_clock::now();
        total += std::chrono::duration<double>(t1 - t0).count();
        ++frames;
        if (frames % 30 == 0) {
            state.PauseTiming();
            objects += Alive();
            ++samples;
            state.ResumeTiming();
        }
        // Keep the fight at its densest: reopen the gates when the pattern has run its course.
        if (frames % (60 * 4) == 0) state.PauseTiming(), BuildFight(), state.ResumeTiming();
    }
    state.counters["objects"] = samples ? objects / samples : 0;  // on average while timed
    state.counters["of_frame"] = frames ? (total / double(frames)) / (1.0 / 60.0) : 0;
    World::Reset();
}
BENCHMARK(BM_AnubisGateFieldFrameStep)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// One fixed step of a crowded wave on the real play scene: every enemy and obstacle kind at once,
// with two lasers firing, a fence beam and a bomb's blast ring growing; against the same step with
// the same number of plain enemies. The two waves take turns inside the timing loop (a batch of
// steps each), so the ratio compares like with like on a shared machine.
#include "../tests/PlaySceneSetup.h"
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "core/GameController.h"
#include "core/SavedKeys.h"
#include "enemies/Bombs.h"
#include "enemies/Hunters.h"
#include "levels/Levels.h"
#include "platform/Camera.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/KeyValueStore.h"
#include "platform/Physics2D.h"
#include "platform/ProjectSettings.h"
#include "platform/Screen.h"
#include "platform/Storage.h"
#include "platform/vendor/Vendors.h"
#include "player/Player.h"
#include "player/PlayerShipLoader.h"

using namespace sw;

namespace {

constexpr float DT = 1.0f / 60.0f;
constexpr int TIMED_STEPS = 30;

void Frames(int n) {
    for (int i = 0; i < n; ++i) World::Get().Step(DT);
}

// The play scene with a level started, its waves removed, the ship unarmed and unkillable.
bool StartPlayScene() {
    if (!LoadPlaySceneHeadless("starwarden_enemies_bench")) return false;
    Frames(5);
    PlayerPrefs::SetInt(SavedKeys::TUTO, 0);
    PlayerPrefs::SetInt(PrefID::NEXT_LEVEL_ID, 1);
    Frames(330);
    Vector3 s = Camera::Main()->WorldToScreenPoint(Vector3(0, -3.7f, 0));
    Input::SetPointer(true, {s.x, s.y});
    Frames(2);
    Input::SetPointer(false, {s.x, s.y});
    Frames(3);
    if (auto* lv = LevelLoader::Instance->CurrentLevel()) World::Get().DestroyImmediate(lv);
    Player* ship = PlayerShipLoader::Instance->GetPlayer();
    if (!ship || GameController::Instance->State != GameState::PLAYING) return false;
    ship->DisablePlayer(true, true, false, false);
    ship->MaxHealth = ship->health = 1e9f;
    ship->transform()->SetPosition(Vector3(0, -3.2f, 0));
    return true;
}

GameObject* Place(GameObject* wave, const char* path, Vector3 at) {
    auto t = Resources::Load<Template>(path);
    return t ? Instantiate(*t, at, Quaternion(1, 0, 0, 0), wave->transform()) : nullptr;
}

struct Member { const char* path; Vector3 at; };
const Member CROWD[] = {
    {"templates/enemies/Hunter.json", {-1.5f, 1.5f, 0}},       {"templates/enemies/HunterLaser.json", {0.2f, 1.0f, 0}},
    {"templates/enemies/Sniper.json", {-2, 4, 0}},             {"templates/enemies/SniperLaser.json", {2, 4, 0}},
    {"templates/enemies/Guard.json", {0, 4.5f, 0}},            {"templates/enemies/Drone.json", {-0.6f, 4.8f, 0}},
    {"templates/enemies/Drone.json", {0.6f, 4.8f, 0}},         {"templates/enemies/Diver.json", {-2, 3, 0}},
    {"templates/enemies/DiverBomb.json", {2, 2.5f, 0}},        {"templates/enemies/SpawnerEnemy.json", {0, 3.2f, 0}},
    {"templates/obstacles/Bomb.json", {1.3f, 0.2f, 0}},        {"templates/obstacles/Block.json", {-1.5f, 0, 0}},
    {"templates/obstacles/IronBlock.json", {1.8f, -1, 0}},     {"templates/obstacles/FenceWide.json", {0, -3.2f, 0}},
    {"templates/obstacles/Wall.json", {0, 2.2f, 0}},           {"templates/obstacles/Meteorite.json", {-0.8f, -0.8f, 0}},
    {"templates/obstacles/SplittingMeteorite.json", {0.9f, -1.6f, 0}},
};

// One round: build the wave, let it start (untimed), then time TIMED_STEPS steps.
double Round(bool crowded) {
    GameObject* wave = GameObject::Create(crowded ? "Crowd" : "Plain");
    std::vector<GameObject*> members;
    for (const Member& m : CROWD)
        members.push_back(Place(wave, crowded ? m.path : "templates/enemies/Drone.json", m.at));
    Frames(2);
    for (GameObject* go : members) {
        if (!go) continue;
        for (auto& c : go->Components())
            if (auto* a = dynamic_cast<IActiveable*>(c.get())) {
                a->ActiveObject();
                break;
            }
        if (!crowded) continue;
        if (auto* h = go->GetComponent<BaseEnemyHunter>(); h && h->IsLaser()) {
            h->AwakeEnemy();
            h->SpawnBullet();  // the beam runs through the timed steps
        }
        if (auto* b = go->GetComponent<TNT>(); b && !go->GetComponent<EnemyTuSatTNT>()) {
            b->countdownTime = 0;
            b->KillObject();  // the blast ring grows through the timed steps
        }
    }
    Frames(1);
    auto t0 = std::chrono::steady_clock::now();
    Frames(TIMED_STEPS);
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    World::Get().DestroyImmediate(wave);
    for (auto* e : World::Get().FindObjectsOfType<KillableObject>())  // minions and pieces
        if (!e->GetComponent<Player>()) World::Get().DestroyImmediate(e->gameObject());
    Frames(1);
    return s;
}

void BM_CrowdedWaveStep_VsPlainEnemies(benchmark::State& state) {
    if (!StartPlayScene()) {
        state.SkipWithError("the play scene did not start");
        return;
    }
    double crowd = 0, plain = 0;
    for (auto _ : state) {
        crowd += Round(true);
        plain += Round(false);
    }
    double steps = double(state.iterations()) * TIMED_STEPS;
    state.counters["crowd_us"] = crowd / steps * 1e6;
    state.counters["plain_us"] = plain / steps * 1e6;
    state.counters["ratio"] = crowd / plain;
    World::Reset();
}
BENCHMARK(BM_CrowdedWaveStep_VsPlainEnemies)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

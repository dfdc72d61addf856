// The Shaman, the Watcher, the plasma reactor and the gun machine on the real play scene: every
// pattern announces its damage at least half a second ahead and hands the boss back to its move
// state, the shells pick by their rules (health thresholds, the weapons' priorities, the watcher's
// core rule), the rhythm tightens below the health thresholds, and each family's level runs from
// the boss's name to its destroy state.
#include <gtest/gtest.h>

#include "PlaySceneFixture.h"

#include <algorithm>
#include <set>

#include "bosses/BaseShell.h"
#include "bosses/BossCore.h"
#include "bosses/Plasma.h"
#include "bosses/Shaman.h"
#include "bosses/SungMay.h"
#include "bosses/Watcher.h"
#include "core/GameController.h"
#include "core/GameEvents.h"
#include "core/SavedKeys.h"
#include "core/Spawning.h"
#include "levels/Levels.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/Renderers.h"
#include "player/Player.h"
#include "projectiles/BulletController.h"
#include "projectiles/Bullets.h"
#include "projectiles/Toxic.h"

namespace sw {
namespace {

struct Family {
    const char* level;
    const char* boss;
    const char* name;
};
const Family FAMILIES[] = {
    {"templates/levels/Level13.json", "templates/bosses/Shaman.json", "MIASMA"},
    {"templates/levels/Level14.json", "templates/bosses/Watcher.json", "ARGUS"},
    {"templates/levels/Level15.json", "templates/bosses/Plasma.json", "IONIS"},
    {"templates/levels/Level16.json", "templates/bosses/Bastion.json", "BASTION"},
};

// Something that can hurt the ship is out: an enemy shot, a lobbed glob, a beam, a poison pool
// that has armed, a core's laser.
bool HazardOut() {
    for (auto* b : World::Get().FindObjectsOfType<BulletController>())
        if (!b->CompareTag("Bullet") && b->gameObject()->ActiveInHierarchy()) return true;
    for (auto* e : World::Get().FindObjectsOfType<WatcherEyeController>())
        if (e->IsBeaming()) return true;
    for (auto* z : World::Get().FindObjectsOfType<ToxicZoneController>())
        if (z->IsArmed()) return true;
    for (auto* c : World::Get().FindObjectsOfType<RoundCore>())
        if (auto* l = c->lazer.Get(); l && l->IsEnabled()) return true;
    return false;
}

// Clears what a pattern left on the field: shots, pools, marks.
void ClearField() {
    for (auto* b : World::Get().FindObjectsOfType<BulletController>())
        if (!b->CompareTag("Bullet")) World::Get().DestroyImmediate(b->gameObject());
    for (auto* z : World::Get().FindObjectsOfType<ToxicZoneController>()) World::Get().DestroyImmediate(z->gameObject());
}

class FamilyTest : public PlaySceneFixture {
protected:
    void SetUp() override {
        PlaySceneFixture::SetUp();
        StoreProgress(1);
        TapToPlay();
        Frames(2);
        // Only what a test places stays: the level's own waves would interfere.
        if (auto* lv = LevelLoader::Instance->CurrentLevel()) World::Get().DestroyImmediate(lv);
        ASSERT_EQ(Game().State, GameState::PLAYING);
        GameEvents::Instance->BossStart(nullptr);  // the camera and the play area zoom out as in a fight
        Seconds(2);
        ship = Ship();
        ship->DisablePlayer(true, true, false, false);
        ship->transform()->SetPosition(Vector3(0, -3.2f, 0));
        ship->MaxHealth = ship->health = 1e6f;
    }
    template <class Shell = BaseShell>
    Shell* SpawnBoss(const char* path) {
        GameObject* go = SpawnTemplate(path, Vector3(0, 3.6f, 0));
        EXPECT_NE(go, nullptr) << path;
        Frames(1);  // Start: health, state machine, subscriptions
        auto* s = go ? go->GetComponent<Shell>() : nullptr;
        if (s) s->isActive = true;
        return s;
    }
    // Every pattern of both weapons, normal pool and special list, once each.
    static std::vector<std::pair<BaseBossWeapon*, BaseAttack*>> Patterns(BaseShell* boss) {
        std::vector<std::pair<BaseBossWeapon*, BaseAttack*>> out;
        std::set<BaseAttack*> seen;
        for (BaseBossWeapon* w : {boss->leftWeapon.Get(), boss->rightWeapon.Get()}) {
            if (!w) continue;
            for (const auto* list : {&w->attackPatterns, &w->specialAttackPatterns})
                for (const auto& r : *list)
                    if (BaseAttack* p = r.Get(); p && seen.insert(p).second) out.push_back({w, p});
        }
        return out;
    }
    // Runs one pattern as its weapon would from the attack state, until the boss is back in its
    // move state. Returns the seconds from the start to the first hazard (-1: none came) and to
    // the hand-back (-1: it never came).
    std::pair<float, float> RunPattern(BaseShell* boss, BaseBossWeapon* w, BaseAttack* p) {
        ClearField();
        boss->StopAllRoutines();
        w->StopAllRoutines();
        if (auto* r = dynamic_cast<RoninShell*>(boss)) r->IsActiveOverlapAttack = w->specialAttackPatterns.size() &&
                                                         w->specialAttackPatterns[0].Get() == p;
        boss->bossStateMachine.CurrentState = boss->attackState.get();
        w->StartRoutine(p->Attack());
        float firstHazard = -1, back = -1;
        const float limit = p->AttackTime + 8;
        for (int f = 0; f < int(limit * 60); ++f) {
            Frames(1);
            const float t = float(f + 1) / 60.0f;
            if (firstHazard < 0 && HazardOut()) firstHazard = t;
            if (boss->bossStateMachine.CurrentState == boss->moveState.get()) {
                back = t;
                break;
            }
        }
        boss->StopAllRoutines();
        if (auto* m = boss->move.Get()) m->EndMove();
        return {firstHazard, back};
    }
    Player* ship = nullptr;
};

TEST_F(FamilyTest, EveryPatternWindsUpHalfASecondAndHandsBackToTheMoveState) {
    for (const Family& fam : FAMILIES) {
        BaseShell* boss = SpawnBoss(fam.boss);
        ASSERT_NE(boss, nullptr) << fam.boss;
        auto patterns = Patterns(boss);
        EXPECT_GE(patterns.size(), 2u) << fam.name;
        for (auto [w, p] : patterns) {
            const std::string what = std::string(fam.name) + " " + p->TypeName();
            auto* paced = dynamic_cast<PacedAttack*>(p);
            ASSERT_NE(paced, nullptr) << what;
            const int keys = paced->KeyFrames();
            auto [hazard, back] = RunPattern(boss, w, p);
            EXPECT_GE(back, 0) << what << ": never handed back to the move state";
            EXPECT_GE(hazard, PacedAttack::MIN_WIND_UP) << what << ": hurt without its wind-up (or never)";
            // The skeletal families strike on their animation's key frame, not on the time-out.
            if (dynamic_cast<ShamanPattern*>(p) || dynamic_cast<PlasmaPattern*>(p))
                EXPECT_GT(paced->KeyFrames(), keys) << what << ": its key frame never came";
            if (auto* r = dynamic_cast<RoninShell*>(boss)) EXPECT_FALSE(r->IsActiveOverlapAttack) << what;
        }
        World::Get().DestroyImmediate(boss->gameObject());
        ClearField();
        Frames(2);
    }
}

TEST_F(FamilyTest, NoLineOrGlowOutlivesTheAttackPhase) {
    auto* watcher = SpawnBoss<WatcherShell>("templates/bosses/Watcher.json");
    ASSERT_NE(watcher, nullptr);
    RoninWeapon* w = watcher->Weapon();
    auto* gaze = dynamic_cast<WatcherAttack2*>(w->attackPatterns[1].Get());
    ASSERT_NE(gaze, nullptr);
    watcher->bossStateMachine.CurrentState = watcher->attackState.get();
    w->StartRoutine(gaze->Attack());
    Seconds(0.6f);  // the eyes have locked: their red lines show
    int locked = 0;
    for (auto& e : gaze->eyes) locked += e->IsLocked() ? 1 : 0;
    EXPECT_EQ(locked, 4);
    watcher->GetDamage(watcher->health + 1, watcher->transform()->Position());  // dies mid-attack
    Frames(2);
    for (auto& e : gaze->eyes) {
        EXPECT_FALSE(e->IsLocked());
        EXPECT_FALSE(e->warningLine->IsEnabled());
        EXPECT_FALSE(e->IsBeaming());
    }
}

TEST(FamilyFury, EachThresholdPassedIsAFuryLevel) {
    struct Case { float health; int fury; };
    const std::vector<float> at{0.5f, 0.25f};
    for (Case c : {Case{1, 0}, {0.5f, 0}, {0.49f, 1}, {0.25f, 1}, {0.2f, 2}, {0, 2}})
        EXPECT_EQ(PacedAttack::FuryAt(at, c.health), c.fury) << c.health;
    EXPECT_EQ(PacedAttack::FuryAt({}, 0.1f), 0);
}

TEST(FamilyGeometry, LanesAndLandingPoints) {
    // Globs land on the ship's spot, then right and left of it; a point beyond a wall folds over.
    struct Case { float shipX; int k; float want; };
    for (Case c : {Case{0, 0, 0}, {0, 1, 2}, {0, 2, -2}, {0, 3, 4}, {3.5f, 1, 1.5f}, {-3.5f, 2, -1.5f}})
        EXPECT_NEAR(ShamanAttack3::LandingX(c.shipX, c.k, 2, -4, 4), c.want, 1e-4f) << c.shipX << " " << c.k;
    // The sweep's lane never sits at either end of the sweep.
    for (int draw = 0; draw < 40; ++draw) {
        int g = SungMayAttack2::GapStart(12, 4, draw);
        EXPECT_GE(g, 1);
        EXPECT_LE(g + 4, 11);
    }
    EXPECT_FLOAT_EQ(ShamanAttack1::FanAngle(10, 60, 0, 5), -20);
    EXPECT_FLOAT_EQ(ShamanAttack1::FanAngle(10, 60, 4, 5), 40);
    EXPECT_FLOAT_EQ(ShamanAttack1::FanAngle(10, 60, 0, 1), 10);
}

TEST_F(FamilyTest, TheRhythmTightensBelowTheHealthThresholds) {
    auto* shaman = SpawnBoss<ShamanShell>("templates/bosses/Shaman.json");
    ASSERT_NE(shaman, nullptr);
    RoninWeapon* w = shaman->Weapon();
    auto* fan = dynamic_cast<ShamanAttack1*>(w->attackPatterns[0].Get());
    ASSERT_NE(fan, nullptr);
    auto orbsThrown = [&] {
        ClearField();
        RunPattern(shaman, w, fan);
        return int(World::Get().FindObjectsOfType<ShamanBulletController>().size());
    };
    const int full = orbsThrown();
    EXPECT_EQ(full, fan->count);
    const float calm = fan->WindUp();
    shaman->health = shaman->MaxHealth * 0.4f;
    EXPECT_EQ(orbsThrown(), full + 1);
    shaman->health = shaman->MaxHealth * 0.2f;
    EXPECT_EQ(orbsThrown(), full + 2);
    EXPECT_LT(fan->WindUp(), calm);
    EXPECT_GE(fan->WindUp(), PacedAttack::MIN_WIND_UP);  // never below the half second
}

TEST_F(FamilyTest, TheShamanTakesItsThresholdAttacksFromTheEnd) {
    auto* shaman = SpawnBoss<ShamanShell>("templates/bosses/Shaman.json");
    ASSERT_NE(shaman, nullptr);
    RoninWeapon* w = shaman->Weapon();
    ASSERT_EQ(w->specialAttackPatterns.size(), 3u);
    auto* rain = dynamic_cast<PacedAttack*>(w->specialAttackPatterns[2].Get());
    auto* storm = dynamic_cast<PacedAttack*>(w->specialAttackPatterns[1].Get());
    ASSERT_TRUE(rain && storm);
    const size_t pool = w->attackPatterns.size();
    shaman->bossStateMachine.CurrentState = shaman->moveState.get();
    shaman->health = shaman->MaxHealth * 0.45f;
    shaman->CheckThresholds();
    ASSERT_TRUE(shaman->IsActiveThresholdAttack);
    shaman->bossStateMachine.CurrentState = shaman->attackState.get();
    shaman->Attack();  // below half: the plague rain, which then joins the normal pool
    EXPECT_TRUE(rain->IsRunning());
    EXPECT_FALSE(storm->IsRunning());
    ASSERT_EQ(w->attackPatterns.size(), pool + 1);
    EXPECT_EQ(w->attackPatterns.back().Get(), rain);
    shaman->EndAttack();
    shaman->bossStateMachine.CurrentState = shaman->moveState.get();
    shaman->health = shaman->MaxHealth * 0.2f;
    shaman->CheckThresholds();
    shaman->bossStateMachine.CurrentState = shaman->attackState.get();
    shaman->Attack();  // below a quarter: the venom storm, only then
    EXPECT_TRUE(storm->IsRunning());
    EXPECT_EQ(w->attackPatterns.size(), pool + 1);
    EXPECT_TRUE(shaman->ThreshIndex.empty());
    shaman->EndAttack();
    if (auto* ev = GameEvents::Instance.Get()) ev->CallDarknight(false);
}

// Which attack a shell started: the core's laser or a pattern of the left or right weapon.
enum class Started { Core, Left, Right, Nothing };
Started WhatStarted(BaseShell* boss) {
    if (auto* c = boss->bossCore.Get(); c && c->attackCoroutine.IsRunning()) return Started::Core;
    for (auto [w, side] : {std::pair{boss->leftWeapon.Get(), Started::Left}, std::pair{boss->rightWeapon.Get(), Started::Right}})
        if (w)
            for (const auto* list : {&w->attackPatterns, &w->specialAttackPatterns})
                for (const auto& r : *list)
                    if (auto* p = dynamic_cast<PacedAttack*>(r.Get()); p && p->IsRunning()) return side;
    return Started::Nothing;
}

TEST_F(FamilyTest, TheShellsPickByPriorityAndTheWatcherByItsCoreRule) {
    struct Case { const char* boss; int core, left; bool threshold; Started want; };
    const Case cases[] = {
        {"templates/bosses/Watcher.json", 100, 50, false, Started::Core},    // every draw is <= 100
        {"templates/bosses/Watcher.json", -1, 100, false, Started::Left},    // no draw is <= -1
        {"templates/bosses/Watcher.json", -1, 0, false, Started::Right},
        {"templates/bosses/Watcher.json", 100, 50, true, Started::Left},     // a pending threshold comes first
        {"templates/bosses/Plasma.json", 0, 100, false, Started::Left},
        {"templates/bosses/Plasma.json", 0, 0, false, Started::Right},
        {"templates/bosses/Bastion.json", 0, 100, false, Started::Left},
        {"templates/bosses/Bastion.json", 0, 0, false, Started::Right},
    };
    for (const Case& c : cases) {
        BaseShell* boss = SpawnBoss(c.boss);
        ASSERT_NE(boss, nullptr);
        boss->coreAttackPriority = c.core;
        boss->leftAttackPriority = c.left;
        for (int draw = 0; draw < 6; ++draw) {  // whatever the draws
            if (auto* r = dynamic_cast<RoninShell*>(boss)) {
                r->IsActiveThresholdAttack = c.threshold;
                r->ThreshIndex = {ThreshHealthInfo(1, false)};
            }
            boss->bossStateMachine.CurrentState = boss->attackState.get();
            boss->Attack();
            Frames(1);
            EXPECT_EQ(WhatStarted(boss), c.want) << c.boss << " core " << c.core << " left " << c.left << " draw " << draw;
            boss->StopAllRoutines();
            boss->EndAttack();  // the attack phase ends: its pattern is no longer running
            if (auto* core = boss->bossCore.Get()) core->TerminateAttack();
            ClearField();
        }
        World::Get().DestroyImmediate(boss->gameObject());
        Frames(1);
    }
    if (auto* ev = GameEvents::Instance.Get()) ev->CallDarknight(false);
}

// --- each family's level, from the boss's name to its destroy state ---------------------------

class FamilyLevel : public PlaySceneFixture, public ::testing::WithParamInterface<Family> {
protected:
    static void PlayLevel(const std::string& path) {
        auto& list = LevelLoader::Instance->data.Levels;
        auto it = std::find(list.begin(), list.end(), path);
        ASSERT_NE(it, list.end()) << path << " is not in the level list";
        StoreProgress(int(it - list.begin()) + 1);
        TapToPlay();
        ASSERT_EQ(Game().State, GameState::PLAYING);
        Ship()->isProtected = true;  // the test plays the boss, not the dodging
    }
    static BaseShell* Boss() {
        auto all = World::Get().FindObjectsOfType<BaseShell>();
        return all.empty() ? nullptr : all.front();
    }
};

TEST_P(FamilyLevel, FromTheBossNameToItsDestroyState) {
    const Family& fam = GetParam();
    std::vector<std::string> names;
    GameEvents::Instance->OnShowBossName.Add([&](std::string n) { names.push_back(n); });
    ASSERT_NO_FATAL_FAILURE(PlayLevel(fam.level));
    for (int f = 0; f < 60 * 40 && names.empty(); ++f) {
        KillActiveEnemies();
        Frames(1);
    }
    ASSERT_EQ(names, std::vector<std::string>{fam.name});
    BaseShell* boss = Boss();
    ASSERT_NE(boss, nullptr);
    for (int f = 0; f < 60 * 8 && !boss->isActive; ++f) Frames(1);
    ASSERT_TRUE(boss->isActive);
    // The fight: at least two attack phases, each handed back to a move phase.
    int attacks = 0;
    State* last = boss->bossStateMachine.CurrentState;
    for (int f = 0; f < 60 * 25 && attacks < 2; ++f) {
        Frames(1);
        State* now = boss->bossStateMachine.CurrentState;
        if (now != last && last == boss->attackState.get() && now == boss->moveState.get()) ++attacks;
        last = now;
    }
    EXPECT_GE(attacks, 2) << fam.name;
    boss->GetDamage(boss->health + 1, boss->transform()->Position());
    EXPECT_TRUE(boss->isDestroyed);
    EXPECT_EQ(boss->bossStateMachine.CurrentState, boss->standState.get());
    // The wave hands back once the death sequence reaches the destroy state; the level (and the
    // boss with it) may be gone right after.
    Ref<BaseShell> ref = boss;
    bool destroyState = false;
    for (int f = 0; f < 60 * 8 && Game().State == GameState::PLAYING; ++f) {
        Frames(1);
        destroyState = destroyState || (ref && ref->IsInDestroyState());
    }
    EXPECT_TRUE(destroyState) << fam.name;
    EXPECT_EQ(Game().State, GameState::VICTORY) << fam.name;
    EXPECT_NEAR(Camera::Main()->orthographicSize, 5.5f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Families, FamilyLevel, ::testing::ValuesIn(FAMILIES),
                         [](const ::testing::TestParamInfo<Family>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace sw

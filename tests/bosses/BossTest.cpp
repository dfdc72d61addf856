// Boss rules on the real play scene: the attack choice, thresholds, the close-range check, damage
// intake, the core laser and a whole boss wave.
#include <gtest/gtest.h>

#include "PlaySceneFixture.h"

#include "bosses/Anubis.h"
#include "bosses/BaseShell.h"
#include "bosses/BossCore.h"
#include "bosses/BossStates.h"
#include "bosses/DarknightController.h"
#include "bosses/EyeBoss.h"
#include "core/GameController.h"
#include "core/GameEvents.h"
#include "core/Spawning.h"
#include "platform/Log.h"
#include "platform/Renderers.h"
#include "player/Player.h"
#include "player/PlayerShipLoader.h"
#include "projectiles/BulletController.h"

namespace sw {
namespace {

class BossTest : public PlaySceneFixture {
protected:
    // The null check is an EXPECT because gtest's ASSERT macros work only in functions returning
    // void. A missing template or Shell component therefore comes back as null, and the tests
    // ASSERT on the result before using it.
    template <class Shell>
    static Shell* SpawnBoss(const char* path, Vector3 at) {
        GameObject* go = SpawnTemplate(path, at);
        EXPECT_NE(go, nullptr) << path;
        Frames(1);  // Start: health, state machine, subscriptions
        return go ? go->GetComponent<Shell>() : nullptr;
    }
    static Player* Ship() { return PlayerShipLoader::Instance->GetPlayer(); }
    // The ship visible, collidable and in play at a point.
    static Player* ShipAt(Vector3 at) {
        Player* p = Ship();
        p->gameObject()->SetActive(true);
        p->DisablePlayer(true, true, false, false);
        p->transform()->SetPosition(at);
        return p;
    }
    static GameObject* Bullet(bool pierce, bool pierceAll, float damage, bool critical = false) {
        GameObject* b = SpawnTemplate("templates/bullets/PlayerBullet.json", Vector3(0, 0, 0));
        b->SetActive(true);  // the pooled template is stored inactive
        auto* bc = b->GetComponent<BulletController>();
        // Overwrites whatever the template holds, so a case depends only on the arguments it
        // passes.
        bc->Damage = damage;
        bc->IsXuyenPha = pierce;
        bc->IsXuyenPhaAll = pierceAll;
        bc->SetIsCritical(critical);
        return b;
    }
};

TEST(BossAttackChoice, PrioritiesPickTheCoreOrAWeapon) {
    // `a` is the draw held against the core priority and `b` the draw held against the left
    // weapon's. The last two fields are the picks expected from the two functions for the same
    // draws.
    struct Case { int a, b, core, left; AttackPick shell, watcher; };
    const Case cases[] = {
        {0, 10, 0, 50, AttackPick::Left, AttackPick::Core},     // priority 0: never for the plain shells
        {0, 90, 0, 50, AttackPick::Right, AttackPick::Core},
        {1, 10, 0, 50, AttackPick::Left, AttackPick::Left},     // ... and only a draw of 0 for the watcher
        {50, 99, 50, 50, AttackPick::Core, AttackPick::Core},   // a <= priority
        {51, 49, 50, 50, AttackPick::Left, AttackPick::Left},   // b < left priority
        {51, 50, 50, 50, AttackPick::Right, AttackPick::Right},
        {99, 0, 100, 0, AttackPick::Core, AttackPick::Core},
        {10, 0, 5, 0, AttackPick::Right, AttackPick::Right},    // left priority 0: always the right one
    };
    for (const Case& c : cases) {
        // The two functions part only where the core priority and `a` are both 0, as in the first
        // two rows. With priority 0 and a = 1 they agree again: 1 is above 0, so the core is out,
        // and b = 10 below 50 gives the left weapon.
        EXPECT_EQ(PickShellAttack(c.a, c.b, c.core, c.left), c.shell) << c.a << " " << c.b << " " << c.core;
        EXPECT_EQ(PickWatcherAttack(c.a, c.b, c.core, c.left), c.watcher) << c.a << " " << c.b << " " << c.core;
    }
}

TEST(BossStateMachine, TheDestroyStateIsFinal) {
    // Counts the calls it receives and touches nothing else, so the null owner handed to both
    // probes below is never used by their Enter or Exit.
    struct Probe : State {
        using State::State;
        int enters = 0, exits = 0;
        const char* Name() const override { return "Probe"; }
        void Enter() override { ++enters; }
        void Exit() override { ++exits; }
    };
    StateMachine m;
    Probe a(nullptr, &m), b(nullptr, &m);
    m.Initialize(&a);
    m.ChangeState(&b);
    EXPECT_EQ(a.exits, 1);
    EXPECT_EQ(b.enters, 1);
    LogCapture log;
    // The machine takes ownership of the destroy state, unlike the two probes, which it only
    // points to. Switching to it still exits the running state once.
    m.ChangeToDestroy(std::make_unique<DestroyState>(nullptr, &m));
    EXPECT_EQ(b.exits, 1);
    m.ChangeState(&a);
    EXPECT_TRUE(m.InDestroyState());
    // The single enter is the one from Initialize. A count of 2 would mean that the refused change
    // had still entered the state.
    EXPECT_EQ(a.enters, 1);
    EXPECT_TRUE(log.Contains("Change state from Destroy state"));
}

TEST_F(BossTest, HealthThresholdsAreNoticedInTheMoveStateOnePerPendingAttack) {
    auto* boss = SpawnBoss<AnubisShell>("templates/bosses/Anubis.json", Vector3(0, 4, 0));
    ASSERT_NE(boss, nullptr);
    ASSERT_EQ(boss->HealthThreshHold.size(), 2u);
    // One drop crosses both thresholds at once, which is the case where two threshold attacks
    // could wrongly be claimed together.
    boss->health = boss->MaxHealth * 0.2f;  // from full to 20 % during one attack
    // Assigning the field instead of calling ChangeState skips Enter and Exit, so no real attack
    // starts and changes the flags under test.
    boss->bossStateMachine.CurrentState = boss->attackState.get();
    boss->CheckThresholds();
    EXPECT_FALSE(boss->IsActiveThresholdAttack);  // not noticed outside the move state
    boss->bossStateMachine.CurrentState = boss->moveState.get();
    boss->CheckThresholds();
    boss->CheckThresholds();
    EXPECT_TRUE(boss->IsActiveThresholdAttack);
    EXPECT_EQ(boss->HealthThreshHold.size(), 1u);  // the 50 % one only: one per pending attack
    boss->IsActiveThresholdAttack = false;         // the attack after the next move phase fired it
    // Health has not moved since the first drop. The second threshold is taken now only because
    // the pending flag is free again.
    boss->CheckThresholds();
    EXPECT_TRUE(boss->HealthThreshHold.empty());
}

TEST_F(BossTest, ThresholdAttacksTakeTheirEntriesFromTheEndAndMayJoinTheNormalPool) {
    auto* boss = SpawnBoss<AnubisShell>("templates/bosses/Anubis.json", Vector3(0, 4, 0));
    ASSERT_NE(boss, nullptr);
    RoninWeapon* w = boss->Weapon();
    ASSERT_NE(w, nullptr);
    // Later sizes are measured against this one, so the template may list any number of patterns:
    // N stays N after the first threshold attack, then becomes N + 1 and N + 2.
    const size_t pool = w->attackPatterns.size();
    boss->bossStateMachine.CurrentState = boss->moveState.get();
    boss->IsActiveThresholdAttack = true;
    boss->Attack();  // entry 2 (not togglable)
    EXPECT_EQ(w->attackPatterns.size(), pool);
    // The flag has to be raised again before each call, because an attack without it would be a
    // normal one and leave ThreshIndex alone.
    boss->IsActiveThresholdAttack = true;
    boss->Attack();  // entry 1 (togglable): joins the normal pool
    ASSERT_EQ(w->attackPatterns.size(), pool + 1);
    // The pool gets a reference to the same pattern object, not a copy of it.
    EXPECT_EQ(w->attackPatterns.back().Get(), w->specialAttackPatterns[1].Get());
    EXPECT_TRUE(boss->ThreshIndex.empty());
    w->ToggleSpecialAttackToNormal(1);  // a second toggle doubles its chance
    EXPECT_EQ(w->attackPatterns.size(), pool + 2);
}

TEST_F(BossTest, TheShipComingCloseStartsTheSwordOnlyInTheMoveState) {
    auto* boss = SpawnBoss<AnubisShell>("templates/bosses/Anubis.json", Vector3(0, 2, 0));
    ASSERT_NE(boss, nullptr);
    // Half a unit beside and one unit below the boss's spawn point, about 1.1 units away.
    ShipAt(Vector3(0.5f, 1, 0));
    Frames(1);
    boss->CheckOverlap();  // still in the stand state (the entry move)
    EXPECT_FALSE(boss->IsActiveOverlapAttack);
    boss->bossStateMachine.CurrentState = boss->moveState.get();
    boss->CheckOverlap();
    EXPECT_TRUE(boss->IsActiveOverlapAttack);
    // No frame has run since CheckOverlap, so the call itself must change the state as well as
    // raise the flag.
    EXPECT_EQ(boss->bossStateMachine.CurrentState, boss->attackState.get());
    ShipAt(Vector3(0, -6, 0));  // away again, or the next move phase starts another sweep
    Seconds(3);  // the sweep runs, clears the flag and moves on
    EXPECT_FALSE(boss->IsActiveOverlapAttack);
    // The sweep must leave nothing behind: with this flag still set the boss would ignore every
    // later hit, and a changed contact damage would carry over into the next attacks.
    EXPECT_FALSE(boss->IsCannotGetDamage);
    EXPECT_FLOAT_EQ(boss->BossCollisionDamage, boss->InitCollisionDamage);
}

TEST_F(BossTest, DamageIsDroppedWhileThePlayerIsDeadAfterDeathAndInInvulnerableWindows) {
    auto* boss = SpawnBoss<AnubisShell>("templates/bosses/Anubis.json", Vector3(0, 4, 0));
    ASSERT_NE(boss, nullptr);
    const float full = boss->health;
    boss->GetDamage(100, Vector3(0, 4, 0));
    EXPECT_FLOAT_EQ(boss->health, full - 100);
    GameEvents::Instance->GameOver();
    boss->GetDamage(100, Vector3(0, 4, 0));
    EXPECT_FLOAT_EQ(boss->health, full - 100);
    // Nothing checks at once that this lifts the block from GameOver. The killing hit further down
    // does, since it could not land otherwise.
    GameEvents::Instance->StartGame();
    boss->IsCannotGetDamage = true;
    // Both overloads are tried, with and without a hit position, because each has to respect the
    // flag.
    boss->GetDamage(100, Vector3(0, 4, 0));
    boss->GetDamage(100);
    EXPECT_FLOAT_EQ(boss->health, full - 100);
    boss->IsCannotGetDamage = false;
    // Health is at full - 100 here, so this hit exceeds what is left by 100.
    boss->GetDamage(full, Vector3(0, 4, 0));
    EXPECT_TRUE(boss->isDestroyed);
    // Whatever the killing hit left is taken as the reference. The test does not fix whether
    // health stops at zero or goes below it.
    float after = boss->health;
    boss->GetDamage(100, Vector3(0, 4, 0));
    EXPECT_FLOAT_EQ(boss->health, after);
}

TEST_F(BossTest, BulletHitsKeepPiercingBulletsAndAddCriticalExtras) {
    auto* boss = SpawnBoss<EyeBossShell>("templates/bosses/EyeBoss.json", Vector3(0, 4, 0));
    ASSERT_NE(boss, nullptr);
    struct Case { bool pierce, pierceAll, staysActive; };
    for (Case c : {Case{false, false, false}, Case{true, false, true}, Case{false, true, true}}) {
        GameObject* b = Bullet(c.pierce, c.pierceAll, 10);
        // Read anew for each bullet, since the boss keeps the damage of the earlier cases.
        const float before = boss->health;
        boss->OnContact(b);
        EXPECT_FLOAT_EQ(boss->health, before - 10);
        // A spent bullet is only deactivated, not destroyed, so it can still be asked for its
        // state after the contact.
        EXPECT_EQ(b->ActiveSelf(), c.staysActive) << c.pierce << c.pierceAll;
    }
    // A critical hit at full health adds only MaxHealth x ExtraDamageRate / 100.
    boss->health = boss->MaxHealth;
    GameObject* crit = Bullet(false, false, 10, true);
    crit->GetComponent<BulletController>()->ExtraDamageRate = 2;
    crit->GetComponent<BulletController>()->LostHealthDamageRate = 50;
    boss->OnContact(crit);
    // With a MaxHealth of 5000, for instance, the hit takes 10 + 100 and leaves 4890. The
    // LostHealthDamageRate of 50 must add nothing, as no health was missing when the bullet
    // arrived.
    EXPECT_FLOAT_EQ(boss->health, boss->MaxHealth - 10 - boss->MaxHealth * 0.02f);
}

TEST_F(BossTest, TheCoreLaserHurtsByDamagePerSecondWhileItCrossesTheShip) {
    auto* boss = SpawnBoss<EyeBossShell>("templates/bosses/EyeBoss.json", Vector3(0, 4, 0));
    ASSERT_NE(boss, nullptr);
    // A boss without a core and one whose core is of another type both end as null and stop the
    // test at the next line.
    RoundCore* core = boss->bossCore.Get() ? dynamic_cast<RoundCore*>(boss->bossCore.Get()) : nullptr;
    ASSERT_NE(core, nullptr);
    GameController::Instance->SetIsPlaying(true);
    Player* p = ShipAt(Vector3(0, -3, 0));  // straight below the core
    // Enough health to outlast the whole beam. A ship that died halfway would cut the measured
    // damage short.
    p->MaxHealth = p->health = 10000;
    core->transform()->SetEulerAngles(Vector3(0, 0, 0));
    core->DoAttack();
    // Glow in, aim and the 0.5 s warning line: no damage until the beam fires.
    bool warned = false;
    int frames = 0;
    // The limit of 600 frames, ten seconds at 60 a second, turns a beam that never fires into a
    // failure instead of a hang. The warning line is read before each step, so it counts only
    // while the beam is still off.
    for (; frames < 600 && !core->lazer->IsEnabled(); ++frames) {
        warned = warned || core->warningLine->IsEnabled();
        Frames(1);
    }
    EXPECT_TRUE(warned);
    EXPECT_GE(frames, 60);  // at least a second of notice
    EXPECT_FLOAT_EQ(p->health, 10000);
    for (frames = 0; frames < 600 && core->lazer->IsEnabled(); ++frames) Frames(1);
    const float taken = 10000 - p->health;
    // The tolerance is the damage of 0.05 s, three frames at 60 a second. At 100 damage per second
    // and an AttackTime of 2, that means 200 give or take 5.
    EXPECT_NEAR(taken, core->damagePerSecond * core->AttackTime, core->damagePerSecond * 0.05f);
    // The aim locks at the warning: a ship that moves away after it takes nothing.
    Seconds(2);
    p->health = 10000;
    core->DoRotate();  // the core follows the ship until the warning
    core->DoAttack();
    for (frames = 0; frames < 600 && !core->warningLine->IsEnabled(); ++frames) Frames(1);
    // Taken in the first frame that shows the warning, before the ship moves, so it is the
    // direction that has to hold.
    const Vector3 aim = core->transform()->Down();
    // A core near (0, 4) that went on following would turn its Down().x to about 0.39, far beyond
    // the 1e-4 allowed below.
    p->transform()->SetPosition(Vector3(3, -3, 0));
    // Two waits, first for the beam to come on and then for it to go out. The second alone would
    // end at once, with the beam not yet fired.
    for (frames = 0; frames < 600 && !core->lazer->IsEnabled(); ++frames) Frames(1);
    for (frames = 0; frames < 600 && core->lazer->IsEnabled(); ++frames) Frames(1);
    EXPECT_NEAR(core->transform()->Down().x, aim.x, 1e-4f);
    EXPECT_FLOAT_EQ(p->health, 10000);
}

TEST_F(BossTest, AWeaponFiresTheChildrenOfItsBulletTemplateInOrderOverItsAttackTime) {
    auto* boss = SpawnBoss<EyeBossShell>("templates/bosses/EyeBoss.json", Vector3(0, 4, 0));
    ASSERT_NE(boss, nullptr);
    auto* w = boss->gameObject()->AddComponent<BaseBossWeapon>();
    auto shots = [] {
        std::vector<std::string> names;
        for (auto* b : World::Get().FindObjectsOfType<BulletController>())
            if (b->CompareTag("EnemyBullet")) names.push_back(b->gameObject()->Name());
        return names;
    };
    w->bulletObject = "templates/bosses/BossVolley.json";  // four children: one every AttackTime / 4
    // With four children the shots fall at 0, 0.25, 0.5 and 0.75 s. That gives one after the first
    // frame, three just past 0.5 s and four just past 1 s.
    w->AttackTime = 1;
    w->Damage = 40;
    w->Attack();
    Frames(1);
    EXPECT_EQ(shots().size(), 1u);
    Seconds(0.5f);
    EXPECT_EQ(shots().size(), 3u);
    Seconds(0.5f);
    auto names = shots();
    ASSERT_EQ(names.size(), 4u);
    // Relies on the search returning bullets in the order they were spawned. The name only has to
    // contain B0, B1 and so on, so a longer name passes too.
    for (size_t i = 0; i < names.size(); ++i) EXPECT_NE(names[i].find("B" + std::to_string(i)), std::string::npos) << names[i];
    for (auto* b : World::Get().FindObjectsOfType<BulletController>()) {
        // Each bullet carries the full 40. The weapon's damage is not shared out as 10 apiece.
        if (b->CompareTag("EnemyBullet")) EXPECT_FLOAT_EQ(b->Damage, 40);
        // Clears bullets of every tag, because the count after the next attack does not filter by
        // tag. The frame that follows lets the removal take effect.
        Destroy(b->gameObject());
    }
    Frames(1);
    w->bulletObject = "templates/bosses/BossBullet.json";  // childless: one shot at once
    w->Damage = 0;                                         // 0 keeps the template's damage
    w->Attack();
    Frames(1);
    auto all = World::Get().FindObjectsOfType<BulletController>();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_FLOAT_EQ(all[0]->Damage, 25);
}

TEST_F(BossTest, EveryMinionTheAnubisSummonsCanBeShot) {
    auto* boss = SpawnBoss<AnubisShell>("templates/bosses/Anubis.json", Vector3(0, 4, 0));
    ASSERT_NE(boss, nullptr);
    std::vector<std::string> minions;
    // AnubisAtk5 derives from AnubisAtk4, so one search finds both. The cast then tells them
    // apart: the derived one summons from a list, the base one from a single entry. The else
    // belongs to the if, as the for loop is its whole body.
    for (auto* a : boss->gameObject()->GetComponentsInChildren<AnubisAtk4>(true)) {
        if (auto* five = dynamic_cast<AnubisAtk5*>(a))
            for (auto& t : five->listEnemyObj) minions.push_back(t.path);
        else minions.push_back(a->enemyObj.path);
    }
    // Without this an empty list would skip the loop below and the test would pass having checked
    // nothing.
    ASSERT_GE(minions.size(), 2u);
    for (const std::string& path : minions) {
        GameObject* m = SpawnTemplate(path, Vector3(0, 1, 0));
        ASSERT_NE(m, nullptr) << path;
        Frames(1);
        auto* k = m->GetComponent<KillableObject>();
        ASSERT_NE(k, nullptr) << path;
        const float before = k->Health();
        // Both overloads are called, and afterwards health only has to be lower. The exact loss is
        // left open.
        k->GetDamage(1);
        k->GetDamage(1, Vector3(0, 1, 0));
        EXPECT_LT(k->Health(), before) << path;
    }
}

TEST_F(BossTest, TheDarkLayerFollowsTheBossEventsAndClearsAtOnceAtHome) {
    // No boss is spawned here. The layer is driven through the events alone.
    auto* dark = World::Get().FindObjectOfType<DarknightController>();
    ASSERT_NE(dark, nullptr);
    GameEvents::Instance->CallDarknight(true);
    // Waits the layer's own fade time plus a margin of 0.1 s, so changing fadeDuration does not
    // break the check.
    Seconds(dark->fadeDuration + 0.1f);
    EXPECT_NEAR(dark->Alpha(), dark->darkAlpha, 0.01f);
    GameEvents::Instance->CallDarknightCustom(false, 0, 0.5f);
    Seconds(0.6f);
    EXPECT_NEAR(dark->Alpha(), 0, 0.01f);
    GameEvents::Instance->CallDarknightCustom(true, 0.5f, 0.5f);
    Seconds(0.2f);
    // Comes 0.2 s after a half-second change was requested, so that change is still unfinished. No
    // frame runs before the check, which means the event itself must set the alpha to 0.
    GameEvents::Instance->HideDarkNight();
    EXPECT_FLOAT_EQ(dark->Alpha(), 0);
}

}  // namespace
}  // namespace sw

namespace sw {

// A pattern whose attack ticks a counter until it is stopped (the counter outlives the pattern).
class TickingAttack : public BaseAttack {
    SW_COMPONENT(TickingAttack)
public:
    // Shared by all instances, so it can still be read once a pattern is gone, and each round has
    // to reset it.
    static inline int ticks = 0;
    Routine Attack() override {
        // Never returns on its own, so a counter that stands still shows that something stopped
        // the routine from outside.
        for (;;) {
            ++ticks;
            co_await Wait(0.1f);
        }
    }
};
SW_REGISTER_COMPONENT(TickingAttack);

namespace {

// A boss pattern's routine belongs to the pattern: destroying the pattern (or deactivating its
// object) stops it, whatever weapon started it; the end of the attack stops it too.
TEST_F(BossTest, APatternsRoutineEndsWithThePattern) {
    auto* boss = SpawnBoss<AnubisShell>("templates/bosses/Anubis.json", Vector3(0, 4, 0));
    ASSERT_NE(boss, nullptr);
    auto* weapon = dynamic_cast<RoninWeapon*>(boss->leftWeapon.Get());
    ASSERT_NE(weapon, nullptr);
    for (const char* end : {"destroyed", "deactivated", "attack over"}) {
        SCOPED_TRACE(end);
        GameObject* holder = GameObject::Create("Ticking");
        holder->transform()->SetParent(weapon->transform(), false);
        auto* pattern = holder->AddComponent<TickingAttack>();
        // Far longer than a round of about one second, so the attack running out of time cannot be
        // what stops the ticking.
        pattern->AttackTime = 100;
        // As the only entry it is certain to be the pattern drawn. This also replaces the entry
        // left by the round before.
        weapon->attackPatterns = {pattern};
        TickingAttack::ticks = 0;
        weapon->Attack();
        Seconds(0.5f);
        // About five ticks are due in half a second at one every 0.1 s. This is an ASSERT because
        // a routine that never started would pass the comparison below.
        ASSERT_GT(TickingAttack::ticks, 2);
        if (std::string(end) == "destroyed") World::Get().DestroyImmediate(holder);
        else if (std::string(end) == "deactivated") holder->SetActive(false);
        else weapon->StopAttack();
        // Read right after the end with no frame in between, so a single further tick breaks the
        // equality.
        int at = TickingAttack::ticks;
        Seconds(0.5f);
        EXPECT_EQ(TickingAttack::ticks, at) << "the pattern's routine went on after the pattern was " << end;
        // In the destroyed round the holder is already gone and the pointer must not be used
        // again. The other two rounds remove it here, so the next one starts without it.
        if (std::string(end) != "destroyed") World::Get().DestroyImmediate(holder);
        // Readies the weapon for the next round. It also runs when the pattern no longer exists,
        // and a second time in a row in the last round, so StopAttack has to accept having nothing
        // to stop.
        weapon->StopAttack();
    }
}

}  // namespace
}  // namespace sw

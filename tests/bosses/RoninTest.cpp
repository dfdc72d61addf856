// The Ronin on the real play scene, with its shipped template: the aim clamp, the dive height, the
// collider choice of its patterns, the vanish-and-reappear timing, the strikes the animations key,
// the move back to the hang point, and the older sword-object patterns.
#include <gtest/gtest.h>

#include "PlaySceneFixture.h"

#include <cmath>

#include "audio/MusicsManager.h"
#include "bosses/BaseShell.h"
#include "bosses/DarknightController.h"
#include "bosses/Ronin.h"
#include "core/CameraView.h"
#include "core/GameEvents.h"
#include "core/Spawning.h"
#include "platform/Physics2D.h"
#include "platform/Log.h"
#include "player/Player.h"
#include "player/PlayerShipLoader.h"
#include "projectiles/BulletController.h"

namespace sw {
namespace {

// Steps a spawned boss through one attack pattern at a time and samples what the player would
// meet: which hit areas are on, which animation plays, what shots are out and when the boss hands
// back to its move state. The pure aim and dive rules are checked as plain functions, without a
// scene. The scene tests share the boss and its animation driver, which the setup fills in. A
// pattern runs as a routine on the boss's weapon, so a test that repeats patterns stops the
// routines of both boss and weapon before the next round. Time is counted in frames of 1/60 s, so
// the tolerances are a few frames wide.
class RoninTest : public PlaySceneFixture {
protected:
    // A failed assertion here ends the setup and the test framework then skips the test body, so
    // the tests can use the boss and its animation driver without checking them again.
    void SetUp() override {
        PlaySceneFixture::SetUp();
        GameObject* go = SpawnTemplate("templates/bosses/Ronin.json", Vector3(0, 3.4f, 0));
        ASSERT_NE(go, nullptr);
        Frames(1);
        boss = go->GetComponent<RoninShell>();
        ASSERT_NE(boss, nullptr);
        anim = dynamic_cast<RoninAnim*>(boss->anim.Get());
        ASSERT_NE(anim, nullptr);
        CameraView::SetOrthographicSize(8);   // as in a boss fight: the ship's borders follow
        ShipAt(Vector3(0, -3.2f, 0));
        Ship()->isProtected = true;   // these tests time the patterns; hits have their own test
        Frames(2);
    }
    // Also called in the middle of tests to move the ship, so it repeats the activation and the
    // DisablePlayer call along with the new position.
    static Player* ShipAt(Vector3 at) {
        Player* p = Ship();
        p->gameObject()->SetActive(true);
        p->DisablePlayer(true, true, false, false);
        p->transform()->SetPosition(at);
        return p;
    }
    // Looks the pattern up on the boss object itself rather than in the weapon's lists, so a test
    // reaches it whatever its place or order there.
    template <class P> P* Pattern() { return boss->gameObject()->GetComponent<P>(); }
    // Runs a pattern as its weapon would, in the attack state.
    void Run(BaseAttack* p) {
        // The state is assigned before the routine starts because the hand-back is recognised by
        // the boss leaving it. The routine runs up to its first wait inside the call on the next
        // line, which is why tests can check the pose or invulnerability right after Run with no
        // frame in between.
        boss->bossStateMachine.CurrentState = boss->attackState.get();
        boss->Weapon()->StartRoutine(p->Attack());
    }
    bool InAttack() const { return boss->bossStateMachine.CurrentState == boss->attackState.get(); }
    bool Col1() const { return boss->collider1->IsEnabled(); }
    bool Col2() const { return boss->collider2->IsEnabled(); }
    // Goes by tag, so the ship's own shots, which are bullet controllers too, stay out of the
    // count.
    int Bullets() const {
        int n = 0;
        for (auto* b : World::Get().FindObjectsOfType<BulletController>())
            if (b->CompareTag("EnemyBullet")) ++n;
        return n;
    }
    RoninShell* boss = nullptr;
    RoninAnim* anim = nullptr;
};

// The angle is measured from straight down: 7 across and 7 down gives 45 degrees, and the square
// root of 3 across with 1 down gives exactly 60. Past the limit the result drops to 0 instead of
// stopping at 60: 2 across and 1 down would be about 63.4, so that shot goes straight down.
TEST(RoninAim, AShotTurnsTowardsTheShipButNeverWiderThanSixtyDegrees) {
    struct Case { Vector3 body, target; float degrees; };
    const Case cases[] = {
        {{0, 4, 0}, {0, -3, 0}, 0},        // straight below
        {{0, 4, 0}, {7, -3, 0}, 45},       // positive to the right
        {{0, 4, 0}, {-7, -3, 0}, -45},
        {{0, 0, 0}, {std::sqrt(3.0f), -1, 0}, 60},   // the limit itself still aims
        {{0, 0, 0}, {2, -1, 0}, 0},        // wider: straight down
        {{0, 0, 0}, {-2, -1, 0}, 0},
        {{0, 0, 0}, {0, 3, 0}, 0},         // above the body
    };
    for (const Case& c : cases)
        EXPECT_NEAR(RoninPattern::AimAngle(c.body, c.target), c.degrees, 1e-3f) << c.target.x << "," << c.target.y;
}

// The height is the ship's y plus 8, held between the two borders, and the flag tells whether a
// border cut it. From -3.2 it is 4.8, untouched; from -1 it would be 7 and is cut to 6.8; from -16
// it would be -8 and is raised to -7.
TEST(RoninDive, TheStrikeHeightIsEightAboveTheShipInsideTheBorders) {
    struct Case { float targetY, minY, maxY, height; bool clamped; };
    const Case cases[] = {
        {-3.2f, -7, 6.8f, 4.8f, false},
        {-1.2f, -7, 6.8f, 6.8f, false},  // just inside
        {-1.0f, -7, 6.8f, 6.8f, true},   // a ship near the top: the boss strikes from where it is
        {-16, -7, 6.8f, -7, true},
    };
    for (const Case& c : cases) {
        // Reset for each row, so a flag raised by an earlier row cannot pass for this one's
        // answer.
        bool clamped = false;
        EXPECT_FLOAT_EQ(RoninPattern::DiveHeight(c.targetY, c.minY, c.maxY, clamped), c.height);
        EXPECT_EQ(clamped, c.clamped) << c.targetY;
    }
}

TEST_F(RoninTest, TheColliderChoiceEnablesOneHitAreaAndTheVanishDisablesAll) {
    struct Step { std::function<void(RoninShell&)> act; bool col1, col2; };
    // The rows run in order on one boss and build on each other. The call without an argument
    // flips whatever the row before left: the second row leaves the first collider on, the third
    // swaps to the second collider and the fourth swaps back. Reordering the rows changes what
    // they should expect.
    const Step steps[] = {
        {[](RoninShell& s) { s.ToggleCollider(false); }, false, true},
        {[](RoninShell& s) { s.ToggleCollider(true); }, true, false},
        {[](RoninShell& s) { s.ToggleCollider(); }, false, true},
        {[](RoninShell& s) { s.ToggleCollider(); }, true, false},
        {[](RoninShell& s) { s.DisableCollider(); }, false, false},
    };
    for (const Step& s : steps) {
        s.act(*boss);
        EXPECT_EQ(Col1(), s.col1);
        EXPECT_EQ(Col2(), s.col2);
    }
}

TEST_F(RoninTest, TheAimedShotHoldsItsPoseInvulnerableAndFiresOnceAimedAtTheShip) {
    auto* p = Pattern<roninAttack1New>();
    ASSERT_NE(p, nullptr);
    struct Case { float attackTime, firesAfter; };
    // The delay does not grow with AttackTime: the 0.5 row fires after 1.5 s, while the longer 1.6
    // row fires sooner, after 1.1 s.
    for (Case c : {Case{0.5f, 1.5f}, Case{1.6f, 1.1f}}) {   // a short AttackTime still holds 1 s
        // Put back for each round because the body sinks while it aims; without this the second
        // round would start from a lower place.
        boss->transform()->SetPosition(Vector3(0, 3.4f, 0));
        ShipAt(Vector3(2.5f, -3.2f, 0));
        p->AttackTime = c.attackTime;
        const int before = Bullets();
        Run(p);
        EXPECT_TRUE(boss->IsCannotGetDamage);
        EXPECT_EQ(anim->CurrentState(), AnimState::Attack1);
        EXPECT_TRUE(Col2() && !Col1()) << "the aiming pose's hit area";
        float t = 0;
        // Ends on the first change in the number of enemy shots, or after 3 s. A shot that
        // disappeared would end it as well, so no old shot may still be on its way out when the
        // round starts.
        for (; t < 3 && Bullets() == before; t += 1.0f / 60) Frames(1);
        EXPECT_NEAR(t, c.firesAfter, 0.05f) << c.attackTime;
        // Read in the very frame the shot shows up: by then the pattern has already given up its
        // invulnerability, its pose, its hit area and the attack state.
        EXPECT_FALSE(boss->IsCannotGetDamage);
        EXPECT_EQ(anim->CurrentState(), AnimState::Idle);
        EXPECT_TRUE(Col1() && !Col2());
        EXPECT_EQ(boss->bossStateMachine.CurrentState, boss->moveState.get());
        // Aimed at the ship from where the body sank to.
        BulletController* shot = nullptr;
        // The shots of the previous round were destroyed at its end, so the one found here belongs
        // to this round.
        for (auto* b : World::Get().FindObjectsOfType<BulletController>())
            if (b->CompareTag("EnemyBullet")) shot = b;
        ASSERT_NE(shot, nullptr);
        EXPECT_FLOAT_EQ(shot->Damage, p->Damage);
        float expected = RoninPattern::AimAngle(boss->transform()->Position(), Ship()->transform()->Position());
        Vector3 d = shot->transform()->Down();
        // Turns the shot's travel direction into the same measure AimAngle uses, 0 for straight
        // down and positive to the right: a direction of (0.7, -0.7) gives 45.
        EXPECT_NEAR(std::atan2(d.x, -d.y) * Rad2Deg, expected, 1.0f);
        // Back in its move state the boss would carry on with its own cycle, so its routines are
        // stopped too, not just the weapon's. The two frames at the end let the destroyed shots go
        // before the next round takes its count.
        boss->StopAllRoutines();
        boss->Weapon()->StopAllRoutines();
        for (auto* b : World::Get().FindObjectsOfType<BulletController>())
            if (b->CompareTag("EnemyBullet")) Destroy(b->gameObject());
        Frames(2);
    }
}

TEST_F(RoninTest, TheThrustComesWithItsAnimationsKeyAndPutsTheSwordPointHalfAUnitAboveTheShip) {
    auto* p = Pattern<roninAttack2New>();
    ASSERT_NE(p, nullptr);
    // Off the centre line, so that the checks on x show the dive really went over the ship and did
    // not just drop from where the boss hung.
    ShipAt(Vector3(1.5f, -3.2f, 0));
    Run(p);
    Seconds(0.5f + 0.5f);   // the wait, then the dive over the ship
    EXPECT_NEAR(boss->transform()->Position().x, 1.5f, 0.05f);
    EXPECT_NEAR(boss->transform()->Position().y, -3.2f + RoninPattern::DIVE_ABOVE, 0.05f);
    Seconds(0.25f);
    EXPECT_EQ(anim->CurrentState(), AnimState::Attack2);
    EXPECT_TRUE(Col2());
    // The wind-up holds the body still until the key: nothing is threatened yet.
    const Vector3 held = boss->transform()->Position();
    float t = 0, drift = 0;
    for (; t < 2 && !p->IsThreatening(); t += 1.0f / 60) {
        // Measured before the frame is stepped, so the frame in which the key arrives, when the
        // body may already be thrusting, is left out of the drift.
        drift = std::max(drift, std::fabs(boss->transform()->Position().y - held.y));
        Frames(1);
    }
    EXPECT_GE(t, 0.5f) << "the wind-up shows for half a second first";
    EXPECT_LT(drift, 0.05f) << "and the body waits for it";
    Seconds(0.2f);
    // The strike is judged by the child at the sword's point, not by the body's own position: for
    // a ship at -3.2 the point must stop at -2.7.
    Transform* point = boss->transform()->Find("AttackPos");
    EXPECT_NEAR(point->Position().x, 1.5f, 0.05f);
    EXPECT_NEAR(point->Position().y, -3.2f + 0.5f, 0.05f);
    Seconds(0.6f);
    EXPECT_EQ(boss->bossStateMachine.CurrentState, boss->moveState.get());
    EXPECT_TRUE(Col1() && !Col2());
    EXPECT_FALSE(p->IsRunning());
    // The key outside the thrust's state (another animation carrying it) does nothing.
    boss->bossStateMachine.CurrentState = boss->attackState.get();
    // The boss is in its attack state here, so what has to reject the key is the animation, which
    // is the heavy strike's and not the thrust's. The event is handed to the driver directly, with
    // no track behind it.
    anim->Attack3Start();
    EventData key;
    key.name = "thrust";
    anim->HandleEvent(nullptr, key);
    Frames(1);
    EXPECT_FALSE(p->IsThreatening());
}

TEST_F(RoninTest, TheHeavyStrikeSlowsTheAnimationRingsFromOneSecondInAndKeepsTheComboAway) {
    auto* p = Pattern<roninAttack3New>();
    ASSERT_NE(p, nullptr);
    // The pattern changes the speed of this animation state while the clip plays, and the samples
    // further down read it from here.
    AnimationState* st = anim->GetSkelektonAnim()->State();
    Run(p);
    EXPECT_TRUE(boss->IsActiveOverlapAttack);
    for (float t = 0; t < 2 && anim->CurrentState() != AnimState::Attack3; t += 1.0f / 60) Frames(1);
    EXPECT_EQ(anim->CurrentState(), AnimState::Attack3);
    // "1 s into the clip" on the cut-sound channel.
    AudioSource* cut = MusicsManager::Instance->Channel(SourceAudio::SoundCut);
    // The sound starts 1 s into its clip and has played for one frame by the time the loop above
    // notices the new animation, hence the extra 1/60. The tolerance is a frame and a half.
    EXPECT_NEAR(cut->PlaybackTime(), 1.0f + 1.0f / 60, 1.5f / 60);
    EXPECT_TRUE(cut->IsPlaying());
    // The ship right under it in the move state still starts no combo.
    boss->bossStateMachine.CurrentState = boss->moveState.get();
    // About 0.7 units from the boss, closer than the 1.4 at which the combo test below does start
    // a combo. Distance therefore cannot be the reason that nothing starts; the overlap flag is.
    ShipAt(boss->transform()->Position() + Vector3(0.5f, -0.5f, 0));
    Frames(1);
    boss->CheckOverlap();
    EXPECT_EQ(boss->bossStateMachine.CurrentState, boss->moveState.get());
    // The move state was only borrowed for the check above. It goes back before time runs on, so
    // that the move state found at the end proves the pattern's own hand-back.
    boss->bossStateMachine.CurrentState = boss->attackState.get();
    ShipAt(Vector3(0, -3.2f, 0));
    // The waits from here add up from the start of the strike animation: half speed at about 0.2
    // s, 0.3 at about 0.7 s and normal speed again at about 1.8 s. A frame added in between shifts
    // all the later samples.
    Seconds(0.21f);
    EXPECT_FLOAT_EQ(st->timeScale, 0.5f);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(st->timeScale, 0.3f);
    EXPECT_TRUE(p->IsThreatening());
    Seconds(1 + 2.0f / 60);
    EXPECT_FLOAT_EQ(st->timeScale, 1);
    Seconds(0.8f);
    EXPECT_FALSE(boss->IsActiveOverlapAttack);
    EXPECT_EQ(boss->bossStateMachine.CurrentState, boss->moveState.get());
}

TEST_F(RoninTest, TheVanishHidesItUnderTheDarkForTwoToThreeSecondsAndItStrikesThreeQuartersOfASecondAfterComingBack) {
    auto* p = Pattern<roninSpecialAttack2New>();
    ASSERT_NE(p, nullptr);
    auto* dark = World::Get().FindObjectOfType<DarknightController>();
    ASSERT_NE(dark, nullptr);
    SkeletonAnimation* figure = anim->GetSkelektonAnim();
    Transform* mark = boss->transform()->Find("Mark");
    // The hidden time is checked as a range, so three rounds take three samples of it, with the
    // ship at x -1.5, 0 and 1.5 in turn to show that the boss comes back where the ship is.
    for (int round = 0; round < 3; ++round) {
        boss->transform()->SetPosition(Vector3(0, 3.4f, 0));
        ShipAt(Vector3(-1.5f + 1.5f * float(round), -3.2f, 0));
        Run(p);
        EXPECT_TRUE(boss->IsCannotGetDamage);
        // Touching the boss costs the pattern's own damage while it runs. The hand-back has to
        // restore the initial value, which is checked at the end of the round.
        EXPECT_FLOAT_EQ(boss->BossCollisionDamage, p->Damage);
        Seconds(0.55f);
        EXPECT_FALSE(Col1() || Col2()) << "every hit area is off";
        Seconds(0.5f);
        EXPECT_GT(dark->Alpha(), 0.5f) << "under the dark layer";
        // The vanish animation, then hidden.
        float t = 0;
        for (; t < 3 && !p->IsHidden(); t += 1.0f / 60) Frames(1);
        ASSERT_TRUE(p->IsHidden());
        EXPECT_EQ(anim->CurrentState(), AnimState::AttackS1);
        EXPECT_FALSE(figure->visible);
        float hidden = 0;
        // Counted in whole frames from the one in which the hiding was noticed, so both bounds
        // below get one frame of slack.
        for (; hidden < 4 && p->IsHidden(); hidden += 1.0f / 60) Frames(1);
        EXPECT_GE(hidden, 2 - 1.0f / 60);
        EXPECT_LE(hidden, 3 + 1.0f / 60);
        // Back at once with its blade's point on the ship, a mark where it falls.
        EXPECT_TRUE(figure->visible);
        Transform* point = boss->transform()->Find("AttackPos");
        // No frame has passed since the boss came back, so this is the place it chose on its
        // return. The blade's point sits on the ship, which leaves the body offset from it.
        EXPECT_NEAR(point->Position().x, Ship()->transform()->Position().x, 1e-3f);
        EXPECT_NEAR(point->Position().y, Ship()->transform()->Position().y, 1e-3f);
        EXPECT_TRUE(mark->gameObject()->ActiveSelf());
        EXPECT_TRUE(p->IsThreatening());
        EXPECT_EQ(anim->CurrentState(), AnimState::AttackS2);
        EXPECT_FLOAT_EQ(figure->State()->timeScale, 0.5f);
        float strike = 0;
        // Counts from the return to the moment the blade can hurt. The slowed animation is the
        // warning, and its speed is back to normal by the time the hit area is on.
        for (; strike < 2 && !Col2(); strike += 1.0f / 60) Frames(1);
        EXPECT_NEAR(strike, 0.75f, 1.5f / 60) << "the blade's hit area comes on 0.75 s after it is back";
        EXPECT_FLOAT_EQ(figure->State()->timeScale, 1);
        EXPECT_TRUE(boss->IsCannotGetDamage);
        // The reappearance ends: the dark goes, the body's own hit area, the move state.
        float end = 0;
        for (; end < 4 && InAttack(); end += 1.0f / 60) Frames(1);
        EXPECT_EQ(boss->bossStateMachine.CurrentState, boss->moveState.get());
        EXPECT_FALSE(boss->IsCannotGetDamage);
        EXPECT_FLOAT_EQ(boss->BossCollisionDamage, boss->InitCollisionDamage);
        EXPECT_TRUE(Col1() && !Col2());
        EXPECT_FALSE(mark->gameObject()->ActiveSelf());
        // The dark layer fades out instead of vanishing with the hand-back, so its alpha is read a
        // little later.
        Seconds(0.6f);
        EXPECT_LT(dark->Alpha(), 0.05f);
        boss->StopAllRoutines();
        boss->Weapon()->StopAllRoutines();
        // The pattern is a routine host of its own, apart from the boss and the weapon, so it is
        // stopped separately before the next round.
        p->StopAllRoutines();
    }
}

TEST_F(RoninTest, TheComboFollowsTheShipThenItsBladeIsLiveHalfASecondAfterItStops) {
    auto* p = Pattern<roninAttackOverlap>();
    ASSERT_NE(p, nullptr);
    // The ship close in the move state starts it through the special list's first entry.
    boss->bossStateMachine.CurrentState = boss->moveState.get();
    ShipAt(boss->transform()->Position() + Vector3(1, -1, 0));
    Frames(1);
    // Called directly, with the asserts right after it: the overlap flag, the attack state and the
    // raised collision damage must all be set within this one call.
    boss->CheckOverlap();
    ASSERT_TRUE(boss->IsActiveOverlapAttack);
    ASSERT_TRUE(InAttack());
    EXPECT_TRUE(boss->IsCannotGetDamage);
    EXPECT_FLOAT_EQ(boss->BossCollisionDamage, p->Damage);
    Seconds(0.3f);
    // It follows: the blade's point keeps to the ship.
    ShipAt(Vector3(1.5f, -2.5f, 0));
    // The ship was moved 0.3 s into the combo, so this shows the boss following a ship that moves
    // and not just going to where it first stood. The tolerance of 0.1 allows for it trailing
    // slightly.
    Seconds(0.6f);
    Transform* point = boss->transform()->Find("AttackPos");
    EXPECT_NEAR(point->Position().x, 1.5f, 0.1f);
    EXPECT_NEAR(point->Position().y, -2.5f, 0.1f);
    float t = 0;
    // The pattern becomes threatening when the following ends, so the half second of warning below
    // is counted from this frame.
    for (; t < 2 && !p->IsThreatening(); t += 1.0f / 60) Frames(1);
    EXPECT_EQ(anim->CurrentState(), AnimState::AttackOverlap);
    float live = 0;
    for (; live < 2 && !Col2(); live += 1.0f / 60) Frames(1);
    EXPECT_NEAR(live, 0.5f, 1.5f / 60);
    // The blade is on for about a second at most. The hand-back is waited for separately because
    // it depends on the animation's end and not on the blade.
    Seconds(1.05f);
    EXPECT_TRUE(Col1() && !Col2());
    // The animation's end hands it back (OnFinishAnim through the driver).
    for (t = 0; t < 3 && InAttack(); t += 1.0f / 60) Frames(1);
    EXPECT_FALSE(boss->IsActiveOverlapAttack);
    EXPECT_FALSE(boss->IsCannotGetDamage);
    EXPECT_FLOAT_EQ(boss->BossCollisionDamage, boss->InitCollisionDamage);
}

TEST_F(RoninTest, EachMovePhaseTakesTheBossBackToItsHangPoint) {
    auto* mover = boss->gameObject()->GetComponent<RoninMove>();
    ASSERT_NE(mover, nullptr);
    ShipAt(Vector3(3, -7, 0));   // far from it: no combo on the way
    boss->transform()->SetPosition(Vector3(-2, -0.5f, 0));
    // Starting from another state makes the ChangeState call below a real entry into the move
    // state. The direct assignments used elsewhere in these tests skip that entry, and it is what
    // sets off the trip to the hang point.
    boss->bossStateMachine.CurrentState = boss->standState.get();
    boss->ChangeState(boss->moveState.get());
    Seconds(boss->moveDuration);
    EXPECT_NEAR(boss->transform()->Position().x, mover->hangPoint.x, 1e-3f);
    EXPECT_NEAR(boss->transform()->Position().y, mover->hangPoint.y, 1e-3f);
    // The attack comes after the trip and a further delay, so the two durations are waited out one
    // after the other, with three frames to spare.
    Seconds(boss->moveDelay + 0.05f);
    EXPECT_TRUE(InAttack()) << "then it attacks";
}

TEST_F(RoninTest, AReviveMidVanishBringsTheBossBackWhole) {
    auto* p = Pattern<roninSpecialAttack2New>();
    Run(p);
    for (float t = 0; t < 4 && !p->IsHidden(); t += 1.0f / 60) Frames(1);
    ASSERT_TRUE(p->IsHidden());
    boss->isActive = true;
    // The revive cuts the pattern off while the boss is hidden, so the pattern's normal ending
    // does not get to run. What it had changed has to be undone by the reset: visibility,
    // invulnerability, collision damage and hit area, all checked below.
    GameEvents::Instance->ResumeGameAfterReset();
    Frames(1);
    EXPECT_FALSE(p->IsHidden());
    EXPECT_TRUE(anim->GetSkelektonAnim()->visible);
    EXPECT_FALSE(boss->IsCannotGetDamage);
    EXPECT_FLOAT_EQ(boss->BossCollisionDamage, boss->InitCollisionDamage);
    EXPECT_TRUE(Col1());
    EXPECT_FALSE(p->IsRunning());
}

// --- the sword-object set, on a figure of sprites --------------------------------------

const char* SWORD_RONIN = R"({
  "name": "OldRonin", "tag": "Enemy", "layer": "Enemy",
  "components": [
    {"type": "CircleCollider2D", "radius": 1},
    {"type": "RoninShell", "health": 4000, "collider1": "@.:CircleCollider2D", "collider2": "@./Sword:BoxCollider2D",
     "leftWeapon": "@.:RoninWeapon", "hideController": "@.:HideObjects", "move": "@.:RoninMove"},
    {"type": "RoninMove"},
    {"type": "HideObjects", "sprites": ["@./Body:SpriteRenderer"]},
    {"type": "RoninWeapon", "attackPatterns": ["@.:roninAttack1", "@.:roninAttack2", "@.:roninAttack3"],
     "specialAttackPatterns": ["@.:roninSpecialAttack1", "@.:roninSpecialAttack2"]},
    {"type": "roninAttack1", "Angle": 60, "AttackTime": 1.5, "bulletObject": "templates/bosses/BossBullet.json",
     "pos1": "@./Rest", "pos2": "@./Raised", "colliderDodon": "@./Sword:BoxCollider2D", "weaponObject": "@./Sword", "spawnPos": "@./Rest"},
    {"type": "roninAttack2", "Angle": 60, "oldPos": "@./Rest", "pos": "@./Raised", "attackPos": "@./Point",
     "colliderKiem": "@./Sword:BoxCollider2D", "weaponObject": "@./Sword"},
    {"type": "roninAttack3", "Angle": 80, "bulletObject": "templates/bosses/BossBullet.json", "oldPos": "@./Rest", "pos": "@./Raised",
     "attackPos": "@./Point", "colliderKiem": "@./Sword:BoxCollider2D", "weaponObject": "@./Sword", "spawnPos": "@./Point"},
    {"type": "roninSpecialAttack1", "Angle": 90, "Damage": 120, "oldPos": "@./Rest", "pos": "@./Raised",
     "colliderKiem": "@./Sword:BoxCollider2D", "weaponObject": "@./Sword"},
    {"type": "roninSpecialAttack2", "Damage": 110, "oldPos": "@./Rest", "pos": "@./Raised", "attackPos": "@./Point",
     "colliderKiem": "@./Sword:BoxCollider2D", "weaponObject": "@./Sword", "hideController": "@.:HideObjects",
     "warningObj": "templates/bosses/Summon.json"}
  ],
  "children": [
    {"name": "Body", "components": [{"type": "SpriteRenderer", "sprite": "sprites/bosses/anubis_body.svg"}]},
    {"name": "Sword", "components": [{"type": "Transform", "position": [1, -0.5]}, {"type": "BoxCollider2D", "size": [0.3, 2]}, {"type": "BossPartCollider"}]},
    {"name": "Rest", "components": [{"type": "Transform", "position": [1, -0.5]}]},
    {"name": "Raised", "components": [{"type": "Transform", "position": [1.2, 0.5]}]},
    {"name": "Point", "components": [{"type": "Transform", "position": [1, -2.5]}]}
  ]
})";

// Builds its boss from the JSON text above instead of a template file. There the boss's second
// collider and the collider the patterns switch are the same box on the Sword child, so watching
// the boss's collider shows what a pattern does to its sword.
class RoninSwordTest : public PlaySceneFixture {
protected:
    void SetUp() override {
        PlaySceneFixture::SetUp();
        LoadError err;
        // The second argument gives the text a template path of its own; a parse failure is
        // reported through the error object in the assert below.
        tmpl = Template::FromJson(SWORD_RONIN, "templates/bosses/OldRonin.json", &err);
        ASSERT_NE(tmpl, nullptr) << err.ToString();
        GameObject* go = Instantiate(*tmpl, Vector3(0, 3.4f, 0), Quaternion(1, 0, 0, 0));
        Frames(1);
        boss = go->GetComponent<RoninShell>();
        Player* p = Ship();
        p->gameObject()->SetActive(true);
        p->DisablePlayer(true, true, false, false);
        p->transform()->SetPosition(Vector3(0.5f, -3.2f, 0));
        p->isProtected = true;
    }
    // Kept as a member so that the template the boss was made from lives as long as the test does.
    std::shared_ptr<Template> tmpl;
    RoninShell* boss = nullptr;
};

TEST_F(RoninSwordTest, EachSwordPatternAnnouncesItselfSwingsItsSwordAndHandsBack) {
    // Holds the announcement, a way to fetch the component and whether the boss is invulnerable
    // before the first wait, which is not so for the second and third attacks. The lambdas spell
    // out their return type because each finds a different class.
    struct Case { const char* toast; std::function<BaseAttack*(GameObject*)> pick; bool invulnerableAtOnce; };
    const Case cases[] = {
        {"ATTACK 1", [](GameObject* g) -> BaseAttack* { return g->GetComponent<roninAttack1>(); }, true},
        {"ATTACK 2", [](GameObject* g) -> BaseAttack* { return g->GetComponent<roninAttack2>(); }, false},
        {"ATTACK 3", [](GameObject* g) -> BaseAttack* { return g->GetComponent<roninAttack3>(); }, false},
        {"SPECIAL ATTACK 1", [](GameObject* g) -> BaseAttack* { return g->GetComponent<roninSpecialAttack1>(); }, true},
        {"SPECIAL ATTACK 2", [](GameObject* g) -> BaseAttack* { return g->GetComponent<roninSpecialAttack2>(); }, true},
    };
    Behaviour* sword = boss->collider2.Get();
    for (const Case& c : cases) {
        std::string shown;
        // The handler writes into a string that lives for one round, so it is removed by its token
        // before the round ends. Left in place, it would write to a dead variable on the next
        // toast.
        uint64_t token = GameEvents::Instance->OnShowToast.Add([&](std::string text, Color) { shown = text; });
        boss->transform()->SetPosition(Vector3(0, 3.4f, 0));
        boss->bossStateMachine.CurrentState = boss->attackState.get();
        BaseAttack* p = c.pick(boss->gameObject());
        ASSERT_NE(p, nullptr) << c.toast;
        boss->Weapon()->StartRoutine(p->Attack());
        // No frame has been stepped yet, so the announcement has to come before the pattern's
        // first wait.
        EXPECT_EQ(shown, c.toast);
        EXPECT_EQ(boss->IsCannotGetDamage, c.invulnerableAtOnce) << c.toast;
        bool swordLive = false;
        float t = 0;
        for (; t < 12 && boss->bossStateMachine.CurrentState == boss->attackState.get(); t += 1.0f / 60) {
            Frames(1);
            // Gathered over the whole run, since the sword's collider is on for just part of a
            // pattern and a single look at the end would miss it. The 12 s cap keeps a pattern
            // that does not hand back from hanging the test.
            swordLive = swordLive || sword->IsEnabled();
        }
        EXPECT_TRUE(swordLive) << c.toast << ": the sword's collider hurts at some point";
        EXPECT_EQ(boss->bossStateMachine.CurrentState, boss->moveState.get()) << c.toast;
        // Gives the sword a moment after the hand-back to settle before its collider, the
        // invulnerability and the collision damage are checked for leftovers.
        Seconds(0.3f);
        EXPECT_FALSE(sword->IsEnabled()) << c.toast;
        EXPECT_FALSE(boss->IsCannotGetDamage) << c.toast;
        EXPECT_FLOAT_EQ(boss->BossCollisionDamage, boss->InitCollisionDamage) << c.toast;
        GameEvents::Instance->OnShowToast.Remove(token);
        boss->StopAllRoutines();
        boss->Weapon()->StopAllRoutines();
    }
}

}  // namespace
}  // namespace sw

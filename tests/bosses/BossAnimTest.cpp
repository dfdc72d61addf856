// The bosses' skeletal animation drivers: which animation a state plays (name, loop, speed, on the
// driver's track), what follows when a one-shot ends, and which bound actions an event fires.
#include <gtest/gtest.h>

#include <functional>

#include "bosses/BossAnim.h"
#include "platform/Engine.h"
#include "platform/Skeleton.h"

namespace sw {
namespace {

// One bone, and one animation per name a driver may play; "hit" fires half-way through "n2",
// "n3" and "s1start", "cast" loops.
const char* RIG = R"({
  "name": "drivers",
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root"}],
  "events": [{"name": "hit"}],
  "animations": {
    "idle": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 10}]}}},
    "install": {"duration": 0.5}, "attack": {"duration": 0.5}, "end": {"duration": 0.5},
    "plasma": {"duration": 0.5}, "kill": {"duration": 0.5},
    "n1": {"duration": 0.5},
    "n2": {"duration": 0.5, "events": [{"time": 0.25, "name": "hit"}]},
    "n3": {"duration": 0.5, "events": [{"time": 0.25, "name": "hit"}]},
    "overlap": {"duration": 0.5}, "s1start": {"duration": 0.5, "events": [{"time": 0.25, "name": "hit"}]},
    "s1end": {"duration": 0.5},
    "n21": {"duration": 0.5}, "n22": {"duration": 0.5}, "n23": {"duration": 0.5}, "s1": {"duration": 0.5},
    "s2": {"duration": 0.5}
  }
})";

constexpr int TRACK = 2;   // not 0: every call must use the driver's track

// Each Make adds another figure to the world and points `skeleton` at it, so Current and Playing
// speak of the latest figure only. Earlier ones stay in the world and keep being stepped until the
// reset.
class BossAnimTest : public ::testing::Test {
public:
    void SetUp() override {
        World::Reset();
        std::string err;
        data = SkeletonData::FromJson(RIG, "skeletons/drivers.json", &err);
        ASSERT_NE(data, nullptr) << err;
    }
    void TearDown() override { World::Reset(); }

    // Fills in the names and speeds all drivers share. The speeds differ from one another and none
    // is 1, so a state that takes the wrong speed, or leaves the track entry at normal pace, fails
    // the comparison.
    static void Names(BaseAnimSpine& d) {
        d.idleAnim = "idle";
        d.animSpeedIdle = 0.8f;
        d.installAnim = "install";
        d.animSpeedInstall = 1.5f;
        d.attackAnim = "attack";
        d.animSpeedAttack = 2;
        d.endAttackAnim = "end";
        d.animSpeedEndAttack = 1.25f;
        d.AttackAnim2 = "plasma";
        d.animSpeedAttackAnim2 = 0.5f;
        d.KillAnim = "kill";
        d.animSpeedKill = 0.7f;
        d.animLayer = TRACK;
    }
    static void Names(RoninAnim& d) {
        // The cast picks the overload for the base class; without it this function would call
        // itself without end.
        Names(static_cast<BaseAnimSpine&>(d));
        d.attackAnimN1 = "n1";
        d.animSpeedAttackN1 = 1.1f;
        d.attackAnimN2 = "n2";
        d.animSpeedAttackN2 = 1.2f;
        d.attackAnimN3 = "n3";
        d.animSpeedAttackN3 = 1.3f;
        d.attackAnimOverlap = "overlap";
        d.animSpeedAttackOverlap = 1.4f;
        d.attackAnimS1Start = "s1start";
        d.animSpeedAttackS1Start = 1.6f;
        d.attackAnimS1End = "s1end";
        d.animSpeedAttackS1End = 1.7f;
    }
    static void Names(ShamanAnim& d) {
        Names(static_cast<BaseAnimSpine&>(d));
        d.attackAnimN1 = "n1";
        d.animSpeedAttackN1 = 1.1f;
        // The second attack has three parts: "n21" opens it, "n22" loops, and "n23" closes it.
        d.attackAnimN21 = "n21";
        d.animSpeedAttackN21 = 1.2f;
        d.attackAnimN22 = "n22";
        d.animSpeedAttackN22 = 0.9f;
        d.attackAnimN23 = "n23";
        d.animSpeedAttackN23 = 1.3f;
        d.attackAnimN3 = "n3";
        d.animSpeedAttackN3 = 1.4f;
        d.attackAnimOverlap = "overlap";
        d.animSpeedAttackOverlap = 1.5f;
        d.attackAnimS1 = "s1";
        d.animSpeedAttackS1 = 1.6f;
        d.attackAnimS2 = "s2";
        d.animSpeedAttackS2 = 1.7f;
    }

    // A figure and its driver, wired before the object wakes (as a template's copy is).
    template <class D>
    D* Make(bool withSkeleton = true) {
        GameObject* go = GameObject::Create("Boss");
        go->SetActive(false);
        auto* sk = go->AddComponent<SkeletonAnimation>();
        sk->Initialize(data);
        auto* d = go->AddComponent<D>();
        Names(*d);
        // Without the reference the component still sits on the object, so a test can look at its
        // tracks and see that the driver left them alone.
        if (withSkeleton) d->skeletonAnimation = sk;
        go->SetActive(true);
        skeleton = sk;
        return d;
    }
    // Null until something has been played on the driver's track; Playing turns that into an empty
    // string.
    TrackEntry* Current() const { return skeleton->State()->GetCurrent(TRACK); }
    std::string Playing() const { return Current() ? Current()->AnimationName() : ""; }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) World::Get().Step(1.0f / 60.0f);
    }
    // Adding 0.5 rounds to the nearest frame: 0.35 s gives 21 frames even if the float product
    // falls just short of 21.
    static void Seconds(float s) { Frames(int(s * 60 + 0.5f)); }

    std::shared_ptr<const SkeletonData> data;
    SkeletonAnimation* skeleton = nullptr;
};

TEST_F(BossAnimTest, EachStatePlaysItsAnimationOnTheDriversTrackWithItsLoopFlagAndSpeed) {
    struct Case {
        const char* what;
        std::function<void(BossAnimTest&)> play;
        const char* name;
        bool loop;
        float speed;
        AnimState stored;
    };
    // These wrappers let one table hold calls on three driver types: each takes a function on its
    // driver and returns one that makes a fresh figure and runs it there.
    auto base = [](std::function<void(BaseAnimSpine&)> f) {
        return [f](BossAnimTest& t) { f(*t.Make<BaseAnimSpine>()); };
    };
    auto ronin = [](std::function<void(RoninAnim&)> f) { return [f](BossAnimTest& t) { f(*t.Make<RoninAnim>()); }; };
    auto shaman = [](std::function<void(ShamanAnim&)> f) { return [f](BossAnimTest& t) { f(*t.Make<ShamanAnim>()); }; };
    using S = AnimState;
    // The expected values are written out because the drivers differ: N1 loops for the Ronin but
    // not for the Shaman, and the kill animation loops on all three. Method and state names do not
    // match everywhere either: the Ronin's StartAttackS2 stores AttackS1 and its EndAttackS2
    // stores AttackS2, while the Shaman's StartAttackS2 stores AttackS2.
    const Case cases[] = {
        {"base idle", base([](auto& d) { d.SetState(S::Idle, true); }), "idle", true, 0.8f, S::Idle},
        {"drill wind-up", base([](auto& d) { d.StartKhoanMayAttackAnim(); }), "install", false, 1.5f, S::StartAttack},
        {"base attack", base([](auto& d) { d.SetState(S::Attack, true); }), "attack", true, 2, S::Attack},
        {"plasma", base([](auto& d) { d.StartPlasmaAttackAnim(); }), "plasma", false, 0.5f, S::Attack2},
        {"drill end", base([](auto& d) { d.EndKhoanMayAttackAnim(); }), "end", false, 1.25f, S::EndAttackKhoanMay},
        {"base kill", base([](auto& d) { d.PlayKillAnim(); }), "kill", true, 0.7f, S::Kill},
        {"ronin N1", ronin([](auto& d) { d.AttackN1Start(); }), "n1", true, 1.1f, S::Attack1},
        {"ronin idle", ronin([](auto& d) { d.SetIdle(); }), "idle", true, 0.8f, S::Idle},
        {"ronin N2", ronin([](auto& d) { d.AttackN2Start(); }), "n2", false, 1.2f, S::Attack2},
        {"ronin N3", ronin([](auto& d) { d.Attack3Start(); }), "n3", false, 1.3f, S::Attack3},
        {"ronin overlap", ronin([](auto& d) { d.AttackOverlapStart(); }), "overlap", false, 1.4f, S::AttackOverlap},
        {"ronin vanish", ronin([](auto& d) { d.StartAttackS2(); }), "s1start", false, 1.6f, S::AttackS1},
        {"ronin reappear", ronin([](auto& d) { d.EndAttackS2(); }), "s1end", false, 1.7f, S::AttackS2},
        {"ronin kill", ronin([](auto& d) { d.SetState(S::Kill, true); }), "kill", true, 0.7f, S::Kill},
        {"shaman N1", shaman([](auto& d) { d.AttackN1Start(); }), "n1", false, 1.1f, S::Attack1},
        {"shaman N2", shaman([](auto& d) { d.AttackN2Start(); }), "n21", false, 1.2f, S::Attack2},
        {"shaman N2 end", shaman([](auto& d) { d.AttackN2End(); }), "n23", false, 1.3f, S::Attack22},
        {"shaman N3", shaman([](auto& d) { d.AttackN3Start(); }), "n3", false, 1.4f, S::Attack3},
        {"shaman overlap", shaman([](auto& d) { d.AttackOverlapStart(); }), "overlap", false, 1.5f, S::AttackOverlap},
        {"shaman S1", shaman([](auto& d) { d.StartAttackS1(); }), "s1", false, 1.6f, S::AttackS1},
        {"shaman S2", shaman([](auto& d) { d.StartAttackS2(); }), "s2", true, 1.7f, S::AttackS2},
        {"shaman S2 end", shaman([](auto& d) { d.EndAttackS2(); }), "idle", true, 0.8f, S::Idle},
        {"shaman kill", shaman([](auto& d) { d.SetState(S::Kill, true); }), "kill", true, 0.7f, S::Kill},
    };
    for (const Case& c : cases) {
        // Every row gets a new figure, so no state or track entry carries over from the row
        // before.
        c.play(*this);
        auto* driver = skeleton->gameObject()->GetComponent<BaseAnimSpine>();
        // An assertion rather than an expectation, since the lines below dereference the entry.
        ASSERT_NE(Current(), nullptr) << c.what;
        EXPECT_EQ(Playing(), c.name) << c.what;
        EXPECT_EQ(Current()->loop, c.loop) << c.what;
        EXPECT_FLOAT_EQ(Current()->timeScale, c.speed) << c.what;
        EXPECT_EQ(driver->CurrentState(), c.stored) << c.what;
        EXPECT_EQ(skeleton->State()->GetCurrent(0), nullptr) << c.what << ": played on track 0";
    }
}

TEST_F(BossAnimTest, AStateWithoutAnAnimationStillStoresTheStateThatLaterCompletionsAreJudgedBy) {
    auto* d = Make<RoninAnim>();
    d->AttackN2Start();
    d->SetState(AnimState::Alert, false);   // no row: plays nothing, "n2" plays on
    EXPECT_EQ(d->CurrentState(), AnimState::Alert);
    EXPECT_EQ(Playing(), "n2");
    // At speed 1.2 the half-second "n2" ends after about 0.42 s, so its completion has certainly
    // been handled by now. The finished entry stays current on the track.
    Seconds(0.7f);
    EXPECT_EQ(Playing(), "n2") << "n2's end is judged against Alert: no way back to idle";
    auto* base = Make<BaseAnimSpine>();
    base->SetState(AnimState::Attack1, false);   // a Ronin state the generic driver has no row for
    EXPECT_EQ(base->CurrentState(), AnimState::Attack1);
    // Current now looks at the second figure, whose track has never been used.
    EXPECT_EQ(Current(), nullptr);
}

TEST_F(BossAnimTest, OneShotsReturnToIdleOrChainOnWhenTheyEnd) {
    // Drill: wind-up, then the looping attack (with its action), then the end, then idle.
    auto* drill = Make<BaseAnimSpine>();
    int started = 0, attacking = 0, ended = 0, killed = 0;
    drill->onStartAttack.AddListener([&] { ++started; });
    drill->onAttack.AddListener([&] { ++attacking; });
    drill->onEndAttack.AddListener([&] { ++ended; });
    drill->onKill.AddListener([&] { ++killed; });
    drill->StartKhoanMayAttackAnim();
    EXPECT_EQ(started, 1);
    // The wind-up lasts 0.5 / 1.5 = 0.33 s, so the first look falls just before its end and the
    // second, at 0.6 s, well inside the attack that follows.
    Seconds(0.3f);
    EXPECT_EQ(Playing(), "install");
    Seconds(0.3f);
    EXPECT_EQ(Playing(), "attack");
    EXPECT_TRUE(Current()->loop);
    EXPECT_EQ(drill->CurrentState(), AnimState::Attack);
    EXPECT_EQ(attacking, 1);
    // One pass takes 0.5 / 2 = 0.25 s, so several passes complete here without the driver leaving
    // the attack.
    Seconds(1.2f);
    EXPECT_EQ(Playing(), "attack") << "the attack loops until told to end";
    drill->EndKhoanMayAttackAnim();
    EXPECT_EQ(ended, 1);
    // The end animation takes 0.5 / 1.25 = 0.4 s and then gives way to idle.
    Seconds(0.6f);
    EXPECT_EQ(Playing(), "idle");
    EXPECT_TRUE(Current()->loop);
    drill->StartPlasmaAttackAnim();   // at half speed: a second
    Seconds(1.1f);
    EXPECT_EQ(Playing(), "idle");
    drill->PlayKillAnim();
    Seconds(1.5f);   // every pass of the looping kill animation (0.71 s each)
    // 1.5 s holds two full passes of 0.71 s; the third would end at about 2.14 s. The action runs
    // once per pass, so a listener on onKill must cope with being called again.
    EXPECT_EQ(killed, 2);

    // Ronin: the thrust and the heavy strike go back to idle; a looping aim never does.
    auto* ronin = Make<RoninAnim>();
    int finished = 0, vanished = 0, back = 0;
    ronin->onEndAttack.AddListener([&] { ++finished; });
    ronin->OnAttackS2Start.AddListener([&] { ++vanished; });
    ronin->OnAttackS2End.AddListener([&] { ++back; });
    // Both one-shots fit into the wait: "n2" takes about 0.42 s and "n3" 0.5 / 1.3 = 0.38 s.
    for (auto start : {&RoninAnim::AttackN2Start, &RoninAnim::Attack3Start}) {
        (ronin->*start)();
        Seconds(0.6f);
        EXPECT_EQ(Playing(), "idle");
        EXPECT_EQ(ronin->CurrentState(), AnimState::Idle);
    }
    ronin->AttackN1Start();
    // More than four passes of 0.45 s each, so a completion that wrongly led to idle would show.
    Seconds(2);
    EXPECT_EQ(Playing(), "n1");
    ronin->AttackOverlapStart();
    Seconds(0.6f);
    // The count covers everything since the listener was added: the thrust, the heavy strike and
    // the aim did not raise onEndAttack, and only the overlap attack did.
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Playing(), "idle");
    ronin->StartAttackS2();
    Seconds(0.6f);
    EXPECT_EQ(vanished, 1);
    EXPECT_EQ(Playing(), "s1start") << "the vanish holds its last pose; the pattern brings it back";
    // The reappearance takes 0.5 / 1.7 = 0.29 s and reports through OnAttackS2End; the unchanged
    // `finished` shows that it does not count as an ended attack.
    ronin->EndAttackS2();
    Seconds(0.6f);
    EXPECT_EQ(back, 1);
    EXPECT_EQ(finished, 1);

    // Shaman: the cast loops in its middle part until its end is played, then idle.
    auto* shaman = Make<ShamanAnim>();
    int shamanBack = 0, shamanDone = 0;
    shaman->OnAttackS2End.AddListener([&] { ++shamanBack; });
    shaman->onEndAttack.AddListener([&] { ++shamanDone; });
    shaman->AttackN2Start();
    // The opening part ends after 0.5 / 1.2 = 0.42 s and the driver moves on to the middle part by
    // itself. The stored state remains Attack2 throughout; only the closing part has a state of
    // its own.
    Seconds(0.6f);
    EXPECT_EQ(Playing(), "n22");
    EXPECT_TRUE(Current()->loop);
    EXPECT_FLOAT_EQ(Current()->timeScale, 0.9f);
    EXPECT_EQ(shaman->CurrentState(), AnimState::Attack2);
    // Over two passes of "n22" at 0.56 s each: no number of passes ends the cast.
    Seconds(1.5f);
    EXPECT_EQ(Playing(), "n22");
    shaman->AttackN2End();
    Seconds(0.6f);
    EXPECT_EQ(Playing(), "idle");
    shaman->AttackN3Start();
    Seconds(0.6f);
    EXPECT_EQ(Playing(), "idle");
    shaman->AttackOverlapStart();
    Seconds(0.6f);
    // Of the attacks played so far only the overlap one raises onEndAttack; the cast and N3 went
    // back to idle without it.
    EXPECT_EQ(shamanDone, 1);
    shaman->StartAttackS2();
    Seconds(0.7f);   // looping: every pass (0.29 s each)
    // 0.7 / 0.29 is about 2.4, so two passes are complete and the third is under way.
    EXPECT_EQ(shamanBack, 2);
    shaman->StartAttackS1();
    Seconds(0.6f);
    // "s1" ended after 0.31 s, yet it is still the current entry: this attack holds its last pose
    // instead of going back to idle.
    EXPECT_EQ(Playing(), "s1");
}

TEST_F(BossAnimTest, AnEventFiresItsBoundActionOnlyInItsStateOnTheBossDriversInAnyOnTheGenericOne) {
    // Puts two entries for the same event but different states on a driver, plus one for an event
    // the rig does not contain. The log is captured by reference, so it must outlive every step
    // that can still fire an event.
    auto bind = [](BaseAnimSpine& d, std::vector<std::string>& log) {
        for (auto [tag, state] : {std::pair{"thrust", AnimState::Attack2}, std::pair{"strike", AnimState::Attack3}}) {
            BaseAnimSpine::AnimEventAction a;
            a.animEvent = "hit";
            a.state = state;
            a.action.AddListener([&log, tag = std::string(tag)] { log.push_back(tag); });
            d.listAnimEventAction.push_back(std::move(a));
        }
        BaseAnimSpine::AnimEventAction other;
        other.animEvent = "miss";
        other.action.AddListener([&log] { log.push_back("miss"); });
        d.listAnimEventAction.push_back(std::move(other));
    };
    using V = std::vector<std::string>;
    std::vector<std::string> log;
    auto* ronin = Make<RoninAnim>();
    bind(*ronin, log);
    ronin->AttackN2Start();
    // "hit" lies 0.25 s into the clip, which at speed 1.2 is reached after 0.21 s, while the clip
    // ends at 0.42 s. The wait falls between the two, so the attack state is still stored when the
    // log is read.
    Seconds(0.35f);
    EXPECT_EQ(log, V{"thrust"});
    log.clear();
    ronin->Attack3Start();
    Seconds(0.35f);
    EXPECT_EQ(log, V{"strike"});
    log.clear();
    ronin->StartAttackS2();   // "hit" also keys the vanish: no entry for that state
    // At speed 1.6 the event passes after 0.16 s, so the empty log means it was filtered out, not
    // that it is still to come.
    Seconds(0.35f);
    EXPECT_TRUE(log.empty());

    auto* shaman = Make<ShamanAnim>();
    bind(*shaman, log);
    shaman->AttackN3Start();
    Seconds(0.35f);
    EXPECT_EQ(log, V{"strike"});
    log.clear();

    auto* base = Make<BaseAnimSpine>();
    bind(*base, log);
    base->AttackAnim2 = "n2";   // an animation with the event, in whatever state
    base->StartPlasmaAttackAnim();
    // The event comes at 0.25 / 0.5 = 0.5 s. The stored state is Attack2, yet the entry for
    // Attack3 fires as well, in list order: the generic driver does not compare states.
    Seconds(0.6f);   // at the plasma's half speed
    EXPECT_EQ(log, (V{"thrust", "strike"}));
}

TEST_F(BossAnimTest, WithoutASkeletonNothingPlaysAndNothingIsStored) {
    auto* d = Make<RoninAnim>(/*withSkeleton=*/false);
    int fired = 0;
    d->onEndAttack.AddListener([&] { ++fired; });
    d->AttackOverlapStart();
    d->ScaleAnim(0.3f);
    EXPECT_EQ(d->CurrentState(), AnimState::None);
    EXPECT_EQ(Current(), nullptr);
    EXPECT_EQ(d->GetSkelektonAnim(), nullptr);
    // With a skeleton the overlap attack would have ended after 0.36 s and raised onEndAttack; a
    // full second rules out a late call.
    Seconds(1);
    EXPECT_EQ(fired, 0);
    // Read from the component on the object: the ScaleAnim call above did not reach it.
    EXPECT_FLOAT_EQ(skeleton->State()->timeScale, 1);
}

TEST_F(BossAnimTest, TheWholeAnimationSlowsPausesAndResumes) {
    auto* ronin = Make<RoninAnim>();
    ronin->Attack3Start();
    ronin->ScaleAnim(0.3f);
    // Two separate factors are at work: ScaleAnim changes the scale of the whole animation state,
    // while the track entry keeps the speed that its state gave it.
    EXPECT_FLOAT_EQ(skeleton->State()->timeScale, 0.3f);
    EXPECT_FLOAT_EQ(Current()->timeScale, 1.3f) << "the state's own speed is kept under the whole scale";
    ronin->ResumeAnim();
    EXPECT_FLOAT_EQ(skeleton->State()->timeScale, 1);
    ronin->ScaleAnim(0.5f);
    ronin->ResumeAnim(AnimState::Attack3);
    // The Ronin returns to 1 even when given a state, not to that state's 1.3. The Shaman below
    // differs: it sets the whole scale to the speed of the state passed in.
    EXPECT_FLOAT_EQ(skeleton->State()->timeScale, 1);

    auto* shaman = Make<ShamanAnim>();
    shaman->PauseAnim();
    // Pausing slows the Shaman to a tenth and does not stop it, so animations can still finish and
    // events still fire during a pause.
    EXPECT_FLOAT_EQ(skeleton->State()->timeScale, 0.1f);
    struct Case { AnimState s; float speed; };
    // The last two states cover the fallback: Attack22 and Alert resume at 1, even though the
    // closing animation of Attack22 itself plays at 1.3.
    for (Case c : {Case{AnimState::Idle, 0.8f}, Case{AnimState::Attack1, 1.1f}, Case{AnimState::Attack2, 1.2f},
                   Case{AnimState::Attack3, 1.4f}, Case{AnimState::AttackOverlap, 1.5f}, Case{AnimState::AttackS1, 1.6f},
                   Case{AnimState::AttackS2, 1.7f}, Case{AnimState::Kill, 0.7f}, Case{AnimState::Attack22, 1},
                   Case{AnimState::Alert, 1}}) {
        // Pausing again before each case sets the scale back to 0.1; otherwise a resume that did
        // nothing could pass on the value left by the case before, as with the two that expect 1.
        shaman->PauseAnim();
        shaman->ResumeAnim(c.s);
        EXPECT_FLOAT_EQ(skeleton->State()->timeScale, c.speed) << AnimStateName(c.s);
    }
    shaman->SetSortingLayerView(7);
    EXPECT_EQ(skeleton->sortingOrder, 7);
}

}  // namespace
}  // namespace sw

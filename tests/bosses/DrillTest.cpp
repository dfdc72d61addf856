// The drill arm on the real play scene: the chain laid and lifted link by link, a destroyed head,
// the arm's cycle (aim, wind-up with its warning, throw, recovery) handing back to the move state,
// and the head's contact damage.
#include <gtest/gtest.h>

#include "PlaySceneFixture.h"

#include <cmath>

#include "bosses/BaseShell.h"
#include "bosses/KhoanMay.h"
#include "core/Spawning.h"
#include "platform/Log.h"
#include "player/Player.h"
#include "player/PlayerShipLoader.h"

namespace sw {
namespace {

class DrillTest : public PlaySceneFixture {
protected:
    void SetUp() override {
        PlaySceneFixture::SetUp();
        GameObject* go = SpawnTemplate("templates/bosses/Excavator.json", Vector3(0, 3.6f, 0));
        ASSERT_NE(go, nullptr);
        Frames(1);
        boss = go->GetComponent<BaseShell>();
        ASSERT_NE(boss, nullptr);
        drill = dynamic_cast<KhoanMay*>(boss->leftWeapon.Get());
        ASSERT_NE(drill, nullptr);
        chain = drill->chain.Get();
        ASSERT_NE(chain, nullptr);
        head = chain->attacker.Get();
        ASSERT_NE(head, nullptr);
        // The ship far to the side: nothing here is about being hit unless a test says so.
        Ship()->gameObject()->SetActive(true);
        Ship()->DisablePlayer(true, true, false, false);
        Ship()->transform()->SetPosition(Vector3(4, -6, 0));
    }
    float HeadReach() const {
        Vector3 d = head->Position() - chain->transform()->Position();
        return std::sqrt(d.x * d.x + d.y * d.y);
    }
    BaseShell* boss = nullptr;
    KhoanMay* drill = nullptr;
    ChainController* chain = nullptr;
    Transform* head = nullptr;
};

TEST_F(DrillTest, TheChainGrowsAndRetractsLinkByLinkBehindTheHead) {
    Vector3 anchor = chain->transform()->Position();
    chain->Attack(anchor + Vector3(0, -3, 0));   // reach 3.5
    EXPECT_FLOAT_EQ(chain->Reach(), 3.5f);
    const float len = chain->_chainLength;
    std::vector<int> counts;
    float farthest = 0, last = HeadReach();   // the throw took its first step at once
    bool back = false;
    for (int f = 0; f < 600 && chain->IsAttacking(); ++f) {
        Frames(1);
        // The links are laid (or lifted) up to where the head was when the frame began; then the
        // head takes its next step.
        const float d = HeadReach(), laidTo = last;
        const int n = chain->LinkCount();
        const bool turning = !back && d < last - 1e-4f;   // the first step back lifts nothing yet
        back = back || turning;
        last = d;
        farthest = std::max(farthest, d);
        counts.push_back(n);
        // Going out they reach the head (the last one past it by less than a link); coming back
        // only whole links behind the head are left.
        int reaching = 0, behind = 0;
        while (laidTo > len * float(reaching)) ++reaching;
        while (len * float(behind + 1) <= laidTo) ++behind;
        if (!back) EXPECT_EQ(n, reaching) << "frame " << f << " out at " << laidTo;
        else if (!turning) EXPECT_EQ(n, behind) << "frame " << f << " back at " << laidTo;
        for (int i = 0; i < n; ++i) {
            Vector3 p = chain->chains[size_t(i)]->transform()->Position() - anchor;
            EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y), len * float(i + 1), 1e-3f) << "link " << i;
        }
    }
    ASSERT_FALSE(chain->IsAttacking()) << "the throw ends";
    EXPECT_GE(farthest, 3.5f);
    // One link a frame: the head moves less than a link per step each way (after the first step
    // back, which lifts the link that reached past the head).
    bool firstBack = true;
    for (size_t i = 1; i < counts.size(); ++i) {
        int step = counts[i] - counts[i - 1];
        if (step < 0 && firstBack) { firstBack = false; EXPECT_GE(step, -2); continue; }
        EXPECT_LE(std::abs(step), 1) << "frame " << i;
    }
    EXPECT_EQ(chain->LinkCount(), 0);
    EXPECT_NEAR(HeadReach(), 0, 1e-4f) << "the head is home";
    // Out in a third of the moving time, back in the rest, a step a frame, with the hold between.
    const float moving = chain->oneAttackTime - chain->oneAttackDelayTime;
    EXPECT_NEAR(float(counts.size()) / 60, moving * 100 / 60 + chain->oneAttackDelayTime, 0.15f);
}

TEST_F(DrillTest, AThrowStopsWhereItsHeadIsDestroyedAndLeavesNoLinks) {
    chain->Attack(chain->transform()->Position() + Vector3(0, -4, 0));
    Frames(8);
    ASSERT_GT(chain->LinkCount(), 0);
    Destroy(head->gameObject());
    Frames(2);
    EXPECT_FALSE(chain->IsAttacking());
    EXPECT_EQ(chain->LinkCount(), 0);
    Frames(2);
    size_t links = 0;
    for (auto* t : chain->transform()->Children())
        if (t->gameObject()->Name().find("ChainLink") != std::string::npos) ++links;
    EXPECT_EQ(links, 0u) << "no link nor the anchor's dot is left behind";
    chain->Attack(Vector3(0, -3, 0));   // without a head: nothing happens
    EXPECT_FALSE(chain->IsAttacking());
}

TEST_F(DrillTest, TheArmAimsWindsUpThrowsAndHandsTheBossBackToItsMoveState) {
    struct Case { float attackTime, delayTime; int cycles; };
    for (Case c : {Case{5, 1.5f, 2}, Case{0.5f, 0.5f, 1}}) {   // a short AttackTime still runs one cycle
        drill->AttackTime = c.attackTime;
        drill->delayTime = c.delayTime;
        Transform* warning = chain->transform()->Find("Warning");
        ASSERT_NE(warning, nullptr);
        Ship()->transform()->SetPosition(Vector3(2, -3, 0));
        boss->bossStateMachine.CurrentState = boss->attackState.get();
        boss->StartRoutine(drill->AttackCoroutine());
        int throws = 0;
        float warned = -1, lastTurn = 0, t = 0;
        float turnedAt = drill->transform()->EulerAngles().z;
        bool wasOut = false;
        const float total = float(c.cycles) * drill->CycleSeconds() + 0.5f;
        for (; t < total + 1 && boss->bossStateMachine.CurrentState == boss->attackState.get(); t += 1.0f / 60) {
            Frames(1);
            if (warning->gameObject()->ActiveSelf() && warned < 0) warned = t;
            float z = drill->transform()->EulerAngles().z;
            if (std::fabs(z - turnedAt) > 0.01f) lastTurn = t;
            turnedAt = z;
            if (chain->IsAttacking() && !wasOut) {
                ++throws;
                // Fair warning: the strike line showed for at least half a second, the last half
                // second with the aim held still.
                EXPECT_GE(t - warned, 0.5f - 1e-3f) << c.attackTime;
                EXPECT_GE(t - lastTurn, 0.45f) << c.attackTime;
                EXPECT_FALSE(warning->gameObject()->ActiveSelf());
                warned = -1;
            }
            wasOut = chain->IsAttacking();
        }
        EXPECT_EQ(throws, c.cycles) << c.attackTime;
        EXPECT_EQ(boss->bossStateMachine.CurrentState, boss->moveState.get()) << c.attackTime;
        EXPECT_NEAR(t, total, 0.1f) << c.attackTime;
        EXPECT_NEAR(drill->transform()->EulerAngles().z, 270, 0.5f) << "back to -90 degrees";
        EXPECT_EQ(drill->anim->CurrentState(), AnimState::Idle);
        boss->StopAllRoutines();
        Seconds(2);
    }
}

TEST_F(DrillTest, AWaitLongerThanTheAttackIsAnErrorAndTheBossMovesOn) {
    drill->AttackTime = 1;
    drill->delayTime = 2;
    LogCapture log;
    boss->bossStateMachine.CurrentState = boss->attackState.get();
    boss->StartRoutine(drill->AttackCoroutine());
    EXPECT_TRUE(log.Contains("ERROR", LogLevel::Error));
    EXPECT_EQ(boss->bossStateMachine.CurrentState, boss->moveState.get());
    Seconds(1);
    EXPECT_NE(drill->anim->CurrentState(), AnimState::StartAttack) << "no wind-up";
}

TEST_F(DrillTest, TheHeadHurtsTheShipOnEveryNewContactWithAHitEffectOnIt) {
    Player* p = Ship();
    p->MaxHealth = p->health = 1000;
    auto* attacker = drill->attacker.Get();
    ASSERT_FLOAT_EQ(attacker->Damage, drill->Damage) << "the arm arms its head";
    Vector3 anchor = chain->transform()->Position();
    p->transform()->SetPosition(anchor + Vector3(0, -2.5f, 0));
    Frames(2);
    chain->Attack(p->transform());
    for (int f = 0; f < 600 && chain->IsAttacking(); ++f) Frames(1);
    // Out through the ship and back through it: two contacts.
    EXPECT_FLOAT_EQ(p->health, 1000 - 2 * attacker->Damage);
    GameObject* fx = attacker->hitFx.Get();
    ASSERT_NE(fx, nullptr);
    EXPECT_NEAR(fx->transform()->Position().x, p->transform()->Position().x, 1e-3f);
    EXPECT_NEAR(fx->transform()->Position().y, p->transform()->Position().y, 1e-3f);
    // Bullets and enemies do not set it off.
    attacker->OnTriggerEnter2D(nullptr);
    EXPECT_FLOAT_EQ(p->health, 1000 - 2 * attacker->Damage);
}

TEST(DrillAim, TheArmAimsJustAboveTheTarget) {
    struct Case { Vector3 from, to; float degrees; };
    const Case cases[] = {
        {{0, 0, 0}, {0, -5, 0}, 0},      // straight below
        {{0, 0, 0}, {3, -4, 0}, 45},     // one unit lower than the line to the target
        {{0, 0, 0}, {-3, -4, 0}, -45},
        {{1, 2, 0}, {2, 1, 0}, 90},      // level with the arm's point one unit down
    };
    for (const Case& c : cases) EXPECT_NEAR(KhoanMay::AimAngle(c.from, c.to), c.degrees, 1e-3f);
}

}  // namespace
}  // namespace sw

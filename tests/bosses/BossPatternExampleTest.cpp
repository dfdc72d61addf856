// The worked example of docs/ARCHITECTURE.md, adding a boss attack pattern, kept built and played:
// the eye boss with a curtain of bullets added to a weapon fires it and moves on. The pattern is
// the example's (steps 1 and 2), not part of the shipped boss.
#include <gtest/gtest.h>

#include "PlaySceneFixture.h"

#include "bosses/BaseShell.h"
#include "bosses/BossStates.h"
#include "bosses/EyeBoss.h"
#include "core/Spawning.h"
#include "projectiles/BulletController.h"

namespace sw {

// Step 1 of the example.
// A curtain: `count` bullets from left to right along the top, one every `step` seconds.
class EyeBossCurtain : public BaseAttack {
    SW_COMPONENT(EyeBossCurtain)
public:
    int count = 9;
    float step = 0.12f;   // s between bullets
    float width = 5;      // world units the curtain spans
    float recover = 0.6f; // s after the last bullet before the boss moves on

    void Fields(FieldVisitor& v) override;
    Routine Attack() override;
};

SW_REGISTER_COMPONENT(EyeBossCurtain);

void EyeBossCurtain::Fields(FieldVisitor& v) {
    BaseAttack::Fields(v);  // Damage, AttackTime, bulletObject, ...
    v("count", count, 1, 100);
    v("step", step, 0.0f, 5.0f);
    v("width", width, 0.0f, 20.0f);
    v("recover", recover, 0.0f, 10.0f);
}

Routine EyeBossCurtain::Attack() {
    Toast("CURTAIN", Color(0, 1, 1, 1));
    Vector3 from = transform()->Position();
    for (int k = 0; k < count; ++k) {
        float x = count > 1 ? -width / 2 + width * float(k) / float(count - 1) : 0;
        SpawnArmed(bulletObject, Vector3(x, from.y, 0));  // heading straight down
        co_await Wait(step);
    }
    co_await Wait(recover);
    BackToMove();  // every pattern ends here
}

namespace {

class BossPatternExample : public PlaySceneFixture {};

TEST_F(BossPatternExample, TheEyeBossFiresAnAddedCurtainAndMovesOn) {
    StoreProgress(1);
    TapToPlay();
    Frames(2);
    if (auto* lv = LevelLoader::Instance->CurrentLevel()) World::Get().DestroyImmediate(lv);
    GameObject* go = SpawnTemplate("templates/bosses/EyeBoss.json", Vector3(0, 3, 0));
    ASSERT_NE(go, nullptr);
    Frames(1);
    auto* boss = go->GetComponent<BaseShell>();
    auto* weapon = dynamic_cast<RoninWeapon*>(boss->leftWeapon.Get());
    ASSERT_NE(weapon, nullptr);

    // Step 2 of the example, as content would do it: a child carrying the pattern, listed.
    GameObject* holder = GameObject::Create("Curtain");
    holder->transform()->SetParent(weapon->transform(), false);
    auto* curtain = holder->AddComponent<EyeBossCurtain>();
    curtain->bulletObject = "templates/bosses/BossBullet.json";
    curtain->Damage = 20;
    curtain->count = 9;
    weapon->attackPatterns = {curtain};

    auto bullets = [] {
        int n = 0;
        for (auto* b : World::Get().FindObjectsOfType<BulletController>())
            if (b->gameObject()->CompareTag("EnemyBullet") && b->Damage == 20) ++n;
        return n;
    };
    int before = bullets();
    ASSERT_NE(boss->bossStateMachine.CurrentState, boss->moveState.get());  // waiting to enter
    weapon->Attack();  // as the shell's attack state starts it: the weapon draws the curtain
    Seconds(9 * 0.12f + 0.1f);
    EXPECT_EQ(bullets() - before, 9);
    Seconds(1.0f);
    EXPECT_EQ(boss->bossStateMachine.CurrentState, boss->moveState.get());
}

}  // namespace
}  // namespace sw

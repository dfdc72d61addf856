// The rules that decide damage and state for hunters, snipers, guards, bombs, divers, blocks,
// fences and meteorites: pure rules as tables, the rest on the real play scene.
#include <gtest/gtest.h>

#include "../PlaySceneFixture.h"
#include "enemies/Bombs.h"
#include "enemies/Hunters.h"
#include "enemies/Obstacles.h"
#include "enemies/Poison.h"
#include "levels/Waves.h"
#include "platform/Log.h"
#include "platform/Renderers.h"
#include "core/GameEvents.h"
#include "core/Movers.h"
#include "core/GameLinks.h"

namespace sw {
namespace {

// The cases fit cracks + 1 equal bands of lost health, with the level capped at the number of
// cracks. With 3 cracks each band is 25 wide: 76 health has lost 24 and shows none, 75 shows the
// first, and 1 still shows only the third.
TEST(BlockCracks, LevelGrowsWithTheHealthLost) {
    struct Case { float health; int cracks; int level; };
    for (Case c : {Case{100, 3, 0}, {76, 3, 0}, {75, 3, 1}, {50, 3, 2}, {25, 3, 3}, {1, 3, 3}, {50, 1, 1}, {40, 0, 0}})
        EXPECT_EQ(BaseBlock::CrackLevel(100, c.health, c.cracks), c.level) << c.health << " " << c.cracks;
}

// The offset is added to the ship's x unless that reaches the border, in which case it is
// subtracted. At 2.0 the sum 3.2 is past 2.5, so the result is 2.0 - 1.2 = 0.8. At 1.3 the sum
// lands on 2.5 itself, which already counts, giving 0.1.
TEST(HunterPosition, MirrorsTheOffsetAtTheShipsBorder) {
    struct Case { float shipX, offset, want; };
    for (Case c : {Case{0, 1.2f, 1.2f}, {2.0f, 1.2f, 0.8f}, {-2.0f, -1.2f, -0.8f}, {1.3f, 1.2f, 0.1f}})
        EXPECT_NEAR(EnemyHunter::ChooseX(c.shipX, c.offset, 0, 0, -2.5f, 2.5f), c.want, 1e-4f) << c.shipX;
}

// With an offset of 2 the limits are -4.6 and 4.6 across, -6.8 below and 5.5 above. The cases sit
// just either side of them: -6.7 stays and -6.9 is beyond, while -4.5 stays and 4.7 is beyond.
TEST(DiverTurnBack, OnlyBeyondTheBorderByMoreThanTheOffset) {
    ShipBorders b{-2.6f, 2.6f, -4.8f, 3.5f};
    struct Case { Vector3 p; bool beyond; };
    for (Case c : {Case{{0, 0, 0}, false}, {{0, -6.7f, 0}, false}, {{0, -6.9f, 0}, true}, {{4.7f, 0, 0}, true},
                   {{-4.5f, 0, 0}, false}, {{0, 5.6f, 0}, true}})
        EXPECT_EQ(DiveAttack::IsBeyond(c.p, b, 2), c.beyond) << c.p.x << "," << c.p.y;
}

TEST(MeteoriteZone, EachSideSendsIntoTheField) {
    for (int zone = 0; zone < 3; ++zone)
        for (float r : {0.0f, 0.5f, 1.0f}) {
            Vector3 p;
            float z = 0;
            // Entry writes the start point into p and the turn in degrees into z. The values 0,
            // 0.5 and 1 stand for the two ends and the middle of the random range. In zone 2 the
            // sideways allowance is as long as the whole 3-unit step, so there the y check
            // decides.
            MeteoriteZone::Entry(MeteoriteZoneID(zone), r, r, {1, 5}, 25, p, z);
            // The meteorite moves along its down side: that must point into the field.
            Vector3 down(std::sin(z * Deg2Rad), -std::cos(z * Deg2Rad), 0);
            Vector3 later = p + down * 3.0f;
            EXPECT_LT(std::fabs(later.x), std::fabs(p.x) + 1e-3f + (zone == 2 ? 3.0f : 0)) << zone;
            EXPECT_LT(later.y, p.y) << zone;
        }
}

// Runs the real play scene up to the PLAYING state, then clears the level away so that a test sees
// only the objects it places, together with the real ship, game controller and event hub.
class EnemiesScene : public PlaySceneFixture {
protected:
    void SetUp() override {
        PlaySceneFixture::SetUp();
        // Progress has to be stored before the tap, because starting the game picks the level from
        // it.
        StoreProgress(1);
        TapToPlay();
        Frames(2);
        // The level's own waves would interfere: only what a test places stays.
        if (auto* lv = LevelLoader::Instance->CurrentLevel()) World::Get().DestroyImmediate(lv);
        // Removing the level must not end the game; if the state had changed, the tests below
        // would run on a scene that is not being played.
        ASSERT_EQ(Game().State, GameState::PLAYING);
        ship = Ship();
        ship->DisablePlayer(true, true, false, false);  // no guns, no steering: the tests place the ship
        ship->transform()->SetPosition(Vector3(0, -3.2f, 0));
        // Enough health for the ship to outlive the beams, blasts and rams below, so each test can
        // measure damage as a simple difference.
        ship->MaxHealth = 100000;
        ship->health = 100000;
    }
    // Creates a copy of a template without any turn, under parent if one is given. A template that
    // does not load is recorded as a failure and gives null.
    GameObject* Place(const std::string& path, Vector3 at, Transform* parent = nullptr) {
        auto t = Resources::Load<Template>(path);
        EXPECT_TRUE(t) << path;
        if (!t) return nullptr;
        return Instantiate(*t, at, Quaternion(1, 0, 0, 0), parent);
    }
    // Calls ActiveObject on the first component that implements IActiveable and stops there, so a
    // test can start an object without knowing its type. An object with no such component is left
    // alone.
    void Activate(GameObject* go) {
        for (auto& c : go->Components())
            if (auto* a = dynamic_cast<IActiveable*>(c.get())) {
                a->ActiveObject();
                return;
            }
    }
    // Only borrowed: the scene owns the ship.
    Player* ship = nullptr;
};

TEST_F(EnemiesScene, LaserHurtsTheShipByTheSecondAndMissesWhenAimedAway) {
    GameObject* h = Place("templates/enemies/HunterLaser.json", Vector3(0, 0, 0));
    auto* hunter = h->GetComponent<EnemyHunter>();
    Frames(1);
    hunter->StopAllRoutines();  // no hunting or facing: the test aims it
    // The frame above may already have moved or turned the hunter, so its place and aim are set
    // again. The ship is straight below, at y = -3.2.
    hunter->transform()->SetPosition(Vector3(0, 0, 0));
    hunter->transform()->SetEulerAngles(Vector3(0, 0, 0));  // down side towards the ship
    hunter->AwakeEnemy();
    float before = ship->Health();
    hunter->SpawnBullet();
    Seconds(1.0f);
    float dealt = before - ship->Health();
    // One second outlasts the beam: isAttackLazer is off again and the damage has settled near 25.
    // It is dealt a little at a time, so the tolerance allows for a few frames more or less.
    EXPECT_NEAR(dealt, 50 * 0.5f, 2.0f);
    EXPECT_FALSE(hunter->isAttackLazer);
    // Aimed away: a 50-unit beam that hurts nobody.
    hunter->transform()->SetEulerAngles(Vector3(0, 0, 180));
    // Health is read again because the first beam has already lowered it.
    before = ship->Health();
    hunter->SpawnBullet();
    // Three frames are few enough that the beam is still on and its line can be measured. The full
    // second after that lets it finish before health is compared.
    Frames(3);
    auto* line = h->transform()->Find("Laser")->gameObject()->GetComponent<LineRenderer>();
    ASSERT_EQ(line->PositionCount(), 2);
    EXPECT_NEAR(glm::length(line->GetPosition(1) - line->GetPosition(0)), LaserBeam::LENGTH, 0.01f);
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(ship->Health(), before);
}

TEST_F(EnemiesScene, ABrokenShieldComesBackAtFullHealthOneSecondLater) {
    GameObject* g = Place("templates/enemies/Guard.json", Vector3(0, 3, 0));
    Frames(2);
    auto* shield = g->transform()->Find("Shield")->gameObject()->GetComponent<EnemyBaoVeKhien>();
    ASSERT_TRUE(shield->IsActive());
    // Half the health leaves the shield standing, and the second hit is more than what remains.
    // Only the shield goes down; the guard that carries it must not be destroyed with it.
    shield->GetDamage(shield->MaxHealth / 2);
    EXPECT_TRUE(shield->IsActive());
    shield->GetDamage(shield->MaxHealth);
    EXPECT_FALSE(shield->IsActive());
    EXPECT_FALSE(g->IsDestroying());
    // The checks at 0.8 s and 1.2 s bracket the one-second return.
    Seconds(0.8f);
    EXPECT_FALSE(shield->IsActive());
    Seconds(0.4f);
    EXPECT_TRUE(shield->IsActive());
    EXPECT_FLOAT_EQ(shield->Health(), shield->MaxHealth);
}

TEST_F(EnemiesScene, AGuardWhoseClientDiesPicksAnotherAndLeavesWhenNoneIsLeft) {
    // The guard and its possible clients share one parent, as the members of a real wave do.
    GameObject* wave = GameObject::Create("Wave");
    GameObject* a = Place("templates/enemies/Drone.json", Vector3(-1, 3, 0), wave->transform());
    GameObject* b = Place("templates/enemies/Drone.json", Vector3(1, 3, 0), wave->transform());
    Place("templates/enemies/Hunter.json", Vector3(0, 4, 0), wave->transform());  // never guarded
    GameObject* g = Place("templates/enemies/Guard.json", Vector3(0, 5, 0), wave->transform());
    auto* guard = g->GetComponent<EnemyBaoVe>();
    Frames(2);
    guard->ActiveObject();
    // The waits are built from the guard's own delay and selection time, so tuning the template
    // does not break the test. The last 0.2 s is slack.
    Seconds(guard->delay + guard->timeToSelectNewClient + 0.2f);
    ASSERT_TRUE(guard->isProtecting) << guard->objects.size() << " " << (guard->client ? guard->client->Name() : "none") << " " << g->IsDestroying();
    GameObject* first = guard->client.Get();
    ASSERT_TRUE(first == a || first == b);
    // Either drone may be picked first, so the test works out which one is left instead of
    // assuming an order.
    GameObject* other = first == a ? b : a;
    // Damage this far above any health kills in one call. The new client is chosen within two
    // frames, but protection starts only once the selection time has passed.
    first->GetComponent<BaseEnemy>()->GetDamage(1e6f);
    Frames(2);
    EXPECT_EQ(guard->client.Get(), other);
    Seconds(guard->timeToSelectNewClient + 0.2f);
    EXPECT_TRUE(guard->isProtecting);
    // The drones are 2 units apart, so being within 0.3 of the survivor's x shows that the guard
    // has really moved over.
    EXPECT_NEAR(g->transform()->Position().x, other->transform()->Position().x, 0.3f);
    other->GetComponent<BaseEnemy>()->GetDamage(1e6f);
    Frames(3);
    // The hunter is still in the wave here, yet the guard destroys itself: an enemy that cannot be
    // a client does not keep it alive.
    EXPECT_TRUE(guard->isDestroyed);
}

TEST_F(EnemiesScene, AGuardWhoseClientDiesOnTheWayThereLeavesToo) {
    GameObject* wave = GameObject::Create("Wave");
    GameObject* a = Place("templates/enemies/Drone.json", Vector3(-1, 3, 0), wave->transform());
    GameObject* g = Place("templates/enemies/Guard.json", Vector3(0, 5, 0), wave->transform());
    auto* guard = g->GetComponent<EnemyBaoVe>();
    Frames(2);
    guard->ActiveObject();
    // Just past the delay the guard has chosen its client but has not had the time to reach it.
    // Killing the client now covers the case where protection never began.
    Seconds(guard->delay + 0.2f);
    ASSERT_EQ(guard->client.Get(), a);
    a->GetComponent<BaseEnemy>()->GetDamage(1e6f);  // still flying to it
    Seconds(guard->timeToSelectNewClient + 0.2f);
    EXPECT_TRUE(guard->isDestroyed);
}

TEST_F(EnemiesScene, ABombArmsOnAnEnemyNearbyAndBlastsTheListedTagsInItsRadius) {
    GameObject* bomb = Place("templates/obstacles/Bomb.json", Vector3(0, 2, 0));
    auto* tnt = bomb->GetComponent<TNT>();
    tnt->attackRadius = 3;
    tnt->attackContour->Damage = 100;
    struct Target { const char* path; Vector3 at; bool hurt; };
    // Refs are kept instead of plain pointers, so the loop at the end can notice a target that was
    // destroyed and stop with its path.
    std::vector<std::pair<Ref<KillableObject>, Target>> targets;
    // The bomb is at (0, 2) with radius 3. The first block is 2.5 away, the drone about 2.24 and
    // the meteorite about 2.34, so distance alone would include all three; the meteorite is spared
    // for its tag and the second block for its distance.
    for (Target t : {Target{"templates/obstacles/Block.json", {2.5f, 2, 0}, true},
                     Target{"templates/obstacles/Block.json", {0, 5.5f, 0}, false},  // 3.5 away
                     Target{"templates/enemies/Drone.json", {-2, 1, 0}, true},
                     Target{"templates/obstacles/Meteorite.json", {-1.5f, 0.2f, 0}, false}}) {  // tag not listed
        GameObject* go = Place(t.path, t.at);
        auto* k = go->GetComponent<KillableObject>();
        k->health = 1000;
        targets.push_back({k, t});
    }
    ship->transform()->SetPosition(Vector3(0, -0.5f, 0));  // 2.5 away, outside the trigger ring
    Frames(2);
    for (auto& [k, t] : targets) k->MaxHealth = 1000;
    EXPECT_FALSE(tnt->IsArmed());
    // An enemy 1 unit away arms it; the blast comes a second later.
    Place("templates/enemies/Drone.json", Vector3(1, 2, 0));
    Frames(2);
    EXPECT_TRUE(tnt->IsArmed());
    float shipBefore = ship->Health();
    // 1.2 s covers the one-second fuse and a little more, so the blast has happened but its
    // contour is still visible.
    Seconds(1.2f);
    EXPECT_TRUE(tnt->attackContour->IsVisible());
    // Exactly 100, so the blast hurts each target once and not again in every frame in which it is
    // shown.
    EXPECT_FLOAT_EQ(shipBefore - ship->Health(), 100);
    for (auto& [k, t] : targets) {
        ASSERT_TRUE(k) << t.path;
        EXPECT_FLOAT_EQ(k->Health(), t.hurt ? 900 : 1000) << t.path << " at " << t.at.x << "," << t.at.y;
    }
}

TEST_F(EnemiesScene, ShootingAPlainBombNeverHurtsItAndABlockedRideBlastsAtOnce) {
    GameObject* block = Place("templates/obstacles/Block.json", Vector3(2, 4, 0));
    GameObject* bomb = Place("templates/obstacles/Bomb.json", Vector3(2, 4.6f, 0));
    auto* tnt = bomb->GetComponent<TNT>();
    // Ties the bomb to the block 0.6 units below it. From then on the fate of that block can set
    // the bomb off.
    tnt->assignBlock = block;
    tnt->mask.clear();  // only the ride decides here
    Frames(2);
    float h = tnt->Health();
    tnt->GetDamage(0);  // bullets never reach GetDamage: a contact only uses the bullet up
    EXPECT_FLOAT_EQ(tnt->Health(), h);
    EXPECT_FALSE(tnt->isExploded);
    block->GetComponent<BaseBlock>()->GetDamage(1e6f);
    // Two frames are far less than the usual one-second fuse, so an explosion by now shows that
    // losing the block skips the wait.
    Frames(2);
    EXPECT_TRUE(tnt->isExploded);
    EXPECT_TRUE(tnt->attackContour->IsVisible());
}

TEST_F(EnemiesScene, ADiverDiesToDamageAndOneThatOvershootsTurnsBackToTheTop) {
    GameObject* d = Place("templates/enemies/Diver.json", Vector3(-1, 3, 0));
    auto* diver = d->GetComponent<EnemyTuSatCollision>();
    Frames(2);
    // Damage adds up: after half the health the diver lives, and the next hit is more than what is
    // left.
    diver->GetDamage(diver->MaxHealth / 2);
    EXPECT_FALSE(diver->isDestroyed);
    diver->GetDamage(diver->MaxHealth);
    EXPECT_TRUE(diver->isDestroyed);

    // Started as a wave starts it: before its first frame.
    GameObject* d2 = Place("templates/enemies/Diver.json", Vector3(1, 3, 0));
    auto* diver2 = d2->GetComponent<EnemyTuSatCollision>();
    diver2->health = 1e6f;
    diver2->isXuyenPha = true;  // it survives ramming the ship, so it dives on past it
    diver2->ActiveObject();
    bool dived = false, turnedBack = false;
    // Allows up to 12 s of play but stops in the very frame in which the turn is seen, so the
    // height can be compared with turnbackPosY before the diver moves on.
    for (int i = 0; i < 60 * 12 && !turnedBack; ++i) {
        Frames(1);
        dived = dived || diver2->dive.isAttacking;
        // A turn back means that it has dived, is no longer attacking and is above y = 6. Without
        // the first condition, a diver that had not yet attacked could be mistaken for one that
        // came back.
        turnedBack = dived && !diver2->dive.isAttacking && d2->transform()->Position().y > 6;
    }
    EXPECT_TRUE(dived);
    EXPECT_TRUE(turnedBack);
    EXPECT_NEAR(d2->transform()->Position().y, diver2->dive.turnbackPosY, 0.01f);
    EXPECT_FALSE(diver2->isDestroyed);
}

// Both divers, the one that rams and the diving bomb, share the pause and resume.
TEST_F(EnemiesScene, APausedDiverResumesFromItsChosenStartPoint) {
    struct Case { const char* path; bool bomb; };
    const Case cases[] = {{"templates/enemies/Diver.json", false}, {"templates/enemies/DiverBomb.json", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        GameObject* d = Place(c.path, Vector3(1, 3, 0));
        auto* rammer = d->GetComponent<EnemyTuSatCollision>();
        auto* bomb = d->GetComponent<EnemyTuSatTNT>();
        ASSERT_TRUE(c.bomb ? bomb != nullptr : rammer != nullptr);
        // Both components hold a DiveAttack, so one reference serves both cases. It points into
        // the component and is valid only until the object is destroyed at the end of the round.
        DiveAttack& dive = c.bomb ? bomb->dive : rammer->dive;
        // The mover is held in a different place in each component. The lambda reads it afresh on
        // each call, because it can be replaced as the diver changes phase.
        auto moving = [&] { return c.bomb ? bomb->drift.moving.Get() : rammer->moving.Get(); };
        if (c.bomb) {
            bomb->health = 1e6f;
            bomb->detectRadius = 0;  // no ship near enough to set it off
            bomb->ActiveObject();
        } else {
            rammer->health = 1e6f;
            rammer->ActiveObject();
        }
        // The aim time comes from the component, so the sum follows the template. The last 0.3 s
        // lets the dive get away from its start point.
        Seconds(1.2f + dive.aimTime + 0.3f);  // flown to the start point, aimed, diving
        ASSERT_TRUE(dive.isAttacking);
        Vector3 start = dive.startAttackPosition;
        // The hub's pause pair (the pause panel itself only stops time).
        Game().StateBeforePause = GameState::PLAYING;
        GameEvents::Instance->Pause();
        Frames(2);
        ASSERT_NE(moving(), nullptr);
        // Pausing keeps the mover and sets its speed to 0, so the diver stands still although
        // frames go on.
        EXPECT_FLOAT_EQ(moving()->speed, 0);
        Vector3 paused = d->transform()->Position();
        GameEvents::Instance->Resume();
        Seconds(0.97f);  // the 1 s flight back, before the attack cycle starts over from a new point
        EXPECT_NEAR(glm::length(d->transform()->Position() - start), 0, 0.05f);
        // Without this the check above could pass for a diver that had never left its start point.
        EXPECT_GT(glm::length(paused - start), 0.05f);
        Seconds(1.3f + dive.aimTime);  // then it waits a second, flies to a new point, aims and dives again
        EXPECT_TRUE(dive.isAttacking);
        // The object goes before the next case, so that the two divers do not share the scene.
        Destroy(d);
        Frames(1);
    }
}

TEST_F(EnemiesScene, AWallsRidersStartFightingOnceItPassesTheShipsTopBorder) {
    GameObject* w = Place("templates/obstacles/Wall.json", Vector3(0, 6, 0));
    auto* wall = w->GetComponent<Wall>();
    // Negative is downwards. The loop further down has no frame limit and ends only because the
    // wall keeps sinking from y = 6 to the ship's border.
    wall->speed = -3;
    Frames(2);
    Activate(w);
    std::vector<Enemy*> riders = w->GetComponentsInChildren<Enemy>();
    ASSERT_EQ(riders.size(), 3u);
    // While the wall is above the border, its riders still count as moving into place.
    for (auto* e : riders) EXPECT_FALSE(e->IsMoveComplete());
    float top = GameLinks::ship->Borders().maxY;
    while (w->transform()->Position().y >= top) Frames(1);
    Frames(2);
    for (auto* e : riders) EXPECT_TRUE(e->IsMoveComplete());
}

TEST_F(EnemiesScene, ARammedMeteoriteBreaksAndASpecialOneSplitsIntoFasterPieces) {
    GameObject* m = Place("templates/obstacles/Meteorite.json", Vector3(0, 1, 0));
    Frames(2);
    float before = ship->Health();
    // The contact is delivered directly, so the result does not depend on the two colliders
    // meeting.
    m->GetComponent<Meteorite>()->OnContact(ship->gameObject());
    EXPECT_TRUE(m->GetComponent<Meteorite>()->isDestroyed);
    // The product is cut to a whole number: a collision damage of 5 would give 12.5 and cost 12.
    EXPECT_FLOAT_EQ(before - ship->Health(), float(int(Game().GetCollisionDamage(true) * 2.5f)));

    // The pieces appear under the parent of the meteorite that broke, so giving it a parent of its
    // own makes them easy to collect.
    GameObject* wave = GameObject::Create("Wave");
    GameObject* s = Place("templates/obstacles/SplittingMeteorite.json", Vector3(0, 2, 0), wave->transform());
    auto* sm = s->GetComponent<SpecialMeteorite>();
    sm->ActiveObject();
    Frames(2);
    // Read before the kill, as the pieces are compared with the speed the parent had while whole.
    float speed = sm->Speed();
    sm->GetDamage(1e6f);
    Frames(2);
    std::vector<Meteorite*> pieces;
    // The broken meteorite is itself a Meteorite and may still be among the children, so it is
    // left out of the count.
    for (Transform* c : wave->transform()->Children())
        if (auto* p = c->gameObject()->GetComponent<Meteorite>(); p && p != sm) pieces.push_back(p);
    ASSERT_EQ(int(pieces.size()), sm->pieceCount);
    for (auto* p : pieces) {
        // The pieces share the parent's maximum health equally and move at twice its speed.
        EXPECT_FLOAT_EQ(p->MaxHealth, sm->MaxHealth / float(sm->pieceCount));
        EXPECT_FLOAT_EQ(p->Speed(), 2 * speed);
    }
}

TEST_F(EnemiesScene, AFenceBlockAtHalfHealthSwitchesTheLaserOffForGood) {
    GameObject* f = Place("templates/obstacles/FenceWide.json", Vector3(0, -3.2f, 0));
    auto* fence = f->GetComponent<Fence>();
    Frames(2);
    ship->transform()->SetPosition(Vector3(0, -3.2f, 0));
    float before = ship->Health();
    Seconds(0.5f);
    EXPECT_LT(ship->Health(), before);  // the ship stands in the beam
    auto* left = fence->blockLeft.Get();
    // 40 per cent is not enough; the next 10 per cent brings the block to exactly half, which
    // already breaks the fence. The right block was never hit, but it is marked broken too.
    left->GetDamage(left->MaxHealth * 0.4f);
    EXPECT_FALSE(fence->IsBroken());
    left->GetDamage(left->MaxHealth * 0.1f);
    EXPECT_TRUE(fence->IsBroken());
    EXPECT_TRUE(left->isBroken && fence->blockRight->isBroken);
    before = ship->Health();
    // The ship has not moved, so unchanged health means the beam itself is off.
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(ship->Health(), before);
}

TEST_F(EnemiesScene, BadTemplatesLogOneErrorNamingTheObjectAndTheField) {
    LogCapture log;
    // A fence built without a template has no blocks assigned, which is what its error is about.
    GameObject* f = GameObject::Create("LoneFence");
    f->AddComponent<Fence>();
    GameObject* h = Place("templates/enemies/Hunter.json", Vector3(0, 3, 0));
    // The path is changed before the hunter's first frame, so nothing has used the original one
    // yet.
    h->GetComponent<EnemyHunter>()->bulletObject = "templates/enemies/NoSuchBullet.json";
    GameObject* s = Place("templates/obstacles/SplittingMeteorite.json", Vector3(1, 3, 0));
    s->GetComponent<SpecialMeteorite>()->meteoritePiece = "templates/obstacles/NoSuchPiece.json";
    Frames(2);
    h->GetComponent<EnemyHunter>()->AwakeEnemy();
    h->GetComponent<EnemyHunter>()->SpawnBullet();
    // The second shot repeats the failure on purpose: the error must still be logged only once.
    h->GetComponent<EnemyHunter>()->SpawnBullet();
    // The missing piece template matters only when the meteorite splits, so it has to be killed to
    // bring the error out.
    s->GetComponent<SpecialMeteorite>()->GetDamage(1e6f);
    Frames(2);
    EXPECT_EQ(log.Count("Fence.blockLeft"), 1u);
    EXPECT_EQ(log.Count("EnemyHunter.bulletObject: no template 'templates/enemies/NoSuchBullet.json'"), 1u);
    EXPECT_EQ(log.Count("SpecialMeteorite.meteoritePiece"), 1u);
    EXPECT_TRUE(log.Contains("LoneFence"));
}

TEST_F(EnemiesScene, AWaveWithOnlyIndestructibleBlocksLeftHandsBack) {
    GameObject* wave = GameObject::Create("Wave");
    auto* wc = wave->AddComponent<WaveController>();
    Place("templates/obstacles/IronBlock.json", Vector3(-1, 4, 0), wave->transform());
    GameObject* block = Place("templates/obstacles/Block.json", Vector3(1, 4, 0), wave->transform());
    Frames(3);
    EXPECT_FALSE(wc->isFinishWave);
    // Only the iron block is left now, and it cannot be destroyed. The wave must still finish, or
    // the level would never move on.
    block->GetComponent<BaseBlock>()->GetDamage(1e6f);
    Seconds(0.7f);
    EXPECT_TRUE(wc->isFinishWave);
}

TEST_F(EnemiesScene, APoisonHurtsOverTimeAndABossDeathCuresIt) {
    auto* poison = ship->GetComponent<EffectTrungDoc>();
    ASSERT_NE(poison, nullptr);
    float before = ship->Health();
    GameEvents::Instance->PlayerTrungDoc(10);
    EXPECT_TRUE(ship->IsTrungDoc());
    Seconds(2.1f);
    // The loss comes in whole ticks: 2.1 s at a strength of 10 costs 20, where a steady drain
    // would cost 21 and miss the 0.01 tolerance.
    EXPECT_NEAR(before - ship->Health(), 20, 0.01f);
    // The boss's end cures the poison within the call itself, as the flag is checked before
    // another frame runs.
    GameEvents::Instance->BossFinish([] {});
    EXPECT_FALSE(ship->IsTrungDoc());
    before = ship->Health();
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(ship->Health(), before);
}

}  // namespace
}  // namespace sw

namespace sw {
namespace {

// One wave of each family, played in its level through the real flow: the level's first wave
// holds the kind it introduces, and once its members are destroyed the next wave loads.
class FamilyWaves : public PlaySceneFixture, public ::testing::WithParamInterface<std::pair<int, const char*>> {};

// The parameters are a level number and the type name its first wave must contain. The test starts
// that level, looks for the type, then destroys whatever comes into reach until a second wave is
// loaded.
TEST_P(FamilyWaves, TheFirstWaveHoldsItsKindAndHandsOverWhenCleared) {
    auto [level, kind] = GetParam();
    StoreProgress(level);
    // The capture has to start before the tap: the first wave writes one load line, so a count of
    // two means the next wave has arrived.
    LogCapture log;
    TapToPlay();
    Seconds(1.0f);
    ASSERT_NE(Level(), nullptr);
    EXPECT_EQ(Level()->levelIndex, level);
    bool found = false;
    for (auto* k : World::Get().FindObjectsOfType<KillableObject>())
        if (std::string(k->TypeName()) == kind) found = true;
    // Zones are searched for separately, because the loop above finds only KillableObjects.
    for (auto* z : World::Get().FindObjectsOfType<MeteoriteZone>()) found = found || std::string(z->TypeName()) == kind;
    EXPECT_TRUE(found) << kind;
    // The ship has to survive up to 20 s among enemies while the wave is being cleared.
    Ship()->MaxHealth = Ship()->health = 1e6f;
    // The next wave of the sub-level (the level may put a power-up choice in between).
    auto nextLoaded = [&] { return log.Count("|__ Load wave") >= 2; };
    // At most 40 rounds of half a second. If the next wave has not come by then, the check below
    // reports the kind that got stuck.
    for (int i = 0; i < 40 && !nextLoaded(); ++i) {
        // The search is repeated each round because members can appear later. The player is a
        // KillableObject too and must be skipped, as are objects already destroyed and those still
        // at y = 9 or higher.
        for (auto* k : World::Get().FindObjectsOfType<KillableObject>())
            if (!k->GetComponent<Player>() && !k->isDestroyed && k->transform()->Position().y < 9) k->GetDamage(1e6f);
        Seconds(0.5f);
    }
    EXPECT_TRUE(nextLoaded()) << kind;
}

// Each name is compared with TypeName as text, so renaming a component means changing it here as
// well.
INSTANTIATE_TEST_SUITE_P(Levels, FamilyWaves,
                         ::testing::Values(std::pair{4, "BaseBlock"}, std::pair{5, "EnemyHunter"},
                                           std::pair{6, "EnemyBaoVe"}, std::pair{7, "TNT"},
                                           std::pair{8, "EnemySpecialSpawn"}));

}  // namespace
}  // namespace sw

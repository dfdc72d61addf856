/*
 * Checks the engine's 2D trigger physics: when colliders begin and stop overlapping, which hooks
 * hear of it, and what ray casts and overlap queries find. A test builds objects in a freshly
 * reset World, moves or alters them, advances whole fixed steps, then compares the hook logs kept
 * by probe components, the physics service's overlap count or the query results with exact
 * expectations. Expected numbers follow from the default shapes, a circle of radius 0.5 and a box
 * of side 1. The layer matrix and layer names are reached through static calls rather than through
 * the World, so tests that depend on them set them up themselves.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "platform/Engine.h"
#include "platform/Physics2D.h"
#include "platform/ProjectSettings.h"
#include "platform/Resources.h"

using namespace sw;

namespace {

// Records every trigger hook it receives as "enter:other" / "exit:other".
class Probe : public Behaviour {
    SW_COMPONENT(Probe)
public:
    // Kept in order of arrival. Tests compare the whole vector, so an extra, missing or misplaced
    // event fails as surely as a wrong one.
    std::vector<std::string> log;
    // Optional reactions, run after the event is logged, so the entry is already there when a
    // reaction destroys or disables something.
    std::function<void(Probe*, Collider2D*)> onEnter, onExit;
    void OnTriggerEnter2D(Collider2D* other) override {
        // The name is copied into the log entry, which stays readable after the other object is
        // destroyed.
        log.push_back("enter:" + other->gameObject()->Name());
        if (onEnter) onEnter(this, other);
    }
    void OnTriggerExit2D(Collider2D* other) override {
        log.push_back("exit:" + other->gameObject()->Name());
        if (onExit) onExit(this, other);
    }
    // Matches whole entries, so counting "enter:b" does not also count "enter:block".
    int Count(const std::string& what) const { return int(std::count(log.begin(), log.end(), what)); }
};

// Fixture giving each test an empty world and a reset layer matrix, plus helpers to step time and
// to build an object with a collider and a probe.
class TriggerTest : public ::testing::Test {
protected:
    // The order matters: creating the service brings in the project settings, and the matrix is
    // reset after that, so the project's ignored layer pairs do not decide what a test sees.
    void SetUp() override {
        World::Reset();
        World::Get().Service<Physics2DWorld>();  // the project settings load now, not mid-test
        Physics2D::ResetLayerCollisionMatrix();
    }
    // Resetting the matrix here too keeps pairs ignored by the last test from reaching whatever
    // runs next in the same process.
    void TearDown() override { World::Reset(); Physics2D::ResetLayerCollisionMatrix(); }
    // Whole frames; 1/50 s is exactly one fixed step each.
    void Steps(int n) { for (int i = 0; i < n; ++i) World::Get().Step(0.02f); }

    // Builds an object already at its place, with a collider of type C (a circle unless told
    // otherwise) and then a probe. The two out parameters are optional and receive raw pointers,
    // which dangle once the object is destroyed; tests that destroy objects hold a Ref where they
    // must look again.
    template <class C = CircleCollider2D>
    GameObject* Make(const std::string& name, Vector2 pos, Probe** probe = nullptr, C** col = nullptr) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(Vector3(pos, 0));
        auto* c = go->AddComponent<C>();
        auto* p = go->AddComponent<Probe>();
        if (probe) *probe = p;
        if (col) *col = c;
        return go;
    }
};

// An overlap is a state with two edges: one enter when it begins, silence while it lasts, one exit
// when it ends. Coming back starts a new overlap and so a second enter.
TEST_F(TriggerTest, OverlapEntersOnceOnBothObjectsUntilItEnds) {
    Probe *pa, *pb;
    auto* a = Make("a", {0, 0}, &pa);
    Make("b", {0.8f, 0}, &pb);  // radii 0.5 + 0.5 > 0.8: touching from the start
    Steps(5);
    EXPECT_EQ(pa->log, (std::vector<std::string>{"enter:b"}));
    EXPECT_EQ(pb->log, (std::vector<std::string>{"enter:a"}));
    // Moving while still overlapping gives nothing new.
    for (int i = 0; i < 5; ++i) { a->transform()->Translate({0.01f, 0, 0}, true); Steps(1); }
    EXPECT_EQ(pa->log.size(), 1u);
    // The centres are now 5.8 apart against a radius sum of 1, so the pair has parted.
    a->transform()->SetPosition(Vector3(-5, 0, 0));
    Steps(3);
    EXPECT_EQ(pa->log, (std::vector<std::string>{"enter:b", "exit:b"}));
    EXPECT_EQ(pb->log, (std::vector<std::string>{"enter:a", "exit:a"}));
    a->transform()->SetPosition(Vector3(0, 0, 0));
    Steps(1);
    EXPECT_EQ(pa->Count("enter:b"), 2);
}

// A hook goes to each component on the collider's object, here two probes of one type. The child
// is never moved itself: only its parent's transform changes, and the collider must still be seen
// at its new world position.
TEST_F(TriggerTest, HooksReachEveryComponentOfTheObjectAndChildMovesWithParent) {
    Probe* pb;
    auto* parent = GameObject::Create("parent");
    auto* child = GameObject::Create("child", parent->transform());
    child->transform()->SetLocalPosition({3, 0, 0});
    child->AddComponent<BoxCollider2D>();
    auto* first = child->AddComponent<Probe>();
    auto* second = child->AddComponent<Probe>();
    Make("b", {0, 0}, &pb);
    Steps(1);
    // The child's box spans x 2.5 to 3.5 while b reaches only to 0.5, so nothing has met yet.
    EXPECT_TRUE(first->log.empty());
    parent->transform()->SetPosition(Vector3(-3, 0, 0));  // child lands on b
    Steps(1);
    EXPECT_EQ(first->log, (std::vector<std::string>{"enter:b"}));
    EXPECT_EQ(second->log, (std::vector<std::string>{"enter:b"}));
    // The other side is told of the object that holds the collider, the child, not of the parent
    // that was moved.
    EXPECT_EQ(pb->log, (std::vector<std::string>{"enter:child"}));
}

// The circle and the box share a centre, so by shape alone they overlap. A pair with one owner
// must neither call hooks nor be counted.
TEST_F(TriggerTest, CollidersOnOneObjectNeverTouchEachOther) {
    auto* go = GameObject::Create("twin");
    go->AddComponent<CircleCollider2D>();
    go->AddComponent<BoxCollider2D>();
    auto* p = go->AddComponent<Probe>();
    Steps(3);
    EXPECT_TRUE(p->log.empty());
    EXPECT_EQ(World::Get().Service<Physics2DWorld>().OverlapCount(), 0);
}

// Every way of leaving ends a running overlap with exactly one exit on the side that stays.
TEST_F(TriggerTest, LeavingEndsTheOverlapAtOnce) {
    // One way of leaving: how object a goes, how it returns if it can, and whether its own probe
    // is still around to hear the exit.
    struct Case {
        const char* name;
        std::function<void(GameObject* a, Collider2D* ca)> leave;
        std::function<void(GameObject* a, Collider2D* ca)> back;  // null: cannot come back
        bool leaverHears;  // does a's own probe hear the exit
    };
    const Case cases[] = {
        {"disable collider", [](GameObject*, Collider2D* c) { static_cast<Behaviour*>(c)->SetEnabled(false); },
         [](GameObject*, Collider2D* c) { static_cast<Behaviour*>(c)->SetEnabled(true); }, true},
        {"deactivate object", [](GameObject* a, Collider2D*) { a->SetActive(false); },
         [](GameObject* a, Collider2D*) { a->SetActive(true); }, true},
        {"deactivate parent", [](GameObject* a, Collider2D*) { a->transform()->Parent()->gameObject()->SetActive(false); },
         [](GameObject* a, Collider2D*) { a->transform()->Parent()->gameObject()->SetActive(true); }, true},
        {"destroy collider", [](GameObject*, Collider2D* c) { Destroy(c); }, nullptr, true},
        {"destroy object", [](GameObject* a, Collider2D*) { Destroy(a); }, nullptr, false},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        // Each case starts from an empty world, so logs and overlaps of the case before cannot mix
        // in.
        World::Reset();
        auto* holder = GameObject::Create("holder");
        Probe *pa, *pb;
        CircleCollider2D* ca;
        auto* a = Make("a", {0, 0}, &pa, &ca);
        // The holder sits at the origin, so a stays where it was; it exists for the case that
        // deactivates the parent.
        a->transform()->SetParent(holder->transform());
        Make("b", {0.5f, 0}, &pb);
        Steps(1);
        ASSERT_EQ(pb->log, (std::vector<std::string>{"enter:a"}));
        // Destroying the object takes its probe along, so the raw pointer may not be read
        // afterwards. The Ref turns empty instead, and the check below is then skipped.
        Ref<Probe> keepA = pa;
        tc.leave(a, ca);
        Steps(1);
        // Comparing the full log proves one exit and no repeated enter.
        EXPECT_EQ(pb->log, (std::vector<std::string>{"enter:a", "exit:a"}));
        if (keepA) { EXPECT_EQ(keepA->Count("exit:b"), tc.leaverHears ? 1 : 0); }
        Steps(3);
        EXPECT_EQ(pb->log.size(), 2u) << "nothing while gone";
        EXPECT_EQ(World::Get().Service<Physics2DWorld>().OverlapCount(), 0);
        // An empty std::function tests false, which skips the return for the two cases that
        // destroy something.
        if (tc.back) {
            tc.back(a, ca);
            Steps(1);
            EXPECT_EQ(pb->Count("enter:a"), 2) << "overlaps again once back";
        }
    }
}

// Objects switched off before the first step sit well within reach of b, yet must be absent from
// hooks, overlap queries and ray casts alike.
TEST_F(TriggerTest, InactiveOrDisabledFromTheStartTakesPartInNothing) {
    Probe* pb;
    Make("b", {0, 0}, &pb);
    auto* off = Make("off", {0.2f, 0});
    off->SetActive(false);
    CircleCollider2D* c;
    Make("disabled", {-0.2f, 0}, nullptr, &c);
    c->SetEnabled(false);
    Steps(3);
    EXPECT_TRUE(pb->log.empty());
    // Just b is left to be found, although all three circles lie within the search radius.
    EXPECT_TRUE(Physics2D::OverlapCircleAll({0, 0}, 1).size() == 1);
    // At height 0.2 the disabled circle would be struck at about x = -0.66, ahead of b at about
    // -0.46. If disabled colliders were still seen, it would be the nearest hit.
    EXPECT_FALSE(Physics2D::Raycast({-5, 0.2f}, {1, 0}, 10).collider == c);
}

// Destroying the object while its own enter is being delivered must leave the other side with a
// complete pair, enter then exit, within the same step.
TEST_F(TriggerTest, ObjectDestroyedInItsOwnTriggerCallback) {
    Probe *pa, *pb;
    auto* a = Make("a", {0, 0}, &pa);
    // A second probe behind the destroying one makes the delivery go on past a component whose
    // object has just been destroyed.
    auto* after = a->AddComponent<Probe>();  // comes after the destroying probe
    Make("b", {0.3f, 0}, &pb);
    pa->onEnter = [](Probe* self, Collider2D*) { Destroy(self->gameObject()); };
    Ref<GameObject> ra = a;
    Steps(1);
    // The Ref is already empty after one step, so the destruction is carried out within that step
    // and not left for a later one.
    EXPECT_FALSE(ra);
    EXPECT_EQ(pb->log, (std::vector<std::string>{"enter:a", "exit:a"}));
    Steps(3);
    EXPECT_EQ(pb->log.size(), 2u);
    (void)after;
}

// Both objects try to destroy each other and themselves, and a new collider appears while the step
// is still handing out events.
TEST_F(TriggerTest, BothSidesDestroyingEachOtherAndSpawningInCallbacks) {
    Probe *pa, *pb;
    Make("a", {0, 0}, &pa);
    Make("b", {0.3f, 0}, &pb);
    int spawned = 0;
    Probe* spawnedProbe = nullptr;
    // Shared by both probes. Either may run first and the second may not run at all, so the
    // counter, not the caller, ensures that a single object is spawned.
    auto hit = [&](Probe* self, Collider2D* other) {
        Destroy(other->gameObject());
        Destroy(self->gameObject());
        if (spawned++ == 0) {  // a fresh collider on the same spot, made mid-callback
            auto* go = GameObject::Create("spawn");
            go->AddComponent<CircleCollider2D>();
            spawnedProbe = go->AddComponent<Probe>();
        }
    };
    pa->onEnter = hit;
    pb->onEnter = hit;
    Steps(1);
    ASSERT_NE(spawnedProbe, nullptr);
    EXPECT_TRUE(spawnedProbe->log.empty()) << "joins from the next step";
    // A third object meets the spawned one.
    Probe* pc;
    Make("c", {0.1f, 0}, &pc);
    Steps(1);
    // The log holds c alone, so the spawned collider never met a or b, although it was created on
    // the spot where they overlapped.
    EXPECT_EQ(spawnedProbe->log, (std::vector<std::string>{"enter:c"}));
    EXPECT_EQ(pc->log, (std::vector<std::string>{"enter:spawn"}));
}

// The pair is broken while its enter is being delivered. Neither probe may be left with an enter
// that has no exit, or with an exit that had no enter.
TEST_F(TriggerTest, DisablingTheOtherInsideEnterStillPairsEnterWithExit) {
    Probe *pa, *pb;
    CircleCollider2D* cb;
    Make("a", {0, 0}, &pa);
    Make("b", {0.3f, 0}, &pb, &cb);
    pa->onEnter = [cb](Probe*, Collider2D*) { cb->SetEnabled(false); };
    Steps(2);
    EXPECT_EQ(pa->log, (std::vector<std::string>{"enter:b", "exit:b"}));
    EXPECT_EQ(pb->log, (std::vector<std::string>{"enter:a", "exit:a"}));
}

// Covers loading the matrix from text and changing it while the game runs. Names are resolved
// through the layer table, so both layers are defined before the load.
TEST_F(TriggerTest, LayerMatrixKeepsIgnoredLayersApart) {
    Layers::Define(8, "Enemy");
    Layers::Define(9, "EnemyBullet");
    Probe *pa, *pb;
    auto* a = Make("a", {0, 0}, &pa);
    auto* b = Make("b", {0.3f, 0}, &pb);
    a->SetLayer(8);
    b->SetLayer(9);
    LogCapture logs;
    // One good entry and two bad ones: an unknown name and a list with a single layer. Each bad
    // entry is logged with its index, while the load still succeeds and the good entry takes
    // effect.
    ASSERT_TRUE(Physics2D::LoadLayerCollisionMatrixText(
        R"({"layerCollisionMatrix": {"ignore": [["Enemy", "EnemyBullet"], ["Enemy", "Nope"], [3]]}})", "project.json"));
    EXPECT_TRUE(logs.Contains("project.json: field 'layerCollisionMatrix.ignore[1]': unknown layer \"Nope\""));
    EXPECT_TRUE(logs.Contains("project.json: field 'layerCollisionMatrix.ignore[2]' must be a pair of layers"));
    // Asked in the reverse order of the file, as the matrix must be symmetric.
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(9, 8));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(8, 8));
    Steps(2);
    EXPECT_TRUE(pa->log.empty());
    // Changing the matrix at run time re-tests the pairs that are already in place.
    Physics2D::IgnoreLayerCollision(8, 9, false);
    // Neither collider has moved since the last step, so the enter can come only from the matrix
    // change.
    Steps(1);
    EXPECT_EQ(pa->log, (std::vector<std::string>{"enter:b"}));
    Physics2D::IgnoreLayerCollision(8, 9, true);
    // Ignoring the layers again ends the running overlap and must give an exit, not just stop
    // further enters.
    Steps(1);
    EXPECT_EQ(pa->log, (std::vector<std::string>{"enter:b", "exit:b"}));
    // Text that cannot be parsed fails the whole load, unlike a single bad entry.
    EXPECT_FALSE(Physics2D::LoadLayerCollisionMatrixText("{oops", "broken.json"));
    EXPECT_TRUE(logs.Contains("broken.json: not a JSON object"));
}

// Each layer's colliders sit in a tree of their own: a collider whose layer changes while it is
// enabled (and still) moves to its new layer's tree, meets that layer's partners and is found by
// queries of that layer only.
TEST_F(TriggerTest, LayerChangeOfALiveColliderMovesItBetweenTrees) {
    Layers::Define(8, "Enemy");
    Layers::Define(9, "EnemyBullet");
    Layers::Define(10, "Player");
    // With 8 and 9 kept apart, a and b overlap by shape but start without an event. That makes the
    // later change of layer the sole cause of what follows.
    Physics2D::IgnoreLayerCollision(8, 9);
    Probe *pa, *pb;
    auto* a = Make("a", {0, 0}, &pa);
    auto* b = Make("b", {0.3f, 0}, &pb);
    a->SetLayer(8);
    b->SetLayer(9);
    Steps(1);
    EXPECT_TRUE(pa->log.empty());
    // Two probes at b's place, a small circle here and a downward ray next, so both kinds of query
    // are checked for each layer mask.
    auto found = [](uint32_t mask) { return Physics2D::OverlapCircle({0.3f, 0}, 0.05f, mask); };
    auto hit = [](uint32_t mask) { return Physics2D::Raycast({0.3f, 5}, {0, -1}, 10, mask).collider; };
    Collider2D* bc = b->GetComponent<Collider2D>();
    EXPECT_EQ(found(1u << 9), bc);
    EXPECT_EQ(hit(1u << 9), bc);

    // Layers 8 and 10 are not ignored, so the unmoved pair, 0.3 apart, enters on the next step.
    b->SetLayer(10);
    Steps(1);
    EXPECT_EQ(pa->log, (std::vector<std::string>{"enter:b"}));
    EXPECT_EQ(pb->log, (std::vector<std::string>{"enter:a"}));
    // The old layer must lose the collider as well: a stale copy left behind would still answer
    // here.
    EXPECT_EQ(found(1u << 9), nullptr);
    EXPECT_EQ(hit(1u << 9), nullptr);
    EXPECT_EQ(found(1u << 10), bc);
    EXPECT_EQ(hit(1u << 10), bc);

    b->SetLayer(9);
    Steps(1);
    EXPECT_EQ(pa->log, (std::vector<std::string>{"enter:b", "exit:b"}));
    // Moving the other one now does not find it in the tree it left.
    a->transform()->Translate({0.01f, 0, 0});
    Steps(1);
    // Still the two earlier entries. Had b been left behind in layer 10, a's small move would have
    // produced a new enter.
    EXPECT_EQ(pa->log.size(), 2u);
    EXPECT_EQ(found(1u << 9), bc);
    EXPECT_EQ(found(1u << 10), nullptr);

    // A layer number outside the matrix meets every layer.
    b->SetLayer(40);
    Steps(1);
    EXPECT_EQ(pa->log.back(), "enter:b");
    // From here on b and bc dangle. The overlap is still running, and a must hear its exit at the
    // next step.
    World::Get().DestroyImmediate(b);
    Steps(1);
    EXPECT_EQ(pa->log.back(), "exit:b");
    EXPECT_EQ(World::Get().Service<Physics2DWorld>().OverlapCount(), 0);
}

TEST_F(TriggerTest, ProjectSettingsFileIsReadable) {
    // Other tests rename layers; the matrix names the shipped ones, so load those first.
    auto file = Resources::LoadText(ProjectSettings::PATH);
    // Loading the settings text first restores the layer names that the matrix refers to, whatever
    // names earlier tests defined.
    ASSERT_TRUE(file);
    ASSERT_TRUE(ProjectSettings::LoadFromText(file->text));
    LogCapture logs;
    EXPECT_TRUE(Physics2D::LoadLayerCollisionMatrix(Physics2D::DefaultSettingsPath()));
    EXPECT_FALSE(logs.Contains("", LogLevel::Error));
    // A missing file is reported by the return value.
    EXPECT_FALSE(Physics2D::LoadLayerCollisionMatrix("/nonexistent/project.json"));
}

// Enter/exit bookkeeping must agree with a brute-force exact test after every step, whatever moves.
TEST_F(TriggerTest, OverlapsMatchBruteForceUnderRandomMotion) {
    // A fixed seed repeats the same motion on each run, so a failure can be reproduced from the
    // collider and step it prints.
    Random::InitState(11);
    std::vector<Collider2D*> cols;
    std::vector<Probe*> probes;
    // Thirty each of boxes, circles and triangles in an 8 by 8 area, crowded enough for many pairs
    // to start and stop.
    for (int i = 0; i < 90; ++i) {
        auto* go = GameObject::Create("o" + std::to_string(i));
        go->transform()->SetPosition(Vector3(Random::Range(0.0f, 8.0f), Random::Range(0.0f, 8.0f), 0));
        go->transform()->SetEulerAngles({0, 0, Random::Range(0.0f, 360.0f)});
        if (i % 3 == 0) cols.push_back(go->AddComponent<BoxCollider2D>());
        else if (i % 3 == 1) cols.push_back(go->AddComponent<CircleCollider2D>());
        else {
            auto* p = go->AddComponent<PolygonCollider2D>();
            p->SetPoints({{0, 0.4f}, {-0.3f, -0.3f}, {0.35f, -0.2f}});
            cols.push_back(p);
        }
        probes.push_back(go->AddComponent<Probe>());
    }
    for (int step = 0; step < 20; ++step) {
        for (size_t i = 0; i < cols.size(); ++i) {
            if (Random::Range(0, 3) == 0) continue;  // some stay still
            Transform* t = cols[i]->transform();
            t->Translate({Random::Range(-0.6f, 0.6f), Random::Range(-0.6f, 0.6f), 0}, true);
            // Scaling some objects changes their shape's extent as well as its place, which the
            // bookkeeping must notice too.
            if (i % 7 == 0) t->SetLocalScale(Vector3(Random::Range(0.5f, 2.0f)));
        }
        Steps(1);
        // Counts each touching pair twice, once from either side, hence the halving in the final
        // comparison.
        int pairs = 0;
        for (size_t i = 0; i < cols.size(); ++i) {
            int touching = 0;
            for (size_t j = 0; j < cols.size(); ++j)
                if (i != j && cols[i]->IsTouching(cols[j])) ++touching;
            pairs += touching;
            int enters = 0, exits = 0;
            // rfind with position 0 is a starts-with test: an entry beginning with "enter:" counts
            // as an enter, anything else as an exit.
            for (auto& e : probes[i]->log) (e.rfind("enter:", 0) == 0 ? enters : exits)++;
            // Enters minus exits is the number of overlaps a probe believes are running, and must
            // equal what the exact shapes say now.
            ASSERT_EQ(enters - exits, touching) << "collider " << i << " at step " << step;
        }
        ASSERT_EQ(World::Get().Service<Physics2DWorld>().OverlapCount(), pairs / 2);
    }
}

// Enter and exit come at the very step the exact shapes begin and stop touching, however the
// collider gets there: creeping a hair each step (it stays inside the enlarged box the query
// trees keep for it), jumping, growing or shrinking in place, moving with its parent, changing
// layer, or going to a position that is not a number.
TEST_F(TriggerTest, EnterAndExitComeAtTheStepTheShapesTouchAndPart) {
    Layers::Define(8, "Enemy");
    Layers::Define(9, "EnemyBullet");
    Physics2D::IgnoreLayerCollision(8, 9);
    // One way of moving or changing the mover. The target is a box of side 1 at x = 1, turned 30
    // degrees. Along y = 0 a mover of radius 0.3 touches it while its centre is within 0.8 / cos
    // 30 = 0.924, so from about x = 0.076 to 1.924.
    struct Case {
        const char* name;
        int steps;
        // Called before each step with the step number; `mover` is the collider's object.
        std::function<void(int step, GameObject* mover, CircleCollider2D* c)> act;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The first case runs 420 steps of 0.01 from x = -1.5 to 2.7, through the whole touching
    // range, giving one enter and one exit.
    const Case cases[] = {
        {"creeps 0.01 a step through the box", 420,
         [](int, GameObject* m, CircleCollider2D*) { m->transform()->Translate({0.01f, 0, 0}, true); }},
        {"creeps back and forth across the edge", 120,
         [](int s, GameObject* m, CircleCollider2D*) {
             // Ten steps forward reach 0.12 and ten back reach -0.01, on either side of the edge
             // near 0.076. Each round gains 0.04, so the crossings fall at different places.
             if (s == 0) m->transform()->SetPosition(Vector3(-0.05f, 0, 0));
             m->transform()->Translate({(s / 10) % 2 ? -0.013f : 0.017f, 0, 0}, true);
         }},
        {"fast, 0.45 a step", 20,
         [](int, GameObject* m, CircleCollider2D*) { m->transform()->Translate({0.45f, 0, 0}, true); }},
        {"teleports in, out, far away and back", 8,
         [](int s, GameObject* m, CircleCollider2D*) {
             // Eight positions for eight steps: a higher step count would read past the array. The
             // repeated 1.0 must give no event, since the mover is already inside.
             const float xs[] = {0.9f, -3, 1.2f, 500, 1.0f, 1.0f, -500, 0.95f};
             m->transform()->SetPosition(Vector3(xs[s], 0, 0));
         }},
        {"grows and shrinks in place", 40,
         [](int s, GameObject* m, CircleCollider2D* c) {
             // From x = -0.6 the box's nearest corner is about 0.935 away. The radius reaches 0.95
             // at step 18 and is back to 0.90 at step 23, so the touch lasts from step 18 to 22
             // without any movement.
             if (s == 0) m->transform()->SetPosition(Vector3(-0.6f, 0, 0));
             c->SetRadius(0.05f + 0.05f * float(s < 20 ? s : 40 - s));
         }},
        {"scaled in place", 30,
         [](int s, GameObject* m, CircleCollider2D*) {
             if (s == 0) m->transform()->SetPosition(Vector3(0, 0, 0));
             // The box is about 0.366 from the mover's centre. Scale 1.2 gives radius 0.36, just
             // short; scale 1.3 at step 11 gives 0.39 and touches, until step 20 returns to 1.2.
             m->transform()->SetLocalScale(Vector3(0.2f + 0.1f * float(s < 15 ? s : 30 - s)));
         }},
        {"carried by its parent", 60,
         [](int s, GameObject* m, CircleCollider2D*) {
             Transform* parent = m->transform()->Parent();
             // Sixty steps of 0.05 carry the mover from -1.5 to 1.5 in world space, while its
             // local position stays fixed. It ends inside the target, so this case has an enter
             // without an exit.
             if (s == 0) { m->transform()->SetLocalPosition({-1.5f, 0, 0}); parent->SetPosition(Vector3(0, 0, 0)); }
             parent->Translate({0.05f, 0, 0}, true);
         }},
        {"layer changes while still inside", 10,
         [](int s, GameObject* m, CircleCollider2D*) {
             if (s == 0) m->transform()->SetPosition(Vector3(0.8f, 0, 0));
             // Steps 1, 4 and 7 put the mover on layer 9, which ignores the target's layer 8. The
             // shapes overlap throughout, so the events come from the layer alone.
             m->SetLayer(s % 3 == 1 ? 9 : 0);
         }},
        {"not a number and back", 6,
         [nan](int s, GameObject* m, CircleCollider2D*) {
             // Odd steps set the x position to NaN, which must end the overlap; even steps return
             // to 0.9, inside the target, and must start it again.
             m->transform()->SetPosition(s % 2 ? Vector3(nan, 0, 0) : Vector3(0.9f, 0, 0));
         }},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        World::Reset();
        auto* parent = GameObject::Create("parent");
        Probe *pm, *pt;
        CircleCollider2D* cm;
        BoxCollider2D* ct;
        auto* mover = Make("mover", {-1.5f, 0}, &pm, &cm);
        mover->transform()->SetParent(parent->transform());
        cm->SetRadius(0.3f);
        auto* target = Make<BoxCollider2D>("target", {1, 0}, &pt, &ct);
        target->SetLayer(8);
        target->transform()->SetEulerAngles({0, 0, 30});
        int enters = 0, exits = 0;
        for (int s = 0; s < tc.steps; ++s) {
            tc.act(s, mover, cm);
            Steps(1);
            // The reference answer joins the exact shape test with the layer matrix, because
            // shapes that touch on ignored layers must count as apart.
            bool touching = cm->IsTouching(ct) && Physics2D::GetIgnoreLayerCollision(mover->Layer(), 8) == false;
            // The difference may be only 0 or 1, so a doubled enter or a lost exit shows at the
            // very step it happens.
            EXPECT_EQ(pm->Count("enter:target") - pm->Count("exit:target"), touching ? 1 : 0) << "step " << s;
            // Equal lengths show that both sides hear of each change in the same step.
            EXPECT_EQ(pt->log.size(), pm->log.size()) << "step " << s;
            enters = pm->Count("enter:target");
            exits = pm->Count("exit:target");
        }
        // Without this a case whose mover never arrived would pass with two empty logs.
        EXPECT_GT(enters, 0) << "the case must reach the target";
        EXPECT_GE(enters, exits);
    }
}

// Pairs that begin in the same step enter in the order the colliders were enabled, whatever
// their places or the order the broad phase meets them in.
TEST_F(TriggerTest, PairsBegunTogetherEnterInEnableOrder) {
    Probe* pm;
    auto* mover = Make("mover", {-10, 0}, &pm);
    std::vector<CircleCollider2D*> targets;
    // The heights follow neither the creation order nor the enable order, so an order taken from
    // position would be caught.
    const float ys[] = {0.3f, -0.3f, 0.1f, -0.1f};
    for (int i = 0; i < 4; ++i) {
        CircleCollider2D* c;
        Make("t" + std::to_string(i), {0, ys[i]}, nullptr, &c);
        targets.push_back(c);
    }
    // Enable order: t2, t0, t3, t1.
    for (auto* c : targets) c->SetEnabled(false);
    for (int i : {2, 0, 3, 1}) targets[size_t(i)]->SetEnabled(true);
    // The targets are stepped once while the mover is far away, so all four overlaps with it begin
    // together at the next step.
    Steps(1);
    mover->transform()->SetPosition(Vector3(0, 0, 0));
    Steps(1);
    EXPECT_EQ(pm->log, (std::vector<std::string>{"enter:t2", "enter:t0", "enter:t3", "enter:t1"}));
}

// The query trees keep enlarged boxes and rebuild them only when a collider leaves its own:
// ray casts and overlap queries still see every collider exactly where it is now.
TEST_F(TriggerTest, QueriesFindCollidersThatCreptOrJumped) {
    CircleCollider2D* c;
    auto* go = Make("creeper", {0, 0}, nullptr, &c);
    c->SetRadius(0.1f);
    for (int s = 0; s < 150; ++s) {
        go->transform()->Translate({0.01f, 0, 0}, true);
        Steps(1);
        // Where the creeper should be after s + 1 moves of 0.01.
        float x = 0.01f * float(s + 1);
        ASSERT_EQ(Physics2D::OverlapPoint({x, 0}), c) << "step " << s;
        // This point is 0.05 outside the circle of radius 0.1. It would be hit if the enlarged box
        // were taken for the shape.
        ASSERT_EQ(Physics2D::OverlapPoint({x - 0.15f, 0}), nullptr) << "step " << s;
        ASSERT_EQ(Physics2D::Raycast({x, 5}, {0, -1}, 10).collider, c) << "step " << s;
    }
    go->transform()->SetPosition(Vector3(300, -40, 0));
    Steps(1);
    EXPECT_EQ(Physics2D::OverlapPoint({300, -40}), c);
    // The creeping ended at x = 1.5, so nothing may be found there after the jump.
    EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 0}), nullptr);
    go->transform()->SetPosition(Vector3(300, -39.5f, 0));  // a small move after the jump
    Steps(1);
    EXPECT_EQ(Physics2D::OverlapPoint({300, -39.5f}), c);
    c->SetRadius(2);
    Steps(1);
    // The point is 1.9 from the centre: inside radius 2, and outside again once the radius returns
    // to 0.1. The collider itself does not move between the checks.
    EXPECT_EQ(Physics2D::OverlapPoint({301.9f, -39.5f}), c);
    c->SetRadius(0.1f);
    Steps(1);
    EXPECT_EQ(Physics2D::OverlapPoint({301.9f, -39.5f}), nullptr);
    EXPECT_EQ(Physics2D::Raycast({290, -39.5f}, {1, 0}, 20).collider, c);
}

// Trees are brought up to date when a query reads them: many steps of colliders coming, moving
// and going with no query between, then the queries see exactly the colliders there are now.
TEST_F(TriggerTest, QueriesAfterManyStepsWithoutOneSeeTheColliders) {
    CircleCollider2D* c;
    auto* creeper = Make("creeper", {0, 0}, nullptr, &c);
    c->SetRadius(0.1f);
    std::vector<GameObject*> swarm;
    // No query is made inside this loop; one added here would bring the trees up to date and
    // defeat the test.
    for (int s = 0; s < 400; ++s) {
        // It creeps, then jumps and stays while the others keep coming and going.
        if (s < 200) creeper->transform()->Translate({0.01f, 0.005f, 0}, true);
        if (s == 200) creeper->transform()->SetPosition(Vector3(50, 50, 0));
        auto* go = GameObject::Create("swarm");
        go->transform()->SetPosition(Vector3(float(s % 20), -5, 0));
        go->AddComponent<CircleCollider2D>()->SetRadius(0.2f);
        swarm.push_back(go);
        for (auto* g : swarm) g->transform()->Translate({0, -0.05f, 0}, true);
        // At most 30 swarm objects survive a step, the oldest being destroyed first, so the last
        // query expects 30.
        if (swarm.size() > 30) {
            World::Get().DestroyImmediate(swarm.front());
            swarm.erase(swarm.begin());
        }
        Steps(1);
    }
    EXPECT_EQ(Physics2D::OverlapPoint({50, 50}), c);
    // The creep of 200 steps ended at (2, 1), the place it left by jumping to (50, 50).
    EXPECT_EQ(Physics2D::OverlapPoint({2, 1}), nullptr);
    EXPECT_EQ(Physics2D::Raycast({50, 60}, {0, -1}, 20).collider, c);
    for (auto* g : swarm) {
        Vector3 p = g->transform()->Position();
        // Objects sharing an x were made 20 steps apart and so lie 1.0 apart in y, against a
        // radius of 0.2. A point at each centre can therefore meet only that object's own
        // collider.
        EXPECT_EQ(Physics2D::OverlapPoint({p.x, p.y}), g->GetComponent<Collider2D>());
    }
    // The creeper at (50, 50) is about 72 away from this centre and stays out of the count.
    EXPECT_EQ(int(Physics2D::OverlapCircleAll({10, -10}, 30).size()), 30);
}

// --- exact shapes ------------------------------------------------------------------

TEST_F(TriggerTest, NearMissesThatBoxesWouldCountDoNotTrigger) {
    // Box2D pads tree boxes by 0.1 and gives polygons a 0.01 skin; neither may leak through.
    struct Case { const char* name; std::function<void()> build; bool touching; };
    // Each case builds two colliders whose true gap or overlap is known. In the rotated box case
    // the circle is about 0.35 from the diamond's side with radius 0.1, though their bounding
    // boxes overlap. In the triangle case the slanted side is 0.141 away, again more than 0.1.
    const Case cases[] = {
        {"boxes 0.005 apart", [] {
             auto* a = GameObject::Create("a"); a->AddComponent<BoxCollider2D>();
             auto* b = GameObject::Create("b"); b->transform()->SetPosition(Vector3(1.005f, 0, 0));
             b->AddComponent<BoxCollider2D>(); }, false},
        {"boxes sharing an edge region", [] {
             auto* a = GameObject::Create("a"); a->AddComponent<BoxCollider2D>();
             auto* b = GameObject::Create("b"); b->transform()->SetPosition(Vector3(0.99f, 0, 0));
             b->AddComponent<BoxCollider2D>(); }, true},
        {"circle near a rotated box's corner region", [] {
             auto* a = GameObject::Create("a"); a->AddComponent<BoxCollider2D>();
             a->transform()->SetEulerAngles({0, 0, 45});  // diamond, half-diagonal 0.707
             auto* b = GameObject::Create("b"); b->transform()->SetPosition(Vector3(0.6f, 0.6f, 0));
             b->AddComponent<CircleCollider2D>()->SetRadius(0.1f); }, false},
        {"circles 0.05 apart", [] {
             auto* a = GameObject::Create("a"); a->AddComponent<CircleCollider2D>();
             auto* b = GameObject::Create("b"); b->transform()->SetPosition(Vector3(1.05f, 0, 0));
             b->AddComponent<CircleCollider2D>(); }, false},
        {"triangle and circle", [] {
             auto* a = GameObject::Create("a");
             a->AddComponent<PolygonCollider2D>()->SetPoints({{0, 0}, {1, 0}, {0, 1}});
             auto* b = GameObject::Create("b"); b->transform()->SetPosition(Vector3(0.6f, 0.6f, 0));
             b->AddComponent<CircleCollider2D>()->SetRadius(0.1f); }, false},
        {"scaled circle reaches", [] {
             auto* a = GameObject::Create("a"); a->AddComponent<CircleCollider2D>();
             // The larger axis scale sets a circle's radius: 0.5 x 2 = 1, and 1 + 0.5 reaches past
             // the distance of 1.4.
             a->transform()->SetLocalScale({2, 1, 1});  // radius 1
             auto* b = GameObject::Create("b"); b->transform()->SetPosition(Vector3(1.4f, 0, 0));
             b->AddComponent<CircleCollider2D>(); }, true},
        {"offset moves the shape", [] {
             auto* a = GameObject::Create("a"); a->AddComponent<CircleCollider2D>()->SetOffset({2, 0});
             auto* b = GameObject::Create("b"); b->transform()->SetPosition(Vector3(2.9f, 0, 0));
             b->AddComponent<CircleCollider2D>(); }, true},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        World::Reset();
        tc.build();
        Steps(1);
        // Just two colliders exist in each case, so the count is either 0 or 1.
        EXPECT_EQ(World::Get().Service<Physics2DWorld>().OverlapCount(), tc.touching ? 1 : 0);
    }
}

// The offset is scaled and turned together with the shape: 1 becomes 2 under the x scale of 2,
// putting the centre at 10 + 2 = 12.
TEST_F(TriggerTest, BoundsFollowScaleRotationAndOffset) {
    auto* go = GameObject::Create("box");
    auto* box = go->AddComponent<BoxCollider2D>();
    box->SetSize({2, 1});
    box->SetOffset({1, 0});
    go->transform()->SetPosition(Vector3(10, 5, 0));
    go->transform()->SetLocalScale({2, 3, 1});  // box 4 x 3 centred 2 to the right
    Bounds b = box->GetBounds();
    EXPECT_NEAR(b.center.x, 12, 1e-4);
    EXPECT_NEAR(b.center.y, 5, 1e-4);
    EXPECT_NEAR(b.size().x, 4, 1e-4);
    EXPECT_NEAR(b.size().y, 3, 1e-4);
    // A quarter turn sends the offset of 2 upwards, so the centre goes to (10, 7), and width and
    // height change places.
    go->transform()->SetEulerAngles({0, 0, 90});
    b = box->GetBounds();
    EXPECT_NEAR(b.center.x, 10, 1e-4);
    EXPECT_NEAR(b.center.y, 7, 1e-4);
    EXPECT_NEAR(b.size().x, 3, 1e-4);
    EXPECT_NEAR(b.size().y, 4, 1e-4);
}

TEST_F(TriggerTest, PolygonOutlinesAreChecked) {
    auto* go = GameObject::Create("poly");
    auto* p = go->AddComponent<PolygonCollider2D>();
    // An outline needs at least three points.
    EXPECT_FALSE(p->SetPoints({{0, 0}, {1, 0}}));
    EXPECT_FALSE(p->SetPoints({{0, 0}, {2, 0}, {1, 0.2f}, {2, 2}, {0, 2}}));  // dent
    // Nine points are one more than Box2D's usual limit of eight, and these also all coincide.
    EXPECT_FALSE(p->SetPoints(std::vector<Vector2>(9, {0, 0})));
    EXPECT_TRUE(p->SetPoints({{0, 1}, {1, 0}, {0, -1}, {-1, 0}}));  // clockwise is fine
    // The diamond holds the points with |x| + |y| up to 1: 0.8 is inside, 1.2 is outside.
    EXPECT_TRUE(p->OverlapPoint({0.4f, 0.4f}));
    EXPECT_FALSE(p->OverlapPoint({0.6f, 0.6f}));
    // A 5-point star turns the same way at every corner yet is not convex.
    std::vector<Vector2> star;
    for (int i = 0; i < 5; ++i) {
        // Each corner is 144 degrees on from the last, so five of them go round twice. A check of
        // turning direction alone would accept the star.
        float a = float(i) * 4 * PI / 5;
        star.push_back({std::cos(a), std::sin(a)});
    }
    EXPECT_FALSE(PolygonCollider2D::IsConvexOutline(star));
}

// --- queries ------------------------------------------------------------------------

TEST_F(TriggerTest, RaycastAllReturnsEveryHitNearestFirst) {
    // Made out of order on purpose.
    auto box = [](const char* name, float x) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(Vector3(x, 0, 0));
        return go->AddComponent<BoxCollider2D>();
    };
    auto* far = box("far", 9);
    auto* near = box("near", 3);
    auto* mid = box("mid", 6);
    auto* circle = GameObject::Create("circle");
    circle->transform()->SetPosition(Vector3(12, 0.3f, 0));
    circle->AddComponent<CircleCollider2D>();
    box("behind", -3);
    // The direction has length 2, yet distances are measured in world units. The box at -3 lies
    // behind the origin and is not hit.
    auto hits = Physics2D::RaycastAll({0, 0}, {2, 0}, 100);  // direction need not be unit
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits[0].collider, near);
    EXPECT_EQ(hits[1].collider, mid);
    EXPECT_EQ(hits[2].collider, far);
    EXPECT_EQ(hits[3].collider->gameObject()->Name(), "circle");
    // The near box is centred at 3 with half width 0.5, so its face is met at 2.5, and the normal
    // points back towards the origin.
    EXPECT_NEAR(hits[0].distance, 2.5f, 1e-4);
    EXPECT_NEAR(hits[0].point.x, 2.5f, 1e-4);
    EXPECT_NEAR(hits[0].normal.x, -1, 1e-4);
    EXPECT_NEAR(hits[1].distance, 5.5f, 1e-4);
    // The circle's centre is 0.3 above the ray, so it is entered 0.4 before x = 12, at 11.6.
    EXPECT_NEAR(hits[3].distance, 12 - std::sqrt(0.25f - 0.09f), 1e-3);
    // The fraction is relative to the ray's length: 2.5 / 100.
    EXPECT_NEAR(hits[0].fraction, 0.025f, 1e-5);
    // A short ray stops before the far ones; Raycast gives the nearest only.
    EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}, 6).size(), 2u);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}).collider, near);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 1}, 100));
    // A direction of zero length gives no hit rather than an error.
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0}, 100));
    // Layer mask.
    mid->gameObject()->SetLayer(8);
    near->gameObject()->SetLayer(2);  // "Ignore Raycast" is left out by default
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}).collider, mid);
    // Clearing bit 8 from the default mask drops mid, while near is already left out through layer
    // 2, so the far box comes first.
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 100, ~(1u << 8) & Physics2D::DefaultRaycastLayers).collider, far);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 100, Physics2D::AllLayers).collider, near);
}

// The lasers of hunters, snipers and boss cores: a 50-unit ray down from the muzzle, walking the
// hits to the first object tagged "Player".
TEST_F(TriggerTest, FiftyUnitLaserFindsThePlayerBehindOtherThings) {
    auto* enemy = GameObject::Create("enemy");
    enemy->transform()->SetPosition(Vector3(0, 10, 0));
    enemy->transform()->SetEulerAngles({0, 0, 30});  // aims down-right
    enemy->AddComponent<CircleCollider2D>();
    auto* muzzle = GameObject::Create("muzzle", enemy->transform());
    muzzle->transform()->SetLocalPosition({0, -0.2f, 0});  // inside the enemy's own collider
    Vector2 dir = Vector2(enemy->transform()->Down());
    // Puts a tagged circle with its centre a given distance along the ray, so its expected hit
    // distance is that value minus 0.5.
    auto place = [&](const char* name, const char* tag, float along) {
        auto* go = GameObject::Create(name);
        go->SetTag(tag);
        go->transform()->SetPosition(Vector3(Vector2(muzzle->transform()->Position()) + dir * along, 0));
        go->AddComponent<CircleCollider2D>();
        return go;
    };
    // Relies on the hits being sorted nearest first to find the closest player. The distance is
    // written only on success, so after a false result it still holds the earlier value.
    auto laserEnd = [&](float* hitDistance) {
        Vector2 from = Vector2(muzzle->transform()->Position());
        for (auto& h : Physics2D::RaycastAll(from, dir, 50)) {
            if (h.collider->CompareTag("Player")) { *hitDistance = h.distance; return true; }
        }
        return false;
    };
    place("bullet", "EnemyBullet", 20);
    auto* player = place("player", "Player", 40);
    float d = -1;
    auto hits = Physics2D::RaycastAll(Vector2(muzzle->transform()->Position()), dir, 50);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->gameObject(), enemy);  // starts inside: distance 0
    EXPECT_EQ(hits[0].distance, 0);
    EXPECT_TRUE(laserEnd(&d));
    EXPECT_NEAR(d, 39.5f, 1e-3);
    // The near edge is at 50.6 - 0.5 = 50.1, just past the ray's end. At 50.3 it is at 49.8 and is
    // hit, though the centre is still beyond 50.
    player->transform()->SetPosition(Vector3(Vector2(muzzle->transform()->Position()) + dir * 50.6f, 0));
    EXPECT_FALSE(laserEnd(&d)) << "beyond 50 units";
    player->transform()->SetPosition(Vector3(Vector2(muzzle->transform()->Position()) + dir * 50.3f, 0));
    EXPECT_TRUE(laserEnd(&d)) << "its edge is inside 50 units";
    EXPECT_NEAR(d, 49.8f, 1e-3);
}

TEST_F(TriggerTest, OverlapCircleFiltersByLayerAndIsExact) {
    int enemy = 8, block = 9;
    auto make = [](const char* name, Vector2 p, int layer, float r) {
        auto* go = GameObject::Create(name);
        go->SetLayer(layer);
        go->transform()->SetPosition(Vector3(p, 0));
        go->AddComponent<CircleCollider2D>()->SetRadius(r);
        return go;
    };
    make("enemyFar", {1.5f, 0}, enemy, 0.4f);
    make("enemyNear", {0, 1.2f}, enemy, 0.4f);
    make("block", {-0.5f, 0}, block, 0.4f);
    // The gap is 2.45 - 0.4 = 2.05 against a search radius of 2. With a padding of 0.1 it would
    // shrink to 1.95 and count wrongly.
    make("justOut", {0, -2.45f}, enemy, 0.4f);  // 0.05 beyond: inside Box2D's padded box
    auto* rotated = GameObject::Create("diamond");
    rotated->SetLayer(enemy);
    // The centre is about 3.11 away and a flat side faces the origin, so the shape begins at about
    // 2.61, outside the search.
    rotated->transform()->SetPosition(Vector3(-2.2f, -2.2f, 0));
    rotated->transform()->SetEulerAngles({0, 0, 45});
    rotated->AddComponent<BoxCollider2D>();  // its box reaches the circle, its shape does not
    // Homing search: at most one per layer, nearest first.
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 2, 1u << enemy)->gameObject()->Name(), "enemyNear");
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 2, 1u << block)->gameObject()->Name(), "block");
    auto all = Physics2D::OverlapCircleAll({0, 0}, 2, 1u << enemy);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1]->gameObject()->Name(), "enemyFar");
    EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 2).size(), 3u);
    // Contact filter form (the ship's push-back test).
    std::vector<Collider2D*> hits;
    ContactFilter2D filter;
    // A filter left at its defaults restricts nothing, so it finds the same three as the search
    // without a mask.
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 2, filter, hits), 3);
    filter.SetLayerMask(1u << block);
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 2, filter, hits), 1);
    EXPECT_EQ(hits[0]->gameObject()->Name(), "block");
    // The objects lie at z = 0, outside the depth range 1 to 2, so even the matching layer yields
    // none.
    filter.SetLayerMask(1u << enemy).SetDepth(1, 2);
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 2, filter, hits), 0);
    EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 0.3f})->gameObject()->Name(), "enemyFar");
    EXPECT_EQ(Physics2D::OverlapPoint({5, 5}), nullptr);
}

TEST_F(TriggerTest, QueriesSeeMovesMadeThisFrame) {
    auto* go = GameObject::Create("mover");
    go->AddComponent<CircleCollider2D>();
    Steps(1);
    // No step follows this move: the queries below must pick up the new position themselves and
    // must not answer from the old one.
    go->transform()->SetPosition(Vector3(10, 0, 0));
    EXPECT_NE(Physics2D::OverlapCircle({10, 0}, 0.1f), nullptr);
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 0.1f), nullptr);
}

// Fields drive loading and cloning; a minimal reading visitor stands in for the template loader.
struct MapReader : FieldVisitor {
    // Values to hand out by field name. A field that has no entry keeps the value it already has,
    // so a test fills in only what it wants to change.
    std::map<std::string, float> floats;
    std::map<std::string, bool> bools;
    std::map<std::string, std::vector<std::string>> strings;
    std::vector<Vector2> points;
    bool IsReading() const override { return true; }
    void Visit(const char* n, bool& v) override { if (auto it = bools.find(n); it != bools.end()) v = it->second; }
    void Visit(const char*, int&) override {}
    void Visit(const char* n, float& v) override { if (auto it = floats.find(n); it != floats.end()) v = it->second; }
    // Ignores the field name: strings are served in order from the array that is open, and outside
    // such an array the value is left alone.
    void Visit(const char* n, std::string& v) override {
        if (current && idx < current->size()) v = (*current)[idx++];
        (void)n;
    }
    // Takes the next point for whichever Vector2 is visited, regardless of its name, until the
    // points run out.
    void Visit(const char*, Vector2& v) override { if (pi < points.size()) v = points[pi++]; }
    void Visit(const char*, Vector3&) override {}
    void Visit(const char*, Vector4&) override {}
    void Visit(const char*, Color&) override {}
    void VisitRef(const char*, RefBase&, const RefType&) override {}
    void VisitAsset(const char*, AssetRefBase&) override {}
    bool BeginObject(const char*) override { return true; }
    void EndObject() override {}
    // Returns the length the array should take. A known string list is opened and read from its
    // start, "points" takes the length of the point list even when that is empty, and other arrays
    // keep their current length.
    size_t BeginArray(const char* n, size_t cur) override {
        if (auto it = strings.find(n); it != strings.end()) { current = &it->second; idx = 0; return it->second.size(); }
        if (std::string(n) == "points") return points.size();
        return cur;
    }
    // Closing the list stops later strings from drawing on it.
    void EndArray() override { current = nullptr; }
    std::vector<std::string>* current = nullptr;
    // idx restarts with each string list, but pi never does, so one reader serves the points for a
    // single pass.
    size_t idx = 0, pi = 0;
};

TEST_F(TriggerTest, CollidersAndFiltersLoadFromFields) {
    Layers::Define(8, "Enemy");
    Layers::Define(10, "Block");
    // The object is held under construction until FinishConstruction below, so the fields are read
    // before its colliders are expected to take part.
    auto* go = World::Get().CreateGameObject("loaded", nullptr, true);
    auto* c = static_cast<CircleCollider2D*>(go->AddComponentByName("CircleCollider2D"));
    ASSERT_NE(c, nullptr);
    LogCapture logs;
    MapReader r;
    r.floats["radius"] = 2;
    r.bools["isTrigger"] = false;
    c->Fields(r);
    EXPECT_EQ(c->Radius(), 2);
    // The file asked for false. The collider stays a trigger and a warning is logged instead of
    // the field being obeyed.
    EXPECT_TRUE(c->IsTrigger());
    EXPECT_TRUE(logs.Contains("every collider of this game is a trigger", LogLevel::Warning));
    auto* poly = static_cast<PolygonCollider2D*>(go->AddComponentByName("PolygonCollider2D"));
    MapReader bad;
    // Two points make no outline, so the polygon is marked invalid and the error names both the
    // object and the field.
    bad.points = {{0, 0}, {1, 1}};
    poly->Fields(bad);
    EXPECT_FALSE(poly->IsValid());
    EXPECT_TRUE(logs.Contains("'loaded': PolygonCollider2D field 'points'", LogLevel::Error));
    World::Get().FinishConstruction(go);
    // The invalid polygon still counts as a collider, but the query that follows finds only the
    // circle, whose radius of 2 covers x = 1.9.
    EXPECT_EQ(World::Get().Service<Physics2DWorld>().ColliderCount(), 2);
    EXPECT_EQ(Physics2D::OverlapCircleAll({1.9f, 0}, 0.01f).size(), 1u) << "the bad polygon is not there";

    ContactFilter2D f;
    MapReader fr;
    fr.strings["layers"] = {"Enemy", "Block", "Ghost"};
    f.Fields(fr);
    EXPECT_TRUE(f.useLayerMask);
    // The two known names set bits 8 and 10, giving 256 + 1024 = 1280. The unknown one is logged
    // and adds no bit.
    EXPECT_EQ(f.layerMask, (1u << 8) | (1u << 10));
    EXPECT_TRUE(logs.Contains("unknown layer \"Ghost\"", LogLevel::Error));
}

}  // namespace

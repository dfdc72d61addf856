/*
 * Pins down the order in which the engine calls component hooks, resumes routines and raises
 * events. Recorder appends its hooks to the vector behind gLog, which the CoreTest fixture points
 * at its own log for the length of a test. Tests build objects, step frames by hand and compare
 * the whole log, so an extra hook fails just as a missing one does. Routine tests count
 * resumptions or record steps instead, choosing frame counts that pass the wait by a clear margin.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/RoutineScheduler.h"

using namespace sw;

namespace {

// Null between tests, when Note drops what it is given.
std::vector<std::string>* gLog = nullptr;

class Recorder : public Behaviour {
    SW_COMPONENT(Recorder)
public:
    std::string tag = "r";
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Note(const char* what) { if (gLog) gLog->push_back(tag + ":" + what); }
};

class CoreTest : public ::testing::Test {
protected:
    // The old world goes before logging starts, so its hooks cannot land in this test's log.
    void SetUp() override { World::Reset(); gLog = &log; }
    // Reset comes first, while log is still alive to take hooks. The pointer is then cleared
    // because log dies with the fixture.
    void TearDown() override { World::Reset(); gLog = nullptr; }
    void Frames(int n, float dt = 1.0f / 60.0f) { for (int i = 0; i < n; ++i) World::Get().Step(dt); }
    std::vector<std::string> log;
};

TEST_F(CoreTest, LifecycleOrderAndDeferredDestroy) {
    auto* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    EXPECT_EQ(log, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:Start", "r:Update"}));
    // A Ref turns false once its object is gone, so it can still be tested where the raw pointer r
    // would dangle.
    Ref<Recorder> ref = r;
    log.clear();
    Destroy(go);
    EXPECT_TRUE(ref);  // still there until the end of the frame
    Frames(1);
    EXPECT_FALSE(ref);
    // There is no r:Update: an object already marked for destruction is not updated in the frame
    // that removes it.
    EXPECT_EQ(log, (std::vector<std::string>{"r:OnDisable", "r:OnDestroy"}));
}

class Spawner : public Behaviour {
public:
    void Update() override {
        // Limits the spawner to one child, so the second frame's log shows that child alone.
        if (!spawned) {
            spawned = true;
            auto* child = GameObject::Create("late")->AddComponent<Recorder>();
            child->tag = "late";
        }
    }
    bool spawned = false;
};

TEST_F(CoreTest, ObjectCreatedDuringUpdateStartsNextFrame) {
    GameObject::Create("s")->AddComponent<Spawner>();
    Frames(1);
    // Made during Update: Awake and OnEnable at once, Start and Update only next frame.
    // (the tag is set after AddComponent, so Awake and OnEnable still log the default tag)
    EXPECT_EQ(log, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"r:Awake", "r:OnEnable", "late:Start", "late:Update"}));
}

TEST_F(CoreTest, ActivationCascade) {
    auto* parent = GameObject::Create("p");
    auto* child = GameObject::Create("c", parent->transform());
    auto* r = child->AddComponent<Recorder>();
    // Turns off the parent alone; the child's own flag stays set and it is inactive only through
    // its parent.
    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    child->SetActive(false);
    parent->SetActive(true);
    EXPECT_FALSE(child->ActiveInHierarchy());
    child->SetActive(true);
    EXPECT_TRUE(r->IsActiveAndEnabled());
    // One OnDisable and one more OnEnable for four SetActive calls: hooks fire only when the
    // effective state changes. Switching the child off under an inactive parent, or the parent on
    // above an inactive child, logs nothing. No Start appears because no frame was stepped.
    EXPECT_EQ(log, (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:OnDisable", "r:OnEnable"}));
}

class Waiter : public Behaviour {
public:
    int scaled = 0, real = 0;
    Routine Scaled() { co_await Wait(0.5f); ++scaled; }
    Routine Real() { co_await WaitRealtime(0.5f); ++real; }
};

TEST_F(CoreTest, RoutinesUnderTimeScaleZero) {
    auto* w = GameObject::Create("w")->AddComponent<Waiter>();
    w->StartRoutine(w->Scaled());
    w->StartRoutine(w->Real());
    Time::timeScale = 0;
    // 60 frames are one second of real time, twice the wait, while scaled time stands still.
    Frames(60);
    EXPECT_EQ(w->scaled, 0);
    EXPECT_EQ(w->real, 1);
    Time::timeScale = 1;
    // 40 frames are about 0.67 s of scaled time, enough for the 0.5 s wait that made no progress
    // during the pause.
    Frames(40);
    EXPECT_EQ(w->scaled, 1);
}

class Nested : public Behaviour {
public:
    std::vector<int> steps;
    Routine Inner() { steps.push_back(2); co_await NextFrame(); steps.push_back(3); }
    // The numbers give the expected order. Starting Outer runs straight into Inner up to its first
    // wait (1, 2). On the next frame Inner finishes (3) and Outer goes on in that same frame (4),
    // then waits 10 s before 5.
    Routine Outer() { steps.push_back(1); co_await Inner(); steps.push_back(4); co_await Wait(10); steps.push_back(5); }
};

TEST_F(CoreTest, NestedRoutineAndStopOnDeactivate) {
    auto* n = GameObject::Create("n")->AddComponent<Nested>();
    n->StartRoutine(n->Outer());
    EXPECT_EQ(n->steps, (std::vector<int>{1, 2}));
    Frames(1);
    EXPECT_EQ(n->steps, (std::vector<int>{1, 2, 3, 4}));
    n->gameObject()->SetActive(false);
    n->gameObject()->SetActive(true);
    // 700 frames are about 11.7 s, longer than the 10 s wait, so a routine that survived
    // deactivation would have added 5.
    Frames(700);
    EXPECT_EQ(n->steps, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(World::Get().Routines().Count(), 0u);
}

TEST_F(CoreTest, EventSemantics) {
    Event<int> ev;
    std::vector<std::string> calls;
    uint64_t late = 0;
    uint64_t a = ev.Add([&](int v) {
        calls.push_back("a" + std::to_string(v));
        // The v == 1 test limits this to one level: the nested raise calls the same handler with
        // 2, which neither adds nor raises again.
        if (v == 1) { late = ev.Add([&](int x) { calls.push_back("late" + std::to_string(x)); }); ev.Raise(2); }
    });
    ev.Raise(1);
    // The outer raise keeps its snapshot; the nested raise began after the add and sees it.
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "a2", "late2"}));
    calls.clear();
    ev.Remove(a);
    ev.Raise(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"late3"}));
    ev.Remove(late);

    auto* owner = GameObject::Create("o")->AddComponent<Recorder>();
    int bound = 0;
    // Passing an owner ties the handler to it: once the owner is destroyed, the second raise no
    // longer calls it and bound stays at 1.
    ev.Add([&](int) { ++bound; }, owner);
    ev.Raise(0);
    World::Get().DestroyImmediate(owner->gameObject());
    ev.Raise(0);
    EXPECT_EQ(bound, 1);
}

}  // namespace

namespace {
class Capturer : public Behaviour {
public:
    int done = 0;
    // Predicates that own heap memory go through named awaiters (the compiler would destroy a
    // temporary one twice); plain captures may stay temporaries.
    Routine Run() {
        // 200 characters are too long for a string's inline buffer, so the predicates below own
        // heap memory.
        std::string big(200, 'x');
        auto sized = WaitUntil([s = big] { return s.size() == 200; });
        co_await sized;
        // False from the start, because s is not empty, so the wait ends without done ever having
        // to change.
        auto notEmpty = WaitWhile([s = big, this] { return s.empty() && done < 0; });
        co_await notEmpty;
        co_await WaitUntil([this] { return done == 0; });
        ++done;
    }
};
}  // namespace

TEST_F(CoreTest, WaitPredicatesWithOwningCaptures) {
    auto* c = GameObject::Create("c")->AddComponent<Capturer>();
    c->StartRoutine(c->Run());
    // The three conditions already hold when they are first tested, so three frames are enough
    // even if each wait costs one.
    Frames(3);
    EXPECT_EQ(c->done, 1);
}

namespace {
class PhaseWaiter : public Behaviour {
public:
    std::vector<std::string>* order = nullptr;
    int endOfFrame = 0, fixed = 0;
    void LateUpdate() override { order->push_back("late"); }
    Routine EachEndOfFrame() {
        // Loops for good; StopAllRoutines is what ends it in the test.
        for (;;) { co_await EndOfFrame(); order->push_back("eof"); ++endOfFrame; }
    }
    Routine EachFixedStep() {
        for (;;) { co_await WaitFixedUpdate(); ++fixed; }
    }
};
}  // namespace

// End-of-frame waits resume after LateUpdate, every frame; fixed waits once per fixed step. These
// passes are skipped when nobody waits, so a routine that starts waiting later must still be seen.
TEST_F(CoreTest, EndOfFrameAndFixedWaits) {
    std::vector<std::string> order;
    auto* w = GameObject::Create("w")->AddComponent<PhaseWaiter>();
    // Must be set before the first frame, since LateUpdate uses the pointer without a null test.
    w->order = &order;
    Frames(2);
    order.clear();
    w->StartRoutine(w->EachEndOfFrame());
    w->StartRoutine(w->EachFixedStep());
    Frames(3, 0.04f);  // two fixed steps of 0.02 s a frame
    EXPECT_EQ(order, (std::vector<std::string>{"late", "eof", "late", "eof", "late", "eof"}));
    EXPECT_EQ(w->endOfFrame, 3);
    EXPECT_EQ(w->fixed, 6);
    w->StopAllRoutines();
    Frames(2, 0.04f);
    EXPECT_EQ(w->endOfFrame, 3);
    EXPECT_EQ(w->fixed, 6);
}

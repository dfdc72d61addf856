// Lifecycle of objects made mid-frame, deferred and timed destruction, routines and their owners.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/RoutineScheduler.h"

using namespace sw;

namespace {

// Set by Fixture for the length of a test; while it is null, Note drops its entries.
std::vector<std::string>* gEvents = nullptr;

// Logs its hooks as "name:Hook@frame".
class Probe : public Behaviour {
public:
    std::string id = "p";
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Note(const char* hook) {
        // Uses the object's name, so objects in one test need different names for Of to tell them
        // apart. The frame number lets a test check when a hook ran as well as in what order.
        if (gEvents) gEvents->push_back(fmt::format("{}:{}@{}", Name(), hook, Time::frameCount));
    }
};

class Fixture : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        gEvents = &events;
    }
    void TearDown() override {
        // Runs while gEvents still points at a live vector, so hooks fired by the reset have
        // somewhere to go.
        World::Reset();
        gEvents = nullptr;
    }
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) World::Get().Step(dt);
    }
    // The events of one object, in order.
    std::vector<std::string> Of(const std::string& name) const {
        std::vector<std::string> out;
        // Keeps entries that start with the name and a colon and cuts that part off: for "late",
        // "late:Awake@2" becomes "Awake@2". The colon keeps one name from matching a longer one
        // that begins with it.
        for (auto& e : events)
            if (e.rfind(name + ":", 0) == 0) out.push_back(e.substr(name.size() + 1));
        return out;
    }
    std::vector<std::string> events;
};

// --- objects created during a frame ----------------------------------------------------

enum class When { FixedUpdate, Update, LateUpdate, Routine };

// Creates one object named "late" in a chosen phase. Its hooks and its routine call Make with
// their own phase, and Make ignores the calls that do not match.
class MakerOf : public Behaviour {
public:
    When when = When::Update;
    bool made = false;
    void Make(When w) {
        // Frame 1 is left out so that the maker's own Start is over and its routine is waiting.
        // The object is then made in frame 2 whichever phase is chosen.
        if (made || w != when || Time::frameCount < 2) return;
        made = true;
        GameObject::Create("late")->AddComponent<Probe>();
    }
    void Start() override { StartRoutine(Loop()); }
    void FixedUpdate() override { Make(When::FixedUpdate); }
    void Update() override { Make(When::Update); }
    void LateUpdate() override { Make(When::LateUpdate); }
    Routine Loop() {
        while (true) {
            // The wait comes first: the routine starts in frame 1 and first reaches Make when it
            // is resumed in frame 2.
            co_await NextFrame();
            Make(When::Routine);
        }
    }
};

struct LateCase {
    When when;
    std::vector<std::string> expected;  // the new object's first hooks
};

// GoogleTest calls this to describe the parameter in its output.
void PrintTo(const LateCase& c, std::ostream* os) { *os << "made in phase " << int(c.when); }

class CreatedMidFrame : public Fixture, public ::testing::WithParamInterface<LateCase> {};

TEST_P(CreatedMidFrame, AwakeEnableAtOnceStartBeforeFirstUpdate) {
    auto* m = GameObject::Create("maker")->AddComponent<MakerOf>();
    m->when = GetParam().when;
    Frames(4);  // 60 fps: one fixed step on most frames (0.02 s per step)
    auto got = Of("late");
    // Cuts the log to the hooks being compared. Taking the smaller size keeps resize from padding
    // a short log with empty strings.
    got.resize(std::min(got.size(), GetParam().expected.size()));
    EXPECT_EQ(got, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Phases, CreatedMidFrame,
    ::testing::Values(
        // Made in a fixed step: started right after it, updated the same frame.
        LateCase{When::FixedUpdate, {"Awake@2", "OnEnable@2", "Start@2", "Update@2", "LateUpdate@2"}},
        // Made in Update, LateUpdate or a routine: Start opens the next frame, before FixedUpdate.
        LateCase{When::Update, {"Awake@2", "OnEnable@2", "Start@3", "FixedUpdate@3", "Update@3"}},
        LateCase{When::LateUpdate, {"Awake@2", "OnEnable@2", "Start@3", "FixedUpdate@3", "Update@3"}},
        LateCase{When::Routine, {"Awake@2", "OnEnable@2", "Start@3", "FixedUpdate@3", "Update@3"}}));

// --- destruction ---------------------------------------------------------------------------

class Killer : public Behaviour {
public:
    Ref<GameObject> victim;
    bool seenInLateUpdate = false;
    bool destroyingFlag = false;
    void Update() override {
        // Tied to frame 2 so that the victim has had a full first frame, Start included.
        if (victim && Time::frameCount == 2) Destroy(victim.Get());
    }
    void LateUpdate() override {
        if (Time::frameCount == 2) {
            // Looks again later in the same frame, after Update has asked for the destruction, to
            // record that the victim exists but is marked.
            seenInLateUpdate = bool(victim);
            destroyingFlag = victim && victim->IsDestroying();
        }
    }
};

TEST_F(Fixture, DestroyTakesEffectAtTheFrameEndWithChildrenFirst) {
    GameObject* parent = GameObject::Create("parent");
    parent->AddComponent<Probe>();
    GameObject::Create("child", parent->transform())->AddComponent<Probe>();
    // Created after the parent, so the parent has had its Update in frame 2 by the time the killer
    // marks it. That is why Update@2 is in the parent's log and LateUpdate@2 is not.
    auto* k = GameObject::Create("killer")->AddComponent<Killer>();
    k->victim = parent;
    Frames(1);
    // Drops the first frame, leaving frame 2 alone to compare.
    events.clear();
    Frames(1);
    EXPECT_TRUE(k->seenInLateUpdate);  // still there for the rest of the frame...
    EXPECT_TRUE(k->destroyingFlag);    // ...marked as going
    EXPECT_FALSE(k->victim);
    EXPECT_FALSE(GameObject::Find("child"));
    // Once marked it gets no more per-frame hooks (no LateUpdate); then children go before parents.
    EXPECT_EQ(Of("parent"), (std::vector<std::string>{"FixedUpdate@2", "Update@2", "OnDisable@2", "OnDestroy@2"}));
    // Two objects with two hooks each make the last four entries of the frame.
    std::vector<std::string> tail(events.end() - 4, events.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"child:OnDisable@2", "child:OnDestroy@2", "parent:OnDisable@2",
                                              "parent:OnDestroy@2"}));
}

TEST_F(Fixture, DestroyingAComponentLeavesItsObject) {
    GameObject* go = GameObject::Create("go");
    Ref<Probe> a = go->AddComponent<Probe>();
    go->AddComponent<Probe>();
    // Destroys one of two Probes. Lookups skip it at once, though the component itself lasts until
    // the frame ends.
    Destroy(a.Get());
    EXPECT_EQ(go->GetComponents<Probe>().size(), 1u);  // already out of lookups
    Frames(1);
    EXPECT_FALSE(a);
    EXPECT_EQ(go->GetComponents<Probe>().size(), 1u);
    EXPECT_TRUE(go->ActiveInHierarchy());
}

// One pass for several kinds finds what a search per kind finds, in its order, and sees components
// added or destroyed after an earlier pass.
class OtherProbe : public Behaviour {};
// Derives from Probe, so a search for Probe must find it too.
class ProbeTwin : public Probe {};

TEST_F(Fixture, SearchingForSeveralKindsMatchesSearchingForEach) {
    GameObject* a = GameObject::Create("a");
    a->AddComponent<Probe>();
    GameObject* b = GameObject::Create("b");
    GameObject* c = GameObject::Create("c");
    c->AddComponent<OtherProbe>();
    c->AddComponent<ProbeTwin>();
    // Inactive, so it must not turn up in the results below.
    GameObject::Create("hidden")->AddComponent<Probe>()->gameObject()->SetActive(false);
    auto both = [] {
        std::vector<std::string> out;
        for (Component* k : World::Get().FindObjectsOfKinds<Probe, OtherProbe>())
            out.push_back(k->gameObject()->Name() + (GameObject::ComponentKinds<Probe, OtherProbe>(k) == 1u ? ":P" : ":O"));
        return out;
    };
    EXPECT_EQ(both(), (std::vector<std::string>{"a:P", "c:O", "c:P"}));
    EXPECT_EQ(World::Get().FindObjectsOfType<Probe>().size(), 2u);
    b->AddComponent<OtherProbe>();   // b had nothing of either kind at the last pass
    Ref<OtherProbe> gone = c->GetComponent<OtherProbe>();
    Destroy(gone.Get());
    // b comes between a and c although its component was added last, so results follow the objects
    // and not the age of components. c:O is gone before the frame has ended.
    EXPECT_EQ(both(), (std::vector<std::string>{"a:P", "b:O", "c:P"}));
    Frames(1);
    EXPECT_EQ(both(), (std::vector<std::string>{"a:P", "b:O", "c:P"}));
}

// The frame counts sit just either side of delay / timeScale * 60: 1 s at scale 1 is 60 frames, 1
// s at scale 0.5 is 120, and 0.5 s at scale 2 is 15. The gap leaves room for rounding as frame
// times are added up.
struct DelayCase {
    float delay, timeScale;
    int aliveAtFrame, goneByFrame;  // frames of 1/60 s
};

void PrintTo(const DelayCase& c, std::ostream* os) { *os << c.delay << " s at time scale " << c.timeScale; }

class TimedDestroy : public Fixture, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(TimedDestroy, GoesAfterScaledSeconds) {
    const DelayCase& c = GetParam();
    Time::timeScale = c.timeScale;
    Ref<GameObject> go = GameObject::Create("timed");
    Destroy(go.Get(), c.delay);
    Destroy(go.Get(), c.delay);  // asking twice changes nothing
    Frames(c.aliveAtFrame);
    EXPECT_TRUE(go);
    // The mark is set when the delay runs out, not when the timed destroy is requested.
    EXPECT_FALSE(go->IsDestroying());
    // Steps only the difference, so the total since the request is goneByFrame.
    Frames(c.goneByFrame - c.aliveAtFrame);
    EXPECT_FALSE(go);
}

INSTANTIATE_TEST_SUITE_P(Delays, TimedDestroy,
                         ::testing::Values(DelayCase{1.0f, 1.0f, 58, 61}, DelayCase{1.0f, 0.5f, 118, 121},
                                           DelayCase{0.5f, 2.0f, 14, 16}));

TEST_F(Fixture, TimedDestroyWaitsWhilePausedAndYieldsToAnEarlierDestroy) {
    Ref<GameObject> go = GameObject::Create("paused");
    Destroy(go.Get(), 0.1f);
    Time::timeScale = 0;
    // 120 frames are 2 s of real time, far beyond the 0.1 s delay, but no scaled time passes.
    Frames(120);
    EXPECT_TRUE(go);
    Time::timeScale = 1;
    // 0.1 s is 6 frames; the seventh allows for rounding.
    Frames(7);
    EXPECT_FALSE(go);

    Ref<GameObject> other = GameObject::Create("other");
    Destroy(other.Get(), 5.0f);
    Destroy(other.Get());
    Frames(1);
    EXPECT_FALSE(other);
    // 400 frames are about 6.7 s, so the 5 s entry comes due after its object has gone.
    Frames(400);  // the pending timed entry finds nothing and is dropped quietly
}

// --- routines and their owners ----------------------------------------------------------------

struct Guard {
    bool* flag;
    ~Guard() { *flag = true; }
};

class Runner : public Behaviour {
public:
    int ticks = 0;
    bool unwound = false;
    int* tickSink = nullptr;    // outlives the runner
    bool* resumeSink = nullptr;
    Routine Tick() {
        // The flag belongs to the Runner, so the routine has to be unwound before the Runner
        // itself is freed.
        Guard g{&unwound};
        while (true) {
            co_await NextFrame();
            ++ticks;
            if (tickSink) ++*tickSink;
        }
    }
    Routine SelfDestruct() {
        // Destruction is deferred, so the routine still runs on to the wait below. Nothing after
        // that wait may run.
        Destroy(gameObject());
        co_await NextFrame();
        if (resumeSink) *resumeSink = true;
    }
};

TEST_F(Fixture, DeactivatingAnAncestorStopsRoutinesAndUnwindsThem) {
    GameObject* parent = GameObject::Create("parent");
    auto* r = GameObject::Create("child", parent->transform())->AddComponent<Runner>();
    r->StartRoutine(r->Tick());
    Frames(3);
    // Starting the routine runs it only as far as its first wait; each frame then resumes it once,
    // so three frames give three ticks.
    EXPECT_EQ(r->ticks, 3);
    parent->SetActive(false);
    EXPECT_TRUE(r->unwound);  // the routine's locals were destroyed at once
    parent->SetActive(true);
    Frames(3);
    EXPECT_EQ(r->ticks, 3);  // not resumed by reactivation
    EXPECT_EQ(World::Get().Routines().Count(), 0u);
}

TEST_F(Fixture, DisablingOnlyTheBehaviourKeepsItsRoutines) {
    auto* r = GameObject::Create("r")->AddComponent<Runner>();
    r->StartRoutine(r->Tick());
    // Switches off the component but leaves its object active, which is the difference from the
    // test above.
    r->SetEnabled(false);
    Frames(3);
    EXPECT_EQ(r->ticks, 3);
}

TEST_F(Fixture, RoutinesNeverResumeIntoADestroyedOwner) {
    auto* a = GameObject::Create("a")->AddComponent<Runner>();
    bool resumed = false;
    a->resumeSink = &resumed;
    a->StartRoutine(a->SelfDestruct());
    Ref<Runner> ref = a;
    // The first frame removes the object; the second gives a routine that had survived a chance to
    // resume.
    Frames(2);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(resumed);

    // Destroyed by someone else in the frame its wait ends: not resumed either.
    auto* b = GameObject::Create("b")->AddComponent<Runner>();
    int ticks = 0;
    b->tickSink = &ticks;
    b->StartRoutine(b->Tick());
    // Shows that the routine does tick, so that the unchanged count later means something.
    Frames(1);
    EXPECT_EQ(ticks, 1);
    Ref<Runner> bref = b;
    // Marks the owner in the input phase, before the routine's wait would end in that frame. The
    // lambda keeps its own copy of the Ref and tests it, because the system may run again after
    // the object has gone.
    World::Get().AddSystem(Phase::Input, [bref] {
        if (bref) Destroy(bref->gameObject());
    });
    Frames(1);
    EXPECT_FALSE(bref);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(World::Get().Routines().Count(), 0u);

    LogCapture log;
    GameObject* off = GameObject::Create("off");
    off->SetActive(false);
    auto* c = off->AddComponent<Runner>();
    // An inactive object cannot start routines: the call returns a value that tests false and logs
    // a warning.
    EXPECT_FALSE(c->StartRoutine(c->Tick()));
    EXPECT_TRUE(log.Contains("routine not started", LogLevel::Warning));
}

}  // namespace

/*
 * Checks the event hub and two kinds of singleton. Each hub test starts from a fixture that adds
 * one hub component, subscribes handlers that write into local variables, raises events through
 * the hub's own operations and then compares what was recorded. Two macros expanded over the event
 * table tie each raise operation to its event and its name. The later tests cover a component
 * singleton that lives in a scene, and a plain class singleton that is tested without the world
 * fixture.
 */
#include <set>

#include "TestSupport.h"
#include "core/GameEvents.h"
#include "core/Singleton.h"

namespace sw {
namespace {

using WorldTest = test::WorldTest;

class EventHubTest : public WorldTest {
protected:
    GameEvents* hub = nullptr;
    // No frame is run after the hub is added, so the tests rely on it being usable as soon as
    // AddComponent returns.
    void SetUp() override {
        WorldTest::SetUp();
        hub = GameObject::Create("GameEvents")->AddComponent<GameEvents>();
    }
};

// The set drops duplicates, so a size of 57 means 57 different names. A new event in the table
// changes this count, and also the first or last name if it is put at either end.
TEST_F(EventHubTest, FirstHubWinsAndEveryNameIsDistinct) {
    auto* second = GameObject::Create("other")->AddComponent<GameEvents>();
    EXPECT_EQ(GameEvents::Instance.Get(), hub);
    EXPECT_NE(second, hub);
    std::set<std::string> names(GameEvents::EVENT_NAMES.begin(), GameEvents::EVENT_NAMES.end());
    EXPECT_EQ(names.size(), 57u);
    EXPECT_STREQ(GameEvents::EVENT_NAMES.front(), "OnActiveShield");
    EXPECT_STREQ(GameEvents::EVENT_NAMES.back(), "OnUpdateLevelIndex");
}

// Calls a raise operation with a plain value of each of its parameters.
template <class... P>
void RaiseWithPlainValues(GameEvents& hub, void (GameEvents::*raise)(P...)) {
    (hub.*raise)(std::decay_t<P>{}...);
}

// Each raise operation raises the event of its own row of the table, once, and no other.
TEST_F(EventHubTest, EveryRaiseOperationRaisesItsOwnEvent) {
    std::vector<std::string> raised;
// The generic lambda accepts any payload, so one macro fits events of every signature.
#define WATCH(event, raise, params, args) \
    hub->event.Add([&raised](auto&&...) { raised.push_back(#event); });
    // Every event is subscribed before the first raise, so a raise that also triggers some other
    // event shows up in the record.
    SW_GAME_EVENTS(WATCH)
#undef WATCH
    size_t row = 0;
// The record is cleared for each row, so comparing it with a one-element list fails on a missing,
// repeated or foreign event. The row counter walks EVENT_NAMES in step with the table, which ties
// the order of the names to the order of the rows.
#define CHECK_ROW(event, raise, params, args)                                                  \
    raised.clear();                                                                            \
    RaiseWithPlainValues(*hub, &GameEvents::raise);                                            \
    EXPECT_EQ(raised, std::vector<std::string>{#event}) << #raise;                             \
    EXPECT_STREQ(GameEvents::EVENT_NAMES[row], #event);                                        \
    ++row;
    SW_GAME_EVENTS(CHECK_ROW)
#undef CHECK_ROW
    EXPECT_EQ(row, GameEvents::EVENT_NAMES.size());
}

// Destruction is immediate, so Instance has to read empty within the same frame; a hub added
// afterwards then takes its place.
TEST_F(EventHubTest, InstanceReadsEmptyAfterTheSceneIsGone) {
    World::Get().DestroyImmediate(hub->gameObject());
    EXPECT_FALSE(GameEvents::Instance);
    auto* fresh = GameObject::Create("again")->AddComponent<GameEvents>();
    EXPECT_EQ(GameEvents::Instance.Get(), fresh);
}

// A raise is a plain synchronous call: coin7 lands inside the first start handler, and start-2
// waits until that handler has returned.
TEST_F(EventHubTest, NestedRaiseRunsAtOnceBeforeTheOuterContinues) {
    std::vector<std::string> calls;
    hub->OnGameStart.Add([&] {
        calls.push_back("start-1");
        hub->UpdateCoinKeeper(7);
        calls.push_back("start-1-after");
    });
    hub->OnUpdateCoin.Add([&](int c) { calls.push_back("coin" + std::to_string(c)); });
    hub->OnGameStart.Add([&] { calls.push_back("start-2"); });
    hub->StartGame();
    EXPECT_EQ(calls, (std::vector<std::string>{"start-1", "coin7", "start-1-after", "start-2"}));
}

// The subscription is added while the raise is still going through its handlers. The first raise
// gives early 1 and late 0; the second also runs the new handler, so late becomes 1.
TEST_F(EventHubTest, HandlerAddedDuringRaiseRunsFromTheNextRaise) {
    int late = 0, early = 0;
    bool added = false;
    hub->OnGameOver.Add([&] {
        ++early;
        if (!added) { added = true; hub->OnGameOver.Add([&] { ++late; }); }
    });
    hub->GameOver();
    EXPECT_EQ(early, 1);
    EXPECT_EQ(late, 0);
    hub->GameOver();
    EXPECT_EQ(late, 1);
}

TEST_F(EventHubTest, RemoveDropsTheLastOccurrenceOnly) {
    static int hits;  // outlives the subscriber
    // A local class cannot use the function's automatic variables, hence the static; it keeps its
    // value between runs of the test, so it is zeroed here.
    hits = 0;
    struct Counter : Behaviour {
        void Hit() { ++hits; }
    };
    auto* c = GameObject::Create("c")->AddComponent<Counter>();
    hub->OnMoveInY.Add(c, &Counter::Hit);
    hub->OnMoveInY.Add(c, &Counter::Hit);
    // Adding the same object and method twice makes two entries and Remove takes away one, so the
    // raise brings hits to 1, not 2 or 0.
    hub->OnMoveInY.Remove(c, &Counter::Hit);
    hub->MakeMoveInY();
    EXPECT_EQ(hits, 1);
    // A destroyed subscriber that never unsubscribed is skipped.
    int others = 0;
    hub->OnMoveInY.Add([&] { ++others; });
    World::Get().DestroyImmediate(c->gameObject());
    hub->MakeMoveInY();
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(others, 1);  // the living ones still hear it
    EXPECT_EQ(hub->OnMoveOutY.Count(), 0u);
    hub->MakeMoveOutY();  // nobody listens: a raise is harmless
    EXPECT_EQ(hits, 1);
}

TEST_F(EventHubTest, PayloadsArriveUnchanged) {
    std::string toast;
    Color colour;
    Vector3 pos{};
    int d = 0, r = 0;
    hub->OnShowToast.Add([&](std::string m, Color c) { toast = m; colour = c; });
    // The two integers get different values, 30 and 5, so swapped arguments would be noticed.
    hub->OnSpawnDiamondAndRepair.Add([&](Vector3 p, int dp, int rp) { pos = p; d = dp; r = rp; });
    hub->ShowToast("ADS FAILED", Color::Red());
    hub->SpawnDiamondAndRepair({1, 2, 0}, 30, 5);
    EXPECT_EQ(toast, "ADS FAILED");
    EXPECT_EQ(colour, Color::Red());
    EXPECT_EQ(pos, Vector3(1, 2, 0));
    EXPECT_EQ(d, 30);
    EXPECT_EQ(r, 5);
}

// --- Singleton ---------------------------------------------------------------

class ProbeService : public Singleton<ProbeService> {
    SW_COMPONENT(ProbeService)
public:
    static inline int awakened = 0;
    void OnAwake() override { ++awakened; }
};

// The first Instance call has to create the object, and OnAwake has run by the time it returns;
// the second call yields the same pointer and leaves the count at 1.
TEST_F(WorldTest, SingletonInstanceCreatesExactlyOnePersistentObject) {
    ProbeService::awakened = 0;
    auto* a = ProbeService::Instance();
    auto* b = ProbeService::Instance();
    EXPECT_EQ(a, b);
    EXPECT_EQ(ProbeService::awakened, 1);
    EXPECT_EQ(a->gameObject()->GetScene(), World::Get().PersistentScene());
    EXPECT_EQ(World::Get().FindObjectsOfType<ProbeService>().size(), 1u);
}

TEST_F(WorldTest, SingletonFindsTheOnePlacedInTheSceneAndASecondCopyDestroysItself) {
    ProbeService::awakened = 0;
    auto* placed = GameObject::Create("placed")->AddComponent<ProbeService>();
    EXPECT_EQ(ProbeService::Instance(), placed);
    auto* copyObject = GameObject::Create("copy");
    copyObject->AddComponent<ProbeService>();
    Frames(1);
    EXPECT_EQ(ProbeService::Instance(), placed);
    EXPECT_EQ(World::Get().FindObjectsOfType<ProbeService>().size(), 1u);
    // Still 1: the copy never reaches OnAwake, so set-up placed there runs only for the instance
    // that stays.
    EXPECT_EQ(ProbeService::awakened, 1);
}

struct CountingService : IService {
    int inits = 0;
    void Init() override { ++inits; }
};

// Init called through one reference is visible through another. The count of 1 holds only while
// nothing else has called Init on this shared instance.
TEST(SingletonClassTest, OneInstancePerType) {
    auto& a = SingletonClass<CountingService>::Instance();
    a.Init();
    EXPECT_EQ(&a, &SingletonClass<CountingService>::Instance());
    EXPECT_EQ(SingletonClass<CountingService>::Instance().inits, 1);
}

}  // namespace
}  // namespace sw

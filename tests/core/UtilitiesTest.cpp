/*
 * Checks the camera zoom around a boss fight, the shared waits, and the components that move or
 * retire scenery. The zoom tests build a canvas, a play area, a bullet area and a
 * BoundaryController by hand, then start zooms through the GameEvents hub and watch the camera
 * size, the rectangles and the callbacks as frames are stepped. The other tests use the plain
 * world and add only the component they look at.
 */
#include "TestSupport.h"
#include "core/BossZoom.h"
#include "core/GameController.h"
#include "core/GameEvents.h"
#include "core/Movers.h"
#include "core/Waits.h"

namespace sw {
namespace {

using test::TestRect;

class CoreUtilTest : public test::WorldTest {};

class BossZoomTest : public test::WorldTest {
protected:
    GameEvents* hub = nullptr;
    InitCanvasWidth* canvas = nullptr;
    TestRect* canvasRect = nullptr;
    BoundaryController* boundary = nullptr;
    TestRect* playArea = nullptr;
    TestRect* bulletArea = nullptr;

    void SetUp() override {
        WorldTest::SetUp();
        hub = GameObject::Create("GameEvents")->AddComponent<GameEvents>();
        auto* c = GameObject::Create("Canvas");
        canvasRect = c->AddComponent<TestRect>();
        canvas = c->AddComponent<InitCanvasWidth>();
        auto* b = GameObject::Create("Boundary");
        playArea = b->AddComponent<TestRect>();
        playArea->size = {6, 10};
        boundary = b->AddComponent<BoundaryController>();
        // The controller resizes the rectangle it is given: 6 x 10 at rest and 9 x 15 during a
        // boss fight, a factor of 1.5.
        boundary->rect = playArea;
        boundary->ZoomInSize = {9, 15};
        bulletArea = GameObject::Create("BulletBound")->AddComponent<TestRect>();
        bulletArea->size = {4.8f, 7.5f};
        boundary->bulletRect = bulletArea;
        // The first frame lets the canvas take the camera's size and the boundary record initSize,
        // the size it later returns to. The rectangles therefore need their sizes before this
        // line.
        Frames(1);
    }
};

TEST_F(BossZoomTest, CanvasFitsTheCameraAtStart) {
    // The camera is centred on the origin, so its top right corner is half the visible width and
    // height.
    Vector2 tr = CameraView::TopRightWorld();
    EXPECT_FLOAT_EQ(canvasRect->size.x, 2 * tr.x);
    EXPECT_FLOAT_EQ(canvasRect->size.y, 11.0f);  // size 5.5
    EXPECT_EQ(boundary->initSize, Vector2(6, 10));
}

TEST_F(BossZoomTest, BossStartCallbackRunsOnceAfterTheZoomOutEnds) {
    int runs = 0;
    float sizeWhenRun = 0;
    // Another subscriber also receives the callback and must ignore it.
    hub->OnBossStart.Add([](Delegate::CallbackCustom) {});
    // Storing the camera size inside the callback shows when it ran: a size of at least 8 means
    // the zoom had already arrived.
    hub->BossStart([&] { ++runs; sizeWhenRun = CameraView::OrthographicSize(); });
    EXPECT_EQ(runs, 0);
    Seconds(0.5f);
    EXPECT_EQ(runs, 0);  // still zooming: 25 steps of 0.05 s
    // The 25 steps take 1.25 s, so the zoom is over by the 2 s reached here. The extra second
    // further down would reveal a second call.
    Seconds(1.5f);
    EXPECT_EQ(runs, 1);
    EXPECT_GE(sizeWhenRun, 8.0f);
    Seconds(1.0f);
    EXPECT_EQ(runs, 1);
    // The play area grew to its boss size and the controller's bounds followed.
    EXPECT_EQ(playArea->size, Vector2(9, 15));
}

TEST_F(BossZoomTest, BossStartDuringAZoomInZoomsOutFromTheCurrentSize) {
    // A zoom-in needs somewhere to come from, so the camera is placed at its boss size first.
    CameraView::SetOrthographicSize(8);
    int finishRuns = 0, startRuns = 0;
    hub->BossFinish([&] { ++finishRuns; });
    // Five frames are about 0.08 s, enough for the size to have changed but far from enough to
    // finish.
    Frames(5);
    float mid = CameraView::OrthographicSize();
    EXPECT_LT(mid, 8.0f);
    EXPECT_GT(mid, 5.5f);
    hub->BossStart([&] { ++startRuns; });
    Frames(1);
    EXPECT_GT(CameraView::OrthographicSize(), mid);  // heading out again, from where it was
    Seconds(2);
    EXPECT_EQ(startRuns, 1);
    EXPECT_EQ(finishRuns, 0);  // the interrupted zoom-in never runs its callback
    EXPECT_GE(CameraView::OrthographicSize(), 8.0f);
}

TEST_F(BossZoomTest, GameOverZoomsBackInWithoutCallback) {
    // The camera starts at the boss size, as it would when the player loses during a boss fight.
    CameraView::SetOrthographicSize(8);
    hub->GameOver();
    Seconds(1);
    EXPECT_LE(CameraView::OrthographicSize(), 5.5f);
}

// The change is announced once per zoom, when the controller's bounds already hold the new size
// (the ship's borders follow it: the player's movement tests).
TEST_F(BossZoomTest, BoundaryReturnsToItsStartSizeAndTellsTheShip) {
    auto* gc = GameObject::Create("GC")->AddComponent<GameController>();
    // The controller reads the same two rectangles that the boundary resizes, so its checks show
    // whether they had changed by the time of the announcement.
    gc->boundary = playArea;
    gc->bulletBound = bulletArea;
    std::vector<bool> insideWhenTold;  // is (4.4, 7.4) inside the play area at each announcement
    std::vector<bool> bulletLivesWhenTold;  // does a bullet at (3.2, 5.4) live at each announcement
    // The event is static and the listener captures local variables by reference, so it must be
    // removed before the test returns; a later announcement would otherwise write to variables
    // that no longer exist.
    uint64_t t = BoundaryController::OnBoundaryChanged.Add([&] {
        // The points are chosen to change sides. The play area reaches (4.5, 7.5) when grown and
        // (3, 5) at rest, so (4.4, 7.4) is inside only when grown. The bullet area reaches (3.6,
        // 5.625) and (2.4, 3.75), so (3.2, 5.4) behaves the same way.
        insideWhenTold.push_back(!gc->CheckOutsideBoundary(4.4f, 7.4f));
        bulletLivesWhenTold.push_back(!gc->CheckBulletOutsideBound(3.2f, 5.4f));
    });
    hub->BossStart(nullptr);
    Seconds(1);
    EXPECT_EQ(insideWhenTold, (std::vector<bool>{true}));  // inside the grown area
    // The bullet area grew in the play area's proportion (4.8 x 7.5 -> 7.2 x 11.25).
    EXPECT_EQ(bulletLivesWhenTold, (std::vector<bool>{true}));
    EXPECT_NEAR(bulletArea->size.x, 7.2f, 1e-4f);
    EXPECT_NEAR(bulletArea->size.y, 11.25f, 1e-4f);
    hub->BossFinish(nullptr);
    Seconds(1);
    EXPECT_EQ(insideWhenTold, (std::vector<bool>{true, false}));
    EXPECT_EQ(bulletLivesWhenTold, (std::vector<bool>{true, false}));
    EXPECT_EQ(playArea->size, Vector2(6, 10));
    EXPECT_NEAR(bulletArea->size.x, 4.8f, 1e-4f);
    EXPECT_NEAR(bulletArea->size.y, 7.5f, 1e-4f);
    BoundaryController::OnBoundaryChanged.Remove(t);
}

TEST_F(CoreUtilTest, WaitsAreSharedAndCachedOnFirstUse) {
    auto* waits = GameObject::Create("Waits")->AddComponent<Waits>();
    // The preset waits are there as soon as the component is added, before any frame. 0.7 is not
    // among them, so asking for it adds one entry.
    EXPECT_EQ(waits->waits.size(), std::size(Waits::PRESET));
    EXPECT_EQ(waits->waits.count(0.4f), 1u);
    waits->GetWait(0.7f);
    EXPECT_EQ(waits->waits.size(), std::size(Waits::PRESET) + 1);
    struct W : Behaviour {
        int done = 0;
        static Routine Run(W* self) { co_await Waits::Get(0.5f); self->done++; }
    };
    auto* w = GameObject::Create("w")->AddComponent<W>();
    w->StartRoutine(W::Run(w));
    // The two steps bracket the 0.5 s wait: not over at 0.4 s, over at 0.6 s.
    Seconds(0.4f);
    EXPECT_EQ(w->done, 0);
    Seconds(0.2f);
    EXPECT_EQ(w->done, 1);
}

TEST_F(CoreUtilTest, MoversMoveAsSet) {
    auto* bullet = GameObject::Create("bullet");
    bullet->AddComponent<DirectMoving>()->speed = -3;
    auto* drift = GameObject::Create("drift");
    drift->AddComponent<MoveX>()->speed = 2;
    auto* sway = GameObject::Create("sway");
    auto* h = sway->AddComponent<HorizontalMove>();
    h->speed = 4;
    h->range = 1;
    Seconds(1);
    // The 0.1 tolerance leaves room for a frame more or less, which at speed 3 is 0.05 units. The
    // swaying object could cover 4 units in the second, so staying within 1 shows that range holds
    // it.
    EXPECT_NEAR(bullet->transform()->Position().y, -3, 0.1f);
    EXPECT_NEAR(drift->transform()->Position().x, 2, 0.1f);
    EXPECT_LE(std::fabs(sway->transform()->Position().x), 1.0001f);
}

TEST_F(CoreUtilTest, PlanetsLeaveThePoolBelowTheScreen) {
    auto* planet = GameObject::Create("planet");
    planet->AddComponent<planetPooling>();
    planet->transform()->SetPosition(Vector3(0, -14, 0));
    Frames(1);
    EXPECT_TRUE(planet->ActiveSelf());
    // The limit lies between -14 and -15.5. The planet is deactivated rather than destroyed, so a
    // pool can use it again.
    planet->transform()->SetPosition(Vector3(0, -15.5f, 0));
    Frames(1);
    EXPECT_FALSE(planet->ActiveSelf());
}

TEST_F(CoreUtilTest, DecorationsMoveInAndOutAndUnsubscribeWhenDestroyed) {
    auto* hub = GameObject::Create("GameEvents")->AddComponent<GameEvents>();
    auto* deco = GameObject::Create("deco");
    auto* mover = deco->AddComponent<StartMoveY>();
    mover->inY = 0;
    mover->outY = 10;
    Frames(1);
    hub->MakeMoveOutY();
    Seconds(1);
    EXPECT_FLOAT_EQ(deco->transform()->LocalPosition().y, 10);
    hub->MakeMoveInY();
    Seconds(1);
    EXPECT_FLOAT_EQ(deco->transform()->LocalPosition().y, 0);
    size_t before = hub->OnMoveInY.Count();
    // Destroying at once, not at the end of a frame, lets the count be compared straight away. A
    // listener left behind would be called for an object that is gone.
    World::Get().DestroyImmediate(deco);
    EXPECT_EQ(hub->OnMoveInY.Count(), before - 1);
}

}  // namespace
}  // namespace sw

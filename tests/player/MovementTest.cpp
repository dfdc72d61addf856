// The ship's movement: the borders come from what the camera shows (wherever it sits, however far
// the boss zoom has taken it), the two control schemes and the stand / move notifications.
#include <gtest/gtest.h>

#include "core/TestSupport.h"
#include "core/BossZoom.h"
#include "core/CameraView.h"
#include "core/GameController.h"
#include "core/GameEvents.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/KeyValueStore.h"
#include "platform/Screen.h"
#include "player/PlayerMoving.h"

namespace sw {
namespace {

class MovementTest : public test::WorldTest {
protected:
    Camera* camera = nullptr;
    PlayerMoving* moving = nullptr;
    GameController* gc = nullptr;

    void SetUp() override {
        WorldTest::SetUp();
        Input::Reset();
        Screen::width = 540;
        Screen::height = 960;
        auto* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<Camera>();
        camera->orthographicSize = 5.5f;
        cam->transform()->SetPosition(Vector3(0, 0, -10));
        gc = GameObject::Create("GameController")->AddComponent<GameController>();
        auto* ship = GameObject::Create("Ship");
        ship->transform()->SetPosition(Vector3(0, -3.2f, 0));
        moving = ship->AddComponent<PlayerMoving>();
        moving->overlapMask.clear();  // no obstacles here
    }
    void TearDown() override {
        WorldTest::TearDown();
        Input::Reset();
    }
    Vector2 Screen(Vector2 world) const {
        Vector3 s = camera->WorldToScreenPoint(Vector3(world, 0));
        return {s.x, s.y};
    }
    Vector3 ShipAt() const { return moving->transform()->Position(); }
    // What the borders must be for the camera as it stands: its view, inset by the offsets.
    void ExpectBordersInsideTheView() const {
        float halfH = camera->orthographicSize, halfW = halfH * float(Screen::width) / float(Screen::height);
        Vector3 c = camera->transform()->Position();
        const Borders& b = moving->borders;
        EXPECT_NEAR(b.minX, c.x - halfW + b.minXOffset, 1e-3f);
        EXPECT_NEAR(b.maxX, c.x + halfW - b.maxXOffset, 1e-3f);
        EXPECT_NEAR(b.minY, c.y - halfH + b.minYOffset, 1e-3f);
        EXPECT_NEAR(b.maxY, c.y + halfH - b.maxYOffset, 1e-3f);
    }
};

TEST_F(MovementTest, BordersAreTheCamerasViewInsetWhereverTheCameraSits) {
    struct Case { const char* name; Vector3 at; float size; };
    const Case cases[] = {
        {"at the origin", {0, 0, -10}, 5.5f},
        {"moved right and up", {1.5f, 2, -10}, 5.5f},
        {"moved and zoomed out", {-1, -0.5f, -10}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera->transform()->SetPosition(c.at);
        camera->orthographicSize = c.size;
        moving->SettingMovingBorders();
        ExpectBordersInsideTheView();
    }
}

// In a boss fight the camera zooms out step by step; the ship may use the wider view.
TEST_F(MovementTest, BordersFollowEveryStepOfTheBossZoom) {
    auto* hub = GameObject::Create("GameEvents")->AddComponent<GameEvents>();
    GameObject::Create("ZoomFrame")->AddComponent<InitCanvasWidth>();
    Frames(1);
    ExpectBordersInsideTheView();
    hub->BossStart(nullptr);
    Frames(4);
    EXPECT_GT(camera->orthographicSize, 5.5f);
    EXPECT_LT(camera->orthographicSize, 8.0f);
    ExpectBordersInsideTheView();  // mid-zoom
    for (int i = 0; i < 200 && camera->orthographicSize < 8; ++i) Frames(1);
    ExpectBordersInsideTheView();
    float wide = moving->borders.maxX;
    hub->BossFinish(nullptr);
    for (int i = 0; i < 200 && camera->orthographicSize > 5.5f; ++i) Frames(1);
    ExpectBordersInsideTheView();
    EXPECT_LT(moving->borders.maxX, wide);
}

// The play area's zoom ends with the borders set again from the view as it then stands.
TEST_F(MovementTest, BordersAreSetAgainWhenThePlayAreaHasZoomed) {
    auto* hub = GameObject::Create("GameEvents")->AddComponent<GameEvents>();
    auto* go = GameObject::Create("Boundary");
    auto* rect = go->AddComponent<test::TestRect>();
    rect->size = {9, 17};
    auto* area = go->AddComponent<BoundaryController>();
    area->rect = rect;
    area->ZoomInSize = {13, 22};
    Frames(1);
    camera->transform()->SetPosition(Vector3(0.5f, 0, -10));  // moved by nothing that announces it
    camera->orthographicSize = 7;
    hub->BossStart(nullptr);
    Frames(60);
    ExpectBordersInsideTheView();
}

TEST_F(MovementTest, TheShipGoesAboveTheFingerButNeverPastTheBorders) {
    camera->transform()->SetPosition(Vector3(1, 1, -10));
    moving->SettingMovingBorders();
    gc->ControlType = int(Controll::CONTROL_1);
    const Borders& b = moving->borders;
    // A finger in the middle: the ship goes yOffset above it.
    Input::SetPointer(true, Screen({1, 0}));
    Frames(1);
    Input::SetPointer(true, Screen({1.2f, 0}));
    Frames(30);
    EXPECT_NEAR(ShipAt().x, 1.2f, 0.02f);
    EXPECT_NEAR(ShipAt().y, moving->yOffset, 0.02f);
    // Dragged to the very top right corner of the screen: the ship stops at the borders.
    Input::SetPointer(true, {float(Screen::width) - 1, float(Screen::height) - 1});
    Frames(60);
    EXPECT_NEAR(ShipAt().x, b.maxX, 0.02f);
    EXPECT_NEAR(ShipAt().y, b.maxY, 0.02f);
    Input::SetPointer(false, {0, 0});  // lifted at the bottom left: it follows, clamped
    Frames(120);
    EXPECT_NEAR(ShipAt().x, b.minX, 0.02f);
    EXPECT_NEAR(ShipAt().y, b.minY, 0.02f);
}

TEST_F(MovementTest, RelativeDragReanchorsOnEveryNewTouch) {
    gc->ControlType = int(Controll::CONTROL_2);
    Vector3 start = ShipAt();
    Input::SetPointer(true, Screen({-2, 2}));  // far from the ship
    Frames(1);
    EXPECT_EQ(ShipAt(), start);  // a touch alone moves nothing
    Input::SetPointer(true, Screen({-1, 2.5f}));
    Frames(30);
    EXPECT_NEAR(ShipAt().x, start.x + 1, 0.02f);
    EXPECT_NEAR(ShipAt().y, start.y + 0.5f, 0.02f);
    Input::SetPointer(false, Screen({-1, 2.5f}));
    Frames(2);
    Vector3 mid = ShipAt();
    Input::SetPointer(true, Screen({1.5f, -4}));  // elsewhere: no jump
    Frames(2);
    EXPECT_NEAR(ShipAt().x, mid.x, 0.02f);
    Input::SetPointer(true, Screen({1.0f, -4}));
    Frames(30);
    EXPECT_NEAR(ShipAt().x, mid.x - 0.5f, 0.02f);
    EXPECT_NEAR(ShipAt().y, mid.y, 0.02f);
}

TEST_F(MovementTest, StandAndFireOnRunOnceWhenTheLastFingerLeaves) {
    std::vector<std::string> calls;
    moving->moveAction.push_back([&] { calls.push_back("move"); });
    moving->fireOffAction.push_back([&] { calls.push_back("fireOff"); });
    moving->standAction.push_back([&] { calls.push_back("stand"); });
    moving->fireOnAction.push_back([&] { calls.push_back("fireOn"); });
    Input::SetPointer(true, Screen({0, 0}));
    Frames(3);
    Input::SetPointer(false, Screen({0, 0}));
    Frames(5);
    EXPECT_EQ(calls, (std::vector<std::string>{"move", "fireOff", "stand", "fireOn"}));
}

}  // namespace
}  // namespace sw

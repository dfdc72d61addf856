/*
 * Checks how screen pixels, viewport fractions and world points map onto each other, which camera
 * counts as the main one, how the window is letterboxed, and that exit with live objects works.
 * The camera reads the global Screen size, which the tests overwrite, so the fixture saves and
 * restores it and empties World on both sides. The layout tests need no fixture because sizes come
 * in as arguments.
 */
#include <gtest/gtest.h>

#include "platform/Application.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Screen.h"

using namespace sw;

namespace {

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { World::Reset(); saved_ = {Screen::width, Screen::height}; }
    void TearDown() override {
        World::Reset();
        Screen::width = saved_.first;
        Screen::height = saved_.second;
    }
    // The tag makes Camera::Main() prefer this camera. Standing at z = -10, it sees the plane z =
    // 0 at a depth of 10.
    Camera* MakeCamera(Vector3 pos = {0, 0, -10}) {
        auto* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->transform()->SetPosition(pos);
        return go->AddComponent<Camera>();
    }
    std::pair<int, int> saved_;
};

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

// The view is always 11 units high; the width follows the aspect.
TEST_F(CameraTest, CornersOfPortraitScreens) {
    struct Case { const char* name; int w, h; float halfWidth; };
    const Case cases[] = {
        {"9:16", 540, 960, 5.5f * 540 / 960},      // 3.09375
        {"9:19.5", 1080, 2340, 5.5f * 1080 / 2340},  // 2.5385
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Screen::width = c.w;
        Screen::height = c.h;
        // Made in the first round and reused in the second, so a live camera must follow a changed
        // Screen size.
        Camera* cam = Camera::Main() ? Camera::Main() : MakeCamera();
        EXPECT_NEAR(cam->Aspect(), float(c.w) / c.h, 1e-6f);
        ExpectNear(cam->ViewportToWorldPoint({0, 0, 0}), {-c.halfWidth, -5.5f, -10});
        // Viewport z is the distance in front of the camera: -10 + 10 = 0, while z = 0 stays at
        // the camera's own depth.
        ExpectNear(cam->ViewportToWorldPoint({1, 1, 10}), {c.halfWidth, 5.5f, 0});
        ExpectNear(cam->ViewportToWorldPoint({1, 0, 0}), {c.halfWidth, -5.5f, -10});
        // Screen y counts up from the bottom, so y = h is the top edge.
        ExpectNear(cam->ScreenToWorldPoint({0, float(c.h), 0}), {-c.halfWidth, 5.5f, -10});
        ExpectNear(cam->ScreenToWorldPoint({float(c.w), 0, 0}), {c.halfWidth, -5.5f, -10});
        ExpectNear(cam->ScreenToWorldPoint({c.w * 0.5f, c.h * 0.5f, 0}), {0, 0, -10});
        ExpectNear(cam->WorldToScreenPoint({c.halfWidth, 5.5f, 0}), {float(c.w), float(c.h), 10});
        ExpectNear(cam->WorldToViewportPoint({-c.halfWidth, -5.5f, 0}), {0, 0, 10});
        EXPECT_NEAR(cam->PixelsPerUnit(), c.h / 11.0f, 1e-3f);
    }
}

TEST_F(CameraTest, MovedAndZoomedCameraRoundTrips) {
    Screen::width = 540;
    Screen::height = 960;
    Camera* cam = MakeCamera({2, -3, -10});
    // This is half the view's height: the top lies at -3 + 8 = 5, the height is 16 and the width
    // 16 * 540 / 960 = 9.
    cam->orthographicSize = 8;
    ExpectNear(cam->ViewportToWorldPoint({0.5f, 1, 0}), {2, 5, -10});
    for (Vector3 w : {Vector3(0, 0, 0), Vector3(2.5f, -7, 0), Vector3(-4, 4.5f, 0)})
        ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(w)), w);
    Rect view = cam->ViewRect();
    EXPECT_NEAR(view.height, 16, 1e-4f);
    EXPECT_NEAR(view.width, 9, 1e-4f);
}

TEST_F(CameraTest, MainPrefersTheTaggedEnabledCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
    auto* other = GameObject::Create("other")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), other);
    Camera* main = MakeCamera();
    EXPECT_EQ(Camera::Main(), main);
    // A disabled component and an inactive object both drop out of the choice; an untagged camera
    // serves while no tagged one is enabled.
    main->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), other);
    other->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST(ScreenLayoutTest, LetterboxKeepsAspectBetweenLimits) {
    struct Case { int w, h; Rect expected; };
    // A picture that is too wide keeps its height: 960 * 9 / 16 = 540, leaving (1000 - 540) / 2 =
    // 230 a side. One that is too tall keeps its width: 540 * 21 / 9 = 1260, leaving 70 above and
    // below.
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},          // 9:16 fills
        {1080, 2340, {0, 0, 1080, 2340}},      // 9:19.5 fills
        {1000, 960, {230, 0, 540, 960}},       // too wide: bars left and right
        {540, 1400, {0, 70, 540, 1260}},       // taller than 9:21: bars top and bottom
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        EXPECT_EQ(ScreenLayout::Fit(c.w, c.h), c.expected);
    }
}

// A click on the window maps into the letterboxed screen, bottom-left origin; the bars lie outside.
TEST(ScreenLayoutTest, WindowPixelsToScreenPositions) {
    Rect logical = ScreenLayout::Fit(1000, 960);  // 540 wide, bars of 230 either side
    // Window y counts down from the top, so the window's 960 is screen 0.
    EXPECT_EQ(ScreenLayout::ToScreen(logical, {230, 960}), Vector2(0, 0));
    EXPECT_EQ(ScreenLayout::ToScreen(logical, {770, 0}), Vector2(540, 960));
    EXPECT_EQ(ScreenLayout::ToScreen(logical, {500, 480}), Vector2(270, 480));
    // Points on a bar are not clamped: 100 - 230 = -130.
    EXPECT_LT(ScreenLayout::ToScreen(logical, {100, 480}).x, 0);
    Rect tall = ScreenLayout::Fit(540, 1400);  // bars of 70 above and below
    EXPECT_EQ(ScreenLayout::ToScreen(tall, {0, 70}), Vector2(0, 1260));
}

}  // namespace

namespace {
// A program that leaves objects alive at exit tears the world down during static destruction,
// possibly after the object slot table: that must not touch freed memory.
TEST(ExitTest, ObjectsAliveAtExitAreTornDownSafely) {
    // The statement runs in a child process, so std::exit runs the static destructors there
    // without ending the test run. A crash during teardown would spoil the expected exit code 0.
    EXPECT_EXIT(
        {
            sw::World::Reset();
            for (int i = 0; i < 10; ++i) sw::GameObject::Create("left over")->AddComponent<sw::Camera>();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
}  // namespace

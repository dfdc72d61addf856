/*
 * Feeds raw pointer and key events into Input and checks the touches, mouse buttons and keys it
 * reports frame by frame. Fed events take effect at the next BeginFrame, and a release that
 * follows a press is held back for a frame of its own, so readers see both. Input is global, so
 * the fixture resets it before and after each test. One test leaves BeginFrame to World::Step and
 * reads the phases from a behaviour's Update.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Input.h"

using namespace sw;

namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
    static TouchPhase Phase() { return Input::GetTouch(0).phase; }
};

TEST_F(InputTest, MousePressDragReleaseGivesTouchPhases) {
    EXPECT_EQ(Input::TouchCount(), 0);

    Input::SetPointer(true, {100, 200});
    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Phase(), TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 200));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));

    Input::SetPointer(true, {110, 190});
    Input::BeginFrame();
    EXPECT_EQ(Phase(), TouchPhase::Moved);
    // The delta is measured from the previous frame's position: 110 - 100 and 190 - 200.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, -10));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));

    Input::BeginFrame();  // nothing fed: the finger rests
    EXPECT_EQ(Phase(), TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));

    // The release frame still reports one touch, at the position of the release, though the button
    // already reads as up. The touch is gone one frame later, while the mouse position stays where
    // it was.
    Input::SetPointer(false, {120, 180});
    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Phase(), TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(120, 180));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));

    Input::BeginFrame();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::MousePosition(), Vector2(120, 180));
}

// Transitions that happen between two frames must not be lost.
TEST_F(InputTest, EdgesBetweenFramesAreKept) {
    struct Case {
        const char* name;
        std::vector<std::pair<bool, Vector2>> before;  // fed before the first frame
        std::vector<std::pair<bool, Vector2>> between;  // fed between the first and second frame
        std::vector<TouchPhase> phases;                 // phases of frames 1..n (count 1 each)
    };
    // In the second case the release and the new press are fed together after frame 1, yet come
    // out one at a time: Ended in frame 2, Began in frame 3.
    const std::vector<Case> cases = {
        {"tap inside one frame", {{true, {5, 5}}, {false, {5, 5}}}, {}, {TouchPhase::Began, TouchPhase::Ended}},
        {"release and press again", {{true, {5, 5}}}, {{false, {6, 6}}, {true, {50, 50}}},
         {TouchPhase::Began, TouchPhase::Ended, TouchPhase::Began}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the global Input, so leftovers of one would shift the phases of the
        // next.
        Input::Reset();
        for (auto& [down, p] : c.before) Input::SetPointer(down, p);
        for (size_t i = 0; i < c.phases.size(); ++i) {
            Input::BeginFrame();
            ASSERT_EQ(Input::TouchCount(), 1) << "frame " << i;
            EXPECT_EQ(Phase(), c.phases[i]) << "frame " << i;
            // Fed once, after the first frame; later frames must live on what is still queued.
            if (i == 0)
                for (auto& [down, p] : c.between) Input::SetPointer(down, p);
        }
    }
}

TEST_F(InputTest, NewPressAfterReleaseStartsAtItsOwnPosition) {
    Input::SetPointer(true, {5, 5});
    Input::BeginFrame();
    Input::SetPointer(false, {6, 6});
    Input::SetPointer(true, {50, 50});
    Input::BeginFrame();
    // The press at (50, 50) is already queued here, but it must not move the touch that is ending.
    // It keeps its own position until the next frame.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(6, 6));
    Input::BeginFrame();
    EXPECT_EQ(Phase(), TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(50, 50));
}

TEST_F(InputTest, CancelEndsTheTouchAsCanceled) {
    Input::SetPointer(true, {1, 1});
    Input::BeginFrame();
    // The cancel carries no position and shows for one frame; the mouse button sees it as an
    // ordinary release.
    Input::CancelPointer();
    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Phase(), TouchPhase::Canceled);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Input::BeginFrame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, KeyEdgesAndTapWithinAFrame) {
    Input::SetKey(KeyCode::Escape, true);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    Input::BeginFrame();
    // The down edge lasts one frame, while GetKey stays true for as long as the key is held.
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    Input::SetKey(KeyCode::Escape, false);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));

    // Pressed and released before the frame: still one down edge, one up edge.
    Input::SetKey(KeyCode::Space, true);
    Input::SetKey(KeyCode::Space, false);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    // The release was held back to this frame, so the key read as held for one whole frame.
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

// A behaviour reading input in Update sees the phase of the frame the pointer was fed for.
class TouchReader : public Behaviour {
public:
    // Gets one entry per frame that has a touch; a frame without one adds nothing.
    std::vector<TouchPhase> seen;
    void Update() override {
        if (Input::TouchCount() > 0) seen.push_back(Input::GetTouch(0).phase);
    }
};

TEST_F(InputTest, WorldStepRunsBeginFrameOnce) {
    World::Reset();
    auto* r = GameObject::Create("reader")->AddComponent<TouchReader>();
    Input::SetPointer(true, {10, 10});
    World::Get().Step(1.0f / 60);
    Input::SetPointer(true, {20, 10});
    World::Get().Step(1.0f / 60);
    Input::SetPointer(false, {20, 10});
    World::Get().Step(1.0f / 60);
    // No touch is left in this fourth step, so three phases are seen. A second BeginFrame within a
    // step would have turned Began into Stationary before Update could read it.
    World::Get().Step(1.0f / 60);
    EXPECT_EQ(r->seen, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended}));
    // The fixture resets Input but not World, so the reader is removed here.
    World::Reset();
}

TEST_F(InputTest, UICastHookCountsElementsUnderAPoint) {
    // With no hook set, the count is 0.
    EXPECT_EQ(Input::UIElementsUnder({1, 1}), 0);
    Input::SetUICastHook([](Vector2 p) { return p.y > 100 ? 2 : 0; });
    EXPECT_EQ(Input::UIElementsUnder({1, 150}), 2);
    EXPECT_EQ(Input::UIElementsUnder({1, 50}), 0);
    // Takes the hook off again so that later tests do not run this lambda.
    Input::SetUICastHook({});
}

}  // namespace

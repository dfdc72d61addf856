// Touch as a phone delivers it: SDL finger events (and the mouse events a phone adds) pushed onto
// SDL's queue and read by the backend, on the real play scene.
#include "PhoneFixture.h"

#include "player/PlayerMoving.h"

namespace sw::test {
namespace {


class FingerInputTest : public PhoneFixture {
protected:
    void SetUp() override { Start({}); }

    Vector3 ShipAt() { return Ship()->transform()->Position(); }
    // Steers finger `id` from one world point to another in small moves, a frame each.
    void Drag(SDL_FingerID id, Vector3 from, Vector3 to, int steps = 8) {
        for (int i = 1; i <= steps; ++i) {
            float t = float(i) / float(steps);
            Finger(SDL_FINGERMOTION, id, ToScreen(from + (to - from) * t));
            Frames(1);
        }
        Seconds(0.3f);
    }

    // A button of its own on a canvas above everything, counting its clicks: what a tap presses
    // (a doubled tap counts twice) without opening anything that would hide it.
    int clicks = 0;
    Vector2 MakeProbeButton() {
        GameObject* canvasGo = GameObject::Create("ProbeCanvas");
        EnsureRectTransform(canvasGo);
        auto* canvas = canvasGo->AddComponent<Canvas>();
        canvas->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
        canvas->sortingOrder = 1000;
        GameObject* b = GameObject::Create("Probe", canvasGo->transform());
        auto* rt = EnsureRectTransform(b);
        rt->SetSizeDelta({120, 120});
        rt->SetAnchoredPosition({0, 380});  // between the home screen's counters
        b->AddComponent<Image>();
        b->AddComponent<Button>()->onClick.Add([this] { ++clicks; });
        Frames(2);
        return CentreOf(b);
    }
};

TEST_F(FingerInputTest, TheFirstFingerSteersAndASecondOneNeverDoes) {
    StartLevel(true);
    const Vector3 a0(-1.5f, -2.5f, 0), a1(-1.0f, -1.0f, 0);
    Finger(SDL_FINGERDOWN, 7, ToScreen(a0));
    Frames(2);
    Drag(7, a0, a1);
    Vector3 steered = ShipAt();
    // The ship sits just above the first finger.
    EXPECT_NEAR(steered.x, a1.x, 0.15f);
    EXPECT_NEAR(steered.y, a1.y + 0.5f, 0.15f);

    // A second finger lands and drags across the screen while the first rests.
    const Vector3 b0(1.8f, -3.0f, 0), b1(1.5f, 1.0f, 0);
    Finger(SDL_FINGERDOWN, 9, ToScreen(b0));
    Frames(2);
    Drag(9, b0, b1);
    EXPECT_NEAR(ShipAt().x, steered.x, 0.05f);
    EXPECT_NEAR(ShipAt().y, steered.y, 0.05f);

    // The first lifts: the second, still down, does not take over.
    Finger(SDL_FINGERUP, 7, ToScreen(a1));
    Frames(3);
    EXPECT_EQ(Input::TouchCount(), 0);
    Vector3 rested = ShipAt();
    Drag(9, b1, b0);
    EXPECT_NEAR(ShipAt().x, rested.x, 0.05f);
    EXPECT_NEAR(ShipAt().y, rested.y, 0.05f);
    Finger(SDL_FINGERUP, 9, ToScreen(b0));
    Frames(2);

    // A new finger after both lifted steers again.
    Finger(SDL_FINGERDOWN, 11, ToScreen(b0));
    Frames(2);
    Drag(11, b0, b1);
    // Still there once every move has run out: no earlier, longer move pulls it back.
    Seconds(0.5f);
    EXPECT_NEAR(ShipAt().x, b1.x, 0.15f);
    EXPECT_NEAR(ShipAt().y, b1.y + 0.5f, 0.15f);
}

TEST_F(FingerInputTest, ASecondFingerPressesNoButton) {
    StartLevel();
    GameObject* pause = FindByPath("HUD/Pause");
    ASSERT_TRUE(pause);
    Finger(SDL_FINGERDOWN, 1, ToScreen(Vector3(0, -2, 0)));
    Frames(2);
    FingerTap(2, CentreOf(pause));  // while the first steers
    Seconds(0.2f);
    EXPECT_EQ(Time::timeScale, 1.0f) << "the second finger paused the game";
    Finger(SDL_FINGERUP, 1, ToScreen(Vector3(0, -2, 0)));
    Frames(2);
    // The same tap as the only finger presses it.
    FingerTap(2, CentreOf(pause));
    Frames(2);
    EXPECT_EQ(Time::timeScale, 0.0f);
}

TEST_F(FingerInputTest, AFingerLiftedOutsideTheWindowEndsTheDrag) {
    StartLevel(true);
    Finger(SDL_FINGERDOWN, 3, ToScreen(Vector3(0, -2, 0)));
    Frames(2);
    Drag(3, Vector3(0, -2, 0), Vector3(1.5f, -1, 0));
    ASSERT_TRUE(Ship()->GetComponent<PlayerMoving>()->IsMoving());
    // Off the right edge and below the bottom, then lifted out there.
    FingerAtFraction(SDL_FINGERMOTION, 3, 1.2f, 1.1f);
    Frames(1);
    FingerAtFraction(SDL_FINGERUP, 3, 1.3f, 1.2f);
    Frames(3);
    EXPECT_EQ(Input::TouchCount(), 0);
    auto* moving = Ship()->GetComponent<PlayerMoving>();
    EXPECT_FALSE(moving->IsMoving()) << "the ship still thinks a finger is down";
    // The ship settles where the finger left, kept inside its borders, and stays there.
    Seconds(0.4f);
    Vector3 rest = ShipAt();
    EXPECT_NEAR(rest.x, moving->borders.maxX, 0.05f);
    Seconds(0.5f);
    EXPECT_NEAR(ShipAt().x, rest.x, 0.02f);
    EXPECT_NEAR(ShipAt().y, rest.y, 0.02f);
}

TEST_F(FingerInputTest, AMouseButtonReleasedOutsideTheWindowEndsThePress) {
    Vector2 probe = MakeProbeButton();
    Mouse(SDL_MOUSEBUTTONDOWN, probe);
    Frames(2);
    // The release happened outside, unseen; the next motion back in has no button held.
    Mouse(SDL_MOUSEMOTION, {probe.x + 200, probe.y - 300});
    Frames(2);
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(clicks, 0);
}

TEST_F(FingerInputTest, TheMouseEventsAPhoneAddsNeverDoubleATap) {
    Vector2 probe = MakeProbeButton();
    FingerTap(1, probe);
    ASSERT_EQ(clicks, 1);

    struct Echo {
        const char* name;
        Uint32 which;   // the mouse id the event carries
        Uint32 gapMs;   // after the finger's last event
    };
    const Echo echoes[] = {
        {"marked as made from touch", SDL_TOUCH_MOUSEID, 5},
        {"unmarked, right after the tap", 0, 40},
    };
    for (const Echo& e : echoes) {
        SCOPED_TRACE(e.name);
        FingerTap(1, probe);
        int before = clicks;
        Mouse(SDL_MOUSEMOTION, probe, e.which, e.gapMs);
        Mouse(SDL_MOUSEBUTTONDOWN, probe, e.which, 1);
        Frames(2);
        Mouse(SDL_MOUSEBUTTONUP, probe, e.which, 1);
        Frames(2);
        EXPECT_EQ(clicks, before) << "the tap counted twice";
    }
    // A real click well after the last finger is a click.
    int before = clicks;
    Mouse(SDL_MOUSEBUTTONDOWN, probe, 0, 800);
    Frames(2);
    Mouse(SDL_MOUSEBUTTONUP, probe, 0);
    Frames(2);
    EXPECT_EQ(clicks, before + 1);

    // And a touch SDL makes from that mouse does not add another.
    before = clicks;
    Mouse(SDL_MOUSEBUTTONDOWN, probe, 0, 800);
    Finger(SDL_FINGERDOWN, 5, probe, SDL_MOUSE_TOUCHID);
    Frames(2);
    Finger(SDL_FINGERUP, 5, probe, SDL_MOUSE_TOUCHID);
    Mouse(SDL_MOUSEBUTTONUP, probe, 0);
    Frames(2);
    EXPECT_EQ(clicks, before + 1);
}

TEST_F(FingerInputTest, ATapWithinOneFrameStillTaps) {
    Vector2 probe = MakeProbeButton();
    Finger(SDL_FINGERDOWN, 1, probe);
    Finger(SDL_FINGERUP, 1, probe);
    Frames(3);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace sw::test

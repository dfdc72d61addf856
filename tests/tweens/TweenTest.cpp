/*
 * Exercises the tween engine by stepping a world in fixed frames and comparing values at known
 * times. A factory call starts a tween that World::Step then advances; the returned handle
 * configures, pauses, rewinds or kills it, and sequences run tweens and callbacks on a shared
 * timeline. Tweens end with their target or with the world, so the fixture resets the world on
 * both sides of a test. Options are chained right after creation, before a frame has run. Most
 * expected values are worked out from elapsed time, which relies on the exact frame length below.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Renderers.h"
#include "platform/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

using namespace sw;

namespace {

constexpr float DT = 1.0f / 64.0f;  // exact in binary: frame sums land on round durations

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override { World::Reset(); }
    void TearDown() override { World::Reset(); }
    void Frames(int n) { for (int i = 0; i < n; ++i) World::Get().Step(DT); }
    // Rounds to whole frames: 0.25 s is 16 steps and 0.125 s is 8. A time that is no multiple of
    // 1/64 would be rounded, so 0.1 s would become 6 frames, or 0.09375 s.
    void Seconds(float s) { Frames(int(std::lround(s / DT))); }
    static Transform* Obj(const char* name = "obj", Transform* parent = nullptr) {
        return GameObject::Create(name, parent)->transform();
    }
};

// Copies both arguments first, so an expression with side effects is evaluated once; the do/while
// makes the macro behave as a single statement.
#define EXPECT_VEC3_NEAR(a, b, eps)           \
    do {                                      \
        Vector3 a_ = (a), b_ = (b);           \
        EXPECT_NEAR(a_.x, b_.x, eps);         \
        EXPECT_NEAR(a_.y, b_.y, eps);         \
        EXPECT_NEAR(a_.z, b_.z, eps);         \
    } while (0)

TEST_F(TweenTest, EveryEaseStartsAtZeroAndEndsAtOne) {
    for (int i = 0; i < EASE_COUNT; ++i) {
        Ease e = Ease(i);
        SCOPED_TRACE(EaseName(e));
        // Compared exactly, because a finished tween must land on its end value without rounding
        // error. Input outside 0 to 1 is clamped to the nearer end.
        EXPECT_EQ(EaseValue(e, 0), 0.0f);
        EXPECT_EQ(EaseValue(e, 1), 1.0f);
        EXPECT_EQ(EaseValue(e, -0.5f), 0.0f);
        EXPECT_EQ(EaseValue(e, 2), 1.0f);
        Ease back;
        ASSERT_TRUE(EaseFromName(EaseName(e), back));
        EXPECT_EQ(back, e);
        // Close to the ends the curves approach their end values (no jumps at the pinned ends).
        EXPECT_NEAR(EaseValue(e, 1e-4f), 0.0f, 0.01f);
        EXPECT_NEAR(EaseValue(e, 1 - 1e-4f), 1.0f, 0.01f);
    }
    EXPECT_FLOAT_EQ(EaseValue(Ease::Linear, 0.3f), 0.3f);
    // At half time InQuad gives 0.5 * 0.5 = 0.25 and OutQuad gives its mirror, 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(EaseValue(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::InOutCubic, 0.5f), 0.5f);
    EXPECT_GT(EaseValue(Ease::OutBack, 0.7f), 1.0f);   // overshoots, then settles
    EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.0f);
    Ease none;
    EXPECT_FALSE(EaseFromName("Wobbly", none));
}

TEST_F(TweenTest, TweensReachTheirEndValues) {
    // One row of the table: make starts the tween, and read picks the property it is meant to
    // change, so world and local positions can be told apart.
    struct Case {
        const char* name;
        std::function<Tween(Transform*)> make;
        std::function<Vector3(Transform*)> read;
        Vector3 expected;
    };
    auto pos = [](Transform* t) { return t->Position(); };
    auto lpos = [](Transform* t) { return t->LocalPosition(); };
    auto euler = [](Transform* t) { return t->EulerAngles(); };
    auto scale = [](Transform* t) { return t->LocalScale(); };
    const Case cases[] = {
        {"Move", [](Transform* t) { return Tween::Move(t, {1, 2, 3}, 0.5f); }, pos, {1, 2, 3}},
        {"MoveX keeps y and z", [](Transform* t) { return Tween::MoveX(t, 4, 0.5f); }, pos, {4, 7, 0}},
        {"MoveY", [](Transform* t) { return Tween::MoveY(t, -3, 0.5f); }, pos, {0, -3, 0}},
        {"LocalMove under a parent", [](Transform* t) { return Tween::LocalMove(t, {1, 1, 0}, 0.5f); }, lpos, {1, 1, 0}},
        {"LocalMoveY", [](Transform* t) { return Tween::LocalMoveY(t, 2, 0.5f); }, lpos, {0, 2, 0}},
        {"RotateZ", [](Transform* t) { return Tween::RotateZ(t, 90, 0.5f); }, euler, {0, 0, 90}},
        {"Rotate to a negative angle", [](Transform* t) { return Tween::Rotate(t, {0, 0, -45}, 0.5f); }, euler, {0, 0, 315}},
        {"Scale uniform", [](Transform* t) { return Tween::Scale(t, 2.0f, 0.5f); }, scale, {2, 2, 2}},
        {"ScaleX", [](Transform* t) { return Tween::ScaleX(t, 3, 0.5f); }, scale, {3, 1, 1}},
        {"relative Move", [](Transform* t) { return Tween::Move(t, {1, 1, 0}, 0.5f).SetRelative(); }, pos, {1, 8, 0}},
        {"relative RotateZ past 360", [](Transform* t) { return Tween::RotateZ(t, 370, 0.5f).SetRelative(); }, euler, {0, 0, 10}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        // Each case gets an empty world, so objects and tweens of the previous one cannot
        // interfere.
        World::Reset();
        auto* parent = Obj("parent");
        // The parent is off the origin so that a local move mistaken for a world move would end 10
        // units away.
        parent->SetPosition(Vector3(10, 0, 0));
        auto* t = Obj("t");
        t->SetPosition(Vector3(0, 7, 0));
        // The case name selects the starting state, so renaming a row can change its test. Names
        // containing "parent", and LocalMoveY, start at the parent's origin; "MoveX keeps y and z"
        // and "relative Move" stay at y = 7, which is why the latter expects 7 + 1 = 8; the rest
        // start at the world origin.
        if (std::string(tc.name).find("parent") != std::string::npos || std::string(tc.name) == "LocalMoveY") {
            t->SetParent(parent);
            t->SetLocalPosition({0, 0, 0});
        } else if (std::string(tc.name) != "MoveX keeps y and z" && std::string(tc.name) != "relative Move") {
            t->SetPosition(Vector3(0, 0, 0));
        }
        Tween tw = tc.make(t);
        bool done = false;
        tw.OnComplete([&] { done = true; });
        // Half of the 0.5 s duration: the tween must still be running. The second half must finish
        // it on that very frame, with no spare step.
        Seconds(0.25f);
        EXPECT_FALSE(done);
        EXPECT_TRUE(tw.IsPlaying());
        Seconds(0.25f);
        EXPECT_TRUE(done);
        EXPECT_FALSE(tw.IsActive()) << "killed once complete";
        // Euler angles read back within 0 to 360, hence 315 for -45 and 10 for 370.
        EXPECT_VEC3_NEAR(tc.read(t), tc.expected, 1e-3f);
    }
}

TEST_F(TweenTest, ValueTweensThroughGetterAndSetter) {
    // The lambdas below hold references to these locals, so the tweens must be finished before the
    // locals go out of scope.
    float f = 0;
    Vector2 v2{0, 0};
    Vector3 v3{0, 0, 0};
    Color col{0, 0, 0, 1};
    Color sprite{1, 0.5f, 0.25f, 1};
    Tween::To([&] { return f; }, [&](float x) { f = x; }, 10.0f, 1).SetEase(Ease::Linear);
    Tween::To([&] { return v2; }, [&](Vector2 x) { v2 = x; }, Vector2(2, 4), 1);
    Tween::To([&] { return v3; }, [&](Vector3 x) { v3 = x; }, Vector3(1, 2, 3), 1);
    Tween::To([&] { return col; }, [&](Color x) { col = x; }, Color(1, 1, 1, 0), 1).SetEase(Ease::Linear);
    Tween::ToAlpha([&] { return sprite; }, [&](Color x) { sprite = x; }, 0.0f, 1).SetEase(Ease::Linear);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(f, 5);
    EXPECT_NEAR(v2.y, 3, 1e-5);  // out-quad by default: 0.75 of the way at half time
    EXPECT_FLOAT_EQ(col.r, 0.5f);
    EXPECT_FLOAT_EQ(col.a, 0.5f);
    EXPECT_FLOAT_EQ(sprite.a, 0.5f);
    EXPECT_FLOAT_EQ(sprite.g, 0.5f) << "only the alpha moves";
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(f, 10);
    EXPECT_EQ(v2, Vector2(2, 4));
    EXPECT_EQ(v3, Vector3(1, 2, 3));
    EXPECT_EQ(col, Color(1, 1, 1, 0));
    EXPECT_EQ(sprite, Color(1, 0.5f, 0.25f, 0));
    // Finished tweens must leave the engine, not merely stop changing values.
    EXPECT_EQ(Tween::PlayingCount(), 0);
}

TEST_F(TweenTest, SpritesImagesGroupsAndRectsThroughTheirHelpers) {
    auto* go = GameObject::Create("ui");
    // The transform is switched to a RectTransform before the UI components are added, and rt is
    // then used for the anchor and size tweens.
    auto* rt = go->UseTransform<RectTransform>();
    auto* image = go->AddComponent<Image>();
    auto* group = go->AddComponent<CanvasGroup>();
    auto* sprite = GameObject::Create("sprite")->AddComponent<SpriteRenderer>();
    // Starts empty so that the tween to 1 has a change to show.
    image->SetFillAmount(0);
    Tween::Fade(sprite, 0, 0.5f);
    Tween::ToColor(image, Color(1, 0, 0, 0.5f), 0.5f);
    Tween::Fade(group, 0.25f, 0.5f);
    Tween::FillAmount(image, 1, 0.5f);
    Tween::AnchorPos(rt, {100, -50}, 0.5f);
    Tween::SizeDelta(rt, {300, 40}, 0.5f);
    Seconds(0.5f);
    EXPECT_EQ(sprite->color, Color(1, 1, 1, 0));
    EXPECT_EQ(image->color, Color(1, 0, 0, 0.5f));
    EXPECT_FLOAT_EQ(group->alpha, 0.25f);
    EXPECT_FLOAT_EQ(image->fillAmount, 1);
    EXPECT_EQ(rt->AnchoredPosition(), Vector2(100, -50));
    EXPECT_EQ(rt->SizeDelta(), Vector2(300, 40));
    // Targets the rect, not the image, so this tween has to survive the removal of the image
    // component below and go from -50 to 0.
    Tween::AnchorPosY(rt, 0, 0.5f);
    Tween fade = Tween::Fade(image, 1, 0.5f);
    Destroy(image);  // the component alone: its tweens end, the others go on
    Seconds(0.5f);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_EQ(rt->AnchoredPosition(), Vector2(100, 0));
}

TEST_F(TweenTest, FastRotationTakesTheShortWay) {
    auto* t = Obj();
    t->SetEulerAngles({0, 0, 350});
    // From 350 to 10 the short way is +20 degrees, so half time is at 360. DeltaAngle is used
    // because that angle may read as 0 or as just under 360.
    Tween::RotateZ(t, 10, 1).SetEase(Ease::Linear);
    Seconds(0.5f);
    EXPECT_NEAR(mathf::DeltaAngle(t->EulerAngles().z, 0), 0, 1e-3) << "through 360, not back through 180";
    auto* spin = Obj("spin");
    // FastBeyond360 keeps the full two turns: 0.375 of 720 is 270. Taking the short way would give
    // no movement, as 720 and 0 are the same angle.
    Tween::RotateZ(spin, 720, 1, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Seconds(0.375f);
    EXPECT_NEAR(spin->EulerAngles().z, 270, 1e-2);
}

TEST_F(TweenTest, KillWithAndWithoutCompleting) {
    auto* a = Obj("a");
    auto* b = Obj("b");
    int completions = 0;
    Tween ta = Tween::MoveX(a, 10, 1).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    Tween tb = Tween::MoveX(b, 10, 1).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    Seconds(0.5f);
    // A plain kill leaves the value at 5 and does not call OnComplete. Kill(true) below jumps to
    // the end and does call it, so the count becomes 1.
    ta.Kill();
    EXPECT_FALSE(ta.IsActive());
    EXPECT_FLOAT_EQ(a->Position().x, 5) << "stays where it was";
    tb.Kill(true);
    EXPECT_FLOAT_EQ(b->Position().x, 10) << "jumps to the end";
    EXPECT_EQ(completions, 1);
    Seconds(1);
    EXPECT_FLOAT_EQ(a->Position().x, 5);
    EXPECT_EQ(completions, 1);
    tb.Kill(true);  // dead handles do nothing
    EXPECT_EQ(completions, 1);

    // By target: every tween of that target, others untouched.
    Tween::MoveX(a, 0, 1);
    Tween::Scale(a, 2.0f, 1);
    Tween other = Tween::MoveX(b, 0, 1);
    Frames(1);
    EXPECT_TRUE(Tween::IsTweening(a));
    // The return value counts the tweens ended, here the move and the scale. Passing true also
    // carries each to its end value, which the scale check confirms.
    EXPECT_EQ(Tween::KillTarget(a, true), 2);
    EXPECT_FALSE(Tween::IsTweening(a));
    EXPECT_EQ(a->LocalScale(), Vector3(2, 2, 2));
    EXPECT_TRUE(other.IsPlaying());
    // An id groups tweens independently of their target, and KillById likewise returns how many it
    // ended.
    other.SetId(7);
    EXPECT_EQ(Tween::KillById(7), 1);
    EXPECT_EQ(Tween::PlayingCount(), 0);
}

TEST_F(TweenTest, StartValuesAreTakenWhenTheDelayEnds) {
    auto* t = Obj();
    // Relative to where the object is when the delay ends, not to where it was when the tween was
    // made.
    Tween tw = Tween::MoveY(t, 1, 0.5f).SetRelative().SetDelay(0.25f).SetEase(Ease::Linear);
    Seconds(0.125f);
    EXPECT_EQ(t->Position().y, 0) << "nothing during the delay";
    t->SetPosition(Vector3(0, 10, 0));  // moved by someone else meanwhile
    // The first 0.125 s uses up the delay, and 0.25 s of the 0.5 s move follows: 10 + 0.5 = 10.5.
    // Had the start been read at creation, the result would be 0.5.
    Seconds(0.125f + 0.25f);
    EXPECT_FLOAT_EQ(t->Position().y, 10.5f);
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(t->Position().y, 11);
    EXPECT_FALSE(tw.IsActive());
}

TEST_F(TweenTest, YoyoAndRestartLoops) {
    float v = 0;
    int steps = 0, done = 0;
    // Three yoyo passes of 1 s go forward, back and forward, so an odd count ends on the far
    // value.
    Tween::To([&] { return v; }, [&](float x) { v = x; }, 10.0f, 1)
        .SetEase(Ease::Linear).SetLoops(3, LoopType::Yoyo)
        .OnStepComplete([&] { ++steps; }).OnComplete([&] { ++done; });
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(v, 5);
    // At 1.25 s the second pass is a quarter done: 10 - 2.5 = 7.5. One pass has ended, so steps is
    // 1 while done is still 0.
    Seconds(0.75f);
    EXPECT_FLOAT_EQ(v, 7.5f) << "coming back";
    EXPECT_EQ(steps, 1);
    Seconds(1);
    EXPECT_FLOAT_EQ(v, 2.5f) << "forward again";
    // This runs to 3.25 s, past the end at 3 s. The last pass counts as a step too, and completion
    // is reported once.
    Seconds(1);
    EXPECT_FLOAT_EQ(v, 10);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(done, 1);

    float r = 0;
    Tween endless = Tween::To([&] { return r; }, [&](float x) { r = x; }, 4.0f, 1)
                        .SetEase(Ease::Linear).SetLoops(-1, LoopType::Restart).OnComplete([&] { ++done; });
    // Two full passes plus 0.25 s give 4 * 0.25 = 1. The 10 further seconds are whole loops and
    // leave the phase alone.
    Seconds(2.25f);
    EXPECT_FLOAT_EQ(r, 1) << "restarted from the start";
    Seconds(10);
    EXPECT_TRUE(endless.IsPlaying());
    EXPECT_EQ(done, 1) << "endless loops never complete on their own";
    EXPECT_TRUE(std::isinf(endless.Duration()));
    // An endless tween can still be completed by hand; it takes its end value and calls
    // OnComplete, which raises the shared counter to 2.
    endless.Complete();
    EXPECT_FLOAT_EQ(r, 4);
    EXPECT_EQ(done, 2);
}

TEST_F(TweenTest, RelativeBobLoopsForever) {
    // The power-up card picture: forever down 20 then up 20 on y, 1 s each, linear, relative.
    auto* pic = Obj("picture");
    pic->SetLocalPosition({0, 100, 0});
    // The two relative steps cancel out, 100 to 80 and back to 100, so each loop begins where the
    // last one began. If the second step did not start from the end of the first, the picture
    // would wander.
    Sequence bob = Sequence::Create();
    bob.Append(Tween::LocalMoveY(pic, -20, 1).SetRelative().SetEase(Ease::Linear))
        .Append(Tween::LocalMoveY(pic, 20, 1).SetRelative().SetEase(Ease::Linear))
        .SetLoops(-1);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(pic->LocalPosition().y, 90);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(pic->LocalPosition().y, 80);
    // 2.5 s in total is 0.5 s into the second loop, so y is 90 again. 20 more seconds are ten
    // whole loops and must return to the same height.
    Seconds(1.5f);
    EXPECT_FLOAT_EQ(pic->LocalPosition().y, 90) << "second loop, going down again";
    Seconds(20);
    EXPECT_NEAR(pic->LocalPosition().y, 90, 1e-3) << "no drift";
}

TEST_F(TweenTest, SequencesPlaceTweensAndCallbacksOnATimeline) {
    auto* t = Obj();
    std::vector<std::string> log;
    float x = 0;
    // The timeline is: first move 0 to 0.5, joined value 0 to 0.25, interval 0.5 to 0.75, second
    // move 0.75 to 1.25. Join starts together with the tween appended before it, and Insert uses
    // an absolute time without shifting what is appended, so the total is 1.25 s.
    Sequence s = Sequence::Create();
    s.Append(Tween::MoveY(t, 1, 0.5f).SetEase(Ease::Linear))
        .Join(Tween::To([&] { return x; }, [&](float v) { x = v; }, 2.0f, 0.25f).SetEase(Ease::Linear))
        .AppendCallback([&] { log.push_back("after first"); })
        .AppendInterval(0.25f)
        .Append(Tween::MoveY(t, 0, 0.5f).SetEase(Ease::Linear).OnComplete([&] { log.push_back("second done"); }))
        .Insert(0.125f, Tween::Scale(t, 3.0f, 0.125f).SetEase(Ease::Linear))
        .InsertCallback(0.0f, [&] { log.push_back("start"); })
        .OnComplete([&] { log.push_back("sequence done"); });
    EXPECT_FLOAT_EQ(s.Duration(), 1.25f);
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    // One frame has already been stepped, so taking DT off brings the total to exactly 0.25 s.
    Seconds(0.25f - DT);
    EXPECT_FLOAT_EQ(x, 2) << "joined: ran alongside the first";
    EXPECT_FLOAT_EQ(t->Position().y, 0.5f);
    EXPECT_FLOAT_EQ(t->LocalScale().x, 3) << "inserted at 0.125";
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(t->Position().y, 1);
    EXPECT_EQ(log.back(), "after first");
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(t->Position().y, 1) << "the interval";
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(t->Position().y, 0.5f);
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(t->Position().y, 0);
    // The nested tween reports its completion before the sequence that contains it, though both
    // end on the same frame.
    EXPECT_EQ(log, (std::vector<std::string>{"start", "after first", "second done", "sequence done"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, RecoilSequenceRewindsBeforeEachHit) {
    // An enemy hit: rewind the sprite's tweens, back to zero, up 0.5 in 0.1 s and down in 0.1 s.
    auto* sprite = Obj("sprite");
    auto hit = [&] {
        // Rewinding has to come before killing, because a killed tween can no longer be moved back
        // to its start.
        Tween::RewindTarget(sprite);
        Tween::KillTarget(sprite);
        sprite->SetLocalPosition({0, 0, 0});
        Sequence s = Sequence::Create();
        s.Append(Tween::LocalMoveY(sprite, 0.5f, 0.125f)).Append(Tween::LocalMoveY(sprite, 0, 0.125f));
    };
    hit();
    Seconds(0.0625f);
    // Halfway up with the default out-quad ease the height is 0.75 * 0.5 = 0.375, so the next hit
    // does interrupt a recoil in progress.
    EXPECT_GT(sprite->LocalPosition().y, 0.2f);
    hit();  // mid-recoil
    // The new recoil takes its full 0.125 s from zero to 0.5. Anything left of the first sequence
    // would disturb this height or the playing count at the end.
    Seconds(0.125f);
    EXPECT_FLOAT_EQ(sprite->LocalPosition().y, 0.5f);
    Seconds(0.125f);
    EXPECT_FLOAT_EQ(sprite->LocalPosition().y, 0);
    EXPECT_EQ(Tween::PlayingCount(), 0);
}

TEST_F(TweenTest, RestartingSequenceLoopGoesBackToTheStart) {
    auto* t = Obj();
    int calls = 0;
    Sequence s = Sequence::Create();
    s.Append(Tween::MoveX(t, 1, 0.5f).SetEase(Ease::Linear))
        .Append(Tween::MoveX(t, 3, 0.5f).SetEase(Ease::Linear))
        .InsertCallback(0, [&] { ++calls; })
        .SetLoops(2);
    // The second move starts where the first ended, so half of it is 1 + 1 = 2.
    Seconds(0.75f);
    EXPECT_FLOAT_EQ(t->Position().x, 2);
    // At 1.25 s the second loop is halfway through the first move, from 0 to 1, so x is 0.5 and
    // not a continuation from 3. The callback at time 0 runs once per loop.
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(t->Position().x, 0.5f) << "second loop from the first tween's start";
    EXPECT_EQ(calls, 2);
    Seconds(1);
    EXPECT_FLOAT_EQ(t->Position().x, 3);
    // Yoyo plays the whole timeline backward.
    Sequence y = Sequence::Create();
    // Starts from x = 3, left by the loops above. It reaches 5 at 0.5 s, is back at 4 by 0.75 s,
    // and ends where it began.
    y.Append(Tween::MoveX(t, 5, 0.5f).SetEase(Ease::Linear)).SetLoops(2, LoopType::Yoyo);
    Seconds(0.75f);
    EXPECT_FLOAT_EQ(t->Position().x, 4);
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(t->Position().x, 3);
}

TEST_F(TweenTest, RewindAndRestart) {
    auto* t = Obj();
    // With auto-kill off the handle stays usable after completion, which the restarts below depend
    // on.
    Tween tw = Tween::MoveX(t, 10, 1).SetEase(Ease::Linear).SetAutoKill(false).SetDelay(0.25f);
    Seconds(0.75f);
    EXPECT_FLOAT_EQ(t->Position().x, 5);
    // Puts the start value back at once, without waiting for a frame, and leaves the tween paused.
    tw.Rewind();
    EXPECT_FLOAT_EQ(t->Position().x, 0);
    EXPECT_FALSE(tw.IsPlaying());
    Seconds(1);
    EXPECT_FLOAT_EQ(t->Position().x, 0) << "rewound tweens wait paused";
    tw.Restart();
    // Restart includes the delay again, so the full run takes 0.25 + 1 s.
    Seconds(0.25f + 1);
    EXPECT_FLOAT_EQ(t->Position().x, 10);
    EXPECT_TRUE(tw.IsComplete());
    EXPECT_TRUE(tw.IsActive()) << "kept: auto-kill is off";
    tw.Restart();
    Seconds(0.75f);
    EXPECT_FLOAT_EQ(t->Position().x, 5);
    // A tween without auto-kill stays in the engine until it is killed explicitly.
    tw.Kill();
}

TEST_F(TweenTest, PathMovesThroughItsWaypointsAndReportsCompletion) {
    auto* t = Obj();
    int done = 0;
    // 7 units in 0.875 s: 8 units a second all along, corners included.
    Tween::Path(t, {{0, 3, 0}, {4, 3, 0}}, 0.875f, PathType::Linear).OnComplete([&] { ++done; });
    // 0.375 s at 8 units a second is 3 units, the corner; 0.25 s more is 2 units along the second
    // leg. No ease is set, so a path runs at even speed by default, unlike the out-quad default
    // seen for value tweens.
    Seconds(0.375f);
    EXPECT_VEC3_NEAR(t->Position(), Vector3(0, 3, 0), 1e-3);
    Seconds(0.25f);
    EXPECT_VEC3_NEAR(t->Position(), Vector3(2, 3, 0), 1e-3);
    Seconds(0.25f);
    EXPECT_VEC3_NEAR(t->Position(), Vector3(4, 3, 0), 1e-4);
    EXPECT_EQ(done, 1);

    // A curved, relative path goes through its points and ends on the last one.
    auto* c = Obj("curved");
    c->SetPosition(Vector3(10, 0, 0));
    TweenPath path;
    path.waypoints = {{2, 2, 0}, {4, 0, 0}};
    // Waypoints are offsets from the start at (10, 0, 0), so the middle point is (12, 2, 0) and
    // the end (14, 0, 0).
    path.relative = true;
    path.duration = 1;
    Tween curved = Tween::Path(c, path);
    float closest = 1e9f;
    bool done2 = false;
    // The distance is sampled once per update, so a frame may step over the exact waypoint; hence
    // the tolerance of 0.1.
    curved.OnUpdate([&] { closest = std::min(closest, glm::length(c->Position() - Vector3(12, 2, 0))); })
        .OnComplete([&] { done2 = true; });
    Seconds(1);
    EXPECT_TRUE(done2);
    EXPECT_LT(closest, 0.1f) << "passes the middle point";
    EXPECT_VEC3_NEAR(c->Position(), Vector3(14, 0, 0), 1e-4);

    // Closed paths come home.
    auto* loop = Obj("loop");
    TweenPath ring;
    ring.waypoints = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    // The start is not listed as a waypoint; closing the path adds the last leg back to it.
    ring.closed = true;
    ring.duration = 0.5f;
    Tween::Path(loop, ring);
    Seconds(0.5f);
    EXPECT_VEC3_NEAR(loop->Position(), Vector3(0, 0, 0), 1e-4);
}

// Reads a path record the way the template loader does, from named fields.
struct PathReader : FieldVisitor {
    bool IsReading() const override { return true; }
    // The name may be null and is tested before a std::string is built from it. Fields that are
    // not matched keep the value they came with.
    void Visit(const char* n, bool& v) override { if (n && std::string(n) == "relative") v = true; }
    void Visit(const char* n, int& v) override { if (n && std::string(n) == "loops") v = 2; }
    void Visit(const char* n, float& v) override { if (n && std::string(n) == "duration") v = 0.5f; }
    void Visit(const char* n, std::string& v) override {
        if (!n) return;
        std::string s = n;
        if (s == "pathType") v = "Linear";
        if (s == "ease") v = ease;
        if (s == "loopType") v = "Yoyo";
    }
    void Visit(const char*, Vector2&) override {}
    // Hands out the points in turn. at() throws if more are requested than BeginArray announced.
    void Visit(const char*, Vector3& v) override { v = points.at(i++); }
    void Visit(const char*, Vector4&) override {}
    void Visit(const char*, Color&) override {}
    void VisitRef(const char*, RefBase&, const RefType&) override {}
    void VisitAsset(const char*, AssetRefBase&) override {}
    bool BeginObject(const char*) override { return true; }
    void EndObject() override {}
    // Ignores the size passed in and returns the number of stored points, which tells the caller
    // how many elements to read.
    size_t BeginArray(const char*, size_t) override { return points.size(); }
    void EndArray() override {}
    std::vector<Vector3> points{{0, -2, 0}, {0, -4, 0}};
    std::string ease = "Linear";
    // The cursor is not rewound, so a reader serves one record; the test makes a new one for its
    // second path.
    size_t i = 0;
};

TEST_F(TweenTest, PathAnimationFromTemplateFields) {
    // The object is made unfinished, its fields are read, and then FinishConstruction is called,
    // so the component is completed with its path already set.
    auto* go = World::Get().CreateGameObject("enemy", nullptr, true);
    go->transform()->SetPosition(Vector3(1, 5, 0));
    auto* anim = static_cast<PathAnimation*>(go->AddComponentByName("PathAnimation"));
    ASSERT_NE(anim, nullptr);
    PathReader r;
    anim->Fields(r);
    World::Get().FinishConstruction(go);
    EXPECT_EQ(anim->path.pathType, PathType::Linear);
    EXPECT_EQ(anim->path.loops, 2);
    EXPECT_EQ(anim->path.loopType, LoopType::Yoyo);
    EXPECT_TRUE(anim->path.relative);
    int ends = 0;
    anim->onComplete.Add([&] { ++ends; });
    anim->Play();
    // One pass ends at the last relative point: y goes from 5 to 5 - 4 = 1. The yoyo pass is
    // halfway back at 3 after 0.25 s and home at 5 after 0.5 s.
    Seconds(0.5f);
    EXPECT_VEC3_NEAR(go->transform()->Position(), Vector3(1, 1, 0), 1e-4);
    Seconds(0.25f);
    EXPECT_VEC3_NEAR(go->transform()->Position(), Vector3(1, 3, 0), 1e-4);  // yoyo: on its way back
    // The end of the first pass is not the end of the animation; onComplete waits for both loops.
    EXPECT_EQ(ends, 0);
    Seconds(0.25f);
    EXPECT_EQ(ends, 1);
    EXPECT_VEC3_NEAR(go->transform()->Position(), Vector3(1, 5, 0), 1e-4);

    LogCapture logs;
    PathReader bad;
    // An unknown ease name must be reported as an error that gives the field and the text, rather
    // than pass unnoticed.
    bad.ease = "Sideways";
    TweenPath p;
    p.Fields(bad);
    EXPECT_TRUE(logs.Contains("path field 'ease': unknown \"Sideways\"", LogLevel::Error));
}

TEST_F(TweenTest, DestroyedTargetEndsQuietly) {
    auto* go = GameObject::Create("enemy");
    int calls = 0;
    Tween move = Tween::MoveX(go->transform(), 10, 1).OnComplete([&] { ++calls; });
    float v = 0;
    Tween bound = Tween::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1)
                      .SetTarget(go).OnComplete([&] { ++calls; }).OnUpdate([&] { ++calls; });
    Sequence seq = Sequence::Create();
    seq.Append(Tween::Scale(go->transform(), 2.0f, 0.5f)).AppendCallback([&] { ++calls; });
    Frames(2);
    // The update callback has been counting during the two frames above, so the counter is cleared
    // to measure what happens from the destruction on.
    calls = 0;
    Destroy(go);
    Frames(1);  // destroyed at the end of this frame
    Seconds(2);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(bound.IsActive());
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(Tween::PlayingCount(), 0);

    // A sequence bound elsewhere carries on past a nested tween whose target died.
    auto* keeper = GameObject::Create("keeper");
    auto* doomed = GameObject::Create("doomed");
    bool finished = false;
    Sequence s2 = Sequence::Create();
    // The sequence's own target decides its life. Bound to keeper, it outlives doomed, whereas the
    // sequence above ended along with the target of its nested tween.
    s2.SetTarget(keeper);
    s2.Append(Tween::MoveX(doomed->transform(), 5, 0.5f)).Append(Tween::MoveX(keeper->transform(), 5, 0.5f))
        .OnComplete([&] { finished = true; });
    Frames(2);
    Destroy(doomed);
    // The dead tween keeps its 0.5 s slot on the timeline, and the second move still fits within
    // the 1 s stepped here plus the two frames before.
    Seconds(1);
    EXPECT_TRUE(finished);
    EXPECT_FLOAT_EQ(keeper->transform()->Position().x, 5);
}

TEST_F(TweenTest, ScaledTweensFreezeWhilePausedUnscaledOnesRun) {
    auto* t = Obj();
    float ui = 0;
    Tween::MoveX(t, 10, 1).SetEase(Ease::Linear);
    Tween::To([&] { return ui; }, [&](float x) { ui = x; }, 1.0f, 1).SetEase(Ease::Linear).SetIgnoreTimeScale();
    Seconds(0.25f);
    Time::timeScale = 0;
    // The scaled tween stays at 2.5 while the unscaled one goes on from 0.25 to 0.75.
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(t->Position().x, 2.5f);
    EXPECT_FLOAT_EQ(ui, 0.75f);
    Time::timeScale = 0.5f;
    // At half speed 0.5 s of frames is 0.25 s of scaled time, which takes x from 2.5 to 5.
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(t->Position().x, 5);
    // The time scale is static, so the test puts it back itself.
    Time::timeScale = 1;
}

TEST_F(TweenTest, CallbacksMayMakeAndKillTweens) {
    auto* t = Obj();
    // Declared before they are assigned, because the callbacks capture the handles by reference
    // and use them later.
    Tween first, second;
    int chained = 0;
    first = Tween::MoveX(t, 1, 0.25f).OnComplete([&] {
        first.Kill();  // already finishing: harmless
        second = Tween::MoveX(t, 2, 0.25f).OnComplete([&] { ++chained; });
    });
    Tween selfKill;
    // The tween kills itself from its own first update, so the engine must cope with a tween
    // ending while it is being advanced.
    selfKill = Tween::MoveY(t, 5, 1).OnUpdate([&] { selfKill.Kill(); });
    Sequence s = Sequence::Create();
    bool after = false;
    // The first callback ends the sequence it belongs to, so the later one must not run even
    // though its time passes.
    s.AppendCallback([&] { s.Kill(); }).AppendInterval(0.1f).AppendCallback([&] { after = true; });
    Seconds(0.25f);
    EXPECT_TRUE(second.IsPlaying());
    EXPECT_FALSE(selfKill.IsActive());
    // The chained tween was created inside a completion callback; the extra frame leaves room for
    // it to begin one step later.
    Seconds(0.25f + DT);
    EXPECT_EQ(chained, 1);
    EXPECT_FLOAT_EQ(t->Position().x, 2);
    EXPECT_FALSE(after);
    EXPECT_EQ(Tween::PlayingCount(), 0);
}

TEST_F(TweenTest, PausedTweenResumesWhereItWas) {
    auto* t = Obj();
    // Paused before its first frame, so the second stepped below must not move the object at all.
    Tween tw = Tween::MoveX(t, 1, 0.5f).SetEase(Ease::Linear).Pause();
    Seconds(1);
    EXPECT_EQ(t->Position().x, 0);
    tw.Play();
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(t->Position().x, 0.5f);
    // Pausing by target keeps the elapsed time: 0.25 s before and 0.25 s after together make up
    // the 0.5 s duration.
    Tween::PauseTarget(t);
    Seconds(1);
    Tween::PlayTarget(t);
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(t->Position().x, 1);
}

TEST_F(TweenTest, HandlesDoNotOutliveTheirWorld) {
    auto* t = Obj();
    Tween old = Tween::MoveX(t, 1, 1);
    World::Reset();
    Tween fresh = Tween::MoveX(Obj(), 1, 1);
    // The new tween reuses the old one's slot, so a slot number alone cannot identify a tween. The
    // stale handle must read as inactive, and killing through it must leave the new tween alone.
    EXPECT_EQ(fresh.Slot(), old.Slot());
    EXPECT_FALSE(old.IsActive());
    old.Kill();
    EXPECT_TRUE(fresh.IsActive());
}

// Started from a hook, as game code does: the tween advances in the frame it was made.
class Waiter : public Behaviour {
public:
    // -1 means the routine has not resumed yet, a value the tween itself never produces.
    float seen = -1;
    void Start() override { StartRoutine(Run()); }
    Routine Run() {
        // The tween and the wait below last equally long, so seen becomes 1 only if the tween is
        // brought to its end before the routine resumes. Game code that reads a position after
        // waiting depends on this order.
        Tween::MoveX(transform(), 1, 0.25f).SetEase(Ease::Linear);
        co_await Wait(0.25f);
        seen = transform()->Position().x;
    }
};

TEST_F(TweenTest, TweenEndsNoLaterThanARoutineWaitingItsDuration) {
    auto* w = GameObject::Create("w")->AddComponent<Waiter>();
    // Twice the wait, which leaves time for Start to run and for the routine to resume.
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(w->seen, 1);
}

}  // namespace

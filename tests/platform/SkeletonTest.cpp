/*
 * Plays a small rig read from JSON with chosen time steps, and checks which events and completions
 * are raised, in what order, and what pose results. AnimationState::Update moves the time on and
 * raises the callbacks; Apply then writes the pose for that time onto a Skeleton. The pose tests
 * call SetToSetupPose before Apply, and UpdateWorldTransform after it when they read a bone's
 * position. The last tests check the messages for faulty files and a SkeletonAnimation component
 * driven by world steps.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Log.h"
#include "platform/Skeleton.h"
#include "platform/Time.h"
#include "platform/World.h"

using namespace sw;

namespace {

// The expected values below follow from these numbers. "attack" and "idle" give no duration and
// last until their final key at 1 s, while "walk" states 2 s. Bones are indexed in file order:
// root 0, arm 1, hand 2.
const char* RIG = R"({
  "name": "rig",
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 1, "rotation": 90},
    {"name": "hand", "parent": "arm", "x": 2}
  ],
  "attachments": [{"name": "fist", "sprite": "sprites/fist.svg", "width": 0.5, "height": 0.5},
                  {"name": "claw", "sprite": "sprites/claw.svg"}],
  "slots": [{"name": "hand", "bone": "hand", "attachment": "fist"}],
  "events": [{"name": "shoot", "int": 3}, {"name": "step"}],
  "animations": {
    "attack": {
      "bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}},
      "slots": {"hand": {"attachment": [{"time": 0.5, "name": "claw"}],
                         "color": [{"time": 0, "color": [1, 1, 1, 1], "curve": "stepped"}, {"time": 1, "color": [1, 0, 0, 1]}]}},
      "events": [{"time": 0.5, "name": "shoot"}]
    },
    "walk": {
      "bones": {"root": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 2, "x": 4, "y": 0}]}},
      "events": [{"time": 0, "name": "step"}, {"time": 1, "name": "step"}],
      "duration": 2
    },
    "idle": {"bones": {"arm": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 1, "x": 2, "y": 2}]}}}
  }
})";

// Turns callbacks into lines such as "shoot attack", so that order and count can be compared at
// once. Listen stores `this` in the handlers, so a Recorder must stay in place for as long as the
// state is updated.
struct Recorder {
    std::vector<std::string> log;
    void Listen(AnimationState& s) {
        s.Complete.Add([this](TrackEntry* e) { log.push_back("complete " + e->AnimationName()); });
        s.EventFired.Add([this](TrackEntry* e, const EventData& ev) { log.push_back(ev.name + " " + e->AnimationName()); });
    }
    // Hands the lines over and leaves the log empty, so each check sees only what happened since
    // the one before.
    std::vector<std::string> Take() { return std::exchange(log, {}); }
};
using V = std::vector<std::string>;

class SkeletonTest : public ::testing::Test {
protected:
    std::shared_ptr<const SkeletonData> data;
    void SetUp() override {
        std::string err;
        data = SkeletonData::FromJson(RIG, "skeletons/rig.json", &err);
        ASSERT_NE(data, nullptr) << err;
    }
};

TEST_F(SkeletonTest, OneShotFiresItsEventOnceAndCompletesOnce) {
    AnimationState s(data);
    Recorder r;
    r.Listen(s);
    s.SetAnimation(0, "attack", false);
    s.Update(0.4f);
    EXPECT_TRUE(r.Take().empty());
    s.Update(0.1f);   // lands exactly on the event: it fires on the frame that reaches it
    EXPECT_EQ(r.Take(), V{"shoot attack"});
    s.Update(0.2f);
    EXPECT_TRUE(r.Take().empty());
    // The time goes from 0.7 to 1.2 s, past the end at 1 s. Completion is raised although no frame
    // lands on the end.
    s.Update(0.5f);
    EXPECT_EQ(r.Take(), V{"complete attack"});
    for (int i = 0; i < 5; ++i) s.Update(1.0f);
    EXPECT_TRUE(r.Take().empty()) << "a finished one-shot holds its last pose quietly";
    EXPECT_FLOAT_EQ(s.GetCurrent(0)->AnimationTime(), 1.0f);
}

TEST_F(SkeletonTest, LoopingFiresEachEventOncePerPassAndCompletesEveryPass) {
    AnimationState s(data);
    Recorder r;
    r.Listen(s);
    s.SetAnimation(0, "walk", true);
    s.Update(0.0f);
    EXPECT_TRUE(r.Take().empty()) << "no time, no events";
    s.Update(0.5f);
    EXPECT_EQ(r.Take(), V{"step walk"}) << "the key at 0 fires on the first pass";
    s.Update(0.5f);
    EXPECT_EQ(r.Take(), V{"step walk"});
    s.Update(1.0f);   // reaches the end of pass 1 exactly: pass 2 begins at the same instant
    EXPECT_EQ(r.Take(), (V{"complete walk", "step walk"}));
    // From 2 s to 6.25 s: a step at 3, the end and a step at 4, a step at 5, the end and a step at
    // 6. The step at 2 was already raised by the frame before.
    s.Update(4.25f);  // two and a bit passes in one frame: time order kept
    EXPECT_EQ(r.Take(), (V{"step walk", "complete walk", "step walk", "step walk", "complete walk", "step walk"}));
    // Frames that straddle or touch a key never fire it twice.
    AnimationState t(data);
    Recorder r2;
    r2.Listen(t);
    t.SetAnimation(0, "walk", true);
    int steps = 0;
    for (int i = 0; i < 590; ++i) {
        t.Update(1.0f / 60);
        // The comparison adds 1 for a step and 0 for a completion.
        for (auto& l : r2.Take()) steps += l == "step walk";
    }
    EXPECT_EQ(steps, 10);   // 9.83 s: keys at 0, 1, ... 9
}

// The track advances by delta x state scale x entry scale, for example 0.5 x 2 x 0.5 = 0.5. A zero
// in either scale stops it.
TEST_F(SkeletonTest, TimeScalesMultiply) {
    struct Case { float state, entry, delta, expected; };
    for (auto c : {Case{1, 1, 0.5f, 0.5f}, Case{2, 1, 0.25f, 0.5f}, Case{2, 0.5f, 0.5f, 0.5f}, Case{0.1f, 1, 1, 0.1f},
                   Case{1, 0, 1, 0}, Case{0, 3, 1, 0}}) {
        AnimationState s(data);
        s.timeScale = c.state;
        auto* e = s.SetAnimation(0, "walk", true);
        ASSERT_NE(e, nullptr);
        e->timeScale = c.entry;
        s.Update(c.delta);
        EXPECT_NEAR(e->trackTime, c.expected, 1e-6) << c.state << " x " << c.entry;
    }
}

TEST_F(SkeletonTest, CompletionHandlerCanSwitchAnimationsSafely) {
    // The boss drivers' pattern: a one-shot attack returns to a looping idle when it completes.
    AnimationState s(data);
    Recorder r;
    r.Listen(s);
    // SetAnimation here replaces the very entry whose completion is being raised, while Update is
    // still running.
    s.Complete.Add([&](TrackEntry* e) {
        if (e->AnimationName() == "attack") s.SetAnimation(0, "idle", true);
    });
    s.SetAnimation(0, "attack", false);
    // One call covers both the event at 0.5 and the end at 1, so the two must be raised in time
    // order.
    s.Update(1.0f);
    EXPECT_EQ(r.Take(), (V{"shoot attack", "complete attack"}));
    ASSERT_EQ(s.GetCurrent(0)->AnimationName(), "idle");
    EXPECT_FLOAT_EQ(s.GetCurrent(0)->trackTime, 0.0f) << "the new entry starts from zero";
    s.Update(1.0f);
    EXPECT_EQ(r.Take(), V{"complete idle"});
}

TEST_F(SkeletonTest, ReplacedEntryStopsDispatching) {
    AnimationState s(data);
    Recorder r;
    r.Listen(s);
    int ends = 0;
    s.End.Add([&](TrackEntry*) { ++ends; });
    // Restarting on its own event: the old entry neither completes nor fires anything more.
    s.EventFired.Add([&](TrackEntry*, const EventData& ev) {
        if (ev.name == "shoot") s.SetAnimation(0, "walk", true);
    });
    s.SetAnimation(0, "attack", false);
    // Two seconds would reach the end of "attack", but the handler replaces it at 0.5. The rest of
    // the step is not given to "walk": its key at 0 fires only with the next Update.
    s.Update(2.0f);
    EXPECT_EQ(r.Take(), V{"shoot attack"});
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(s.GetCurrent(0)->AnimationName(), "walk");
    s.Update(0.5f);
    EXPECT_EQ(r.Take(), V{"step walk"});
}

TEST_F(SkeletonTest, UnknownAnimationIsReportedOnceAndKeepsTheTrack) {
    AnimationState s(data);
    s.SetAnimation(0, "walk", true);
    LogCapture log;
    // A failed call returns null, so callers have to check the entry before they use it. The track
    // goes on with "walk".
    EXPECT_EQ(s.SetAnimation(0, "fly", true), nullptr);
    EXPECT_EQ(s.SetAnimation(0, "fly", true), nullptr);
    EXPECT_EQ(log.Count("no animation named 'fly'"), 1u);
    EXPECT_EQ(s.GetCurrent(0)->AnimationName(), "walk");
}

TEST_F(SkeletonTest, PosesFollowTimelinesAndTheBoneHierarchy) {
    Skeleton sk(data);
    // Setup: arm at (1,0) turned 90°, hand 2 along the arm: (1, 2).
    Vector2 hand = sk.BoneToSkeleton(2, {0, 0});
    EXPECT_NEAR(hand.x, 1, 1e-5);
    EXPECT_NEAR(hand.y, 2, 1e-5);

    AnimationState s(data);
    s.SetAnimation(0, "attack", false);
    s.Update(0.5f);
    sk.SetToSetupPose();
    s.Apply(sk);
    // Apply changes the bones' local values, and BoneToSkeleton needs the world transforms made
    // from them. Halfway through, the arm is at 90 + 45 = 135°, so the hand is at (1 + 2 cos 135°,
    // 2 sin 135°), about (-0.41, 1.41).
    sk.UpdateWorldTransform();
    EXPECT_NEAR(sk.bones[1].rotation, 135, 1e-4) << "rotation is added to the setup pose, linearly";
    hand = sk.BoneToSkeleton(2, {0, 0});
    EXPECT_NEAR(hand.x, 1 - std::sqrt(2.0f), 1e-4);
    EXPECT_NEAR(hand.y, std::sqrt(2.0f), 1e-4);
    EXPECT_EQ(sk.slots[0].color, Color(1, 1, 1, 1)) << "a stepped key holds until the next";
    EXPECT_EQ(data->attachments[size_t(sk.slots[0].attachment)].name, "claw");

    // This reaches the key at 1 s exactly, where the stepped colour changes to red. Only the slot
    // is read, so the world transforms are not updated.
    s.Update(0.5f);
    sk.SetToSetupPose();
    s.Apply(sk);
    EXPECT_EQ(sk.slots[0].color, Color(1, 0, 0, 1));

    AnimationState w(data);
    w.SetAnimation(0, "walk", true);
    // 2.5 s into a 2 s loop is 0.5 s into the second pass, a quarter of the way from x = 0 to x =
    // 4.
    w.Update(2.5f);
    sk.SetToSetupPose();
    w.Apply(sk);
    EXPECT_NEAR(sk.bones[0].x, 1.0f, 1e-4) << "looping wraps the time";
}

// Each text breaks one rule, and its fragment is the part of the message that points to the spot.
// In "rotate[1].time", for instance, the second key's 0.5 comes after 1, but times may not go
// backwards.
TEST(SkeletonData, BadFilesNameTheField) {
    struct Case { const char* json; const char* fragment; };
    for (auto c : {Case{"[", "malformed JSON"},
                   Case{R"({"bones": []})", "field 'bones'"},
                   Case{R"({"bones": [{"name": "a"}, {"name": "b", "parent": "zz"}]})", "bones[1].parent"},
                   Case{R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "q"}]})", "slots[0].bone"},
                   Case{R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a": {"spin": []}}}}})", "animations.x.bones.a.spin"},
                   Case{R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a": {"rotate": [{"time": 1}, {"time": 0.5}]}}}}})", "rotate[1].time"},
                   Case{R"({"bones": [{"name": "a"}], "animations": {"x": {"events": [{"time": 0, "name": "nope"}]}}})", "animations.x.events[0].name"},
                   Case{R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a": {"rotate": [{"time": 0, "curve": "bezier"}]}}}}})", "curve"}}) {
        SCOPED_TRACE(c.json);
        std::string err;
        EXPECT_EQ(SkeletonData::FromJson(c.json, "skeletons/bad.json", &err), nullptr);
        EXPECT_NE(err.find("skeletons/bad.json"), std::string::npos) << err;
        EXPECT_NE(err.find(c.fragment), std::string::npos) << err;
    }
}

TEST(SkeletonComponent, AdvancesWithScaledFrameTime) {
    World::Reset();
    std::string err;
    auto data = SkeletonData::FromJson(RIG, "rig", &err);
    auto* go = GameObject::Create("boss");
    auto* anim = go->AddComponent<SkeletonAnimation>();
    anim->startingAnimation = "walk";
    anim->Initialize(data);
    int completes = 0;
    anim->State()->Complete.Add([&](TrackEntry*) { ++completes; });
    // 130 steps are about 2.17 s, enough for one 2 s pass and well short of the second end at 4 s.
    for (int i = 0; i < 130; ++i) World::Get().Step(1.0f / 60);
    EXPECT_EQ(completes, 1);
    Time::timeScale = 0;
    // Another 4 s would bring two more completions if the time scale of 0 were ignored.
    for (int i = 0; i < 240; ++i) World::Get().Step(1.0f / 60);
    EXPECT_EQ(completes, 1) << "pause stops skeletons";
    // The scale is static, so it has to be set back or later tests would run with time stopped.
    Time::timeScale = 1;
    EXPECT_NEAR(anim->GetSkeleton()->bones[0].x, 4 * (anim->State()->GetCurrent(0)->AnimationTime() / 2), 1e-3);
    World::Reset();
}

}  // namespace

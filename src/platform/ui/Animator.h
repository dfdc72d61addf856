#pragma once
// A small state machine of clips driven by bool parameters, for panel shows and pop-ups.
//
// Each state is a clip; a clip is a set of tracks, each tweening one property of this object or
// a descendant (by path) through keyframes with an ease per segment. Transitions switch state
// when all their conditions hold ("from" "*" means any state); the new clip starts at time 0.
//
//   properties: anchoredPosition (xy), anchoredPosition.x, anchoredPosition.y, sizeDelta (xy),
//               localPosition (xyz), localPosition.x, localPosition.y, scale (xyz), rotation (z
//               degrees, x of the value), alpha (the CanvasGroup, else the Graphic), color,
//               fillAmount (Image), active (x > 0.5)
//   eases:      the tween engine's names (Linear, OutQuad, OutBack, ...; default OutQuad)
#include <string>
#include <vector>

#include "platform/GameObject.h"

namespace sw {

struct AnimKey {
    float time = 0;
    Vector4 value{0, 0, 0, 0};
    std::string ease = "OutQuad";  // of the segment that ends at this key
    void Fields(FieldVisitor& v) { v("time", time); v("value", value); v("ease", ease); }
};

struct AnimTrack {
    std::string path;              // "" this object, else "Child/Grandchild"
    std::string property;
    std::vector<AnimKey> keys;     // ascending time
    void Fields(FieldVisitor& v) { v("path", path); v("property", property); v("keys", keys); }
};

struct AnimClip {
    std::string name;
    bool loop = false;
    std::vector<AnimTrack> tracks;
    float Duration() const;
    void Fields(FieldVisitor& v) { v("name", name); v("loop", loop); v("tracks", tracks); }
};

struct AnimCondition {
    std::string parameter;
    bool value = true;
    void Fields(FieldVisitor& v) { v("parameter", parameter); v("value", value); }
};

struct AnimTransition {
    std::string from = "*";
    std::string to;
    std::vector<AnimCondition> conditions;
    void Fields(FieldVisitor& v) { v("from", from); v("to", to); v("conditions", conditions); }
};

struct AnimParameter {
    std::string name;
    bool value = false;
    void Fields(FieldVisitor& v) { v("name", name); v("value", value); }
};

namespace ui {
// An ease by name (unknown names are OutQuad); t in 0..1.
float Ease(const std::string& name, float t);
}

class Animator : public Behaviour {
    SW_COMPONENT(Animator)
public:
    std::vector<AnimParameter> parameters;
    std::vector<AnimClip> clips;   // the states, by clip name
    std::vector<AnimTransition> transitions;
    std::string defaultState;      // "" the first clip
    bool unscaledTime = true;      // pop-ups keep moving while the game is paused
    float speed = 1;

    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    // Jumps to a state at time 0 (false when there is no such clip).
    bool Play(const std::string& state);
    const std::string& CurrentState() const { return state_; }
    float StateTime() const { return time_; }
    // True while the current clip has time left (looping clips always).
    bool IsPlaying() const;
    // Advances by dt seconds now (the Update hook does it each frame).
    void Advance(float dt);

    void Start() override;
    void Update() override;
    void Fields(FieldVisitor& v) override;

private:
    const AnimClip* FindClip(const std::string& name) const;
    void EvaluateTransitions();
    void Apply(const AnimClip& clip, float t);
    std::string state_;
    float time_ = 0;
    bool started_ = false;
};

}  // namespace sw

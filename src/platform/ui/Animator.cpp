/*
 * Plays keyframed clips on an object and its descendants, switching between them as bool
 * parameters change. Each frame Update hands the frame time to Advance, which makes sure Start has
 * picked a first state, takes at most one transition, moves the clock and has Apply write the
 * sampled values to the targets. Play alone changes the state; it also resets the clock and writes
 * the first pose at once.
 */
#include "platform/ui/Animator.h"

#include <cmath>

#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace sw {

SW_REGISTER_COMPONENT(Animator);

namespace ui {

float Ease(const std::string& name, float t) {
    // The tween engine's curves, so clips and tweens move alike.
    sw::Ease e = sw::Ease::OutQuad;
    EaseFromName(name, e);
    // Only the input is clamped; a curve such as OutBack may still return more than 1.
    return EaseValue(e, mathf::Clamp01(t));
}

}  // namespace ui

float AnimClip::Duration() const {
    float d = 0;
    // Reads just the last key of each track, so keys must be in ascending time; a clip without
    // keys lasts 0 seconds.
    for (auto& t : tracks)
        if (!t.keys.empty()) d = std::max(d, t.keys.back().time);
    return d;
}

const AnimClip* Animator::FindClip(const std::string& name) const {
    for (auto& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

void Animator::SetBool(const std::string& name, bool value) {
    for (auto& p : parameters)
        if (p.name == name) { p.value = value; return; }
    Log::Warning("Animator on {}: no parameter \"{}\"; added", Name(), name);
    parameters.push_back({name, value});
}

// An unknown parameter reads as false, so a transition condition that wants false holds for it.
bool Animator::GetBool(const std::string& name) const {
    for (auto& p : parameters)
        if (p.name == name) return p.value;
    return false;
}

bool Animator::Play(const std::string& state) {
    const AnimClip* c = FindClip(state);
    if (!c) return false;
    state_ = state;
    time_ = 0;
    Apply(*c, 0);
    return true;
}

bool Animator::IsPlaying() const {
    const AnimClip* c = FindClip(state_);
    return c && (c->loop || time_ < c->Duration());
}

void Animator::EvaluateTransitions() {
    for (auto& tr : transitions) {
        // Skipping the current state keeps a "*" transition whose conditions stay true from
        // restarting its clip every frame.
        if (tr.to == state_ || (tr.from != "*" && tr.from != state_)) continue;
        bool ok = true;
        for (auto& c : tr.conditions)
            if (GetBool(c.parameter) != c.value) { ok = false; break; }
        // List order is priority. A target without a clip makes Play return false, and the next
        // transitions still get their turn.
        if (ok && Play(tr.to)) return;
    }
}

void Animator::Advance(float dt) {
    if (!started_) Start();
    // Runs before the clock moves, so a clip entered here also receives this dt.
    EvaluateTransitions();
    const AnimClip* c = FindClip(state_);
    if (!c) return;
    float d = c->Duration();
    float before = time_;
    time_ += dt * speed;
    // A 1 s loop at 0.9 advanced by 0.3 wraps to 0.2. A zero-length loop takes the clamp instead,
    // because fmod by 0 gives NaN.
    if (c->loop && d > 0) time_ = std::fmod(time_, d);
    else time_ = std::min(time_, d);
    // A finished clip stops writing, which leaves its targets free for other code to move.
    if (time_ != before || c->loop) Apply(*c, time_);
}

void Animator::Start() {
    // Advance may have started it already; a second run would throw the current state back to the
    // default.
    if (started_) return;
    started_ = true;
    std::string first = !defaultState.empty() ? defaultState : clips.empty() ? "" : clips.front().name;
    if (!first.empty()) Play(first);
}

void Animator::Update() { Advance(unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime); }

namespace {

Vector4 Sample(const AnimTrack& track, float t) {
    const auto& k = track.keys;
    if (k.empty()) return {0, 0, 0, 0};
    if (t <= k.front().time) return k.front().value;
    for (size_t i = 1; i < k.size(); ++i) {
        // The first key at or after t ends the segment. With linear keys 0 at 0 s and 10 at 0.5 s,
        // t = 0.25 gives u = 0.5 and the value 5.
        if (t <= k[i].time) {
            float span = k[i].time - k[i - 1].time;
            float u = span > 0 ? (t - k[i - 1].time) / span : 1;
            float e = ui::Ease(k[i].ease, u);
            return k[i - 1].value + (k[i].value - k[i - 1].value) * e;
        }
    }
    return k.back().value;
}

}  // namespace

void Animator::Apply(const AnimClip& clip, float t) {
    for (auto& track : clip.tracks) {
        Transform* target = track.path.empty() ? transform() : transform()->Find(track.path);
        if (!target) continue;
        Vector4 v = Sample(track, t);
        const std::string& p = track.property;
        auto* rt = dynamic_cast<RectTransform*>(target);
        // Single-number properties, the .y ones included, take their value from x. Rect properties
        // do nothing on a plain Transform.
        if (p == "anchoredPosition" && rt) rt->SetAnchoredPosition({v.x, v.y});
        else if (p == "anchoredPosition.x" && rt) rt->SetAnchoredPosition({v.x, rt->AnchoredPosition().y});
        else if (p == "anchoredPosition.y" && rt) rt->SetAnchoredPosition({rt->AnchoredPosition().x, v.x});
        else if (p == "sizeDelta" && rt) rt->SetSizeDelta({v.x, v.y});
        else if (p == "localPosition") target->SetLocalPosition({v.x, v.y, v.z});
        else if (p == "localPosition.x") { Vector3 l = target->LocalPosition(); l.x = v.x; target->SetLocalPosition(l); }
        else if (p == "localPosition.y") { Vector3 l = target->LocalPosition(); l.y = v.x; target->SetLocalPosition(l); }
        else if (p == "scale") target->SetLocalScale({v.x, v.y, v.z});
        else if (p == "rotation") target->SetLocalEulerAngles({0, 0, v.x});
        else if (p == "alpha") {
            if (auto* g = target->gameObject()->GetComponent<CanvasGroup>()) g->alpha = v.x;
            else if (auto* gr = target->gameObject()->GetComponent<Graphic>()) gr->color.a = v.x;
        } else if (p == "color") {
            if (auto* gr = target->gameObject()->GetComponent<Graphic>()) gr->color = {v.x, v.y, v.z, v.w};
        } else if (p == "fillAmount") {
            if (auto* img = target->gameObject()->GetComponent<Image>()) img->SetFillAmount(v.x);
        } else if (p == "active") {
            bool on = v.x > 0.5f;
            // The animator's own object is never switched, and SetActive is called only on a
            // change.
            if (target->gameObject()->ActiveSelf() != on && target != transform()) target->gameObject()->SetActive(on);
        }
    }
}

void Animator::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("parameters", parameters);
    v("clips", clips);
    v("transitions", transitions);
    v("defaultState", defaultState);
    v("unscaledTime", unscaledTime);
    v("speed", speed);
}

}  // namespace sw

/*
 * Animates values over time. The factories build a value object and a Core record, and the manager
 * keeps the record in a slot; callers hold only a slot and generation, which stop matching once
 * the tween is gone. After the routines of each frame, Update advances the top-level tweens, and
 * Runner turns the elapsed time into a loop, an eased fraction and a write to the value. A
 * sequence is a Core whose items are nested tweens and callbacks, driven by the sequence's
 * playhead alone. Kills only mark and queue a record; it is deleted at the end of the outermost
 * Update.
 */
#include "platform/Tween.h"

#include <cstdint>  // tweeny's headers expect it first
#include <easing.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "platform/GameObject.h"
#include "platform/Assert.h"
#include "platform/Log.h"
#include "platform/Renderers.h"
#include "platform/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace sw {

SW_REGISTER_COMPONENT(PathAnimation);

// --- eases ----------------------------------------------------------------------------------

namespace {
using E = tweeny::easing;
// Runs the curve from 0 to 1, so its result is directly the fraction of the change to apply.
template <class Curve> float Run(const Curve& c, float t) { return c.run(t, 0.0f, 1.0f); }

// Indexed by int(Ease), so the order must follow the enum. The strings are also what path data
// stores, so renaming one breaks saved data that uses it.
const char* const EASE_NAMES[EASE_COUNT] = {
    "Linear", "InQuad", "OutQuad", "InOutQuad", "InCubic", "OutCubic", "InOutCubic",
    "InSine", "OutSine", "InOutSine", "InExpo", "OutExpo", "InOutExpo",
    "InBack", "OutBack", "InOutBack", "InElastic", "OutElastic", "InOutElastic",
    "InBounce", "OutBounce", "InOutBounce"};
}  // namespace

float EaseValue(Ease ease, float t) {
    // The curves' own endpoints are off by a little for some (expo starts at 2^-10); pin them.
    if (t <= 0) return 0;
    // Pinning the end makes a finished tween land on its end value exactly. Between the two ends,
    // back and elastic curves may still leave the 0 to 1 range.
    if (t >= 1) return 1;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return Run(E::quadraticIn, t);
    case Ease::OutQuad: return Run(E::quadraticOut, t);
    case Ease::InOutQuad: return Run(E::quadraticInOut, t);
    case Ease::InCubic: return Run(E::cubicIn, t);
    case Ease::OutCubic: return Run(E::cubicOut, t);
    case Ease::InOutCubic: return Run(E::cubicInOut, t);
    case Ease::InSine: return Run(E::sinusoidalIn, t);
    case Ease::OutSine: return Run(E::sinusoidalOut, t);
    case Ease::InOutSine: return Run(E::sinusoidalInOut, t);
    case Ease::InExpo: return Run(E::exponentialIn, t);
    case Ease::OutExpo: return Run(E::exponentialOut, t);
    case Ease::InOutExpo: return Run(E::exponentialInOut, t);
    case Ease::InBack: return Run(E::backIn, t);
    case Ease::OutBack: return Run(E::backOut, t);
    case Ease::InOutBack: return Run(E::backInOut, t);
    case Ease::InElastic: return Run(E::elasticIn, t);
    case Ease::OutElastic: return Run(E::elasticOut, t);
    case Ease::InOutElastic: return Run(E::elasticInOut, t);
    case Ease::InBounce: return Run(E::bounceIn, t);
    case Ease::OutBounce: return Run(E::bounceOut, t);
    case Ease::InOutBounce: return Run(E::bounceInOut, t);
    }
    return t;
}

const char* EaseName(Ease ease) {
    int i = int(ease);
    return i >= 0 && i < EASE_COUNT ? EASE_NAMES[i] : "Linear";
}

// Needs an exact, case-sensitive match. On a miss `out` is left alone, and TweenPath::Fields
// counts on that to keep the previous ease.
bool EaseFromName(std::string_view name, Ease& out) {
    for (int i = 0; i < EASE_COUNT; ++i)
        if (name == EASE_NAMES[i]) { out = Ease(i); return true; }
    return false;
}

// --- values ----------------------------------------------------------------------------------

namespace {

// The full length of an endless tween; Complete tests for it before it can seek to an end.
constexpr float INF = std::numeric_limits<float>::infinity();
// Completion tolerance: float sums of frame times land a hair short of round durations, which
// would otherwise finish a tween one frame after a routine waiting the same time.
constexpr float END_EPSILON = 1e-4f;

uint32_t NextGeneration() {
    static uint32_t gen = 0;  // process-wide: handles of an old world never match a new tween
    // 0 is skipped when the counter wraps, so no tween in the manager carries the generation a
    // fresh Core or Item starts with.
    if (++gen == 0) gen = 1;
    return gen;
}

// These overloads give FuncValue one arithmetic for floats, vectors and colours. The colour
// versions do not clamp, because a difference between two colours may well have negative channels.
inline float Add(float a, float b) { return a + b; }
inline Vector2 Add(Vector2 a, Vector2 b) { return a + b; }
inline Vector3 Add(Vector3 a, Vector3 b) { return a + b; }
inline Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
inline float Sub(float a, float b) { return a - b; }
inline Vector2 Sub(Vector2 a, Vector2 b) { return a - b; }
inline Vector3 Sub(Vector3 a, Vector3 b) { return a - b; }
inline Color Sub(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
inline float Mul(float a, float e) { return a * e; }
inline Vector2 Mul(Vector2 a, float e) { return a * e; }
inline Vector3 Mul(Vector3 a, float e) { return a * e; }
inline Color Mul(Color a, float e) { return {a.r * e, a.g * e, a.b * e, a.a * e}; }

}  // namespace

// How one kind of property is read and written. Runner calls Startup once, at the first evaluation
// after the delay, and not when the tween is made. A rewind does not call it again, so a replay
// uses the same start values.
struct TweenValue {
    virtual ~TweenValue() = default;
    // Takes the start values; relative: the end given was an offset from them.
    virtual void Startup(bool relative) = 0;
    // e: eased progress, 0 start, 1 end (may overshoot).
    virtual void Apply(float e) = 0;
};

namespace {

template <class T>
struct FuncValue final : TweenValue {
    std::function<T()> get;
    std::function<void(T)> set;
    T start{}, end{}, change{};
    void Startup(bool relative) override {
        // From 2 to 10 the change is 8: e = 0.25 writes 4, and an overshooting e = 1.1 writes
        // 10.8. With relative set, an end of 10 would mean 12.
        start = get();
        if (relative) end = Add(start, end);
        change = Sub(end, start);
    }
    void Apply(float e) override { set(Add(start, Mul(change, e))); }
};

// Animates only the alpha of a colour held by someone else.
struct AlphaValue final : TweenValue {
    std::function<Color()> get;
    std::function<void(Color)> set;
    float start = 0, end = 0;
    void Startup(bool relative) override {
        start = get().a;
        if (relative) end += start;
    }
    void Apply(float e) override {
        // The colour is read afresh each time, so changes that other code or another tween makes
        // to red, green and blue meanwhile are kept.
        Color c = get();
        c.a = start + (end - start) * e;
        set(c);
    }
};

// Writes nothing; the tween exists only to take up time and fire its callbacks.
struct IntervalValue final : TweenValue {
    void Startup(bool) override {}
    void Apply(float) override {}
};

enum class Prop : uint8_t { Position, LocalPosition, Euler, LocalEuler, Scale };

// The transform is the tween's target: Apply only runs while it is alive.
struct TransformValue final : TweenValue {
    Transform* t = nullptr;
    Prop prop = Prop::Position;
    uint8_t axes = 7;  // bit 0 x, 1 y, 2 z
    RotateMode mode = RotateMode::Fast;
    Vector3 start{0}, end{0}, change{0};

    Vector3 Read() const {
        switch (prop) {
        case Prop::Position: return t->Position();
        case Prop::LocalPosition: return t->LocalPosition();
        case Prop::Euler: return t->EulerAngles();
        case Prop::LocalEuler: return t->LocalEulerAngles();
        case Prop::Scale: return t->LocalScale();
        }
        return {};
    }
    void Write(const Vector3& v) const {
        switch (prop) {
        case Prop::Position: t->SetPosition(v); break;
        case Prop::LocalPosition: t->SetLocalPosition(v); break;
        case Prop::Euler: t->SetEulerAngles(v); break;
        case Prop::LocalEuler: t->SetLocalEulerAngles(v); break;
        case Prop::Scale: t->SetLocalScale(v); break;
        }
    }
    void Startup(bool relative) override {
        start = Read();
        // Only angles can reach the same pose by two ways round, so only they get the shortest-way
        // treatment below.
        bool rotation = prop == Prop::Euler || prop == Prop::LocalEuler;
        for (int i = 0; i < 3; ++i) {
            // An axis outside the mask takes its end from the start, which discards the
            // placeholder zeros the single-axis factories pass.
            if (!((axes >> i) & 1)) { end[i] = start[i]; continue; }
            // A relative end is an offset that may span several turns, so it is never shortened,
            // even in Fast mode.
            if (relative) end[i] = start[i] + end[i];
            else if (rotation && mode == RotateMode::Fast) end[i] = start[i] + mathf::DeltaAngle(start[i], end[i]);
        }
        // In Fast mode, going from 350 to 10 degrees sets the end to 370, a change of 20 instead
        // of -340.
        change = end - start;
    }
    void Apply(float e) override {
        if (axes == 7) { Write(start + change * e); return; }
        // Axes outside the mask are read back and written unchanged, so a MoveX and a MoveY on the
        // same transform can run side by side.
        Vector3 v = Read();
        for (int i = 0; i < 3; ++i)
            if ((axes >> i) & 1) v[i] = start[i] + change[i] * e;
        Write(v);
    }
};

// Moves along waypoints at constant speed (arc length), curved paths through Catmull-Rom splines.
struct PathValue final : TweenValue {
    Transform* t = nullptr;
    std::vector<Vector3> waypoints;
    PathType type = PathType::CatmullRom;
    bool local = false, closed = false;
    std::vector<Vector3> samples;
    std::vector<float> lengths;  // cumulative, per sample

    static constexpr int SUBDIVISIONS = 16;

    // Builds a polyline and its running length once, so that Apply needs only a search. The path
    // always begins where the transform stands now.
    void Startup(bool relative) override {
        Vector3 start = local ? t->LocalPosition() : t->Position();
        std::vector<Vector3> pts{start};
        // Each relative waypoint is an offset from the start, not from the waypoint before it.
        for (auto& w : waypoints) pts.push_back(relative ? start + w : w);
        if (closed && pts.size() > 1) pts.push_back(start);
        samples.clear();
        // A curve needs at least three points; with a single waypoint the path is a straight line.
        if (type == PathType::Linear || pts.size() < 3) {
            samples = pts;
        } else {
            const size_t n = pts.size();
            auto at = [&](long i) -> Vector3 {
                if (closed) {  // the loop wraps: skip the duplicated start point
                    // With start, A, B, start (n = 4) there are three distinct points: index -1
                    // wraps to B and index 4 to A, so the curve passes smoothly through the seam.
                    long m = long(n) - 1;
                    return pts[size_t(((i % m) + m) % m)];
                }
                // An open path repeats its end points as the missing neighbours of the first and
                // last segment.
                return pts[size_t(std::clamp(i, 0L, long(n) - 1))];
            };
            samples.push_back(pts[0]);
            for (size_t seg = 0; seg + 1 < n; ++seg) {
                Vector3 p0 = at(long(seg) - 1), p1 = pts[seg], p2 = pts[seg + 1], p3 = at(long(seg) + 2);
                // Starts at 1 because u = 0 is the end of the previous segment, which is already
                // stored. Three points give 1 + 2 * 16 = 33 samples.
                for (int k = 1; k <= SUBDIVISIONS; ++k) {
                    float u = float(k) / SUBDIVISIONS, u2 = u * u, u3 = u2 * u;
                    // At u = 0 this gives p1 and at u = 1 it gives p2, so the curve goes through
                    // every waypoint; p0 and p3 only shape the tangents.
                    samples.push_back(0.5f * ((2.0f * p1) + (-p0 + p2) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                                              (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * u3));
                }
            }
        }
        lengths.assign(samples.size(), 0.0f);
        // Lengths never decrease, which the binary search in Apply requires. Samples spaced 3 and
        // 4 apart give 0, 3, 7.
        for (size_t i = 1; i < samples.size(); ++i) lengths[i] = lengths[i - 1] + glm::length(samples[i] - samples[i - 1]);
    }
    void Apply(float e) override {
        if (samples.empty()) return;
        // The last sample is the answer when the path has no length or e has reached 1, so an
        // overshooting ease stops at the end of the path.
        Vector3 p = samples.back();
        float total = lengths.back();
        if (total > 0 && e < 1) {
            float d = std::clamp(e, 0.0f, 1.0f) * total;
            // With lengths 0, 3, 7 and e = 0.5, d is 3.5: the first longer entry is index 2, and f
            // = 0.5 / 4 = 0.125 of the way from sample 1 to sample 2.
            size_t i = size_t(std::upper_bound(lengths.begin(), lengths.end(), d) - lengths.begin());
            // Rounding can bring d up to the total, where the search returns one past the end; the
            // clamp keeps both i and i - 1 valid.
            i = std::clamp(i, size_t(1), samples.size() - 1);
            float seg = lengths[i] - lengths[i - 1];
            float f = seg > 0 ? (d - lengths[i - 1]) / seg : 1.0f;
            p = samples[i - 1] + (samples[i] - samples[i - 1]) * f;
        }
        if (local) t->SetLocalPosition(p);
        else t->SetPosition(p);
    }
};

}  // namespace

// --- the tween record -------------------------------------------------------------------------

struct TweenManager::Core {
    // Together with the slot this identifies the tween; a handle or item with another generation
    // refers to an earlier user of the slot.
    uint32_t gen = 0;
    uint32_t slot = 0;
    // `killed` is final, and the record only waits to be freed. `complete` can be undone by a
    // rewind. `nested` means a sequence drives the tween and Advance must leave it alone.
    bool killed = false, paused = false, complete = false, started = false, nested = false;
    bool autoKill = true, unscaled = false, relative = false, hasTarget = false, isSequence = false;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    int loops = 1;
    int id = 0;
    float delay = 0, delayLeft = 0;
    // Clocks when made (see Advance): a tween ends no later than a routine waiting its duration.
    float bornScaled = 0, bornUnscaled = 0;
    // `advanced` is set once the first-step catch-up has been applied or given up, so it can
    // happen at most once.
    bool bornInFrame = false, advanced = false;
    float duration = 0;       // one loop
    float pos = 0;            // seconds into the whole timeline (after the delay)
    int completedLoops = 0;
    RefBase target;
    std::unique_ptr<TweenValue> value;
    std::function<void()> onComplete, onStepComplete, onUpdate;

    // Items stay in the order they were added, not sorted by time, and SeqMove visits them in that
    // order.
    struct Item {
        uint32_t slot = UINT32_MAX;    // a nested tween, or UINT32_MAX for a callback
        uint32_t gen = 0;
        std::function<void()> fn;
        float at = 0, span = 0;
    };
    std::vector<Item> items;
    // Start time of the item added last, before any delay of its own; Join places its tween here.
    float lastAt = 0;
    float seqPrev = -1;       // sequence time last evaluated; -1 before the start
    int seqLoop = 0;

    int MaxLoops() const { return loops < 0 ? std::numeric_limits<int>::max() : std::max(loops, 1); }
    // Two seconds with three loops give 6. An endless tween of zero length gives 0 instead of
    // infinity, so it finishes on its first advance.
    float Full() const { return loops < 0 ? (duration > 0 ? INF : 0) : duration * float(std::max(loops, 1)); }
    // Destroy() is deferred to the end of the frame; the tween stops as soon as it is asked for.
    bool TargetGone() const {
        // A tween that was never given a target must not be mistaken for one whose target has
        // died.
        if (!hasTarget) return false;
        Object* o = target.GetObject();
        return !o || o->IsDestroying();
    }
};

namespace {

TweenManager& Manager() { return World::Get().Service<TweenManager>(); }

// Evaluates tweens at a given time, without clocks or delays. It refers to the manager's own slot
// list and looks entries up by index, so it keeps working when a callback makes new tweens and the
// list grows.
struct Runner {
    std::vector<TweenManager::Core*>& slots;

    TweenManager::Core* At(uint32_t slot, uint32_t gen) {
        auto* c = slot < slots.size() ? slots[slot] : nullptr;
        return c && c->gen == gen ? c : nullptr;
    }

    // Puts a tween at `np` seconds into its timeline and applies its value.
    void Goto(TweenManager::Core& c, float np, bool callbacks) {
        // Start values are taken here, so whatever changed the property during the delay is taken
        // into account.
        if (!c.started) {
            c.started = true;
            if (c.value) c.value->Startup(c.relative);
            c.seqPrev = -1;
            c.seqLoop = 0;
        }
        const float d = c.duration;
        const int maxLoops = c.MaxLoops();
        int loop;
        float inner;
        int completed;
        // Dividing by the duration is impossible here. The tween jumps to the end of its last
        // loop, and t becomes 1 further down.
        if (d <= 0) {
            loop = c.loops < 0 ? 0 : maxLoops - 1;
            inner = 0;
            completed = c.loops < 0 ? 0 : maxLoops;
        } else if (maxLoops == 1) {  // the common case needs no division
            loop = 0;
            inner = std::clamp(np, 0.0f, d);
            completed = np >= d ? 1 : 0;
        } else {
            double l = std::floor(double(np) / double(d));
            // With d = 2 and 3 loops, np = 5 is loop 2 at 1 second. np = 6 would start a fourth
            // loop, so it is held at the end of loop 2 with 3 loops completed.
            if (l >= double(maxLoops)) {
                loop = maxLoops - 1;
                inner = d;
                completed = maxLoops;
            } else {
                loop = int(std::max(0.0, l));
                inner = np - float(loop) * d;
                completed = loop;
            }
        }
        c.pos = np;
        // A long frame that crosses several loop ends fires once for each of them. The kill test
        // is repeated because a callback may end the tween.
        if (callbacks && c.onStepComplete)
            for (int k = c.completedLoops; k < completed && !c.killed; ++k) c.onStepComplete();
        c.completedLoops = completed;
        if (c.killed) return;
        float t = d > 0 ? inner / d : 1.0f;
        // Odd loops of a yoyo run backwards, so two loops end at the start value. The mirroring
        // comes before the ease, so the way back retraces the same curve.
        bool backward = c.loopType == LoopType::Yoyo && (loop % 2) == 1;
        if (backward) t = 1 - t;
        // For a sequence the ease bends its playhead, given back in seconds; each child then
        // applies its own ease to its own time.
        if (c.isSequence) SeqGoto(c, loop, EaseValue(c.ease, t) * d, callbacks);
        else if (c.value) c.value->Apply(EaseValue(c.ease, t));
    }

    void SeqGoto(TweenManager::Core& c, int loop, float st, bool callbacks) {
        const float D = c.duration;
        // Each loop left behind since the last call is first played to its end, so a long frame
        // skips no child's final value and no callback.
        for (int k = c.seqLoop; k < loop && !c.killed; ++k) {
            bool back = c.loopType == LoopType::Yoyo && (k % 2) == 1;
            SeqMove(c, c.seqPrev, back ? 0.0f : D, callbacks);
            if (c.loopType == LoopType::Restart) {
                // Takes the children back to their start values quietly. The playhead is then set
                // to -1, not 0, so that items placed at time 0 count as crossed again.
                SeqMove(c, D, 0, false);
                c.seqPrev = -1;
            }
        }
        c.seqLoop = loop;
        if (!c.killed) SeqMove(c, c.seqPrev, st, callbacks);
    }

    // Moves the sequence's playhead; the tweens whose span it crosses follow (in order going
    // forward, in reverse going back, so the later tween of one property wins). Callbacks fire
    // when passed going forward.
    void SeqMove(TweenManager::Core& c, float from, float to, bool callbacks) {
        if (to >= from) {
            for (size_t i = 0; i < c.items.size() && !c.killed; ++i) {
                auto& it = c.items[i];
                float end = it.at + it.span;
                // The range excludes `from` and includes `to`: a callback at 2 fires when moving
                // from 1 to 2 and not again when moving on from 2. An item at 0 needs `from` below
                // 0.
                if (!(end > from && it.at <= to)) continue;
                if (it.slot == UINT32_MAX) {
                    if (callbacks && it.fn) {
                        auto fn = it.fn;  // the callback may change the sequence
                        fn();
                    }
                    continue;
                }
                // The time is clamped to the child's span, so a child the playhead has jumped over
                // is still put at its end.
                Child(it.slot, it.gen, std::clamp(to - it.at, 0.0f, it.span), callbacks, true);
            }
        } else {
            for (size_t i = c.items.size(); i-- > 0 && !c.killed;) {
                auto& it = c.items[i];
                float end = it.at + it.span;
                // Going back, items that start before the old position are moved; those already
                // entirely before the new one stay at their end.
                if (it.slot == UINT32_MAX || !(it.at < from && end >= to)) continue;
                Child(it.slot, it.gen, std::clamp(to - it.at, 0.0f, it.span), false, false);
            }
        }
        // The next move continues from here, so a child or callback that kills the sequence leaves
        // the playhead as it was.
        if (!c.killed) c.seqPrev = to;
    }

    void Child(uint32_t slot, uint32_t gen, float local, bool callbacks, bool forward) {
        auto* ch = At(slot, gen);
        if (!ch || ch->killed) return;
        // Only marked: the record stays in its slot until the sequence is killed, and Kill then
        // queues it for freeing.
        if (ch->TargetGone()) { ch->killed = true; return; }
        // A child that has not begun has nothing to undo, and Goto would make it take its start
        // values too early.
        if (!forward && !ch->started) return;
        Goto(*ch, local, callbacks);
        if (ch->killed) return;
        float full = ch->Full();
        if (forward && local >= full - END_EPSILON) {
            // The playhead can reach a finished child again, so the flag limits onComplete to once
            // per pass. Moving back clears it, which lets the next loop fire it again.
            if (!ch->complete) {
                ch->complete = true;
                if (callbacks && ch->onComplete) {
                    auto fn = ch->onComplete;
                    fn();
                }
            }
        } else {
            ch->complete = false;
        }
    }
};

}  // namespace

// --- manager ----------------------------------------------------------------------------------

TweenManager::TweenManager() {
    // Runs after the routines, so a tween started by a routine in this frame already moves in this
    // frame.
    system_ = World::Get().AddSystem(Phase::AfterRoutines,
                                     [this] { Update(Time::deltaTime, Time::unscaledDeltaTime); });
}

TweenManager::~TweenManager() {
    // Freed slots hold null, so this deletes what is left, including killed tweens still waiting
    // to be freed.
    for (auto* c : slots_) delete c;
}

int TweenManager::ActiveCount() const {
    int n = 0;
    for (uint32_t s : active_)
        if (slots_[s] && !slots_[s]->killed && !slots_[s]->nested) ++n;
    return n;
}

// Turns a handle into its record, or null once the tween is killed, even while the record still
// exists. The methods of Tween and Sequence that act on one tween go through this check.
TweenManager::Core* TweenManager::Get(const Tween& t) {
    if (t.slot_ >= slots_.size()) return nullptr;
    Core* c = slots_[t.slot_];
    return c && c->gen == t.gen_ && !c->killed ? c : nullptr;
}

// Takes ownership of `core`. Freed slots are reused first, which is why every use of a slot gets a
// new generation.
Tween TweenManager::Add(Core* core) {
    uint32_t slot;
    if (!freeSlots_.empty()) { slot = freeSlots_.back(); freeSlots_.pop_back(); }
    else { slot = uint32_t(slots_.size()); slots_.push_back(nullptr); }
    core->gen = NextGeneration();
    core->slot = slot;
    core->bornScaled = Time::time;
    core->bornUnscaled = Time::unscaledTime;
    core->bornInFrame = World::Get().InFrame();
    slots_[slot] = core;
    active_.push_back(slot);
    return Tween(slot, core->gen);
}

void TweenManager::Free(uint32_t slot) {
    Core* c = slots_[slot];
    // A slot can be queued twice, when a child is killed through its own handle and its sequence
    // is killed before the next cleanup; the second entry finds null.
    if (!c) return;
    slots_[slot] = nullptr;
    freeSlots_.push_back(slot);
    delete c;
}

void TweenManager::Kill(Core& c, bool complete) {
    if (c.killed) return;
    if (complete) {
        Complete(c);
        // Complete may already have killed the tween, by auto-kill or from its callback; going on
        // would queue it twice.
        if (c.killed) return;
    }
    c.killed = true;
    // Freed later: the kill may come from inside one of this tween's own callbacks.
    toFree_.push_back(c.slot);
    for (auto& it : c.items) {
        if (it.slot == UINT32_MAX || it.slot >= slots_.size()) continue;
        Core* ch = slots_[it.slot];
        // A child killed earlier may have been freed and its slot given to an unrelated tween,
        // which must survive.
        if (!ch || ch->gen != it.gen) continue;
        if (ch->killed) toFree_.push_back(it.slot);  // ended quietly inside the sequence
        else Kill(*ch, false);
    }
}

void TweenManager::Complete(Core& c) {
    if (c.killed || c.complete) return;
    Runner r{slots_};
    // At 5 seconds into 2-second loops this gives 3 loops, so the end to seek to is 6 seconds.
    if (std::isinf(c.Full())) c.loops = int(std::floor(c.pos / c.duration)) + 1;  // ends this loop
    const float full = c.Full();
    c.delayLeft = 0;
    // The jump is silent for step callbacks and for everything nested in a sequence; only this
    // tween's own onComplete runs.
    r.Goto(c, full, false);
    if (c.killed) return;
    c.complete = true;
    if (c.onComplete) {
        // Copied because the callback may set a new onComplete through the handle, which would
        // destroy the function while it runs.
        auto fn = c.onComplete;
        fn();
    }
    if (!c.killed && c.autoKill) Kill(c, false);
}

// Puts the start values back, arms the delay again and leaves the tween paused until Play or
// Restart. `started` stays set, so the start values are not taken anew.
void TweenManager::Rewind(Core& c) {
    if (c.killed) return;
    if (c.started) {
        Runner r{slots_};
        if (c.isSequence) {
            if (c.seqPrev > 0) r.SeqMove(c, c.seqPrev, 0, false);
            // Back to before the start, so callbacks at time 0 fire again on the next run.
            c.seqPrev = -1;
            c.seqLoop = 0;
        } else if (c.value && !c.TargetGone()) {
            c.value->Apply(EaseValue(c.ease, 0));
        }
    }
    c.pos = 0;
    c.completedLoops = 0;
    c.delayLeft = c.delay;
    c.complete = false;
    c.paused = true;
    c.advanced = true;
}

void TweenManager::Advance(Core& c, float dt) {
    if (c.killed || c.nested || c.paused || c.complete) return;
    // Checked before anything is evaluated, since the value may hold a plain pointer to the
    // target.
    if (c.TargetGone()) { Kill(c, false); return; }  // quietly: no callbacks
    if (!c.advanced) {
        // Routines run before tweens in a frame, and their waits count from the clock as it read
        // when they began (the previous frame's time in Start, the fixed time in physics steps).
        // The first advance covers the time since the tween was made, plus this frame when it
        // was made inside a frame, so `Tween(d); co_await Wait(d);` finds the tween complete.
        c.advanced = true;
        float since = c.unscaled ? Time::unscaledTime - c.bornUnscaled : Time::time - c.bornScaled;
        dt = std::max(0.0f, since) + (c.bornInFrame ? dt : 0.0f);
    }
    if (c.delayLeft > 0) {
        c.delayLeft -= dt;
        if (c.delayLeft > 0) return;
        // Time beyond the delay is passed on: with 0.1 left and a step of 0.25, the tween begins
        // 0.15 in.
        dt = -c.delayLeft;
        c.delayLeft = 0;
    }
    const float full = c.Full();
    float np = c.pos + dt;
    // An endless tween has an infinite length and is never done here. A finished one is set to the
    // exact length, so Goto sees the true end and not a hair less.
    bool done = np >= full - END_EPSILON;
    if (done) np = full;
    Runner r{slots_};
    r.Goto(c, np, true);
    if (c.killed) return;
    // onUpdate runs after the value is written and before onComplete, in the last step too.
    if (c.onUpdate) {
        auto fn = c.onUpdate;
        fn();
        if (c.killed) return;
    }
    if (done) {
        c.complete = true;
        if (c.onComplete) {
            auto fn = c.onComplete;
            fn();
        }
        if (!c.killed && c.autoKill) Kill(c, false);
    }
}

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
    // A callback may call Update again. Only the outermost call cleans up, because the outer loop
    // still walks active_ and uses the records.
    const bool outer = !updating_;
    updating_ = true;
    // Tweens made by callbacks during this update wait for the next one.
    const size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
        Core* c = slots_[active_[i]];
        if (!c || c->killed) continue;
        Advance(*c, c->unscaled ? unscaledDelta : scaledDelta);
    }
    if (!outer) return;
    updating_ = false;
    // Nested tweens leave the list for good, as their sequence drives them. Killed ones must leave
    // before their slot is handed out again, or the leftover entry would advance the slot's next
    // tween a second time.
    std::erase_if(active_, [this](uint32_t s) { return !slots_[s] || slots_[s]->killed || slots_[s]->nested; });
    // Moved out first: deleting a record destroys its functions and whatever they captured, which
    // could queue further kills.
    auto pending = std::move(toFree_);
    toFree_.clear();
    for (uint32_t s : pending) Free(s);
}

// Visits living tweens that are not nested and returns how many times `f` said true. Tweens added
// during the walk are not visited.
template <class F> int TweenManager::ForEachTop(F&& f) {
    int n = 0;
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        Core* c = slots_[active_[i]];
        if (!c || c->killed || c->nested) continue;
        if (f(*c)) ++n;
    }
    return n;
}

// --- construction -------------------------------------------------------------------------

namespace {

// Common end of all factories except sequences. A negative duration becomes 0, which completes on
// the first advance.
Tween Make(std::unique_ptr<TweenValue> value, float duration, Object* target = nullptr) {
    auto* c = new TweenManager::Core();
    c->value = std::move(value);
    c->duration = std::max(0.0f, duration);
    if (target) { c->target.Set(target); c->hasTarget = true; }
    return Manager().Add(c);
}

// The getter is called at the first evaluation, the setter at each one. No target is set here;
// Bound adds it for components.
template <class T>
Tween MakeFunc(std::function<T()> get, std::function<void(T)> set, T end, float duration) {
    if (!get || !set) {
        SW_ASSERT(false, "Tween::To needs a getter and a setter");
        return {};
    }
    auto v = std::make_unique<FuncValue<T>>();
    v->get = std::move(get);
    v->set = std::move(set);
    v->end = end;
    return Make(std::move(v), duration);
}

// The transform is also made the target, so the tween ends when it is destroyed. A null transform
// gives an empty handle.
Tween MakeTransform(Transform* t, Prop prop, uint8_t axes, Vector3 end, float duration,
                    RotateMode mode = RotateMode::Fast) {
    if (!t) return {};
    auto v = std::make_unique<TransformValue>();
    v->t = t;
    v->prop = prop;
    v->axes = axes;
    v->end = end;
    v->mode = mode;
    return Make(std::move(v), duration, t);
}

}  // namespace

// These have no target, so nothing stops them when an object the functions refer to dies. Call
// SetTarget with that object, or kill the tween first.
Tween Tween::To(std::function<float()> g, std::function<void(float)> s, float e, float d) { return MakeFunc(std::move(g), std::move(s), e, d); }
Tween Tween::To(std::function<Vector2()> g, std::function<void(Vector2)> s, Vector2 e, float d) { return MakeFunc(std::move(g), std::move(s), e, d); }
Tween Tween::To(std::function<Vector3()> g, std::function<void(Vector3)> s, Vector3 e, float d) { return MakeFunc(std::move(g), std::move(s), e, d); }
Tween Tween::To(std::function<Color()> g, std::function<void(Color)> s, Color e, float d) { return MakeFunc(std::move(g), std::move(s), e, d); }

Tween Tween::ToAlpha(std::function<Color()> get, std::function<void(Color)> set, float endAlpha, float duration) {
    if (!get || !set) {
        SW_ASSERT(false, "Tween::ToAlpha needs a getter and a setter");
        return {};
    }
    auto v = std::make_unique<AlphaValue>();
    v->get = std::move(get);
    v->set = std::move(set);
    v->end = endAlpha;
    return Make(std::move(v), duration);
}

Tween Tween::Interval(float duration) {
    Tween t = Make(std::make_unique<IntervalValue>(), duration);
    return t.SetEase(Ease::Linear);
}

// The mask selects the axes the tween writes: 1 is x, 2 is y, 4 is z and 7 all three. Zeros passed
// for the other axes have no effect.
Tween Tween::Move(Transform* t, Vector3 e, float d) { return MakeTransform(t, Prop::Position, 7, e, d); }
Tween Tween::MoveX(Transform* t, float e, float d) { return MakeTransform(t, Prop::Position, 1, {e, 0, 0}, d); }
Tween Tween::MoveY(Transform* t, float e, float d) { return MakeTransform(t, Prop::Position, 2, {0, e, 0}, d); }
Tween Tween::MoveZ(Transform* t, float e, float d) { return MakeTransform(t, Prop::Position, 4, {0, 0, e}, d); }
Tween Tween::LocalMove(Transform* t, Vector3 e, float d) { return MakeTransform(t, Prop::LocalPosition, 7, e, d); }
Tween Tween::LocalMoveX(Transform* t, float e, float d) { return MakeTransform(t, Prop::LocalPosition, 1, {e, 0, 0}, d); }
Tween Tween::LocalMoveY(Transform* t, float e, float d) { return MakeTransform(t, Prop::LocalPosition, 2, {0, e, 0}, d); }
Tween Tween::LocalMoveZ(Transform* t, float e, float d) { return MakeTransform(t, Prop::LocalPosition, 4, {0, 0, e}, d); }
Tween Tween::Rotate(Transform* t, Vector3 e, float d, RotateMode m) { return MakeTransform(t, Prop::Euler, 7, e, d, m); }
Tween Tween::LocalRotate(Transform* t, Vector3 e, float d, RotateMode m) { return MakeTransform(t, Prop::LocalEuler, 7, e, d, m); }
Tween Tween::RotateZ(Transform* t, float e, float d, RotateMode m) { return MakeTransform(t, Prop::Euler, 4, {0, 0, e}, d, m); }
Tween Tween::Scale(Transform* t, Vector3 e, float d) { return MakeTransform(t, Prop::Scale, 7, e, d); }
Tween Tween::Scale(Transform* t, float e, float d) { return MakeTransform(t, Prop::Scale, 7, {e, e, e}, d); }
Tween Tween::ScaleX(Transform* t, float e, float d) { return MakeTransform(t, Prop::Scale, 1, {e, 0, 0}, d); }
Tween Tween::ScaleY(Transform* t, float e, float d) { return MakeTransform(t, Prop::Scale, 2, {0, e, 0}, d); }

// The ease is linear because the path is measured by length: equal times then cover equal
// distances. SetEase on the result gives that up.
Tween Tween::Path(Transform* t, const std::vector<Vector3>& waypoints, float duration, PathType type, bool local) {
    if (!t) return {};
    auto v = std::make_unique<PathValue>();
    v->t = t;
    v->waypoints = waypoints;
    v->type = type;
    v->local = local;
    return Make(std::move(v), duration, t).SetEase(Ease::Linear);
}

Tween Tween::Path(Transform* t, const TweenPath& p) {
    if (!t) return {};
    auto v = std::make_unique<PathValue>();
    v->t = t;
    v->waypoints = p.waypoints;
    v->type = p.pathType;
    v->local = p.local;
    v->closed = p.closed;
    Tween tw = Make(std::move(v), p.duration, t);
    // Going through the setters applies their limits to the loaded data: a negative delay becomes
    // 0 and a loop count of 0 becomes 1.
    tw.SetEase(p.ease).SetDelay(p.delay).SetRelative(p.relative).SetLoops(p.loops, p.loopType);
    return tw;
}

// The component is the target, so the lambdas only run while it is alive.
namespace {
template <class T, class Obj, class G, class S>
Tween Bound(Obj* o, G get, S set, T end, float duration) {
    if (!o) return {};
    Tween t = MakeFunc<T>([o, get] { return get(o); }, [o, set](T v) { set(o, v); }, end, duration);
    return t.SetTarget(o);
}
// Works for types with a public `color` member. CanvasGroup has a plain alpha instead and goes
// through Bound.
template <class Obj>
Tween BoundAlpha(Obj* o, float end, float duration) {
    if (!o) return {};
    Tween t = Tween::ToAlpha([o] { return o->color; }, [o](Color c) { o->color = c; }, end, duration);
    return t.SetTarget(o);
}
}  // namespace

Tween Tween::Fade(SpriteRenderer* r, float a, float d) { return BoundAlpha(r, a, d); }
Tween Tween::Fade(ColorLayer* r, float a, float d) { return BoundAlpha(r, a, d); }
Tween Tween::Fade(Graphic* g, float a, float d) { return BoundAlpha(g, a, d); }
Tween Tween::Fade(CanvasGroup* g, float a, float d) {
    return Bound<float>(g, [](CanvasGroup* o) { return o->alpha; }, [](CanvasGroup* o, float v) { o->alpha = v; }, a, d);
}
Tween Tween::ToColor(SpriteRenderer* r, sw::Color e, float d) {
    return Bound<sw::Color>(r, [](SpriteRenderer* o) { return o->color; }, [](SpriteRenderer* o, sw::Color c) { o->color = c; }, e, d);
}
Tween Tween::ToColor(Graphic* g, sw::Color e, float d) {
    return Bound<sw::Color>(g, [](Graphic* o) { return o->color; }, [](Graphic* o, sw::Color c) { o->color = c; }, e, d);
}
Tween Tween::FillAmount(Image* i, float e, float d) {
    return Bound<float>(i, [](Image* o) { return o->fillAmount; }, [](Image* o, float v) { o->SetFillAmount(v); }, e, d);
}
Tween Tween::AnchorPos(RectTransform* rt, Vector2 e, float d) {
    return Bound<Vector2>(rt, [](RectTransform* o) { return o->AnchoredPosition(); },
                          [](RectTransform* o, Vector2 v) { o->SetAnchoredPosition(v); }, e, d);
}
// y is read back at every write, so AnchorPosX and AnchorPosY can animate one rect together.
Tween Tween::AnchorPosX(RectTransform* rt, float e, float d) {
    return Bound<float>(rt, [](RectTransform* o) { return o->AnchoredPosition().x; },
                        [](RectTransform* o, float v) { o->SetAnchoredPosition({v, o->AnchoredPosition().y}); }, e, d);
}
Tween Tween::AnchorPosY(RectTransform* rt, float e, float d) {
    return Bound<float>(rt, [](RectTransform* o) { return o->AnchoredPosition().y; },
                        [](RectTransform* o, float v) { o->SetAnchoredPosition({o->AnchoredPosition().x, v}); }, e, d);
}
Tween Tween::SizeDelta(RectTransform* rt, Vector2 e, float d) {
    return Bound<Vector2>(rt, [](RectTransform* o) { return o->SizeDelta(); },
                          [](RectTransform* o, Vector2 v) { o->SetSizeDelta(v); }, e, d);
}

// --- handle -------------------------------------------------------------------------------

#define SW_TWEEN_CORE(ret)                                 \
    TweenManager::Core* c = Manager().Get(*this);          \
    if (!c) return ret

// On a handle whose tween is gone, this and the setters below do nothing and return the handle, so
// a chain on an empty result is harmless.
Tween& Tween::SetEase(Ease e) { SW_TWEEN_CORE(*this); c->ease = e; return *this; }
// Ignored inside a sequence, where the delay has already been added to the item's start time. Once
// the tween has started, the new value counts only after a rewind.
Tween& Tween::SetDelay(float s) {
    SW_TWEEN_CORE(*this);
    if (c->nested) return *this;
    c->delay = std::max(0.0f, s);
    if (!c->started) c->delayLeft = c->delay;
    return *this;
}
// Relative is read only when the start values are taken, so later changes are ignored.
Tween& Tween::SetRelative(bool r) { SW_TWEEN_CORE(*this); if (!c->started) c->relative = r; return *this; }
// Ignored for a nested tween, because the sequence measured its span on adoption. Negative counts
// become -1, meaning endless, and 0 becomes 1.
Tween& Tween::SetLoops(int loops, LoopType type) {
    SW_TWEEN_CORE(*this);
    if (c->nested) return *this;
    c->loops = loops < 0 ? -1 : std::max(loops, 1);
    c->loopType = type;
    return *this;
}
// Has no effect on a nested tween, which follows its sequence's clock.
Tween& Tween::SetIgnoreTimeScale(bool ignore) { SW_TWEEN_CORE(*this); c->unscaled = ignore; return *this; }
// With auto-kill off, a finished tween stays in the manager as complete and can be restarted;
// someone must kill it in the end.
Tween& Tween::SetAutoKill(bool a) { SW_TWEEN_CORE(*this); c->autoKill = a; return *this; }
// Null removes the target. For transform and component tweens the target must not outlive the
// object being written, as the value holds it by plain pointer.
Tween& Tween::SetTarget(Object* target) {
    SW_TWEEN_CORE(*this);
    c->target.Set(target);
    c->hasTarget = target != nullptr;
    return *this;
}
Tween& Tween::SetId(int id) { SW_TWEEN_CORE(*this); c->id = id; return *this; }
Tween& Tween::OnComplete(std::function<void()> fn) { SW_TWEEN_CORE(*this); c->onComplete = std::move(fn); return *this; }
Tween& Tween::OnStepComplete(std::function<void()> fn) { SW_TWEEN_CORE(*this); c->onStepComplete = std::move(fn); return *this; }
Tween& Tween::OnUpdate(std::function<void()> fn) { SW_TWEEN_CORE(*this); c->onUpdate = std::move(fn); return *this; }
Tween& Tween::Pause() {
    SW_TWEEN_CORE(*this);
    c->paused = true;
    c->advanced = true;  // no catch-up for the time spent paused
    return *this;
}
Tween& Tween::Play() { SW_TWEEN_CORE(*this); c->paused = false; return *this; }

void Tween::Kill(bool complete) { SW_TWEEN_CORE(); Manager().Kill(*c, complete); }
void Tween::Complete() { SW_TWEEN_CORE(); Manager().Complete(*c); }
void Tween::Rewind() { SW_TWEEN_CORE(); Manager().Rewind(*c); }
// Rewind leaves the tween paused, so it is released here. The delay runs again too.
void Tween::Restart() {
    SW_TWEEN_CORE();
    Manager().Rewind(*c);
    c->paused = false;
}

bool Tween::IsActive() const { return Manager().Get(*this) != nullptr; }
// Also true while the delay is still running.
bool Tween::IsPlaying() const {
    auto* c = Manager().Get(*this);
    return c && !c->paused && !c->complete;
}
bool Tween::IsComplete() const {
    auto* c = Manager().Get(*this);
    return c && c->complete;
}
// Infinite for an endless tween when loops are included. The delay is never part of it.
float Tween::Duration(bool includeLoops) const {
    auto* c = Manager().Get(*this);
    return !c ? 0 : includeLoops ? c->Full() : c->duration;
}
float Tween::Elapsed(bool includeLoops) const {
    auto* c = Manager().Get(*this);
    if (!c) return 0;
    if (includeLoops || c->duration <= 0) return c->pos;
    // With 2-second loops at 5 seconds this gives 5 - 2 * 2 = 1. At the end of 3 loops the count
    // is held at 2, so the result is 2, a full loop, instead of 0.
    return c->pos - float(std::min(c->completedLoops, c->MaxLoops() - 1)) * c->duration;
}
int Tween::CompletedLoops() const {
    auto* c = Manager().Get(*this);
    return c ? c->completedLoops : 0;
}

int Tween::KillTarget(Object* target, bool complete) {
    // Tweens without a target also report null, so a null argument would otherwise match all of
    // them.
    if (!target) return 0;
    auto& m = Manager();
    // Matches are collected first because completing runs callbacks, which may add or kill tweens.
    // The pointers stay usable, since records are freed only at the end of Update.
    std::vector<TweenManager::Core*> hit;
    m.ForEachTop([&](TweenManager::Core& c) {
        if (c.target.GetObject() != target) return false;
        hit.push_back(&c);
        return true;
    });
    for (auto* c : hit) m.Kill(*c, complete);
    return int(hit.size());
}
int Tween::CompleteTarget(Object* target) {
    auto& m = Manager();
    std::vector<TweenManager::Core*> hit;
    m.ForEachTop([&](TweenManager::Core& c) {
        if (!target || c.target.GetObject() != target || c.complete) return false;
        hit.push_back(&c);
        return true;
    });
    for (auto* c : hit) m.Complete(*c);
    return int(hit.size());
}
int Tween::RewindTarget(Object* target) {
    auto& m = Manager();
    return m.ForEachTop([&](TweenManager::Core& c) {
        if (!target || c.target.GetObject() != target) return false;
        // Done during the walk, as a rewind removes no tween and fires none of its callbacks.
        m.Rewind(c);
        return true;
    });
}
// Counts only the tweens it actually pauses. As in Pause, the first-step catch-up is given up.
int Tween::PauseTarget(Object* target) {
    return Manager().ForEachTop([&](TweenManager::Core& c) {
        if (!target || c.target.GetObject() != target || c.paused) return false;
        c.paused = true;
        c.advanced = true;
        return true;
    });
}
int Tween::PlayTarget(Object* target) {
    return Manager().ForEachTop([&](TweenManager::Core& c) {
        if (!target || c.target.GetObject() != target || !c.paused) return false;
        c.paused = false;
        return true;
    });
}
// Tweens start with id 0, so passing 0 also hits those that were never given an id.
int Tween::KillById(int id, bool complete) {
    auto& m = Manager();
    std::vector<TweenManager::Core*> hit;
    m.ForEachTop([&](TweenManager::Core& c) {
        if (c.id != id) return false;
        hit.push_back(&c);
        return true;
    });
    for (auto* c : hit) m.Kill(*c, complete);
    return int(hit.size());
}
// Nested tweens are not looked at; a sequence counts through its own target, which may differ from
// the targets of its later children.
bool Tween::IsTweening(Object* target) {
    if (!target) return false;
    return Manager().ForEachTop([&](TweenManager::Core& c) {
        return c.target.GetObject() == target && !c.paused && !c.complete;
    }) > 0;
}
// Tweens that completion callbacks create during this call are not in the list and live on.
int Tween::KillAll(bool complete) {
    auto& m = Manager();
    std::vector<TweenManager::Core*> hit;
    m.ForEachTop([&](TweenManager::Core& c) { hit.push_back(&c); return true; });
    for (auto* c : hit) m.Kill(*c, complete);
    return int(hit.size());
}
int Tween::PlayingCount() {
    return Manager().ForEachTop([](TweenManager::Core& c) { return !c.paused && !c.complete; });
}

// --- sequences ------------------------------------------------------------------------------

Sequence Sequence::Create() {
    // The duration is 0 until something is added, so a sequence still empty at its first advance
    // completes there.
    auto* c = new TweenManager::Core();
    c->isSequence = true;
    c->ease = Ease::Linear;
    return Sequence(Manager().Add(c));
}

namespace {
// Adopts `t` into the sequence at `at`; false when it cannot be nested.
bool Adopt(TweenManager::Core& seq, const Tween& t, float at, const Sequence& self) {
    auto& m = Manager();
    TweenManager::Core* ch = m.Get(t);
    // A tween may belong to one sequence only, since two playheads would pull it to different
    // times.
    if (!ch || ch == &seq || ch->nested || t == self) {
        SW_ASSERT(false, "Sequence: only a fresh, free tween can be added");
        return false;
    }
    if (ch->loops < 0) {
        Log::Warning("Sequence: a tween with endless loops plays once inside a sequence");
        // An endless child would give the sequence an infinite span and no end to append after.
        ch->loops = 1;
    }
    ch->nested = true;
    ch->paused = false;
    TweenManager::Core::Item it;
    it.slot = t.Slot();
    it.gen = ch->gen;
    // Added at 2 with a delay of 0.5, the tween starts at 2.5. The delay is then cleared so it is
    // not counted twice.
    it.at = std::max(0.0f, at) + ch->delay;
    ch->delay = ch->delayLeft = 0;
    // Covers all loops: 1 second looped 3 times takes 3. It is fixed from here on, which is why
    // SetLoops refuses nested tweens.
    it.span = ch->Full();
    seq.duration = std::max(seq.duration, it.at + it.span);
    seq.items.push_back(std::move(it));
    // Without a target of its own the sequence lives and dies with its first tween's target.
    if (!seq.hasTarget && ch->hasTarget) {
        seq.target = ch->target;
        seq.hasTarget = true;
    }
    return true;
}
}  // namespace

// Starts the tween at the current end. Append A (1 s), Append B (2 s), Join C (1 s) gives A 0 to
// 1, B 1 to 3, C 1 to 2, and a length of 3.
Sequence& Sequence::Append(Tween t) {
    SW_TWEEN_CORE(*this);
    float at = c->duration;
    if (Adopt(*c, t, at, *this)) c->lastAt = at;
    return *this;
}
// Leaves lastAt alone, so several joins in a row all start together.
Sequence& Sequence::Join(Tween t) {
    SW_TWEEN_CORE(*this);
    Adopt(*c, t, c->lastAt, *this);
    return *this;
}
// May place a tween before earlier items; the visiting order stays the order of adding. A later
// Join starts at this time.
Sequence& Sequence::Insert(float at, Tween t) {
    SW_TWEEN_CORE(*this);
    if (Adopt(*c, t, at, *this)) c->lastAt = at;
    return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> fn) { return InsertCallback(Manager().Get(*this) ? Manager().Get(*this)->duration : 0, std::move(fn)); }
// The item keeps its default slot value, which marks it as a callback, and has no span. A
// following Join starts at the callback's time.
Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
    SW_TWEEN_CORE(*this);
    TweenManager::Core::Item it;
    it.fn = std::move(fn);
    it.at = std::max(0.0f, at);
    c->duration = std::max(c->duration, it.at);
    c->lastAt = it.at;
    c->items.push_back(std::move(it));
    return *this;
}
// Adds no item, only length. A Join after it runs from the beginning of the pause.
Sequence& Sequence::AppendInterval(float seconds) {
    SW_TWEEN_CORE(*this);
    c->lastAt = c->duration;
    c->duration += std::max(0.0f, seconds);
    return *this;
}

#undef SW_TWEEN_CORE

// --- path data ------------------------------------------------------------------------------

void TweenPath::Fields(FieldVisitor& v) {
    v("waypoints", waypoints);
    // Enums are stored by name. The strings start from the current values, so writing puts those
    // out and reading begins from them.
    std::string type = pathType == PathType::Linear ? "Linear" : "CatmullRom";
    v("pathType", type);
    v("duration", duration);
    std::string easeName = EaseName(ease);
    v("ease", easeName);
    v("delay", delay);
    v("relative", relative);
    v("local", local);
    v("closed", closed);
    v("loops", loops);
    std::string loopName = loopType == LoopType::Yoyo ? "Yoyo" : "Restart";
    v("loopType", loopName);
    // What follows checks data that was just read. An unknown name is logged and the field keeps
    // its earlier value.
    if (!v.IsReading()) return;
    if (type == "Linear") pathType = PathType::Linear;
    else if (type == "CatmullRom") pathType = PathType::CatmullRom;
    else Log::Error("path field 'pathType': unknown \"{}\" (Linear or CatmullRom)", type);
    if (!EaseFromName(easeName, ease)) Log::Error("path field 'ease': unknown \"{}\"", easeName);
    if (loopName == "Yoyo") loopType = LoopType::Yoyo;
    else if (loopName == "Restart") loopType = LoopType::Restart;
    else Log::Error("path field 'loopType': unknown \"{}\" (Restart or Yoyo)", loopName);
    if (duration < 0) {
        Log::Error("path field 'duration': {} is negative", duration);
        duration = 0;
    }
}

// --- path component ------------------------------------------------------------------------

void PathAnimation::Play() {
    // Checked here rather than when the fields are read: a template may leave the waypoints to
    // the placements that copy it.
    if (path.waypoints.empty()) Log::Warning("'{}': path has no waypoints: it ends where it starts", gameObject()->Name());
    // The previous run must end first, or two tweens would move the same transform.
    tween_.Kill();
    tween_ = Tween::Path(transform(), path);
    // The callback holds a reference that it checks before use, so a component that is gone by
    // then raises nothing.
    Ref<PathAnimation> self = this;
    tween_.OnComplete([self] {
        if (auto* p = self.Get()) p->onComplete.Raise();
    });
}

void PathAnimation::Kill(bool complete) { tween_.Kill(complete); }

void PathAnimation::Start() {
    // Skipped when Play was called before Start, so a run already under way is not begun again.
    if (autoPlay && !tween_.IsActive()) Play();
}

// The tween's target is the transform, which may outlive this component, so it has to be stopped
// here.
void PathAnimation::OnDestroy() { tween_.Kill(); }

void PathAnimation::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("path", path);
    v("autoPlay", autoPlay);
}

}  // namespace sw

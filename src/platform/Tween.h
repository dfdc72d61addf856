#pragma once
// Tweens: values animated over time by the per-world TweenManager, updated once a frame after the
// routines (Phase::AfterRoutines), on scaled time unless told otherwise.
//
//   Tween::Move(ship->transform(), target, 0.05f);                       // default ease: OutQuad
//   Tween::LocalMoveY(picture, -20, 1).SetRelative().SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
//   Tween::Scale(frame, 1.0f, 0.5f).SetEase(Ease::OutBack).OnComplete([this] { ... });
//   Tween::To([&] { return bar->fill; }, [&](float v) { bar->fill = v; }, 1.0f, 3.0f).SetTarget(bar);
//
//   Sequence s = Sequence::Create();
//   s.Append(Tween::LocalMoveY(sprite, 0.5f, 0.1f)).Append(Tween::LocalMoveY(sprite, 0, 0.1f))
//    .AppendCallback([] { ... });
//
// A Tween is a small handle; it reads as inactive once its tween is killed or has completed
// (tweens are killed on completion unless SetAutoKill(false)). Handles of another world or of a
// finished tween never alias a new one; every call on a dead handle does nothing.
//
// Start values are taken when a tween starts (after its delay; inside a sequence, when the
// sequence's playhead reaches it), so relative and chained tweens build on where things are then.
// A tween bound to a target (transform tweens bind to their transform; others via SetTarget) ends
// quietly, without callbacks, once the target is destroyed. Callbacks run on the main thread
// inside the tween update; they may create and kill tweens, including their own.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Event.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/World.h"

namespace sw {

class Transform;
class SpriteRenderer;
class ColorLayer;
class Graphic;
class Image;
class CanvasGroup;
class RectTransform;

enum class Ease : uint8_t {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};
constexpr int EASE_COUNT = int(Ease::InOutBounce) + 1;

// Eased progress for t in [0, 1]: exactly 0 at 0 and 1 at 1; back and elastic overshoot between.
float EaseValue(Ease ease, float t);
const char* EaseName(Ease ease);
bool EaseFromName(std::string_view name, Ease& out);

// Restart jumps back to the start for each loop; Yoyo plays forward, then backward.
enum class LoopType : uint8_t { Restart, Yoyo };

// Rotation tweens: Fast takes the shortest way to the end angle; FastBeyond360 goes numerically
// from the start angle to the end one (so 0 to 720 spins twice).
enum class RotateMode : uint8_t { Fast, FastBeyond360 };

enum class PathType : uint8_t { Linear, CatmullRom };

// A path move as data (enemy and group paths in templates).
struct TweenPath {
    std::vector<Vector3> waypoints;  // the path starts where the object is and runs through these
    PathType pathType = PathType::CatmullRom;
    float duration = 1;               // seconds for the whole path, at constant speed before easing
    Ease ease = Ease::Linear;
    float delay = 0;
    bool relative = false;            // waypoints are offsets from the start position
    bool local = false;               // move the local position instead of the world one
    bool closed = false;              // return to the start at the end
    int loops = 1;                    // -1 forever
    LoopType loopType = LoopType::Restart;

    // "pathType" is "Linear" or "CatmullRom"; "ease" and "loopType" by name ("OutQuad", "Yoyo").
    void Fields(FieldVisitor& v);
};

class Sequence;

class Tween {
public:
    Tween() = default;

    // --- plain values through a getter and a setter ---
    static Tween To(std::function<float()> get, std::function<void(float)> set, float end, float duration);
    static Tween To(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end, float duration);
    static Tween To(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end, float duration);
    static Tween To(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration);
    // Only the alpha of a colour property (sprites, images, labels).
    static Tween ToAlpha(std::function<Color()> get, std::function<void(Color)> set, float endAlpha, float duration);
    // Waits `duration` seconds doing nothing (sequence spacing, timers).
    static Tween Interval(float duration);

    // --- transforms (bound to the transform) ---
    static Tween Move(Transform* t, Vector3 end, float duration);
    static Tween MoveX(Transform* t, float end, float duration);
    static Tween MoveY(Transform* t, float end, float duration);
    static Tween MoveZ(Transform* t, float end, float duration);
    static Tween LocalMove(Transform* t, Vector3 end, float duration);
    static Tween LocalMoveX(Transform* t, float end, float duration);
    static Tween LocalMoveY(Transform* t, float end, float duration);
    static Tween LocalMoveZ(Transform* t, float end, float duration);
    // Euler degrees; z is the 2D angle.
    static Tween Rotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
    static Tween RotateZ(Transform* t, float endAngle, float duration, RotateMode mode = RotateMode::Fast);
    static Tween Scale(Transform* t, Vector3 end, float duration);
    static Tween Scale(Transform* t, float end, float duration);
    static Tween ScaleX(Transform* t, float end, float duration);
    static Tween ScaleY(Transform* t, float end, float duration);
    static Tween Path(Transform* t, const std::vector<Vector3>& waypoints, float duration,
                      PathType type = PathType::CatmullRom, bool local = false);
    // Everything from the record: duration, ease, delay, loops, relative, closed, local.
    static Tween Path(Transform* t, const TweenPath& path);

    // --- colours, alpha and UI layout (bound to the component) ---
    static Tween Fade(SpriteRenderer* r, float endAlpha, float duration);
    static Tween Fade(ColorLayer* r, float endAlpha, float duration);
    static Tween Fade(Graphic* g, float endAlpha, float duration);   // images and labels
    static Tween Fade(CanvasGroup* g, float endAlpha, float duration);
    static Tween ToColor(SpriteRenderer* r, sw::Color end, float duration);
    static Tween ToColor(Graphic* g, sw::Color end, float duration);
    static Tween FillAmount(Image* image, float end, float duration);
    static Tween AnchorPos(RectTransform* rt, Vector2 end, float duration);
    static Tween AnchorPosX(RectTransform* rt, float end, float duration);
    static Tween AnchorPosY(RectTransform* rt, float end, float duration);
    static Tween SizeDelta(RectTransform* rt, Vector2 end, float duration);

    // --- settings (chainable; take effect at once, also on a running tween) ---
    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    Tween& SetRelative(bool relative = true);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1: forever
    Tween& SetIgnoreTimeScale(bool ignore = true);                  // real time: runs while paused
    Tween& SetAutoKill(bool autoKill);                              // false: stays for Rewind/Restart
    Tween& SetTarget(Object* target);
    Tween& SetId(int id);
    Tween& OnComplete(std::function<void()> fn);
    Tween& OnStepComplete(std::function<void()> fn);  // end of each loop
    Tween& OnUpdate(std::function<void()> fn);
    Tween& Pause();
    Tween& Play();

    // --- control ---
    // Stops the tween; with complete, it first jumps to its end and runs OnComplete.
    void Kill(bool complete = false);
    // Jumps to the end (for endless loops: the end of the current loop), runs OnComplete.
    void Complete();
    // Back to the start values (before the delay), paused.
    void Rewind();
    void Restart();

    bool IsActive() const;    // exists: not killed, not auto-killed after completing
    bool IsPlaying() const;   // active, not paused and not complete
    bool IsComplete() const;
    float Duration(bool includeLoops = true) const;  // seconds; infinity for endless loops
    float Elapsed(bool includeLoops = true) const;   // seconds since the delay ended
    int CompletedLoops() const;
    explicit operator bool() const { return IsActive(); }
    bool operator==(const Tween&) const = default;

    // --- by target or id ---
    static int KillTarget(Object* target, bool complete = false);
    static int CompleteTarget(Object* target);
    static int RewindTarget(Object* target);
    static int PauseTarget(Object* target);
    static int PlayTarget(Object* target);
    static int KillById(int id, bool complete = false);
    static bool IsTweening(Object* target);  // any playing tween bound to it
    static int KillAll(bool complete = false);
    static int PlayingCount();

    uint32_t Slot() const { return slot_; }

protected:
    friend class TweenManager;
    Tween(uint32_t slot, uint32_t gen) : slot_(slot), gen_(gen) {}
    uint32_t slot_ = 0, gen_ = 0;
};

// A timeline of tweens and callbacks. Tweens given to a sequence belong to it from then on (do
// not control them on their own). The sequence's own ease applies to its whole timeline.
class Sequence : public Tween {
public:
    Sequence() = default;
    static Sequence Create();

    Sequence& Append(Tween t);                 // after everything so far
    Sequence& Join(Tween t);                   // at the start of the last thing appended or joined
    Sequence& Insert(float atSeconds, Tween t);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atSeconds, std::function<void()> fn);
    Sequence& AppendInterval(float seconds);

private:
    explicit Sequence(Tween t) : Tween(t) {}
};

// Per-world tween service.
class TweenManager : public WorldService {
public:
    TweenManager();
    ~TweenManager() override;
    // One update; the system at Phase::AfterRoutines passes Time's scaled and real frame times.
    void Update(float scaledDelta, float unscaledDelta);
    int ActiveCount() const;

    struct Core;
    Core* Get(const Tween& t);
    Tween Add(Core* core);  // takes ownership
    void Kill(Core& c, bool complete);
    void Complete(Core& c);
    void Rewind(Core& c);
    template <class F> int ForEachTop(F&& f);

private:
    void Advance(Core& c, float dt);
    void Free(uint32_t slot);
    std::vector<Core*> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<uint32_t> active_;   // top-level tweens (not the ones inside sequences)
    std::vector<uint32_t> toFree_;
    bool updating_ = false;
    int system_ = 0;
};

// A path move set up on a template: `ActiveObject` style code calls Play(); `onComplete` is
// raised when the path ends. Destroying the object ends the move quietly.
class PathAnimation : public Behaviour {
    SW_COMPONENT(PathAnimation)
public:
    TweenPath path;
    bool autoPlay = false;     // start on the first frame (Start)
    Event<> onComplete;

    void Play();               // (re)starts from where the object is now
    void Kill(bool complete = false);
    bool IsPlaying() const { return tween_.IsPlaying(); }
    Tween GetTween() const { return tween_; }

    void Start() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;

private:
    Tween tween_;
};

}  // namespace sw

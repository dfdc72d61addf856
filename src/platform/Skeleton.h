#pragma once
// Skeletal animation runtime. Skeleton files (assets/skeletons/*.json, see assets/README.md) hold
// bones in a hierarchy, slots with SVG sprite attachments and the draw order, named events and
// animations: keyframed rotate, translate, scale and colour timelines with linear or stepped
// curves, and event keys. An AnimationState plays animations on tracks; SkeletonAnimation is the
// component that owns a skeleton, advances its state with the scaled frame time and draws it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Event.h"
#include "platform/GameObject.h"
#include "platform/Renderers.h"

namespace sw {

struct BoneData {
    std::string name;
    int parent = -1;              // index into bones; parents come before children
    float x = 0, y = 0;           // world units, in the parent's space
    float rotation = 0;           // degrees, counter-clockwise
    float scaleX = 1, scaleY = 1;
    float length = 0;
};

struct AttachmentData {
    std::string name;
    std::string sprite;           // SVG asset path, e.g. "sprites/bosses/ronin_arm.svg"
    float x = 0, y = 0, rotation = 0;   // in the bone's space
    float width = 1, height = 1;  // world units
};

struct SlotData {
    std::string name;
    int bone = 0;
    Color color = Color::White();
    std::string attachment;       // default attachment name; empty = nothing drawn
};

struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

enum class CurveType { Linear, Stepped };

struct Timeline {
    enum class Kind { Rotate, Translate, Scale, Color, Attachment };
    Kind kind = Kind::Rotate;
    int target = 0;               // bone index (rotate/translate/scale) or slot index (colour/attachment)
    struct Key {
        float time = 0;           // seconds
        float v[4] = {0, 0, 0, 0};  // rotate: angle; translate/scale: x, y; colour: r, g, b, a
        std::string name;         // attachment keys
        CurveType curve = CurveType::Linear;   // from this key to the next
    };
    std::vector<Key> keys;        // by time
};

struct EventKey {
    float time = 0;
    int event = 0;                // index into SkeletonData::events
};

struct Animation {
    std::string name;
    float duration = 0;           // seconds
    std::vector<Timeline> timelines;
    std::vector<EventKey> events; // by time
};

class SkeletonData {
public:
    // Cached by path; null with an error naming file and field on bad content.
    static std::shared_ptr<const SkeletonData> Load(const std::string& assetPath);
    static std::shared_ptr<const SkeletonData> FromJson(std::string_view json, const std::string& sourceName,
                                                        std::string* error = nullptr);
    static void ClearCache();

    std::string name;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;  // in setup draw order
    std::vector<AttachmentData> attachments;   // looked up by (name); shared by slots
    std::vector<EventData> events;
    std::vector<Animation> animations;

    int FindBone(std::string_view n) const;
    int FindSlot(std::string_view n) const;
    int FindEvent(std::string_view n) const;
    const Animation* FindAnimation(std::string_view n) const;
    const AttachmentData* FindAttachment(std::string_view n) const;
};

// A posed instance of skeleton data.
class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);
    const SkeletonData& Data() const { return *data_; }

    struct Bone {
        float x, y, rotation, scaleX, scaleY;   // local pose
        // World transform (skeleton space, y up): a b / c d matrix and translation.
        float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;
    };
    struct Slot {
        Color color;
        int attachment = -1;      // index into data attachments, -1 none
    };
    std::vector<Bone> bones;
    std::vector<Slot> slots;
    std::vector<int> drawOrder;   // slot indices, back to front

    void SetToSetupPose();
    void UpdateWorldTransform();
    // Skeleton-space position of a point in a bone's space.
    Vector2 BoneToSkeleton(int bone, Vector2 local) const;

private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<int> setupAttachment_;   // per slot, -1 none
};

class AnimationState;

// One animation playing on a track. Valid until it is replaced on its track or ends (then the
// state may reuse it); keep a pointer only within the frame you got it.
struct TrackEntry {
    const Animation* animation = nullptr;
    int trackIndex = 0;
    bool loop = false;
    float timeScale = 1;          // multiplies the state's timeScale
    float trackTime = 0;          // seconds since start (scaled)
    bool completedOnce = false;
    bool advanced = false;        // has been updated with a positive delta
    const std::string& AnimationName() const;
    // Time within the animation (wrapped when looping, clamped otherwise).
    float AnimationTime() const;
};

class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data);

    float timeScale = 1;          // whole state

    // Replaces what the track plays. Null (with an error logged once per name) for an unknown
    // animation; the track keeps playing what it had.
    TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
    void ClearTrack(int track);
    void ClearTracks();
    TrackEntry* GetCurrent(int track);

    // Advances by delta seconds (scaled by timeScale and each entry's timeScale) and raises
    // events: an event key fires once each time a pass crosses it; Complete fires at the end of
    // every loop (looping) or once at the end (one-shot, which then holds its last pose).
    void Update(float delta);
    void Apply(Skeleton& skeleton) const;

    // Raised during Update, on the main thread. A handler may call SetAnimation.
    Event<TrackEntry*> Complete;
    Event<TrackEntry*, const EventData&> EventFired;
    Event<TrackEntry*> Start;
    Event<TrackEntry*> End;       // replaced or cleared

private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<std::unique_ptr<TrackEntry>> tracks_;
    std::vector<std::unique_ptr<TrackEntry>> retired_;   // replaced during a raise; freed after it
    int updating_ = 0;
};

// Asset reference to a skeleton file, for component fields.
struct SkeletonDataRef : AssetRefBase {};

// Plays and draws a skeleton: each frame the state advances by the scaled frame time, the pose is
// applied, and the world renderer draws every slot's SVG attachment in draw order at the
// object's transform (sortingLayer / sortingOrder as for sprites; one world unit of skeleton
// space is one world unit).
class SkeletonAnimation : public Renderer2D {
    SW_COMPONENT(SkeletonAnimation)
public:
    SkeletonDataRef skeletonData;
    std::string startingAnimation;
    bool startingLoop = true;
    float timeScale = 1;          // copied into the state's timeScale when it is made
    Color color = Color::White(); // multiplies every slot's colour
    // False hides the figure while it keeps animating and raising its events (a boss that has
    // vanished still hears the animation that brings it back). Disabling the component instead
    // stops the animation too.
    bool visible = true;

    AnimationState* State() { return state_.get(); }
    Skeleton* GetSkeleton() { return skeleton_.get(); }
    bool Valid() const { return state_ != nullptr; }
    // Loads the skeleton now if the component has not been awoken yet (a driver on another
    // component that subscribes before this one's Awake).
    void EnsureLoaded() { Awake(); }
    // Loads from data directly (tests, code-built objects).
    void Initialize(std::shared_ptr<const SkeletonData> data);

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void Update() override;
    Rect Bounds() const override;

protected:
    bool Prepare(const RenderContext& ctx) override;
    void Draw(const RenderContext& ctx) override;

private:
    struct Part { TextureHandle tex; Rect dst; float angle; Color color; bool flipY; };
    std::vector<Part> parts_;     // this frame's draws, from Prepare
    struct PartRaster { Vector2 px{0, 0}; int steady = 0; };
    std::vector<PartRaster> rasters_;   // per slot: the size it was drawn at and for how many frames
    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
};

}  // namespace sw

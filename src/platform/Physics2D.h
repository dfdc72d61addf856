#pragma once
// Trigger-only 2D physics: circle, box and convex polygon colliders, trigger enter/exit callbacks
// each fixed step, ray casts and circle overlap queries.
//
// Every collider is a trigger; there is no rigid-body response. Pairs of colliders on the same
// GameObject never touch. Each fixed step, after the scripts' FixedUpdate, the per-world
// Physics2DWorld service syncs the colliders whose transform changed, finds the overlaps that
// began and ended and calls OnTriggerEnter2D / OnTriggerExit2D on every component of both
// objects (`other` is the collider of the other object). A collider that is disabled, destroyed or
// whose object is deactivated leaves at once: its running overlaps end (exit is called on the
// objects that are not being destroyed) and it takes part in nothing until enabled again.
//
// Units are world units; angles degrees; z is ignored except by ContactFilter2D's depth range.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/Bounds.h"
#include "platform/GameObject.h"
#include "platform/World.h"

namespace sw {

class Physics2DWorld;

class Collider2D : public Behaviour {
public:
    static constexpr const char* StaticTypeName = "Collider2D";
    ~Collider2D() override;

    Vector2 Offset() const { return offset_; }
    void SetOffset(Vector2 offset);
    // Every collider of this game is a trigger; content asking for a solid one is reported.
    bool IsTrigger() const { return true; }

    // World-space axis-aligned box around the shape (tight, not padded).
    Bounds GetBounds() const;
    bool OverlapPoint(Vector2 point) const;
    // Exact test against another collider at the current transforms (enabled or not).
    bool IsTouching(const Collider2D* other) const;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    // Engine side: describes the shape in the collider's local units (scale applied by physics).
    enum class Kind : uint8_t { Circle, Box, Polygon };
    virtual Kind ShapeKind() const = 0;
    int BodyIndex() const { return body_; }

protected:
    void ShapeChanged();   // tells the physics world to rebuild the shape
    Vector2 offset_{0, 0};

private:
    friend class Physics2DWorld;
    int body_ = -1;        // slot in the physics world while taking part
};

class CircleCollider2D : public Collider2D {
    SW_COMPONENT(CircleCollider2D)
public:
    float Radius() const { return radius_; }
    void SetRadius(float r);
    Kind ShapeKind() const override { return Kind::Circle; }
    void Fields(FieldVisitor& v) override;
private:
    float radius_ = 0.5f;
};

class BoxCollider2D : public Collider2D {
    SW_COMPONENT(BoxCollider2D)
public:
    Vector2 Size() const { return size_; }
    void SetSize(Vector2 s);
    Kind ShapeKind() const override { return Kind::Box; }
    void Fields(FieldVisitor& v) override;
private:
    Vector2 size_{1, 1};
};

// One convex outline of 3 to 8 points (local units, either winding). Anything else is reported
// and the collider takes part in nothing until it gets a valid outline.
class PolygonCollider2D : public Collider2D {
    SW_COMPONENT(PolygonCollider2D)
public:
    static constexpr int MAX_POINTS = 8;
    const std::vector<Vector2>& Points() const { return points_; }
    // False (and nothing changes) when the outline is not convex or has a wrong point count.
    bool SetPoints(std::vector<Vector2> points);
    bool IsValid() const { return valid_; }
    Kind ShapeKind() const override { return Kind::Polygon; }
    void Fields(FieldVisitor& v) override;
    static bool IsConvexOutline(const std::vector<Vector2>& points);
private:
    std::vector<Vector2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    bool valid_ = true;
};

// Filter of the overlap queries: layers and a depth (z) range. Triggers always count.
struct ContactFilter2D {
    bool useLayerMask = false;
    uint32_t layerMask = 0xffffffffu;
    bool useDepth = false;
    float minDepth = -std::numeric_limits<float>::infinity();
    float maxDepth = std::numeric_limits<float>::infinity();

    static ContactFilter2D NoFilter() { return {}; }
    ContactFilter2D& SetLayerMask(uint32_t mask) { useLayerMask = true; layerMask = mask; return *this; }
    ContactFilter2D& SetDepth(float lo, float hi) { useDepth = true; minDepth = lo; maxDepth = hi; return *this; }
    ContactFilter2D& ClearLayerMask() { useLayerMask = false; return *this; }
    bool IsFilteringLayerMask(const GameObject* go) const;  // true when go is filtered out
    bool IsFilteringDepth(const GameObject* go) const;
    bool Accepts(const Collider2D* c) const;

    // "layers" (names, resolved against the layers defined at load) add to "layerMask".
    void Fields(FieldVisitor& v);
};

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point{0, 0};
    Vector2 normal{0, 0};
    float distance = 0;   // from the ray origin, world units
    float fraction = 0;   // distance / the ray's length
    Transform* transform() const { return collider ? collider->transform() : nullptr; }
    explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
public:
    static constexpr uint32_t AllLayers = 0xffffffffu;
    static constexpr uint32_t IgnoreRaycastLayer = 1u << 2;
    static constexpr uint32_t DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // Every collider the ray crosses, nearest first. A ray starting inside a collider hits it at
    // distance 0 with the normal facing back along the ray. A zero direction hits nothing.
    static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = Infinity,
                                                uint32_t layerMask = DefaultRaycastLayers);
    // Non-allocating form: fills `results` (cleared first), returns the count.
    static int RaycastAll(Vector2 origin, Vector2 direction, float distance, uint32_t layerMask,
                          std::vector<RaycastHit2D>& results);
    // The nearest hit; an empty hit when none.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Infinity,
                                uint32_t layerMask = DefaultRaycastLayers);

    // Colliders overlapping the circle exactly (no box padding), nearest centre first, ties in
    // the order the colliders were enabled.
    static Collider2D* OverlapCircle(Vector2 point, float radius, uint32_t layerMask = AllLayers);
    static std::vector<Collider2D*> OverlapCircleAll(Vector2 point, float radius, uint32_t layerMask = AllLayers);
    static int OverlapCircle(Vector2 point, float radius, const ContactFilter2D& filter,
                             std::vector<Collider2D*>& results);
    static Collider2D* OverlapPoint(Vector2 point, uint32_t layerMask = AllLayers);

    // Queries bring moved colliders up to date first; switch off to query the state of the last
    // fixed step (cheaper when a script queries a lot in one step).
    static inline bool autoSyncTransforms = true;
    static void SyncTransforms();

    // --- layer collision matrix (project-wide, survives World::Reset) ---
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static uint32_t GetLayerCollisionMask(int layer);
    static void SetLayerCollisionMask(int layer, uint32_t mask);
    static void ResetLayerCollisionMatrix();  // every layer touches every layer
    // Reads the "layerCollisionMatrix" section of a project settings file:
    //   "layerCollisionMatrix": { "ignore": [["Enemy", "Enemy"], ["Player", 9]] }
    // Layers by name (as defined when it is read) or number. Problems are logged with file and
    // field; bad entries are skipped. False when the file cannot be read or parsed.
    static bool LoadLayerCollisionMatrix(const std::string& path);
    // Text form of the same (boot passes the parsed project settings); `source` names it in messages.
    static bool LoadLayerCollisionMatrixText(const std::string& json, const std::string& source);
    static std::string DefaultSettingsPath();
};

// Per-world physics service; made on first use through World::Get().Service<Physics2DWorld>().
class Physics2DWorld : public WorldService {
public:
    Physics2DWorld();
    ~Physics2DWorld() override;

    // One fixed step: sync, find begun and ended overlaps, call the trigger hooks. Registered at
    // Phase::AfterFixedUpdate; benchmarks call it directly.
    void Step();
    void Sync();
    int ColliderCount() const;
    int OverlapCount() const;  // pairs touching now

    struct Impl;
    Impl& impl() { return *impl_; }

    // Used by Collider2D.
    void Add(Collider2D* c);
    void Remove(Collider2D* c);
    void MarkShapeDirty(Collider2D* c);

private:
    std::unique_ptr<Impl> impl_;
    int system_ = 0;
};

}  // namespace sw

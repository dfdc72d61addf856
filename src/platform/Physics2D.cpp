#include "platform/Physics2D.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_dynamic_tree.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/Log.h"
#include "platform/ProjectSettings.h"
#include "platform/Resources.h"

namespace sw {

SW_REGISTER_COMPONENT(CircleCollider2D);
SW_REGISTER_COMPONENT(BoxCollider2D);
SW_REGISTER_COMPONENT(PolygonCollider2D);

namespace {

// --- layer collision matrix ----------------------------------------------------

struct LayerMatrix {
    std::array<uint32_t, Layers::COUNT> mask;
    uint32_t version = 1;       // bumped on every change: worlds re-test their pairs
    bool triedDefault = false;  // the project file is read once, on first use
    LayerMatrix() { mask.fill(0xffffffffu); }
};
LayerMatrix& Matrix() { static LayerMatrix m; return m; }

bool LayersCollide(int a, int b) {
    if (a < 0 || a >= Layers::COUNT || b < 0 || b >= Layers::COUNT) return true;
    return (Matrix().mask[size_t(a)] >> b) & 1u;
}

// Colliders are grouped by layer, plus one group for objects on a layer number outside the
// matrix (they meet everything); "tree t" is the group of layer t. Each group has a Box2D tree for
// ray casts and overlap queries and a list in y order for finding pairs, which are looked for only
// between groups whose layers meet.
constexpr int OTHER_TREE = Layers::COUNT;
constexpr int TREE_COUNT = Layers::COUNT + 1;
inline int TreeOfLayer(int layer) { return layer >= 0 && layer < Layers::COUNT ? layer : OTHER_TREE; }

// --- shapes --------------------------------------------------------------------

inline b2Vec2 B2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 V2(b2Vec2 v) { return {v.x, v.y}; }

// A collider's shape in scaled local units plus the 2D pose of its transform.
// Pose and circle first: a circle's step reads one cache line of it.
struct ShapeData {
    Collider2D::Kind kind = Collider2D::Kind::Circle;
    bool valid = false;
    b2Transform xf;
    Vector2 scale{1, 1};
    b2CircleShape circle;
    b2PolygonShape poly;

    const b2Shape* shape() const {
        return kind == Collider2D::Kind::Circle ? static_cast<const b2Shape*>(&circle) : &poly;
    }
    b2Vec2 Center() const {
        return b2Mul(xf, kind == Collider2D::Kind::Circle ? circle.m_p : poly.m_centroid);
    }
    b2AABB AABB() const {
        b2AABB box;
        if (kind == Collider2D::Kind::Circle) {
            // As b2CircleShape::ComputeAABB, without the virtual call.
            b2Vec2 p = xf.p + b2Mul(xf.q, circle.m_p);
            box.lowerBound.Set(p.x - circle.m_radius, p.y - circle.m_radius);
            box.upperBound.Set(p.x + circle.m_radius, p.y + circle.m_radius);
        } else {
            poly.ComputeAABB(&box, xf, 0);
        }
        return box;
    }
};

// Pose from the transform: position and the heading of the local x axis (ignores x/y tilt).
void ReadPose(const Transform* t, b2Transform& xf, Vector2& scale) {
    Vector3 p = t->Position();
    Quaternion q = t->Rotation();
    float c = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    float s = 2.0f * (q.x * q.y + q.w * q.z);
    float len = std::sqrt(c * c + s * s);
    if (len > 1e-12f) { c /= len; s /= len; } else { c = 1; s = 0; }
    xf.p.Set(p.x, p.y);
    xf.q.c = c;
    xf.q.s = s;
    Vector3 ls = t->LossyScale();
    scale = {ls.x, ls.y};
}

void BuildShape(const Collider2D* col, ShapeData& d) {
    d.kind = col->ShapeKind();
    d.valid = false;
    const Vector2 sc = d.scale, off = col->Offset() * sc;
    switch (d.kind) {
    case Collider2D::Kind::Circle: {
        auto* c = static_cast<const CircleCollider2D*>(col);
        d.circle.m_p = B2(off);
        d.circle.m_radius = std::max(0.0f, c->Radius() * std::max(std::fabs(sc.x), std::fabs(sc.y)));
        d.valid = true;
        break;
    }
    case Collider2D::Kind::Box: {
        auto* b = static_cast<const BoxCollider2D*>(col);
        float hx = std::fabs(b->Size().x * sc.x) * 0.5f, hy = std::fabs(b->Size().y * sc.y) * 0.5f;
        d.poly.SetAsBox(hx, hy, B2(off), 0.0f);
        d.poly.m_radius = 0;  // exact outline: no skin
        d.valid = hx > 0 && hy > 0;
        break;
    }
    case Collider2D::Kind::Polygon: {
        auto* p = static_cast<const PolygonCollider2D*>(col);
        if (!p->IsValid() || std::fabs(sc.x) < 1e-6f || std::fabs(sc.y) < 1e-6f) break;
        const auto& pts = p->Points();
        b2Vec2 v[b2_maxPolygonVertices];
        int n = int(pts.size());
        for (int i = 0; i < n; ++i) v[i] = B2((pts[size_t(i)] + col->Offset()) * sc);
        // Tiny outlines would be welded into nothing by Box2D.
        float area = 0;
        for (int i = 0; i < n; ++i) area += b2Cross(v[i], v[(i + 1) % n]);
        if (std::fabs(area) < 1e-8f) break;
        d.poly.Set(v, n);
        d.poly.m_radius = 0;
        d.valid = d.poly.m_count >= 3;
        break;
    }
    }
}

void BuildStandalone(const Collider2D* col, ShapeData& d) {
    ReadPose(col->transform(), d.xf, d.scale);
    BuildShape(col, d);
}

// A circle against a convex outline without skin, in closed form: the distance from the centre
// to the outline through the face it lies farthest outside of (or that face's ends). Within a
// hair of touching, b2TestOverlap decides, so the answer is always the one it gives.
bool CircleTouchesPolygon(const ShapeData& c, const ShapeData& p) {
    constexpr float CLOSE = 1e-3f;
    const b2PolygonShape& poly = p.poly;
    const b2Vec2 centre = b2MulT(p.xf, b2Mul(c.xf, c.circle.m_p));
    const float r = c.circle.m_radius;
    int face = 0;
    float sep = -b2_maxFloat;
    for (int i = 0; i < poly.m_count; ++i) {
        float s = b2Dot(poly.m_normals[i], centre - poly.m_vertices[i]);
        if (s > sep) { sep = s; face = i; }
    }
    if (sep - r > CLOSE) return false;  // the distance is at least the separation
    float dist = std::max(sep, 0.0f);
    if (sep > 0) {
        const b2Vec2 v1 = poly.m_vertices[face], v2 = poly.m_vertices[face + 1 < poly.m_count ? face + 1 : 0];
        if (b2Dot(centre - v1, v2 - v1) <= 0) dist = b2Distance(centre, v1);
        else if (b2Dot(centre - v2, v1 - v2) <= 0) dist = b2Distance(centre, v2);
    }
    if (dist - r > CLOSE) return false;
    if (dist - r < -CLOSE) return true;
    return b2TestOverlap(&c.circle, 0, &poly, 0, c.xf, p.xf);
}

// A collider whose place or scale is not a number touches nothing (and is kept out of the trees).
bool Placed(const ShapeData& d) {
    return d.valid && std::isfinite(d.xf.p.x) && std::isfinite(d.xf.p.y) && std::isfinite(d.scale.x) &&
           std::isfinite(d.scale.y);
}

bool Overlap(const ShapeData& a, const ShapeData& b) {
    if (!std::isfinite(a.xf.p.x) || !std::isfinite(a.xf.p.y) || !std::isfinite(b.xf.p.x) ||
        !std::isfinite(b.xf.p.y))
        return false;
    const bool ca = a.kind == Collider2D::Kind::Circle, cb = b.kind == Collider2D::Kind::Circle;
    if (ca && cb) {
        b2Vec2 d = b2Mul(a.xf, a.circle.m_p) - b2Mul(b.xf, b.circle.m_p);
        float r = a.circle.m_radius + b.circle.m_radius;
        return b2Dot(d, d) <= r * r;
    }
    if (ca) return CircleTouchesPolygon(a, b);
    if (cb) return CircleTouchesPolygon(b, a);
    return b2TestOverlap(a.shape(), 0, b.shape(), 0, a.xf, b.xf);
}

bool ShapeContains(const ShapeData& s, b2Vec2 p) {
    if (s.kind == Collider2D::Kind::Circle) {
        b2Vec2 d = p - b2Mul(s.xf, s.circle.m_p);
        return b2Dot(d, d) <= s.circle.m_radius * s.circle.m_radius;
    }
    b2Vec2 local = b2MulT(s.xf.q, p - s.xf.p);
    for (int i = 0; i < s.poly.m_count; ++i)
        if (b2Dot(s.poly.m_normals[i], local - s.poly.m_vertices[i]) > 0.0f) return false;
    return true;
}

Bounds ToBounds(const b2AABB& box, float z) {
    return Bounds::FromMinMax({box.lowerBound.x, box.lowerBound.y, z}, {box.upperBound.x, box.upperBound.y, z});
}

// --- pair set: open addressing on (slotA, slotB), no allocation in the steady state ----------

inline uint64_t PairKey(int a, int b) {
    if (a > b) std::swap(a, b);
    return (uint64_t(uint32_t(a)) << 32) | uint32_t(b);
}

class PairIndex {
public:
    static constexpr int EMPTY = -1;
    int Find(uint64_t key) const {
        if (slots_.empty()) return EMPTY;
        for (size_t i = Hash(key) & mask_;; i = (i + 1) & mask_) {
            if (slots_[i].value == EMPTY) return EMPTY;
            if (slots_[i].key == key) return slots_[i].value;
        }
    }
    void Insert(uint64_t key, int value) {
        if ((count_ + 1) * 2 > slots_.size()) Grow();
        size_t i = Hash(key) & mask_;
        while (slots_[i].value != EMPTY) i = (i + 1) & mask_;
        slots_[i] = {key, value};
        ++count_;
    }
    void Set(uint64_t key, int value) {
        for (size_t i = Hash(key) & mask_;; i = (i + 1) & mask_)
            if (slots_[i].key == key && slots_[i].value != EMPTY) { slots_[i].value = value; return; }
    }
    void Erase(uint64_t key) {
        size_t i = Hash(key) & mask_;
        while (slots_[i].key != key || slots_[i].value == EMPTY) i = (i + 1) & mask_;
        // Backward-shift deletion keeps probe chains intact without tombstones.
        size_t j = i;
        for (;;) {
            j = (j + 1) & mask_;
            if (slots_[j].value == EMPTY) break;
            size_t home = Hash(slots_[j].key) & mask_;
            bool between = i <= j ? (i < home && home <= j) : (i < home || home <= j);
            if (between) continue;
            slots_[i] = slots_[j];
            i = j;
        }
        slots_[i].value = EMPTY;
        --count_;
    }
    void Clear() { for (auto& s : slots_) s.value = EMPTY; count_ = 0; }

private:
    struct Slot { uint64_t key = 0; int value = EMPTY; };
    static size_t Hash(uint64_t k) {
        k ^= k >> 33; k *= 0xff51afd7ed558ccdULL; k ^= k >> 33;
        return size_t(k);
    }
    void Grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
        mask_ = slots_.size() - 1;
        count_ = 0;
        for (auto& s : old)
            if (s.value != EMPTY) Insert(s.key, s.value);
    }
    std::vector<Slot> slots_;
    size_t mask_ = 0;
    size_t count_ = 0;
};

}  // namespace

// --- the world's physics ------------------------------------------------------------

struct Physics2DWorld::Impl {
    struct Body {
        Collider2D* collider = nullptr;  // null: free slot
        GameObject* go = nullptr;
        uint64_t seq = 0;                // enable order, breaks ties in query results
        int proxy = -1;
        int dense = -1;                  // index in `active`
        bool treeStale = false;          // moved since its tree's box was last brought up to date
        b2Vec2 lastMove{0, 0};           // of the last refresh
        b2AABB fat;                      // the enlarged box the tree holds for the proxy
        ShapeData s;
    };
    // What pair finding reads of every candidate, apart from the rest for fewer cache misses;
    // same slots as `bodies`.
    struct Hot {
        b2AABB aabb;                     // exact box around the shape
        const GameObject* go = nullptr;
        const Transform* tf = nullptr;   // the object's transform
        uint32_t version = 0;            // of the transform when last read
        int movedIndex = -1;             // index in `moved` while waiting for the pair update
        int member = -1;                 // index in `members[tree]` while it has a proxy
        int16_t tree = -1;               // the group (tree) holding the proxy: its layer's
        bool shapeDirty = true;
    };
    struct Pair { int a, b; bool seen; };
    struct TriggerEvent { Ref<Collider2D> a, b; bool enter; };

    std::vector<Body> bodies;
    std::vector<Hot> hot;
    std::vector<int> freeSlots;
    std::vector<int> active;
    std::vector<int> moved;
    std::vector<Pair> touching;
    PairIndex pairIndex;
    std::array<b2DynamicTree, TREE_COUNT> trees;
    std::array<int, TREE_COUNT> treeSize{};   // proxies in each tree
    // The trees serve ray casts and overlap queries only (pairs are swept from the exact boxes):
    // a moved collider's tree box is brought up to date when a query first reads its tree.
    std::array<std::vector<int>, TREE_COUNT> stale;
    // Pair finding sweeps each tree's colliders along y. `members` lists a tree's slots in the
    // order of the last sweep (-1 where a collider left since), then the ones that joined after.
    struct Member { std::vector<int> slots; size_t sorted = 0; int moved = 0; };
    std::array<Member, TREE_COUNT> members;
    // One collider in a sweep: its exact box and whether it moved this step.
    struct Entry { float minY, maxY, minX, maxX; int slot; bool moved; };
    std::array<std::vector<Entry>, TREE_COUNT> entries;
    std::vector<Entry> mergeScratch, tail;
    std::vector<const Entry*> activeA, activeB;
    // A pair that began this step. `reporter` is the moved body of the pair (the lower slot when
    // both moved); enter calls go in the order of the reporters in `moved`, then by the other's
    // enable order, however the pairs were found.
    struct Found { int reporter, other; };
    std::vector<Found> found;
    uint64_t nextSeq = 1;
    uint32_t matrixVersion = 0;
    uint64_t layerChanges = 0;   // GameObject::LayerChanges() at the last sync

    std::vector<TriggerEvent> events;
    size_t eventHead = 0;
    bool dispatching = false;
    std::vector<Ref<Component>> receivers;

    // --- bodies ---

    void MarkMoved(int slot) {
        Hot& h = hot[size_t(slot)];
        if (h.movedIndex >= 0) return;
        h.movedIndex = int(moved.size());
        moved.push_back(slot);
    }

    // Brings one body to its transform; true when its place or shape changed.
    void Refresh(int slot) {
        Body& b = bodies[size_t(slot)];
        Hot& h = hot[size_t(slot)];
        const Transform* t = h.tf;
        h.version = t->Version();
        const b2Vec2 oldP = b.s.xf.p;
        Vector2 oldScale = b.s.scale;
        ReadPose(t, b.s.xf, b.s.scale);
        if (h.shapeDirty || oldScale != b.s.scale) {
            BuildShape(b.collider, b.s);
            h.shapeDirty = false;
        }
        // The layer is read again only when some object's layer changed since the last sync.
        int tree = b.proxy >= 0 && layerChanges == GameObject::LayerChanges() ? h.tree : TreeOfLayer(b.go->Layer());
        const bool placed = Placed(b.s);
        if (b.proxy >= 0 && (!placed || tree != h.tree)) DestroyProxy(slot);
        if (!placed) {
            MarkMoved(slot);  // its pairs end
            return;
        }
        const b2AABB& box = h.aabb = b.s.AABB();
        if (b.proxy < 0) {
            b.proxy = trees[size_t(tree)].CreateProxy(box, reinterpret_cast<void*>(intptr_t(slot)));
            b.fat = trees[size_t(tree)].GetFatAABB(b.proxy);
            h.tree = int16_t(tree);
            ++treeSize[size_t(tree)];
            h.member = int(members[size_t(tree)].slots.size());
            members[size_t(tree)].slots.push_back(slot);
        } else {
            b.lastMove = b.s.xf.p - oldP;
            if (!b.treeStale) {
                b.treeStale = true;
                auto& list = stale[size_t(h.tree)];
                list.push_back(slot);
                // A tree nobody queries keeps the entries of colliders that left it: drop those.
                if (list.size() > 2 * size_t(treeSize[size_t(h.tree)]) + 64) CompactStale(h.tree);
            }
        }
        MarkMoved(slot);
    }

    void CompactStale(int t) {
        auto& list = stale[size_t(t)];
        size_t kept = 0;
        for (int slot : list) {
            Body& b = bodies[size_t(slot)];
            if (!b.treeStale || hot[size_t(slot)].tree != t) continue;
            b.treeStale = false;  // marks it kept (once, however often it is listed)
            list[kept++] = slot;
        }
        list.resize(kept);
        for (int slot : list) bodies[size_t(slot)].treeStale = true;
    }

    // Brings tree t's boxes up to date before a query reads it. The tree keeps an enlarged box,
    // stretched ahead along the last move; a proxy is re-inserted only when its collider leaves it.
    void FlushTree(int t) {
        for (int slot : stale[size_t(t)]) {
            Body& b = bodies[size_t(slot)];
            if (!b.treeStale || hot[size_t(slot)].tree != t) continue;  // done already, or left the tree since
            b.treeStale = false;
            const b2AABB& box = hot[size_t(slot)].aabb;
            if (!NeedsReinsert(b.fat, box)) continue;
            b2Vec2 d = b.lastMove;
            float len = d.Length();
            if (len > MAX_PREDICTED_MOVE) d *= MAX_PREDICTED_MOVE / len;  // a jump, not a motion
            b2AABB grown = box;
            grown.lowerBound -= b2Vec2(TREE_MARGIN, TREE_MARGIN);
            grown.upperBound += b2Vec2(TREE_MARGIN, TREE_MARGIN);
            trees[size_t(t)].MoveProxy(b.proxy, grown, TREE_LEAD * d);
            b.fat = trees[size_t(t)].GetFatAABB(b.proxy);
        }
        stale[size_t(t)].clear();
    }

    // Margin around the exact box and how many last moves ahead (times the tree's own 4) the
    // enlarged box reaches; the longest move it is stretched for; and how much larger than the
    // exact box an enlarged box may be before it is made again (a shape that shrank, a fast
    // collider that stopped; with room for the tree's own tolerance).
    static constexpr float TREE_MARGIN = 0.25f;
    static constexpr float TREE_LEAD = 2.0f;
    static constexpr float MAX_PREDICTED_MOVE = 0.5f;
    static constexpr float MAX_FAT_MARGIN =
        2 * (b2_aabbExtension + TREE_MARGIN) + b2_aabbMultiplier * TREE_LEAD * MAX_PREDICTED_MOVE + 1.0f;
    static bool NeedsReinsert(const b2AABB& fat, const b2AABB& box) {
        if (!fat.Contains(box)) return true;
        return (fat.upperBound.x - fat.lowerBound.x) - (box.upperBound.x - box.lowerBound.x) > MAX_FAT_MARGIN ||
               (fat.upperBound.y - fat.lowerBound.y) - (box.upperBound.y - box.lowerBound.y) > MAX_FAT_MARGIN;
    }

    void DestroyProxy(int slot) {
        Body& b = bodies[size_t(slot)];
        Hot& h = hot[size_t(slot)];
        trees[size_t(h.tree)].DestroyProxy(b.proxy);
        --treeSize[size_t(h.tree)];
        b.treeStale = false;
        members[size_t(h.tree)].slots[size_t(h.member)] = -1;
        hot[size_t(slot)].member = -1;
        b.proxy = h.tree = -1;
    }

    void Add(Collider2D* c) {
        int slot;
        if (!freeSlots.empty()) { slot = freeSlots.back(); freeSlots.pop_back(); }
        else { slot = int(bodies.size()); bodies.emplace_back(); hot.emplace_back(); }
        Body& b = bodies[size_t(slot)];
        b = Body{};
        hot[size_t(slot)] = Hot{};
        hot[size_t(slot)].go = c->gameObject();
        hot[size_t(slot)].tf = c->gameObject()->transform();
        b.collider = c;
        b.go = c->gameObject();
        b.seq = nextSeq++;
        b.dense = int(active.size());
        b.s.xf.SetIdentity();
        active.push_back(slot);
        c->body_ = slot;
        Refresh(slot);
    }

    void Remove(Collider2D* c, bool notify) {
        int slot = c->body_;
        if (slot < 0) return;
        Body& b = bodies[size_t(slot)];
        for (size_t i = touching.size(); i-- > 0;) {
            Pair p = touching[i];
            if (p.a != slot && p.b != slot) continue;
            if (notify) events.push_back({bodies[size_t(p.a)].collider, bodies[size_t(p.b)].collider, false});
            ErasePair(i);
        }
        if (b.proxy >= 0) DestroyProxy(slot);
        if (hot[size_t(slot)].movedIndex >= 0) moved[size_t(hot[size_t(slot)].movedIndex)] = -1;
        int last = active.back();
        active[size_t(b.dense)] = last;
        bodies[size_t(last)].dense = b.dense;
        active.pop_back();
        b = Body{};
        hot[size_t(slot)] = Hot{};
        freeSlots.push_back(slot);
        c->body_ = -1;
        if (notify) Drain();
    }

    void ErasePair(size_t i) {
        pairIndex.Erase(PairKey(touching[i].a, touching[i].b));
        if (i + 1 != touching.size()) {
            touching[i] = touching.back();
            pairIndex.Set(PairKey(touching[i].a, touching[i].b), int(i));
        }
        touching.pop_back();
    }

    void Sync() {
        if (matrixVersion != Matrix().version) {
            matrixVersion = Matrix().version;
            for (int slot : active) MarkMoved(slot);
        }
        const bool layersChanged = layerChanges != GameObject::LayerChanges();
        for (int slot : active) {
            const Hot& h = hot[size_t(slot)];
            if (h.shapeDirty || h.tf->Version() != h.version) {
                Refresh(slot);
                continue;
            }
            // A new layer moves the collider to that layer's tree and re-tests its pairs.
            if (layersChanged) {
                const Body& b = bodies[size_t(slot)];
                if (b.proxy >= 0 && h.tree != TreeOfLayer(b.go->Layer())) Refresh(slot);
            }
        }
        layerChanges = GameObject::LayerChanges();
    }

    // --- pair finding ---
    //
    // Each step the colliders of every tree that takes part are put in order of their boxes'
    // lowest y (insertion sort from the last step's order: colliders move little between steps)
    // and each pair of trees whose layers meet is swept once along y, over flat arrays. Only pairs
    // with at least one moved collider are tested; pairs of two still colliders are known already.

    void Candidate(const Entry& e, const Entry& o) {
        const Hot &a = hot[size_t(e.slot)], &b = hot[size_t(o.slot)];
        if (a.go == b.go || !Overlap(bodies[size_t(e.slot)].s, bodies[size_t(o.slot)].s)) return;
        int idx = pairIndex.Find(PairKey(e.slot, o.slot));
        if (idx != PairIndex::EMPTY) {
            touching[size_t(idx)].seen = true;
            return;
        }
        // The moved one reports the pair; when both moved, the lower slot.
        bool eReports = e.moved && (!o.moved || e.slot < o.slot);
        found.push_back(eReports ? Found{e.slot, o.slot} : Found{o.slot, e.slot});
    }

    // Tests `e` against the active colliders of the other side (all start at or below e's lowest
    // y) and drops those that end below it.
    void TestAgainst(const Entry& e, std::vector<const Entry*>& others) {
        for (size_t k = 0; k < others.size();) {
            const Entry& o = *others[k];
            if (o.maxY < e.minY) {
                others[k] = others.back();
                others.pop_back();
                continue;
            }
            // One rarely taken branch instead of three unpredictable ones.
            if ((e.moved | o.moved) & (o.minX <= e.maxX) & (e.minX <= o.maxX)) Candidate(e, o);
            ++k;
        }
    }

    void SweepOne(const std::vector<Entry>& list) {
        activeA.clear();
        for (const Entry& e : list) {
            TestAgainst(e, activeA);
            activeA.push_back(&e);
        }
    }

    void SweepTwo(const std::vector<Entry>& a, const std::vector<Entry>& b) {
        activeA.clear();
        activeB.clear();
        size_t i = 0, j = 0;
        while (i < a.size() || j < b.size()) {
            if (j == b.size() || (i < a.size() && a[i].minY <= b[j].minY)) {
                TestAgainst(a[i], activeB);
                activeA.push_back(&a[i++]);
            } else {
                TestAgainst(b[j], activeA);
                activeB.push_back(&b[j++]);
            }
        }
    }

    Entry MakeEntry(int slot) const {
        const Hot& h = hot[size_t(slot)];
        return {h.aabb.lowerBound.y, h.aabb.upperBound.y, h.aabb.lowerBound.x, h.aabb.upperBound.x, slot,
                h.movedIndex >= 0};
    }

    // Makes tree t's sweep list and keeps its slots in that order for the next step.
    void Order(int t) {
        Member& m = members[size_t(t)];
        auto& list = entries[size_t(t)];
        list.clear();
        auto add = [&](int slot) { if (slot >= 0) list.push_back(MakeEntry(slot)); };
        const size_t prefix = std::min(m.sorted, m.slots.size());
        for (size_t i = 0; i < prefix; ++i) add(m.slots[i]);
        const size_t old = list.size();
        for (size_t i = prefix; i < m.slots.size(); ++i) add(m.slots[i]);
        auto byY = [](const Entry& x, const Entry& y) { return x.minY < y.minY; };
        // Insertion sort of last step's order, in place: colliders move little between steps.
        // One that would travel more than FAR places (a jump) joins the newcomers instead, so a
        // step costs at most FAR shifts per collider.
        constexpr size_t FAR = 32;
        tail.assign(list.begin() + ptrdiff_t(old), list.end());
        size_t w = 0;
        for (size_t i = 0; i < old; ++i) {
            const Entry e = list[i];
            if (w >= FAR && e.minY < list[w - FAR].minY) {
                tail.push_back(e);
                continue;
            }
            size_t k = w++;
            for (; k > 0 && e.minY < list[k - 1].minY; --k) list[k] = list[k - 1];
            list[k] = e;
        }
        list.resize(w);
        if (!tail.empty()) {
            // Newcomers and far movers: sorted on their own, then merged in.
            std::sort(tail.begin(), tail.end(), byY);
            mergeScratch.clear();
            std::merge(list.begin(), list.end(), tail.begin(), tail.end(), std::back_inserter(mergeScratch), byY);
            list.swap(mergeScratch);
        }
        m.slots.clear();
        for (const Entry& e : list) {
            hot[size_t(e.slot)].member = int(m.slots.size());
            m.slots.push_back(e.slot);
        }
        m.sorted = m.slots.size();
    }

    static bool TreesMeet(int s, int t) {
        return s == OTHER_TREE || t == OTHER_TREE || LayersCollide(s, t);
    }

    void FindPairs() {
        if (moved.empty()) return;
        for (auto& p : touching)
            p.seen = hot[size_t(p.a)].movedIndex < 0 && hot[size_t(p.b)].movedIndex < 0;
        for (auto& m : members) m.moved = 0;
        for (int slot : moved)
            if (slot >= 0 && hot[size_t(slot)].tree >= 0) ++members[size_t(hot[size_t(slot)].tree)].moved;
        // The trees that take part: those with a moved collider and their partners.
        std::array<bool, TREE_COUNT> part{};
        for (int s = 0; s < TREE_COUNT; ++s) {
            if (members[size_t(s)].moved == 0 || treeSize[size_t(s)] == 0) continue;
            for (int t = 0; t < TREE_COUNT; ++t)
                if (treeSize[size_t(t)] != 0 && TreesMeet(s, t)) part[size_t(s)] = part[size_t(t)] = true;
        }
        for (int t = 0; t < TREE_COUNT; ++t)
            if (part[size_t(t)]) Order(t);
        found.clear();
        for (int s = 0; s < TREE_COUNT; ++s) {
            if (!part[size_t(s)]) continue;
            if (members[size_t(s)].moved != 0 && TreesMeet(s, s)) SweepOne(entries[size_t(s)]);
            for (int t = s + 1; t < TREE_COUNT; ++t)
                if (part[size_t(t)] && (members[size_t(s)].moved != 0 || members[size_t(t)].moved != 0) &&
                    TreesMeet(s, t))
                    SweepTwo(entries[size_t(s)], entries[size_t(t)]);
        }
        if (found.size() > 1)
            std::sort(found.begin(), found.end(), [this](const Found& x, const Found& y) {
                int mx = hot[size_t(x.reporter)].movedIndex, my = hot[size_t(y.reporter)].movedIndex;
                if (mx != my) return mx < my;
                return bodies[size_t(x.other)].seq < bodies[size_t(y.other)].seq;
            });
        for (const Found& f : found) {
            pairIndex.Insert(PairKey(f.reporter, f.other), int(touching.size()));
            touching.push_back({std::min(f.reporter, f.other), std::max(f.reporter, f.other), true});
            events.push_back({bodies[size_t(f.reporter)].collider, bodies[size_t(f.other)].collider, true});
        }
        for (size_t i = touching.size(); i-- > 0;) {
            if (touching[i].seen) continue;
            events.push_back({bodies[size_t(touching[i].a)].collider, bodies[size_t(touching[i].b)].collider, false});
            ErasePair(i);
        }
        for (int slot : moved)
            if (slot >= 0) hot[size_t(slot)].movedIndex = -1;
        moved.clear();
    }

    // --- callbacks ---

    // Delivers queued events in order. Hooks may enable, disable, create or destroy colliders:
    // what they cause is queued behind and delivered in the same drain.
    void Drain() {
        if (dispatching) return;
        dispatching = true;
        while (eventHead < events.size()) {
            TriggerEvent e = events[eventHead++];
            Send(e.a, e.b, e.enter);
            Send(e.b, e.a, e.enter);
        }
        events.clear();
        eventHead = 0;
        dispatching = false;
    }

    void Send(const Ref<Collider2D>& self, const Ref<Collider2D>& other, bool enter) {
        Collider2D* s = self.Get();
        if (!s || !other) return;
        receivers.clear();
        for (auto& c : s->gameObject()->Components()) receivers.emplace_back(c.get());
        for (auto& r : receivers) {
            Component* c = r.Get();
            Collider2D* o = other.Get();
            if (!o) break;
            if (!c || c->IsDestroying()) continue;
            if (enter) c->OnTriggerEnter2D(o);
            else c->OnTriggerExit2D(o);
        }
    }

    bool Accepts(const Body& b, uint32_t layerMask) const {
        int layer = b.go->Layer();
        return layer >= 0 && layer < 32 && ((layerMask >> layer) & 1u);
    }
};

Physics2DWorld::Physics2DWorld() : impl_(std::make_unique<Impl>()) {
    auto& m = Matrix();
    if (!m.triedDefault) {
        // Boot reads the matrix after the layer names; this covers runs that skip boot (tools,
        // tests). The settings loader defines the names the matrix refers to.
        m.triedDefault = true;
        ProjectSettings::EnsureLoaded();
        Physics2D::LoadLayerCollisionMatrixText(ProjectSettings::Data().dump(), ProjectSettings::PATH);
    }
    impl_->matrixVersion = m.version;
    system_ = World::Get().AddSystem(Phase::AfterFixedUpdate, [this] { Step(); });
}

Physics2DWorld::~Physics2DWorld() {
    // Colliders still registered (a world torn down mid-frame) forget their slots quietly.
    for (int slot : impl_->active)
        if (auto* c = impl_->bodies[size_t(slot)].collider) c->body_ = -1;
}

void Physics2DWorld::Step() {
    impl_->Sync();
    impl_->FindPairs();
    impl_->Drain();
}

void Physics2DWorld::Sync() { impl_->Sync(); }
int Physics2DWorld::ColliderCount() const { return int(impl_->active.size()); }
int Physics2DWorld::OverlapCount() const { return int(impl_->touching.size()); }
void Physics2DWorld::Add(Collider2D* c) { if (c->body_ < 0) impl_->Add(c); }
void Physics2DWorld::Remove(Collider2D* c) { impl_->Remove(c, true); }
void Physics2DWorld::MarkShapeDirty(Collider2D* c) {
    if (c->body_ >= 0) impl_->hot[size_t(c->body_)].shapeDirty = true;
}

// --- colliders ---------------------------------------------------------------------

Collider2D::~Collider2D() {
    if (body_ >= 0)
        if (auto* p = World::Get().FindService<Physics2DWorld>()) p->impl().Remove(this, false);
}

void Collider2D::SetOffset(Vector2 offset) { offset_ = offset; ShapeChanged(); }

void Collider2D::ShapeChanged() {
    if (body_ < 0) return;
    if (auto* p = World::Get().FindService<Physics2DWorld>()) p->MarkShapeDirty(this);
}

void Collider2D::OnEnable() { World::Get().Service<Physics2DWorld>().Add(this); }
void Collider2D::OnDisable() {
    if (auto* p = World::Get().FindService<Physics2DWorld>()) p->Remove(this);
}

void Collider2D::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("offset", offset_);
    bool trigger = true;
    v("isTrigger", trigger);
    if (v.IsReading()) {
        if (!trigger)
            Log::Warning("'{}': {} has isTrigger false; every collider of this game is a trigger",
                         gameObject() ? gameObject()->Name() : "?", TypeName());
        ShapeChanged();
    }
}

Bounds Collider2D::GetBounds() const {
    ShapeData d;
    BuildStandalone(this, d);
    float z = transform()->Position().z;
    if (!d.valid) return Bounds({d.xf.p.x, d.xf.p.y, z}, {0, 0, 0});
    return ToBounds(d.AABB(), z);
}

bool Collider2D::OverlapPoint(Vector2 point) const {
    ShapeData d;
    BuildStandalone(this, d);
    return Placed(d) && ShapeContains(d, B2(point));
}

bool Collider2D::IsTouching(const Collider2D* other) const {
    if (!other || other == this) return false;
    ShapeData a, b;
    BuildStandalone(this, a);
    BuildStandalone(other, b);
    return Placed(a) && Placed(b) && Overlap(a, b);
}

void CircleCollider2D::SetRadius(float r) { radius_ = r; ShapeChanged(); }
void CircleCollider2D::Fields(FieldVisitor& v) {
    Collider2D::Fields(v);
    v("radius", radius_);
}

void BoxCollider2D::SetSize(Vector2 s) { size_ = s; ShapeChanged(); }
void BoxCollider2D::Fields(FieldVisitor& v) {
    Collider2D::Fields(v);
    v("size", size_);
}

bool PolygonCollider2D::IsConvexOutline(const std::vector<Vector2>& p) {
    const size_t n = p.size();
    if (n < 3 || n > size_t(MAX_POINTS)) return false;
    int sign = 0;
    for (size_t i = 0; i < n; ++i) {
        Vector2 e1 = p[(i + 1) % n] - p[i], e2 = p[(i + 2) % n] - p[(i + 1) % n];
        float cross = e1.x * e2.y - e1.y * e2.x;
        if (std::fabs(cross) < 1e-9f) return false;  // repeated or collinear points
        int s = cross > 0 ? 1 : -1;
        if (sign == 0) sign = s;
        else if (s != sign) return false;
    }
    // Convex turns everywhere can still wind around twice (a star): the angles must sum to 360.
    float total = 0;
    for (size_t i = 0; i < n; ++i) {
        Vector2 e1 = p[(i + 1) % n] - p[i], e2 = p[(i + 2) % n] - p[(i + 1) % n];
        total += std::atan2(e1.x * e2.y - e1.y * e2.x, glm::dot(e1, e2));
    }
    return std::fabs(std::fabs(total) - 2 * PI) < 1e-3f;
}

bool PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
    if (!IsConvexOutline(points)) return false;
    points_ = std::move(points);
    valid_ = true;
    ShapeChanged();
    return true;
}

void PolygonCollider2D::Fields(FieldVisitor& v) {
    Collider2D::Fields(v);
    v("points", points_);
    if (v.IsReading()) {
        valid_ = IsConvexOutline(points_);
        if (!valid_)
            Log::Error("'{}': PolygonCollider2D field 'points' must be one convex outline of 3 to {} points "
                       "(got {}); the collider takes part in nothing",
                       gameObject() ? gameObject()->Name() : "?", MAX_POINTS, points_.size());
        ShapeChanged();
    }
}

// --- contact filter ----------------------------------------------------------------------

bool ContactFilter2D::IsFilteringLayerMask(const GameObject* go) const {
    if (!useLayerMask) return false;
    int l = go->Layer();
    return l < 0 || l >= 32 || !((layerMask >> l) & 1u);
}
bool ContactFilter2D::IsFilteringDepth(const GameObject* go) const {
    if (!useDepth) return false;
    float z = go->transform()->Position().z;
    return z < minDepth || z > maxDepth;
}
bool ContactFilter2D::Accepts(const Collider2D* c) const {
    return c && !IsFilteringLayerMask(c->gameObject()) && !IsFilteringDepth(c->gameObject());
}

void ContactFilter2D::Fields(FieldVisitor& v) {
    v("useLayerMask", useLayerMask);
    int mask = int(layerMask);
    v("layerMask", mask);
    std::vector<std::string> names;
    v("layers", names);
    v("useDepth", useDepth);
    v("minDepth", minDepth);
    v("maxDepth", maxDepth);
    if (v.IsReading()) {
        layerMask = uint32_t(mask);
        if (!names.empty()) {
            if (mask == -1) layerMask = 0;  // names given: they define the mask
            useLayerMask = true;
            for (auto& n : names) {
                int l = Layers::NameToLayer(n);
                if (l < 0) Log::Error("contact filter field 'layers': unknown layer \"{}\"", n);
                else layerMask |= 1u << l;
            }
        }
    }
}

// --- queries ---------------------------------------------------------------------------

namespace {

Physics2DWorld::Impl& Phys() {
    auto& p = World::Get().Service<Physics2DWorld>();
    if (Physics2D::autoSyncTransforms) p.Sync();
    return p.impl();
}

struct RayQuery {
    Physics2DWorld::Impl* im;
    const b2DynamicTree* tree;
    uint32_t mask;
    b2Vec2 origin, dir;
    float length;
    bool firstOnly;
    std::vector<RaycastHit2D>* out;
    std::vector<uint64_t>* seqs;
    float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
        int slot = int(reinterpret_cast<intptr_t>(tree->GetUserData(proxyId)));
        auto& b = im->bodies[size_t(slot)];
        if (!im->Accepts(b, mask)) return input.maxFraction;
        RaycastHit2D hit;
        if (ShapeContains(b.s, origin)) {
            hit.fraction = 0;
            hit.normal = V2(-dir);
        } else {
            b2RayCastOutput ro;
            if (!b.s.shape()->RayCast(&ro, input, b.s.xf, 0)) return input.maxFraction;
            hit.fraction = ro.fraction;
            hit.normal = V2(ro.normal);
        }
        hit.collider = b.collider;
        hit.distance = hit.fraction * length;
        hit.point = V2(origin + (hit.fraction * length) * dir);
        out->push_back(hit);
        seqs->push_back(b.seq);
        return firstOnly ? hit.fraction : input.maxFraction;
    }
};

int CastRay(Vector2 origin, Vector2 direction, float distance, uint32_t mask, bool firstOnly,
            std::vector<RaycastHit2D>& results) {
    results.clear();
    float len = glm::length(direction);
    if (!(len > 1e-12f) || !(distance >= 0)) return 0;
    auto& im = Phys();
    b2Vec2 dir = B2(direction / len);
    // Box2D needs a finite ray of some length; "infinite" rays stop far beyond any level.
    float length = std::clamp(distance, 1e-5f, 1e6f);
    b2RayCastInput input;
    input.p1 = B2(origin);
    input.p2 = input.p1 + length * dir;
    input.maxFraction = 1;
    std::vector<uint64_t> seqs;
    // Only the trees of the layers asked for (objects off the matrix are never hit).
    for (int t = 0; t < Layers::COUNT; ++t) {
        if (!((mask >> t) & 1u) || im.treeSize[size_t(t)] == 0) continue;
        im.FlushTree(t);
        RayQuery q{&im, &im.trees[size_t(t)], mask, input.p1, dir, length, firstOnly, &results, &seqs};
        im.trees[size_t(t)].RayCast(&q, input);
        // The nearest hit so far shortens the ray for the other trees.
        if (firstOnly)
            for (auto& h : results) input.maxFraction = std::min(input.maxFraction, h.fraction);
    }
    // Order by distance; equal distances (shared edges, several starts inside) by enable order.
    std::vector<size_t> order(results.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (results[a].fraction != results[b].fraction) return results[a].fraction < results[b].fraction;
        return seqs[a] < seqs[b];
    });
    std::vector<RaycastHit2D> sorted;
    sorted.reserve(order.size());
    for (size_t i : order) sorted.push_back(results[i]);
    if (firstOnly && sorted.size() > 1) sorted.resize(1);
    results = std::move(sorted);
    return int(results.size());
}

struct CircleQuery {
    Physics2DWorld::Impl* im;
    const b2DynamicTree* tree;
    ShapeData probe;
    b2AABB box;
    const ContactFilter2D* filter;
    uint32_t mask;
    struct Found { Collider2D* c; float d2; uint64_t seq; };
    std::vector<Found> found;
    bool QueryCallback(int32 proxyId) {
        int slot = int(reinterpret_cast<intptr_t>(tree->GetUserData(proxyId)));
        auto& b = im->bodies[size_t(slot)];
        if (!b2TestOverlap(box, im->hot[size_t(slot)].aabb) || !im->Accepts(b, mask)) return true;
        if (filter && !filter->Accepts(b.collider)) return true;
        if (!Overlap(probe, b.s)) return true;
        b2Vec2 d = b.s.Center() - probe.xf.p;
        found.push_back({b.collider, b2Dot(d, d), b.seq});
        return true;
    }
};

void QueryCircle(Vector2 point, float radius, uint32_t mask, const ContactFilter2D* filter,
                 std::vector<Collider2D*>& out) {
    out.clear();
    auto& im = Phys();
    CircleQuery q{&im, nullptr, {}, {}, filter, mask, {}};
    q.probe.kind = Collider2D::Kind::Circle;
    q.probe.valid = true;
    q.probe.xf.Set(B2(point), 0);
    q.probe.circle.m_p.SetZero();
    q.probe.circle.m_radius = std::max(0.0f, radius);
    q.box = q.probe.AABB();
    uint32_t trees = mask & (filter && filter->useLayerMask ? filter->layerMask : Physics2D::AllLayers);
    for (int t = 0; t < Layers::COUNT; ++t) {
        if (!((trees >> t) & 1u) || im.treeSize[size_t(t)] == 0) continue;
        im.FlushTree(t);
        q.tree = &im.trees[size_t(t)];
        im.trees[size_t(t)].Query(&q, q.box);
    }
    std::sort(q.found.begin(), q.found.end(), [](const CircleQuery::Found& a, const CircleQuery::Found& b) {
        return a.d2 != b.d2 ? a.d2 < b.d2 : a.seq < b.seq;
    });
    for (auto& f : q.found) out.push_back(f.c);
}

}  // namespace

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, uint32_t layerMask) {
    std::vector<RaycastHit2D> hits;
    CastRay(origin, direction, distance, layerMask, false, hits);
    return hits;
}

int Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, uint32_t layerMask,
                          std::vector<RaycastHit2D>& results) {
    return CastRay(origin, direction, distance, layerMask, false, results);
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, uint32_t layerMask) {
    std::vector<RaycastHit2D> hits;
    CastRay(origin, direction, distance, layerMask, true, hits);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

Collider2D* Physics2D::OverlapCircle(Vector2 point, float radius, uint32_t layerMask) {
    std::vector<Collider2D*> found;
    QueryCircle(point, radius, layerMask, nullptr, found);
    return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 point, float radius, uint32_t layerMask) {
    std::vector<Collider2D*> found;
    QueryCircle(point, radius, layerMask, nullptr, found);
    return found;
}

int Physics2D::OverlapCircle(Vector2 point, float radius, const ContactFilter2D& filter,
                             std::vector<Collider2D*>& results) {
    QueryCircle(point, radius, AllLayers, &filter, results);
    return int(results.size());
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, uint32_t layerMask) {
    return OverlapCircle(point, 0, layerMask);
}

void Physics2D::SyncTransforms() { World::Get().Service<Physics2DWorld>().Sync(); }

// --- layer matrix ---------------------------------------------------------------------

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= Layers::COUNT || b < 0 || b >= Layers::COUNT) {
        Log::Error("IgnoreLayerCollision: layer out of range ({}, {})", a, b);
        return;
    }
    auto& m = Matrix();
    if (ignore) {
        m.mask[size_t(a)] &= ~(1u << b);
        m.mask[size_t(b)] &= ~(1u << a);
    } else {
        m.mask[size_t(a)] |= 1u << b;
        m.mask[size_t(b)] |= 1u << a;
    }
    ++m.version;
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) { return !LayersCollide(a, b); }

uint32_t Physics2D::GetLayerCollisionMask(int layer) {
    return layer >= 0 && layer < Layers::COUNT ? Matrix().mask[size_t(layer)] : 0xffffffffu;
}

void Physics2D::SetLayerCollisionMask(int layer, uint32_t mask) {
    if (layer < 0 || layer >= Layers::COUNT) return;
    for (int other = 0; other < Layers::COUNT; ++other) IgnoreLayerCollision(layer, other, !((mask >> other) & 1u));
}

void Physics2D::ResetLayerCollisionMatrix() {
    auto& m = Matrix();
    m.mask.fill(0xffffffffu);
    ++m.version;
}

std::string Physics2D::DefaultSettingsPath() { return Resources::AssetRoot() + "/" + ProjectSettings::PATH; }

bool Physics2D::LoadLayerCollisionMatrix(const std::string& path) {
    Matrix().triedDefault = true;
    std::ifstream in(path);
    if (!in) {
        Log::Error("{}: cannot read the project settings", path);
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return LoadLayerCollisionMatrixText(ss.str(), path);
}

bool Physics2D::LoadLayerCollisionMatrixText(const std::string& text, const std::string& source) {
    Matrix().triedDefault = true;
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error("{}: not a JSON object", source);
        return false;
    }
    auto section = doc.find("layerCollisionMatrix");
    if (section == doc.end()) return true;  // nothing to change: every layer touches every layer
    if (!section->is_object()) {
        Log::Error("{}: field 'layerCollisionMatrix' must be an object", source);
        return false;
    }
    auto layerOf = [&](const nlohmann::json& j, const std::string& field) -> int {
        if (j.is_number_integer()) {
            int l = j.get<int>();
            if (l >= 0 && l < Layers::COUNT) return l;
        } else if (j.is_string()) {
            int l = Layers::NameToLayer(j.get<std::string>());
            if (l >= 0) return l;
        }
        Log::Error("{}: field '{}': unknown layer {}", source, field, j.dump());
        return -1;
    };
    std::array<uint32_t, Layers::COUNT> mask;
    mask.fill(0xffffffffu);
    auto ignore = section->find("ignore");
    if (ignore != section->end()) {
        if (!ignore->is_array()) {
            Log::Error("{}: field 'layerCollisionMatrix.ignore' must be a list of layer pairs", source);
            return false;
        }
        for (size_t i = 0; i < ignore->size(); ++i) {
            const auto& e = (*ignore)[i];
            std::string field = "layerCollisionMatrix.ignore[" + std::to_string(i) + "]";
            if (!e.is_array() || e.size() != 2) {
                Log::Error("{}: field '{}' must be a pair of layers", source, field);
                continue;
            }
            int a = layerOf(e[0], field), b = layerOf(e[1], field);
            if (a < 0 || b < 0) continue;
            mask[size_t(a)] &= ~(1u << b);
            mask[size_t(b)] &= ~(1u << a);
        }
    }
    auto& m = Matrix();
    m.mask = mask;
    ++m.version;
    return true;
}

}  // namespace sw

// One fixed step of trigger physics against the same pair finding written directly on Box2D
// dynamic trees, timed alternately in the same loop, against two baselines:
//   plain tree (base_us, ratio)   every collider in one tree, the layer matrix applied to the
//                                 candidates each query finds
//   layer-aware trees (layered_us, ratio_layered)  what a careful Box2D user writes: one tree per
//                                 layer, each moving collider querying only the trees of the
//                                 layers its own layer meets
// The scenes:
//   BM_TriggerStep_OursVsRawTree    2,500 moving circles + 500 still boxes, all on one layer
//   BM_CrowdedStep_OursVsRawTree    the real player bullet template x2,500 (its layer never meets
//                                   itself) + 500 still boxes on the enemy layer; the baseline
//                                   applies the layer matrix in its query callback
//   BM_CrowdedStepAndQuery_OursVsRawTree  the same, each step followed by one overlap query of the
//                                   bullet layer (ours brings the trees a query reads up to date
//                                   when it reads them, so this is the step with that upkeep)
#include <benchmark/benchmark.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_dynamic_tree.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <chrono>
#include <random>

#include "PairedTiming.h"
#include "platform/Engine.h"
#include "platform/Physics2D.h"
#include "platform/ProjectSettings.h"

using namespace sw;

namespace {

using Clock = PairedTiming::Clock;

constexpr int BULLETS = 2500, OTHERS = 500;
constexpr float STEP = 0.02f;

struct SceneLayout {
    float width, height;        // play area, world units
    float bulletRadius, otherSize;
    int bulletLayer, otherLayer;
};

struct Scene {
    SceneLayout layout;
    std::vector<Vector2> bulletPos, bulletVel, otherPos;
    explicit Scene(const SceneLayout& s) : layout(s) {
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> x(0, s.width), y(0, s.height), a(0, 2 * PI);
        for (int i = 0; i < BULLETS; ++i) {
            bulletPos.push_back({x(rng), y(rng)});
            float ang = a(rng);
            bulletVel.push_back(Vector2(std::cos(ang), std::sin(ang)) * 12.0f);  // 0.24 units a step
        }
        for (int i = 0; i < OTHERS; ++i) otherPos.push_back({x(rng), y(rng)});
    }
    Vector2 Advance(int i) {
        Vector2 p = bulletPos[size_t(i)] + bulletVel[size_t(i)] * STEP;
        if (p.x < 0) p.x += layout.width; else if (p.x >= layout.width) p.x -= layout.width;
        if (p.y < 0) p.y += layout.height; else if (p.y >= layout.height) p.y -= layout.height;
        return bulletPos[size_t(i)] = p;
    }
};

// --- baseline: one raw tree, exact tests, sorted pair lists diffed each step -------------------

struct RawBody {
    bool circle;
    int layer;
    b2CircleShape c;
    b2PolygonShape p;
    b2Transform xf;
    b2AABB aabb;
    int proxy;
    bool moved;
    const b2Shape* shape() const { return circle ? static_cast<const b2Shape*>(&c) : &p; }
};

bool RawOverlap(const RawBody& a, const RawBody& b) {
    if (a.circle && b.circle) {
        b2Vec2 d = a.xf.p - b.xf.p;
        float r = a.c.m_radius + b.c.m_radius;
        return b2Dot(d, d) <= r * r;
    }
    return b2TestOverlap(a.shape(), 0, b.shape(), 0, a.xf, b.xf);
}

struct RawWorld {
    // Plain: every body in trees[0]. Layered: each body in the tree of its layer.
    bool layered;
    b2DynamicTree trees[32];
    std::vector<int> meets[32];   // layered: the layers whose trees a body of each layer queries
    std::vector<RawBody> bodies;
    std::vector<uint64_t> pairs, previous, diff;
    long begun = 0;

    RawWorld(const Scene& scene, bool layeredTrees) : layered(layeredTrees), bodies(BULLETS + OTHERS) {
        for (int i = 0; i < BULLETS + OTHERS; ++i) {
            RawBody& b = bodies[size_t(i)];
            b.circle = i < BULLETS;
            b.layer = b.circle ? scene.layout.bulletLayer : scene.layout.otherLayer;
            Vector2 p = b.circle ? scene.bulletPos[size_t(i)] : scene.otherPos[size_t(i - BULLETS)];
            b.xf.Set({p.x, p.y}, 0);
            b.c.m_radius = scene.layout.bulletRadius;
            b.p.SetAsBox(scene.layout.otherSize / 2, scene.layout.otherSize / 2);
            b.p.m_radius = 0;
            b.shape()->ComputeAABB(&b.aabb, b.xf, 0);
            b.proxy = Tree(b.layer).CreateProxy(b.aabb, reinterpret_cast<void*>(intptr_t(i)));
            b.moved = b.circle;
        }
        if (layered) {
            std::vector<bool> used(32, false);
            for (auto& b : bodies) used[size_t(b.layer)] = true;
            for (int a = 0; a < 32; ++a)
                for (int o = 0; o < 32; ++o)
                    if (used[size_t(o)] && !Physics2D::GetIgnoreLayerCollision(a, o)) meets[a].push_back(o);
        }
    }
    b2DynamicTree& Tree(int layer) { return trees[layered ? layer : 0]; }
    struct Query {
        RawWorld* w;
        int self;
        b2DynamicTree* tree;
        bool QueryCallback(int32 id) {
            int o = int(reinterpret_cast<intptr_t>(tree->GetUserData(id)));
            if (o == self) return true;
            RawBody& a = w->bodies[size_t(self)];
            RawBody& b = w->bodies[size_t(o)];
            if (b.moved && o < self) return true;
            // The layered trees hold only layers that meet; the plain tree checks the matrix.
            if (!b2TestOverlap(a.aabb, b.aabb) || (!w->layered && Physics2D::GetIgnoreLayerCollision(a.layer, b.layer)) ||
                !RawOverlap(a, b))
                return true;
            int lo = std::min(self, o), hi = std::max(self, o);
            w->pairs.push_back((uint64_t(uint32_t(lo)) << 32) | uint32_t(hi));
            return true;
        }
    };
    void Move(int i, Vector2 p) {
        RawBody& b = bodies[size_t(i)];
        b2Vec2 old = b.xf.p;
        b.xf.p.Set(p.x, p.y);
        b.shape()->ComputeAABB(&b.aabb, b.xf, 0);
        Tree(b.layer).MoveProxy(b.proxy, b.aabb, b.xf.p - old);
    }
    // Bullets overlapping a circle, exactly (as Physics2D::OverlapCircle on the bullet layer).
    int QueryCircle(Vector2 centre, float radius) {
        struct Q {
            RawWorld* w;
            b2DynamicTree* tree;
            b2CircleShape probe;
            b2Transform xf;
            b2AABB box;
            int found = 0;
            bool QueryCallback(int32 id) {
                int o = int(reinterpret_cast<intptr_t>(tree->GetUserData(id)));
                RawBody& b = w->bodies[size_t(o)];
                if (b.layer != w->bodies[0].layer || !b2TestOverlap(box, b.aabb)) return true;
                if (b2TestOverlap(&probe, 0, b.shape(), 0, xf, b.xf)) ++found;
                return true;
            }
        } q{this, &Tree(bodies[0].layer), {}, {}, {}};
        q.probe.m_radius = radius;
        q.xf.Set({centre.x, centre.y}, 0);
        q.probe.ComputeAABB(&q.box, q.xf, 0);
        q.tree->Query(&q, q.box);
        return q.found;
    }
    void FindPairs() {
        pairs.clear();
        for (int i = 0; i < BULLETS; ++i) {
            const RawBody& b = bodies[size_t(i)];
            if (!layered) {
                Query q{this, i, &trees[0]};
                trees[0].Query(&q, b.aabb);
                continue;
            }
            for (int layer : meets[b.layer]) {
                Query q{this, i, &trees[layer]};
                trees[layer].Query(&q, b.aabb);
            }
        }
        std::sort(pairs.begin(), pairs.end());
        diff.clear();
        std::set_difference(pairs.begin(), pairs.end(), previous.begin(), previous.end(), std::back_inserter(diff));
        begun += long(diff.size());
        diff.clear();
        std::set_difference(previous.begin(), previous.end(), pairs.begin(), pairs.end(), std::back_inserter(diff));
        std::swap(pairs, previous);
    }
};

// --- ours: colliders on scene objects, hooks on both objects -----------------------------------

class Counter : public Behaviour {
public:
    static inline long enters = 0, exits = 0;
    void OnTriggerEnter2D(Collider2D*) override { ++enters; }
    void OnTriggerExit2D(Collider2D*) override { ++exits; }
};

// One step of each, alternately (ours, the plain tree, the layer-aware trees); only the steps are
// timed (moving the bullets is not). With `query`, each step is followed by one overlap query of
// the bullets, timed with the step.
void RunInterleaved(benchmark::State& state, Scene& scene, std::vector<Transform*>& bullets, bool query = false) {
    RawWorld raw(scene, false), layered(scene, true);
    raw.FindPairs();
    layered.FindPairs();
    auto& physics = World::Get().Service<Physics2DWorld>();
    physics.Step();
    Counter::enters = 0;
    raw.begun = layered.begun = 0;
    PairedTiming timing;
    double layeredSeconds = 0;
    const Vector2 probe(scene.layout.width / 2, scene.layout.height / 2);
    const uint32_t bulletMask = 1u << scene.layout.bulletLayer;
    long oursFound = 0, rawFound = 0, layeredFound = 0;
    auto stepRaw = [&](RawWorld& w, long& found) {
        for (int i = 0; i < BULLETS; ++i) w.Move(i, scene.bulletPos[size_t(i)]);
        w.FindPairs();
        if (query) found += w.QueryCircle(probe, 2.0f);
    };
    for (auto _ : state) {
        for (int i = 0; i < BULLETS; ++i) {
            Vector2 p = scene.Advance(i);
            bullets[size_t(i)]->SetPosition(Vector3(p, 0));
        }
        auto t0 = Clock::now();
        physics.Step();
        if (query) oursFound += long(Physics2D::OverlapCircleAll(probe, 2.0f, bulletMask).size());
        auto t1 = Clock::now();
        stepRaw(raw, rawFound);
        auto t2 = Clock::now();
        stepRaw(layered, layeredFound);
        layeredSeconds += std::chrono::duration<double>(Clock::now() - t2).count();
        timing.Add(t0, t1, t2);
    }
    double n = double(state.iterations());
    timing.Report(state, "us");
    state.counters["layered_us"] = layeredSeconds / n * 1e6;
    state.counters["ratio_layered"] = layeredSeconds > 0 ? timing.ours / layeredSeconds : 0;
    state.counters["touching"] = double(physics.OverlapCount());
    state.counters["raw_touching"] = double(raw.previous.size());
    state.counters["layered_touching"] = double(layered.previous.size());
    state.counters["begun_per_step"] = double(raw.begun) / n;
    if (query) {
        state.counters["found"] = double(oursFound) / n;
        state.counters["raw_found"] = double(rawFound) / n;
        state.counters["layered_found"] = double(layeredFound) / n;
    }
    World::Reset();
}

GameObject* Box(const Scene& scene, int i) {
    auto* go = GameObject::Create("block");
    go->SetLayer(scene.layout.otherLayer);
    go->transform()->SetPosition(Vector3(scene.otherPos[size_t(i)], 0));
    go->AddComponent<BoxCollider2D>()->SetSize({scene.layout.otherSize, scene.layout.otherSize});
    go->AddComponent<Counter>();
    return go;
}

void BM_TriggerStep_OursVsRawTree(benchmark::State& state) {
    World::Reset();
    Physics2D::ResetLayerCollisionMatrix();
    Scene scene({30, 60, 0.1f, 1.0f, 0, 0});
    std::vector<Transform*> bullets;
    for (int i = 0; i < BULLETS; ++i) {
        auto* go = GameObject::Create("bullet");
        go->transform()->SetPosition(Vector3(scene.bulletPos[size_t(i)], 0));
        go->AddComponent<CircleCollider2D>()->SetRadius(scene.layout.bulletRadius);
        go->AddComponent<Counter>();
        bullets.push_back(go->transform());
    }
    for (int i = 0; i < OTHERS; ++i) Box(scene, i);
    RunInterleaved(state, scene, bullets);
}
BENCHMARK(BM_TriggerStep_OursVsRawTree)->Unit(benchmark::kMillisecond);

void CrowdedStep(benchmark::State& state, bool query) {
    World::Reset();
    ProjectSettings::EnsureLoaded();
    Physics2D::LoadLayerCollisionMatrixText(ProjectSettings::Data().dump(), ProjectSettings::PATH);
    auto bullet = Resources::Load<Template>("templates/bullets/PlayerBullet.json");
    if (!bullet) {
        state.SkipWithError("templates/bullets/PlayerBullet.json not loaded");
        return;
    }
    // The area and the boxes of the scene above; the bullets are the game's own.
    Scene scene({30, 60, 0.12f, 1.0f, Layers::NameToLayer("PlayerBullet"), Layers::NameToLayer("Enemy")});
    std::vector<Transform*> bullets;
    for (int i = 0; i < BULLETS; ++i) {
        GameObject* go = Instantiate(*bullet, Vector3(scene.bulletPos[size_t(i)], 0), Quaternion(1, 0, 0, 0), nullptr);
        go->SetActive(true);
        bullets.push_back(go->transform());
    }
    scene.layout.bulletRadius = bullets[0]->GetComponent<CircleCollider2D>()->Radius();
    for (int i = 0; i < OTHERS; ++i) Box(scene, i);
    RunInterleaved(state, scene, bullets, query);
}

void BM_CrowdedStep_OursVsRawTree(benchmark::State& state) { CrowdedStep(state, false); }
BENCHMARK(BM_CrowdedStep_OursVsRawTree)->Unit(benchmark::kMillisecond);
void BM_CrowdedStepAndQuery_OursVsRawTree(benchmark::State& state) { CrowdedStep(state, true); }
BENCHMARK(BM_CrowdedStepAndQuery_OursVsRawTree)->Unit(benchmark::kMillisecond);

}  // namespace

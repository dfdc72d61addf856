// One fixed step of trigger physics with 2,500 moving bullets and 500 still colliders, against the
// same pair finding written directly on Box2D's dynamic tree.
#include <benchmark/benchmark.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_dynamic_tree.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <chrono>
#include <random>

#include "platform/Engine.h"
#include "platform/Physics2D.h"

using namespace sw;

namespace {

constexpr int BULLETS = 2500, OTHERS = 500;
constexpr float WIDTH = 30, HEIGHT = 60;       // play area, world units
constexpr float BULLET_RADIUS = 0.1f, OTHER_SIZE = 1.0f;
constexpr float STEP = 0.02f;

struct Scene {
    std::vector<Vector2> bulletPos, bulletVel, otherPos;
    Scene() {
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> x(0, WIDTH), y(0, HEIGHT), a(0, 2 * PI);
        for (int i = 0; i < BULLETS; ++i) {
            bulletPos.push_back({x(rng), y(rng)});
            float ang = a(rng);
            bulletVel.push_back(Vector2(std::cos(ang), std::sin(ang)) * 12.0f);  // 0.24 units a step
        }
        for (int i = 0; i < OTHERS; ++i) otherPos.push_back({x(rng), y(rng)});
    }
    static Vector2 Wrap(Vector2 p) {
        if (p.x < 0) p.x += WIDTH; else if (p.x >= WIDTH) p.x -= WIDTH;
        if (p.y < 0) p.y += HEIGHT; else if (p.y >= HEIGHT) p.y -= HEIGHT;
        return p;
    }
};

double gBaselineNs = 0;

double NsPerIteration(std::chrono::steady_clock::time_point start, benchmark::State& state) {
    auto ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    return ns / double(state.iterations());
}

// --- baseline: raw tree, exact tests, sorted pair lists diffed each step -----------------------

struct RawBody {
    bool circle;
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

void BM_TriggerStep_RawTreeBaseline(benchmark::State& state) {
    Scene scene;
    b2DynamicTree tree;
    std::vector<RawBody> bodies(BULLETS + OTHERS);
    for (int i = 0; i < BULLETS + OTHERS; ++i) {
        RawBody& b = bodies[size_t(i)];
        b.circle = i < BULLETS;
        Vector2 p = b.circle ? scene.bulletPos[size_t(i)] : scene.otherPos[size_t(i - BULLETS)];
        b.xf.Set({p.x, p.y}, 0);
        b.c.m_radius = BULLET_RADIUS;
        b.p.SetAsBox(OTHER_SIZE / 2, OTHER_SIZE / 2);
        b.p.m_radius = 0;
        b.shape()->ComputeAABB(&b.aabb, b.xf, 0);
        b.proxy = tree.CreateProxy(b.aabb, reinterpret_cast<void*>(intptr_t(i)));
        b.moved = b.circle;
    }
    std::vector<uint64_t> pairs, previous, diff;
    struct Query {
        std::vector<RawBody>* bodies;
        b2DynamicTree* tree;
        std::vector<uint64_t>* pairs;
        int self;
        bool QueryCallback(int32 id) {
            int o = int(reinterpret_cast<intptr_t>(tree->GetUserData(id)));
            if (o == self) return true;
            RawBody& a = (*bodies)[size_t(self)];
            RawBody& b = (*bodies)[size_t(o)];
            if (b.moved && o < self) return true;
            if (!b2TestOverlap(a.aabb, b.aabb) || !RawOverlap(a, b)) return true;
            int lo = std::min(self, o), hi = std::max(self, o);
            pairs->push_back((uint64_t(uint32_t(lo)) << 32) | uint32_t(hi));
            return true;
        }
    };
    long begun = 0, ended = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (int i = 0; i < BULLETS; ++i) {
            RawBody& b = bodies[size_t(i)];
            Vector2 p = Scene::Wrap(scene.bulletPos[size_t(i)] += scene.bulletVel[size_t(i)] * STEP);
            scene.bulletPos[size_t(i)] = p;
            b2Vec2 old = b.xf.p;
            b.xf.p.Set(p.x, p.y);
            b.shape()->ComputeAABB(&b.aabb, b.xf, 0);
            tree.MoveProxy(b.proxy, b.aabb, b.xf.p - old);
        }
        pairs.clear();
        for (int i = 0; i < BULLETS; ++i) {
            Query q{&bodies, &tree, &pairs, i};
            tree.Query(&q, bodies[size_t(i)].aabb);
        }
        std::sort(pairs.begin(), pairs.end());
        diff.clear();
        std::set_difference(pairs.begin(), pairs.end(), previous.begin(), previous.end(), std::back_inserter(diff));
        begun += long(diff.size());
        diff.clear();
        std::set_difference(previous.begin(), previous.end(), pairs.begin(), pairs.end(), std::back_inserter(diff));
        ended += long(diff.size());
        std::swap(pairs, previous);
        benchmark::DoNotOptimize(begun);
    }
    gBaselineNs = NsPerIteration(start, state);
    state.counters["touching"] = double(previous.size());
    state.counters["begun_per_step"] = double(begun) / double(state.iterations());
}
BENCHMARK(BM_TriggerStep_RawTreeBaseline)->Unit(benchmark::kMicrosecond);

// --- ours: colliders on scene objects, hooks on both objects -----------------------------------

class Counter : public Behaviour {
public:
    static inline long enters = 0, exits = 0;
    void OnTriggerEnter2D(Collider2D*) override { ++enters; }
    void OnTriggerExit2D(Collider2D*) override { ++exits; }
};

void BM_TriggerStep_Physics2DWorld(benchmark::State& state) {
    World::Reset();
    Scene scene;
    std::vector<Transform*> bullets;
    for (int i = 0; i < BULLETS; ++i) {
        auto* go = GameObject::Create("bullet");
        go->transform()->SetPosition(Vector3(scene.bulletPos[size_t(i)], 0));
        go->AddComponent<CircleCollider2D>()->SetRadius(BULLET_RADIUS);
        go->AddComponent<Counter>();
        bullets.push_back(go->transform());
    }
    for (int i = 0; i < OTHERS; ++i) {
        auto* go = GameObject::Create("block");
        go->transform()->SetPosition(Vector3(scene.otherPos[size_t(i)], 0));
        go->AddComponent<BoxCollider2D>()->SetSize({OTHER_SIZE, OTHER_SIZE});
        go->AddComponent<Counter>();
    }
    auto& physics = World::Get().Service<Physics2DWorld>();
    physics.Step();
    Counter::enters = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (int i = 0; i < BULLETS; ++i) {
            Vector2 p = Scene::Wrap(scene.bulletPos[size_t(i)] += scene.bulletVel[size_t(i)] * STEP);
            scene.bulletPos[size_t(i)] = p;
            bullets[size_t(i)]->SetPosition(Vector3(p, 0));
        }
        physics.Step();
    }
    double ns = NsPerIteration(start, state);
    state.counters["touching"] = double(physics.OverlapCount());
    state.counters["begun_per_step"] = double(Counter::enters) / 2 / double(state.iterations());
    if (gBaselineNs > 0) state.counters["x_baseline"] = ns / gBaselineNs;
    World::Reset();
}
BENCHMARK(BM_TriggerStep_Physics2DWorld)->Unit(benchmark::kMicrosecond);

}  // namespace

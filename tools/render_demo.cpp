// A small scene of the world renderers (sprites, background, trails, particles, a laser line),
// built in code, for checking the drawing by eye in the window or headless:
//   render_demo [--headless] [--frames N] [--screenshot out.png] [--gpu] [--width W --height H]
#include <CLI/CLI.hpp>
#include <cmath>

#include "platform/Application.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/ParticleSystem.h"
#include "platform/Renderers.h"
#include "platform/ScrollingBackground.h"

using namespace sw;

namespace {

// Moves straight at a constant velocity and wraps around the view vertically.
class Drift : public Behaviour {
public:
    Vector2 velocity{0, 0};
    float spin = 0;
    void Update() override {
        Vector3 p = transform()->Position() + Vector3(velocity * Time::deltaTime, 0);
        bool wrapped = p.y > 6.5f || p.y < -6.5f;
        if (p.y > 6.5f) p.y -= 13;
        if (p.y < -6.5f) p.y += 13;
        transform()->SetPosition(p);
        if (wrapped)
            if (auto* trail = GetComponent<TrailRenderer>()) trail->Clear();  // a jump, not a flight
        if (spin != 0) transform()->Rotate({0, 0, spin * Time::deltaTime});
    }
};

// Bobs sideways around where it started.
class Bob : public Behaviour {
public:
    float amplitude = 0.3f, phase = 0;
    Vector3 origin{0};
    void Start() override { origin = transform()->Position(); }
    void Update() override {
        transform()->SetPosition(origin + Vector3(amplitude * std::sin(Time::time * 1.5f + phase), 0, 0));
    }
};

// Replays a death burst every second.
class Repeater : public Behaviour {
public:
    float every = 1.2f, next = 0;
    void Update() override {
        if (Time::time < next) return;
        next = Time::time + every;
        if (auto* ps = GetComponent<ParticleSystem>()) { ps->Stop(); ps->Play(); }
    }
};

SpriteRenderer* Sprite(const char* name, const char* path, Vector2 pos, const char* layer, int order = 0) {
    auto* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->sprite = path;
    sr->sortingLayer = layer;
    sr->sortingOrder = order;
    return sr;
}

void BuildScene() {
    auto* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->transform()->SetPosition(Vector3(0, 0, -10));
    camGo->AddComponent<Camera>();

    GameObject::Create("Background")->AddComponent<ScrollingBackground>();

    auto* planet = Sprite("Planet", "sprites/planet.svg", {1.6f, 2.2f}, "Background", 10);
    planet->color.a = 0.5f;
    planet->gameObject()->AddComponent<Drift>()->velocity = {0, -0.08f};

    // Player ship with its engine trail.
    auto* player = Sprite("Player", "sprites/player.svg", {0, -3.2f}, "Player");
    player->gameObject()->AddComponent<Bob>()->amplitude = 0.8f;

    // A formation of basic enemies.
    for (int i = 0; i < 4; ++i) {
        auto* e = Sprite("Enemy", "sprites/enemy_basic.svg", {-2.1f + 1.4f * i, 3.4f - 0.5f * (i % 2)}, "Enemy");
        auto* b = e->gameObject()->AddComponent<Bob>();
        b->phase = float(i);
        b->amplitude = 0.25f;
    }

    // Player bullets with short trails.
    for (int i = 0; i < 6; ++i) {
        auto* b = Sprite("Bullet", "sprites/bullet_player.svg", {-0.3f + 0.6f * (i % 2), -2.0f + 1.3f * i}, "Bullet");
        b->gameObject()->AddComponent<Drift>()->velocity = {0, 6};
        auto* trail = b->gameObject()->AddComponent<TrailRenderer>();
        trail->time = 0.12f;
        trail->startWidth = 0.1f;
        trail->startColor = Color::FromHex(0x27e0ff, 0.7f);
        trail->endColor = Color::FromHex(0x27e0ff, 0.0f);
        trail->sortingLayer = "Bullet";
        trail->sortingOrder = -1;
    }
    // A critical shot with its gold trail.
    {
        auto* b = Sprite("CritBullet", "sprites/bullet_crit.svg", {0.9f, -1.0f}, "Bullet");
        b->gameObject()->AddComponent<Drift>()->velocity = {0, 6};
        auto* trail = b->gameObject()->AddComponent<TrailRenderer>();
        trail->time = 0.25f;
        trail->startWidth = 0.14f;
        trail->startColor = Color::FromHex(0xffd23f, 0.9f);
        trail->endColor = Color::FromHex(0xffd23f, 0.0f);
        trail->sortingLayer = "Bullet";
        trail->sortingOrder = -1;
    }

    // Enemy bullets coming down.
    for (int i = 0; i < 5; ++i) {
        auto* b = Sprite("EnemyBullet", "sprites/bullet_enemy.svg", {-2.4f + 1.2f * i, 1.2f - 0.4f * (i % 3)}, "Bullet", 1);
        b->gameObject()->AddComponent<Drift>()->velocity = {0.2f * (i - 2), -2.2f};
    }

    // Coins drifting down and spinning.
    for (int i = 0; i < 3; ++i) {
        auto* c = Sprite("Coin", "sprites/coin.svg", {-1.8f + 0.5f * i, 0.6f + 0.3f * i}, "Default");
        auto* d = c->gameObject()->AddComponent<Drift>();
        d->velocity = {0, -0.8f};
        d->spin = 90;
    }

    // A sniper's warning line (red at 50 %) from the right edge towards the ship.
    auto* warn = GameObject::Create("WarningLine")->AddComponent<LineRenderer>();
    warn->SetPositions({{2.8f, 4.8f, 0}, {0.2f, -2.6f, 0}});
    warn->SetWidth(0.05f);
    warn->SetColor(Color::FromHex(0xff2d2d, 0.5f));
    warn->sortingLayer = "Effect";

    // A death burst in the basic enemy's colours, repeating.
    auto* boomGo = GameObject::Create("Explosion");
    boomGo->transform()->SetPosition(Vector3(-1.6f, 1.9f, 0));
    auto* boom = boomGo->AddComponent<ParticleSystem>();
    boom->sortingLayer = "Effect";
    boom->rateOverTime = 0;
    boom->duration = 0.6f;
    boom->startLifetime = 0.7f;
    boom->startLifetimeRandomness = 0.5f;
    boom->startSpeed = 3.0f;
    boom->startSpeedRandomness = 0.8f;
    boom->startSize = 0.28f;
    boom->startSizeRandomness = 0.5f;
    boom->startColor = Color::FromHex(0x8b5cf6);
    boom->startColor2 = Color::FromHex(0xffffff);
    boom->endSizeFactor = 0.2f;
    boom->drag = 1.5f;
    boom->bursts = {{0, 40}};
    boomGo->AddComponent<Repeater>();
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"render demo"};
    AppOptions o;
    cli.add_flag("--headless", o.headless);
    cli.add_option("--frames", o.frames);
    cli.add_option("--screenshot", o.screenshot);
    cli.add_flag("--gpu", o.gpu);
    cli.add_option("--width", o.width);
    cli.add_option("--height", o.height);
    CLI11_PARSE(cli, argc, argv);
    Application app(o);
    if (!app.Init()) return 1;
    BuildScene();
    int code = app.Run();
    World::Reset();  // scripts' OnDestroy run while the backend is still whole
    return code;
}

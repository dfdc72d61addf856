#pragma once
// Gravity-free particle effects: explosions, sparks, muzzle flashes, buffs.
//
// Emission: `rateOverTime` particles per second while playing, plus `bursts` at times within
// each `duration` cycle. Each particle gets a lifetime, speed, size and colour at birth (with
// the randomness shares below) and, over its life, its size goes from ×1 to ×`endSizeFactor`
// and its colour is multiplied from white to `endColorFactor`. Shapes: Circle (outwards in every
// direction from within `radius`) or Cone (along the object's up, within `angle` degrees of it).
// Particles live in world space: they stay where they were emitted when the object moves.
#include <vector>

#include "platform/Random.h"
#include "platform/Renderers.h"

namespace sw {

struct ParticleBurst {
    float time = 0;    // seconds into the cycle
    int count = 10;
    void Fields(FieldVisitor& v) {
        v("time", time);
        v("count", count);
    }
};

enum class ParticleShape { Circle = 0, Cone = 1 };

class ParticleSystem : public Renderer2D {
    SW_COMPONENT(ParticleSystem)
public:
    // Main.
    float duration = 1.0f;          // seconds of one emission cycle
    bool loop = false;
    bool playOnAwake = true;
    float startLifetime = 1.0f;     // seconds (the longest a particle lives)
    float startLifetimeRandomness = 0.0f;  // 0..1: lifetimes fall in [startLifetime·(1−r), startLifetime]
    float startSpeed = 3.0f;        // world units per second
    float startSpeedRandomness = 0.0f;
    float startSize = 0.2f;         // world units across
    float startSizeRandomness = 0.0f;
    Color startColor = Color::White();
    Color startColor2 = Color::White();  // each particle picks a colour between the two
    float endSizeFactor = 1.0f;
    Color endColorFactor{1, 1, 1, 0};
    float drag = 0.0f;              // share of the speed lost per second
    bool useUnscaledTime = false;
    int maxParticles = 1000;
    // Emission.
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;
    // Shape.
    ParticleShape shape = ParticleShape::Circle;
    float radius = 0.0f;
    float angle = 25.0f;
    // Look: an SVG sprite per particle, or a soft round dot when empty.
    std::string sprite;

    void Play();
    // Stops emitting; live particles finish their lives unless clear is set.
    void Stop(bool clear = false);
    void Clear();
    void Emit(int count);
    bool IsPlaying() const { return playing_; }
    // Playing, or still showing particles.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int ParticleCount() const { return int(particles_.size()); }
    float Time() const { return cycleTime_; }

    // Advances the simulation (Update does this with the frame time).
    void Simulate(float dt);

    Rect Bounds() const override;
    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void Update() override;

protected:
    bool Prepare(const RenderContext& ctx) override;
    void Draw(const RenderContext& ctx) override;

private:
    struct Particle {
        Vector2 position, velocity;
        float age, lifetime, size;
        Color color;
    };
    void Spawn();
    void SeedOnce();
    std::vector<Particle> particles_;
    bool playing_ = false;
    bool rngSeeded_ = false;
    float cycleTime_ = 0;
    float rateCarry_ = 0;
    size_t nextBurst_ = 0;
    Rng rng_;
    TextureHandle tex_;
    std::vector<PaintVertex> verts_;
    std::vector<int> idx_;
};

}  // namespace sw

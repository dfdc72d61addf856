/*
 * Simulates a cloud of short-lived 2D particles and draws it as one batch of textured quads. Each
 * update ages and moves the living particles, removes the expired ones, and then, while playing,
 * emits new ones from timed bursts and a steady rate. Prepare picks the texture that Draw then
 * uses, so it has to run first. Stopping ends emission only: particles already alive keep moving
 * until their lifetime is over, unless they are cleared.
 */
#include "platform/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/RenderSystem.h"
#include "platform/SpriteAssets.h"
#include "platform/Time.h"

namespace sw {
SW_REGISTER_COMPONENT(ParticleSystem);

void ParticleSystem::Fields(FieldVisitor& v) {
    Renderer2D::Fields(v);
    v("duration", duration);
    v("loop", loop);
    v("playOnAwake", playOnAwake);
    v("startLifetime", startLifetime);
    v("startLifetimeRandomness", startLifetimeRandomness);
    v("startSpeed", startSpeed);
    v("startSpeedRandomness", startSpeedRandomness);
    v("startSize", startSize);
    v("startSizeRandomness", startSizeRandomness);
    v("startColor", startColor);
    v("startColor2", startColor2);
    v("endSizeFactor", endSizeFactor);
    v("endColorFactor", endColorFactor);
    v("drag", drag);
    v("useUnscaledTime", useUnscaledTime);
    v("maxParticles", maxParticles);
    v("rateOverTime", rateOverTime);
    v("bursts", bursts);
    v("shape", shape);
    v("radius", radius);
    v("angle", angle);
    v("sprite", sprite);
}

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

// Runs from both Play and Emit, so a direct Emit works without Play, and replaying continues the
// random sequence instead of restarting it.
void ParticleSystem::SeedOnce() {
    if (rngSeeded_) return;
    // Visual only: never drawn from the game's generator.
    rng_.Seed(Random::CosmeticSeed());
    rngSeeded_ = true;
}

void ParticleSystem::Play() {
    SeedOnce();
    if (playing_) return;
    playing_ = true;
    cycleTime_ = 0;
    rateCarry_ = 0;
    nextBurst_ = 0;
    // Simulate walks the bursts with a single forward index and stops at the first one not yet
    // due, so they must be in time order.
    std::sort(bursts.begin(), bursts.end(), [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
    Simulate(0);  // bursts at time 0 appear on the frame Play is called
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    SeedOnce();
    // Particles beyond maxParticles are dropped, not saved for a later step.
    for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) Spawn();
}

void ParticleSystem::Spawn() {
    Vector2 origin(transform()->Position());
    Vector2 dir;
    Vector2 offset(0);
    if (shape == ParticleShape::Cone) {
        Vector2 up(transform()->Up());
        float half = angle * Deg2Rad;
        // The angle is a half-angle: with up pointing along +y and angle 30, directions fall
        // between 60 and 120 degrees.
        float a = std::atan2(up.y, up.x) + rng_.Range(-half, half);
        dir = {std::cos(a), std::sin(a)};
        if (radius > 0) {
            Vector2 side(-up.y, up.x);
            offset = side * rng_.Range(-radius, radius);
        }
    } else {
        float a = rng_.Range(0.0f, 2 * PI);
        dir = {std::cos(a), std::sin(a)};
        // The square root spreads starts evenly over the disc: a draw of 0.25 gives half the
        // radius, and that inner circle holds a quarter of the area.
        if (radius > 0) offset = dir * (radius * std::sqrt(rng_.Value()));
    }
    // Randomness only reduces the base value: base 10, share 0.4 and a draw of 0.5 give 8.
    auto vary = [&](float base, float share) { return base * (1.0f - mathf::Clamp01(share) * rng_.Value()); };
    Particle p;
    p.position = origin + offset;
    p.velocity = dir * vary(startSpeed, startSpeedRandomness);
    p.age = 0;
    // The floor keeps the lifetime above zero, since Draw divides by it.
    p.lifetime = std::max(vary(startLifetime, startLifetimeRandomness), 1e-3f);
    p.size = vary(startSize, startSizeRandomness);
    p.color = Lerp(startColor, startColor2, rng_.Value());
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    // Age and move.
    for (auto& p : particles_) {
        p.age += dt;
        // Clamped at zero so a long step stops the particle instead of reversing it: drag 5 and dt
        // 0.25 would give a factor of -0.25.
        if (drag > 0) p.velocity *= std::max(0.0f, 1.0f - drag * dt);
        p.position += p.velocity * dt;
    }
    // Done before emission, so expired particles free room under maxParticles.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_) return;

    cycleTime_ += dt;
    // Bursts whose time falls in (before, now], and time 0 on the first step.
    auto fireBursts = [&](float upTo) {
        while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= upTo) Emit(bursts[nextBurst_++].count);
    };
    // Carries the fraction between steps: 20 per second at dt 0.02 adds 0.4, so the third step
    // reaches 1.2, emits one and keeps 0.2.
    rateCarry_ += std::max(rateOverTime, 0.0f) * dt;
    int n = int(rateCarry_);
    rateCarry_ -= float(n);
    if (cycleTime_ >= duration) {
        fireBursts(duration);
        Emit(n);
        // Without the duration check, a zero duration would keep the loop below running forever.
        if (loop && duration > 0) {
            while (cycleTime_ >= duration) {
                // Keeps the overshoot: duration 2 and cycle time 2.5 leave 0.5, and bursts up to
                // 0.5 fire again.
                cycleTime_ -= duration;
                nextBurst_ = 0;
                fireBursts(cycleTime_);
            }
        } else {
            playing_ = false;
            cycleTime_ = duration;
        }
    } else {
        fireBursts(cycleTime_);
        Emit(n);
    }
}

void ParticleSystem::Update() { Simulate(useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime); }

Rect ParticleSystem::Bounds() const {
    if (particles_.empty()) return Renderer2D::Bounds();
    Vector2 lo = particles_[0].position, hi = lo;
    float s = 0;
    for (auto& p : particles_) {
        lo = glm::min(lo, p.position);
        hi = glm::max(hi, p.position);
        // Pads by the larger of start and end size, as a particle may grow or shrink over its
        // life.
        s = std::max(s, p.size * std::max(1.0f, endSizeFactor));
    }
    return {lo.x - s, lo.y - s, hi.x - lo.x + 2 * s, hi.y - lo.y + 2 * s};
}

bool ParticleSystem::Prepare(const RenderContext& ctx) {
    if (particles_.empty() || !ctx.Visible(Bounds())) return false;
    if (!sprite.empty()) {
        // One raster serves all particles, sized for the largest: startSize 0.5, factor 2 and 64
        // pixels per unit give 64 pixels.
        int px = std::max(4, int(std::ceil(startSize * std::max(1.0f, endSizeFactor) * ctx.pixelsPerUnit)));
        tex_ = ctx.painter->SpriteTexture(sprite, px, px);
    } else {
        tex_ = RenderSystem::Get().SoftDot();
    }
    return true;
}

void ParticleSystem::Draw(const RenderContext& ctx) {
    verts_.clear();
    idx_.clear();
    verts_.reserve(particles_.size() * 4);
    idx_.reserve(particles_.size() * 6);
    for (auto& p : particles_) {
        float t = p.age / p.lifetime;
        // Half the quad's side in pixels: size 1 shrinking to factor 0 at 100 pixels per unit
        // gives 25 at half its life.
        float half = p.size * mathf::LerpUnclamped(1.0f, endSizeFactor, t) * 0.5f * ctx.pixelsPerUnit;
        if (half <= 0.05f) continue;
        Color f = Lerp(Color::White(), endColorFactor, t);
        Color c{p.color.r * f.r, p.color.g * f.g, p.color.b * f.b, p.color.a * f.a};
        if (c.a <= 0.002f) continue;
        Vector2 q = ctx.WorldToPixel(p.position);
        // A particle wholly off screen is left out.
        if (q.x + half < 0 || q.y + half < 0 || q.x - half > ctx.targetSize.x || q.y - half > ctx.targetSize.y) continue;
        // Taken from the vertices added so far, so skipped particles leave no gap; the second quad
        // drawn uses indices 4 to 7.
        int base = int(verts_.size());
        verts_.push_back({{q.x - half, q.y - half}, c, {0, 0}});
        verts_.push_back({{q.x + half, q.y - half}, c, {1, 0}});
        verts_.push_back({{q.x + half, q.y + half}, c, {1, 1}});
        verts_.push_back({{q.x - half, q.y + half}, c, {0, 1}});
        idx_.insert(idx_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    ctx.painter->DrawGeometry(tex_, verts_, idx_);
}

}  // namespace sw

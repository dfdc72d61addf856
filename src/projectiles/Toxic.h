#pragma once
// The poison bullets and the poison zone. Each poisons the flying ship through PlayerTrungDoc (the ship's
// EffectTrungDoc then takes `toxicDamageRate` health a second until the poison wears off).
//
// NormalToxicBulletController: an enemy's straight shot; the ship's own contact rule takes its
// damage and removes it, the bullet adds the poison on that contact.
//
// ToxicBulletController: a boss's lobbed glob. It does not touch anything on the way: it arcs
// from where it was launched to a point marked on the ground for the whole flight, splashes there
// (the ship within `splashRadius` takes its damage and the poison) and leaves a poison zone.
//
// ToxicZoneController: a pool of poison on the field. It shows faintly for `armTime` seconds (a
// warning, harmless), then poisons the ship while the ship is inside, every `tick` seconds, until
// it fades after `lifeTime`; it fades at once when the level ends or its owner is gone (a pause
// leaves it as it is).
#include <functional>
#include <string>

#include "projectiles/BulletController.h"

namespace sw {

class NormalToxicBulletController : public BulletController {
    SW_COMPONENT(NormalToxicBulletController)
public:
    float toxicDamageRate = 6;   // health per second while the poison lasts
    AssetRef<Template> particle;        // template shown where it hits

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    bool HasPoisoned() const { return used_; }

private:
    bool used_ = false;
};

class ToxicBulletController : public BulletController {
    SW_COMPONENT(ToxicBulletController)
public:
    AssetRef<Template> zoneObject;      // left where it lands (a ToxicZoneController)
    AssetRef<Template> markerObject;    // shown at the landing point during the flight
    float flightTime = 1;        // s; never under 0.5: the mark is the warning
    float arcHeight = 1.5f;      // world units above the straight line at mid-flight
    float splashRadius = 0.7f;
    float toxicDamageRate = 8;
    float fallDistance = 4;      // a glob nobody launched lands this far below where it started
    // Handed to the zone it leaves: while it returns false the zone fades (its boss is dead).
    std::function<bool()> ownerAlive;

    void Fields(FieldVisitor& v) override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override {}   // it lands where it was sent, inside the field or not
    void OnDestroy() override;

    // Sends it from where it is to `to` over `seconds` (at least MIN_FLIGHT).
    void Launch(Vector3 to, float seconds);
    bool IsFlying() const { return launched_ && !landed_; }
    Vector3 LandingPoint() const { return to_; }
    float Progress() const;   // 0 at launch, 1 on landing
    static constexpr float MIN_FLIGHT = 0.5f;

private:
    void Land();
    bool launched_ = false, landed_ = false;
    Vector3 from_, to_;
    float start_ = 0, duration_ = 1;
    Ref<GameObject> marker_;
};

class ToxicZoneController : public Behaviour {
    SW_COMPONENT(ToxicZoneController)
public:
    float radius = 1;            // world units, times the object's x scale
    float armTime = 0.6f;        // s of warning before it poisons; never under 0.5
    float lifeTime = 4;          // s from its appearance to its fade
    float fadeTime = 0.5f;
    float toxicDamageRate = 6;
    float tick = 0.2f;           // s between poisonings while the ship stays inside
    Ref<Component> sprite;       // a SpriteRenderer; its alpha shows warning, armed and fade
    float warnAlpha = 0.3f, fullAlpha = 0.85f;
    std::function<bool()> ownerAlive;   // set by the spawner; false: the zone fades

    void Fields(FieldVisitor& v) override;
    void Start() override;
    void FixedUpdate() override;

    bool IsArmed() const { return armed_ && !fading_; }
    bool IsFading() const { return fading_; }
    float Radius() const;
    // True when the ship's centre is within the zone.
    bool Contains(Vector3 p) const;
    // Stops poisoning and fades out.
    void Vanish();
    static constexpr float MIN_ARM = 0.5f;

private:
    Routine Life();
    void SetAlpha(float a);
    bool armed_ = false, fading_ = false;
    float nextTick_ = 0;
};

}  // namespace sw

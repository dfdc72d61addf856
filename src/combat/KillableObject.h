#pragma once
// Everything with health that can be destroyed: the ship, enemies, obstacles and boss parts.
// Applies bullet hits with the critical rule, body contact with the ship, damage numbers, the coin
// payout of a kill and the removal of objects that leave the play area.
#include <string>
#include <vector>

#include "core/Hit.h"
#include "platform/Engine.h"
#include "platform/Physics2D.h"
#include "platform/Renderers.h"

namespace sw {

class BulletController;

class KillableObject : public Behaviour {
    SW_COMPONENT(KillableObject)
public:
    bool isActive = false;
    bool isShowDamagePopup = true;
    float health = 100;
    float MaxHealth = 0;
    int score = 0;                   // coins paid on death, before the ship's coin gain
    static constexpr int MAX_SCORE = 1'000'000;  // content beyond this is a load error
    Ref<GameObject> hitFx;           // last hit effect used
    AssetRef<Template> destroyVFX;   // template spawned on death
    std::vector<std::string> sprites;
    Ref<SpriteRenderer> spriteRenderer;   // the drawn sprite (hidden on death)
    Ref<Collider2D> enemyCollider;
    Ref<Transform> damageTextTransform;
    Ref<Transform> canvas;           // where damage numbers appear; found among children when unset
    bool isKillOnInvisible = true;
    bool isDestroyed = false;
    bool isCritical = false;         // the last hit's critical flag

    void Fields(FieldVisitor& v) override;
    void Start() override;
    void FixedUpdate() override { CheckOutside(); }
    void OnTriggerEnter2D(Collider2D* other) override;

    virtual float Health() const { return health; }
    virtual void SetHealth(float value) {
        health = value;
        OnHealthDecrease();
    }
    // Removes the object once it is no longer strictly inside the play area.
    virtual void CheckOutside();
    virtual void OnHealthDecrease() {}
    // Contact with another object (trigger begin); the physics callback forwards here.
    virtual void OnContact(GameObject* other);
    // The one way damage arrives: every kind applies its own rule to the record here.
    virtual void TakeHit(const Hit& hit);
    // The names content and callers know: a body contact's hit, and a shot's hit landing at
    // `position` (where its effect shows).
    void GetDamage(float damage) { TakeHit(Hit::Of(damage)); }
    void GetDamage(float damage, Vector3 position) { TakeHit(Hit::Of(damage, HitSource::Bullet).At(position)); }
    virtual void KillObject();

    void DisplayDamagePopup(float damage);
    void Score() { Score(true); }
    void Score(bool isSpawnCoin);
    void PlayHitSFX(bool isBoss);
    // The hit a bullet deals here (critical bonuses included); the bullet is used up unless it
    // pierces. Sets isCritical.
    Hit BulletHit(BulletController* bullet) { return TakeBullet(bullet); }

protected:
    // Body contact with the ship: the flying ship and this object each take their share.
    void HandlePlayerContact(GameObject* ship);
    // The bullet part of a hit: deactivates non-piercing bullets, returns the hit to take.
    Hit TakeBullet(BulletController* bullet);
    // Health, then death or the hit effect, then the damage number: the plain rule.
    void ApplyPlainHit(const Hit& hit);
    void ShowHitEffect(Vector3 position);
    void HideSprite();
    void SpawnDestroyVfx();
};

}  // namespace sw

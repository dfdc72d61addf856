#pragma once
// The fighting stats of a player ship (health, damage, critical chance and damage, coin gain,
// collision behaviour), its damage intake, death and the revive sequence. Every ship of the
// hangar carries one; the loaded one plays (ask PlayerShipLoader for it each time).
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "combat/KillableObject.h"
#include "core/GameLinks.h"
#include "platform/ParticleSystem.h"
#include "platform/Physics2D.h"

namespace sw {

class HideObjects;
class PlayerMoving;
class PlayerShooting;

class Player;

// The ship as the game controller sees it when it loads the saved stats.
class PlayerShipView final : public IPlayerShip {
public:
    explicit PlayerShipView(Player* p) : p_(p) {}
    Transform* ShipTransform() override;
    float HealthMultiplier() const override;
    float DamageMultiplier() const override;
    float FireSpeedMultiplier() const override;
    float CriticalRateExtension() const override;
    float MaxHealth() const override;
    void SetMaxHealth(float v) override;
    float InitDamage() const override;
    void SetInitDamage(float v) override;
    void SetGunsInitFireSpeed(float v) override;
    void ResetPowerupEffects() override;
    void SetPlayerCriticalRate(float v) override;
    void SetPlayerCriticalPercents(float v) override;
    void ResetCurrentStats() override;
    void SetWeaponLevel(int level) override;
    float CollisionDamagePUEffect() const override;
    float CollisionDamageEnemyRatio() const override;
    void StopAllTweens() override;

private:
    Player* p_;
};

// A ship of the hangar. The active one is the flying ship: it registers itself as GameLinks::ship
// when it becomes active and leaves the link when it is deactivated.
class Player : public KillableObject, public IShip {
    SW_COMPONENT(Player)
public:
    enum class ProbID : int { HEALTH = 0, DAMAGE = 1, FIRESPEED = 2, CRIT_CHANCE = 3, CRIT_DAMAGE = 4 };
    static constexpr int MIN_WEAPON_LEVEL = 0;
    static constexpr float START_Y = -3.2f;       // where the ship rests
    static constexpr float ENTER_Y = -7.0f;       // below the screen, where it re-enters from
    static constexpr float PROTECT_TIME = 3.0f;   // s of protection after a revive

    static inline Ref<Player> Instance;

    float LowHealthRatio = 0.25f;
    int ID = 0;
    Ref<GameObject> shield;
    bool isProtected = false;
    Ref<PlayerMoving> playerMoving;
    Ref<PlayerShooting> playerShooting;
    Ref<Collider2D> playerCollider;
    Ref<Behaviour> effectTrungDoc;
    Ref<HideObjects> hider;  // the ship's extra visuals
    float healthMultipler = 1, damageMultipler = 1, fireSpeedMultiplier = 1;
    float criticalRateExtend = 0;
    float HealthMultiplerDelta = 0, DamageMultiplerDelta = 0, FireSpeedMultiplierDelta = 0,
          CriticalRateExtendDelta = 0, CoinGainDelta = 0;
    float coinGainPercent = 100;
    float CollisionDamagePUEffect = 0;
    float CollisionDamageEnemyRatio = 1;
    float Damage = 20;
    float InitDamage = 20;
    float ExtraDamageRate = 0;
    bool IsKetLieuActived = false;
    bool IsXuyenPhaActived = false;
    float PlayerCriticalRate = 10;
    float PlayerCriticalPercents = 175;
    int WeaponLevel = 0;
    int MaxWeaponLevel = 1;
    float LiDonMultiplier = 1;
    bool isGameOver = false;
    bool isTrungDoc = false;
    Ref<ParticleSystem> particleTrungDoc;
    bool IsFireOnStand = false;
    bool isLowHealth = false;
    std::array<bool, 5> isUp{};
    std::vector<std::function<void()>> upAction, downAction;
    bool IsActiveStandPU = false;
    Ref<ParticleSystem> upEffectParticle, healthupParticle;
    std::vector<float> HealthThreshold;
    std::vector<std::function<void()>> HealthThresAction;
    Ref<GameObject> BuffObject;
    std::vector<std::string> enemyBulletTags{"EnemyBullet", "HunterBullet", "SniperBullet", "CircleBullet"};
    std::string PowerUps;  // the ship's power-up list offered between waves (a PUData asset path)

    PlayerShipView view{this};

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;
    void CheckOutside() override {}  // the ship is never removed for leaving the screen

    // --- derived values ---
    int Level() const;  // rank level, "lv-ship-{ID}"
    float HealthMultipler() const { return healthMultipler + HealthMultiplerDelta * float(Level()); }
    float DamageMultipler() const { return damageMultipler + DamageMultiplerDelta * float(Level()); }
    float FireSpeedMultiplier() const { return fireSpeedMultiplier + FireSpeedMultiplierDelta * float(Level()); }
    float CriticalRateExtend() const { return criticalRateExtend + CriticalRateExtendDelta * float(Level()); }
    float CoinGainPercents() const override { return coinGainPercent + CoinGainDelta * float(Level()); }

    // --- the ship as hazards see it ---
    Transform* ShipTransform() override { return transform(); }
    // Nothing while protected; otherwise the amount times LiDonMultiplier, the hit (or poison)
    // effect, the health bar, death at 0, the health thresholds.
    void TakeHit(const Hit& hit) override;
    void SlowDown(float percents, float duration) override;
    ShipBorders Borders() const override;
    bool KetLieuActive() const override { return IsKetLieuActived; }
    void SetPoisoned(bool poisoned) override { SetIsTrungDoc(poisoned); }

    float Health() const override { return health; }
    // Clamps to [0, MaxHealth] and runs the low-health logic.
    void SetHealth(float value) override;
    bool IsTrungDoc() const { return isTrungDoc; }
    void SetIsTrungDoc(bool v) { isTrungDoc = v; }

    void OnContact(GameObject* other) override;
    void KillObject() override { KillPlayer(); }

    void ResetPlayerHealth() { SetHealth(MaxHealth); }
    void DisablePlayer(bool isRenderer, bool isCollider, bool isShooting, bool isMoving);
    void DisablePlayer(bool isRenderer, bool isCollider, bool isShooting, bool isMoving, bool isTrungDocEffect);
    void MoveToInitPos();
    void TurnOffCollision();
    void KillPlayer();

    // --- power-up hooks ---
    void SetupHandler();
    void ActiveRepairStandPU();
    void ActiveDamageStandPU();
    void SetupHealthThres();
    void HandleHealthThres();
    void ResetHealthThresh() { HealthThreshold = {LowHealthRatio}; }
    void ResetActionPU();
    void UpWhenStay(ProbID id, float endPercent);
    void ResetWhenMove(ProbID id, float endPercent);

    // The ship's fire speed lives on its guns.
    float GunsFireSpeed() const;
    void SetGunsFireSpeed(float v);

private:
    void HandleGameStart();
    void HandleGameOver();
    void HandleSubLevelStart(int subLevel);
    void HandleNextButtonClicked();
    void HandleResumeAfterReset();
    void HandlePause();
    void HandleResume();
    Routine ReviveRoutine();
    Routine ResumeRoutine();
    Routine StandRoutine();
    Routine RepairLoop();
    void SetRendererVisible(bool on);
    void SetHiderVisible(bool on);

    RoutineHandle standRoutine_, repairRoutine_;
    Vector3 shieldScale_{1, 1, 1};
};

}  // namespace sw

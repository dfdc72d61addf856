/*
 * Runs the player's ship: damage intake, health, death, revival, and the switching of its parts as
 * game events arrive. Start caches the sibling components and subscribes to GameEvents, whose
 * handlers react to level start, pause, game over and revive. A bullet travels from OnContact
 * through TakeHit and SetHealth, and on to KillPlayer when health reaches zero. Temporary bonuses
 * are lists of callbacks run when the ship stands, moves or drops below a health threshold, and
 * they scale the live stats in place.
 */
#include "player/Player.h"

#include "audio/MusicsManager.h"
#include "core/GameController.h"
#include "core/GameEvents.h"
#include "core/SavedKeys.h"
#include "core/Spawning.h"
#include "core/Utilities.h"
#include "projectiles/Contacts.h"
#include "projectiles/Effects.h"
#include "platform/KeyValueStore.h"
#include "combat/DamageRule.h"
#include "enemies/Poison.h"
#include "player/PlayerMoving.h"
#include "player/PlayerShipLoader.h"
#include "player/PlayerShooting.h"
#include "projectiles/BulletController.h"

namespace sw {

SW_REGISTER_COMPONENT(Player);

void Player::Fields(FieldVisitor& v) {
    KillableObject::Fields(v);
    v("LowHealthRatio", LowHealthRatio);
    v("ID", ID);
    v("shield", shield);
    v("playerCollider", playerCollider);
    v("hider", hider);
    v("healthMultipler", healthMultipler);
    v("damageMultipler", damageMultipler);
    v("fireSpeedMultiplier", fireSpeedMultiplier);
    v("criticalRateExtend", criticalRateExtend);
    v("HealthMultiplerDelta", HealthMultiplerDelta);
    v("DamageMultiplerDelta", DamageMultiplerDelta);
    v("FireSpeedMultiplierDelta", FireSpeedMultiplierDelta);
    v("CriticalRateExtendDelta", CriticalRateExtendDelta);
    v("CoinGainDelta", CoinGainDelta);
    v("coinGainPercent", coinGainPercent);
    v("Damage", Damage);
    v("PlayerCriticalRate", PlayerCriticalRate);
    v("PlayerCriticalPercents", PlayerCriticalPercents);
    v("IsFireOnStand", IsFireOnStand);
    v("BuffObject", BuffObject);
    v("enemyBulletTags", enemyBulletTags);
    v("PowerUps", PowerUps);
}

Transform* PlayerShipView::ShipTransform() { return p_->transform(); }
float PlayerShipView::HealthMultiplier() const { return p_->HealthMultipler(); }
float PlayerShipView::DamageMultiplier() const { return p_->DamageMultipler(); }
float PlayerShipView::FireSpeedMultiplier() const { return p_->FireSpeedMultiplier(); }
float PlayerShipView::CriticalRateExtension() const { return p_->CriticalRateExtend(); }
float PlayerShipView::MaxHealth() const { return p_->MaxHealth; }
void PlayerShipView::SetMaxHealth(float v) { p_->MaxHealth = v; }
float PlayerShipView::InitDamage() const { return p_->InitDamage; }
void PlayerShipView::SetInitDamage(float v) { p_->InitDamage = v; }
void PlayerShipView::SetGunsInitFireSpeed(float v) {
    if (p_->playerShooting) p_->playerShooting->InitFireSpeed = v;
}
// Puts back the neutral values. LiDonMultiplier has to be 1, not 0, because TakeHit multiplies
// every hit by it.
void PlayerShipView::ResetPowerupEffects() {
    p_->ExtraDamageRate = 0;
    p_->LiDonMultiplier = 1;
    p_->IsKetLieuActived = p_->IsXuyenPhaActived = p_->IsActiveStandPU = false;
}
void PlayerShipView::SetPlayerCriticalRate(float v) { p_->PlayerCriticalRate = v; }
void PlayerShipView::SetPlayerCriticalPercents(float v) { p_->PlayerCriticalPercents = v; }
// Copies the initial values over the live ones, which also wipes bonuses multiplied into Damage
// and FireSpeed. Set MaxHealth, InitDamage and the guns' InitFireSpeed first, or the ship starts
// from the old numbers.
void PlayerShipView::ResetCurrentStats() {
    p_->SetHealth(p_->MaxHealth);
    p_->Damage = p_->InitDamage;
    if (p_->playerShooting) p_->playerShooting->FireSpeed = p_->playerShooting->InitFireSpeed;
    p_->CollisionDamagePUEffect = 0;
    p_->CollisionDamageEnemyRatio = 1;
}
void PlayerShipView::SetWeaponLevel(int level) { p_->WeaponLevel = level; }
float PlayerShipView::CollisionDamagePUEffect() const { return p_->CollisionDamagePUEffect; }
float PlayerShipView::CollisionDamageEnemyRatio() const { return p_->CollisionDamageEnemyRatio; }
void PlayerShipView::StopAllTweens() { KillTweens(p_->transform()); }

// Read from the saved preferences on every call, with 0 for a ship that has no entry. The
// multipliers build on it: a base of 1 with a delta of 0.1 gives 1.3 at level 3.
int Player::Level() const { return PlayerPrefs::GetInt(SavedKeys::ShipLevel(ID), 0); }

void Player::Awake() {
    // The ship's poison effect: added where a ship template brings none.
    auto* poison = GetComponent<EffectTrungDoc>();
    if (!poison) poison = gameObject()->AddComponent<EffectTrungDoc>();
    // A reference that is already set is kept, so an effect assigned earlier wins over the one
    // found here.
    if (!effectTrungDoc) effectTrungDoc = poison;
    isKillOnInvisible = false;
    isShowDamagePopup = false;
}

void Player::Start() {
    KillableObject::Start();
    score = 0;
    // Remembers the configured damage before any bonus can scale it; ResetCurrentStats restores
    // from this copy.
    InitDamage = Damage;
    ResetHealthThresh();
    // The lookups come before the subscriptions and the IsFireOnStand block, since both rely on
    // these references.
    if (!playerMoving) playerMoving = GetComponent<PlayerMoving>();
    if (!playerShooting) playerShooting = GetComponent<PlayerShooting>();
    if (!playerCollider) playerCollider = FindCollider(gameObject());
    if (shield) shieldScale_ = shield->transform()->LocalScale();
    if (playerShooting) MaxWeaponLevel = playerShooting->GetMaxWeaponLevel();
    if (auto* ev = GameEvents::Instance.Get()) {
        ev->OnNextButtonClicked.Add(this, &Player::HandleNextButtonClicked);
        ev->OnResumeAfterReset.Add(this, &Player::HandleResumeAfterReset);
        ev->OnPause.Add(this, &Player::HandlePause);
        ev->OnResume.Add(this, &Player::HandleResume);
        ev->OnGameStart.Add(this, &Player::HandleGameStart);
        ev->OnUpdateLevelLabel.Add(this, &Player::HandleSubLevelStart);
        ev->OnGameOver.Add(this, &Player::HandleGameOver);
    }
    if (IsFireOnStand && playerMoving) {
        // The callbacks live in PlayerMoving's lists, so they hold a Ref and test it before each
        // use. They go into the fire lists because ResetActionPU clears standAction and
        // moveAction, which would lose them at the first level start.
        Ref<Player> self = this;
        playerMoving->fireOnAction.push_back([self] { if (self && self->playerShooting) self->playerShooting->SetEnabled(true); });
        playerMoving->fireOffAction.push_back([self] { if (self && self->playerShooting) self->playerShooting->SetEnabled(false); });
    }
}

void Player::OnEnable() { GameLinks::ship.Set(this); }

void Player::OnDisable() {
    // Clears the link only if it still points here. When ships are swapped, the new one may have
    // registered before this one is disabled, and its link must survive.
    if (GameLinks::ship.Get() == this) GameLinks::ship.Reset();
}

void Player::SlowDown(float percents, float duration) {
    // Falls back to a lookup because a hazard can reach the ship before Start has cached
    // playerMoving.
    if (auto* m = playerMoving ? playerMoving.Get() : GetComponent<PlayerMoving>()) m->SlowDown(percents, duration);
}

ShipBorders Player::Borders() const {
    ShipBorders b;
    // Borders without a positive width are ignored, and the caller then gets a default
    // ShipBorders.
    if (auto* m = GetComponent<PlayerMoving>(); m && m->borders.maxX > m->borders.minX)
        b = {m->borders.minX, m->borders.maxX, m->borders.minY, m->borders.maxY};
    return b;
}

float Player::GunsFireSpeed() const { return playerShooting ? playerShooting->FireSpeed : 0; }
void Player::SetGunsFireSpeed(float v) { if (playerShooting) playerShooting->FireSpeed = v; }

// With MaxHealth 100, a value of 130 is stored as 100 and -5 as 0. The inner max keeps the upper
// bound from falling below the lower one. isLowHealth makes the event and the music change fire
// only on crossing the limit, not on every hit below it.
void Player::SetHealth(float value) {
    health = mathf::Clamp(value, 0, std::max(MaxHealth, 0.0f));
    auto* ev = GameEvents::Instance.Get();
    if (IsLowHealthRatio(health, MaxHealth, LowHealthRatio)) {
        if (!isLowHealth) {
            isLowHealth = true;
            if (ev) ev->PlayerLowHealth(true);
            if (auto* m = MusicsManager::Instance.Get()) m->SpeedUpMusic(SpeedUp::Player);
        }
    } else if (isLowHealth) {
        isLowHealth = false;
        if (ev) ev->PlayerLowHealth(false);
        // BuffObject is shared with the stand bonus, so recovery hides it only when threshold
        // actions are registered.
        if (!HealthThresAction.empty() && BuffObject) BuffObject->SetActive(false);
    }
}

void Player::OnContact(GameObject* other) {
    auto* bullet = other->GetComponent<BulletController>();
    if (!bullet) return;
    const std::string& tag = other->Tag();
    // Only bullets with a listed tag hurt the ship; anything else leaves before damage, sound or
    // removal.
    if (std::find(enemyBulletTags.begin(), enemyBulletTags.end(), tag) == enemyBulletTags.end()) return;
    // The hit is dealt before the bullet is removed, because it reads the bullet's damage and
    // carries the bullet as its source.
    TakeHit(Hit::Of(bullet->Damage, HitSource::Bullet).From(other));
    if (auto* m = MusicsManager::Instance.Get()) m->PlayerShipHit();
    // Circle bullets and piercing ones fly on after the hit. Of the rest, an EnemyBullet is only
    // deactivated, so its object continues to exist, while other tags are destroyed.
    if (tag == "CircleBullet" || bullet->Pierces()) return;
    if (tag == "EnemyBullet") other->SetActive(false);
    else Destroy(other);
}

void Player::TakeHit(const Hit& hit) {
    if (isProtected) return;
    // With 50 health, a LiDonMultiplier of 2 and a hit of 20, the ship is left with 10.
    SetHealth(std::max(Health() - LiDonMultiplier * hit.amount, 0.0f));
    if (isTrungDoc && particleTrungDoc) {
        PlayParticle(particleTrungDoc.Get());
    } else {
        if (GameObject* fx = PooledHitFx()) {
            fx->transform()->SetPosition(transform()->Position());
            // The identity rotation, w first. A pooled effect can still carry the pose of its last
            // use, so both position and rotation are set before it is activated.
            fx->transform()->SetRotation(Quaternion(1, 0, 0, 0));
            fx->SetActive(true);
        }
    }
    if (auto* ev = GameEvents::Instance.Get()) ev->UpdatePlayerHealthBar();
    // The flag is raised before KillPlayer, so further hits on a dead ship cannot take another
    // respawn. HandleGameStart and ReviveRoutine lower it again.
    if (!isGameOver && Health() <= 0) {
        isGameOver = true;
        KillPlayer();
    }
    HandleHealthThres();
}

void Player::SetRendererVisible(bool on) {
    if (auto* r = spriteRenderer.Get()) r->SetEnabled(on);
}

void Player::SetHiderVisible(bool on) {
    if (auto* h = GetComponent<HideObjects>()) h->SetVisible(on);
}

// Despite the name, each argument is the state to set: true switches that part on, false switches
// it off. The renderer flag also drives the HideObjects visuals.
void Player::DisablePlayer(bool isRenderer, bool isCollider, bool isShooting, bool isMoving) {
    SetRendererVisible(isRenderer);
    SetHiderVisible(isRenderer);
    if (playerCollider) playerCollider->SetEnabled(isCollider);
    if (playerShooting) playerShooting->SetEnabled(isShooting);
    if (playerMoving) playerMoving->SetEnabled(isMoving);
}

// Only this overload touches the poison effect; the four-argument one leaves it as it was.
void Player::DisablePlayer(bool isRenderer, bool isCollider, bool isShooting, bool isMoving, bool isTrungDocEffect) {
    DisablePlayer(isRenderer, isCollider, isShooting, isMoving);
    if (effectTrungDoc) effectTrungDoc->SetEnabled(isTrungDocEffect);
}

void Player::MoveToInitPos() { TweenMove(transform(), Vector3(0, START_Y, 0), 1.0f); }

void Player::TurnOffCollision() {
    if (playerCollider) playerCollider->SetEnabled(false);
}

// Hides and disables the ship, then spends one respawn. Going from 3 to 2 stops there and leaves
// the game state alone; going from 1 to 0 ends the game. Without a GameController nothing past the
// explosion happens.
void Player::KillPlayer() {
    if (auto* m = MusicsManager::Instance.Get()) m->ResetMusicPitch();
    auto* ev = GameEvents::Instance.Get();
    if (ev) ev->PlayAudioWhenPlayerExplosion();
    DisablePlayer(false, false, false, false);
    SetHiderVisible(false);
    SpawnDestroyVfx();
    auto* gc = GameController::Instance.Get();
    if (!gc) return;
    gc->SetRespawnCount(gc->RespawnCount() - 1);
    if (gc->RespawnCount() > 0) return;
    gc->SetIsPlaying(false);
    gc->State = GameState::GAMEOVER;
    if (!ev) return;
    ev->HidePlayerHealthBar();
    // The callback looks both singletons up again instead of capturing the pointers, as they may
    // be gone by the time it runs.
    ev->BossFinish([] {
        if (auto* c = GameController::Instance.Get()) c->State = GameState::GAMEOVER;
        if (auto* e = GameEvents::Instance.Get()) e->GameOver();
    });
}

// --- events ---

void Player::HandleGameStart() {
    // Has to be cleared before the first sub-level starts, because HandleSubLevelStart refuses to
    // arm a ship that is game over.
    isGameOver = false;
    ResetActionPU();
    // A boss's death switches the poison effect off; every level starts with it on again, or a
    // ship that once beat a boss could never be poisoned again.
    DisablePlayer(true, true, false, true, true);
    SetHiderVisible(true);
    if (auto* gc = GameController::Instance.Get()) gc->LoadLevelData();
}

// The guns stay off from the tap until the level's first sub-level starts (the level is spawned
// after OnGameStart); every sub-level start turns them on for a living ship in play.
void Player::HandleSubLevelStart(int) {
    auto* gc = GameController::Instance.Get();
    if (isGameOver || !gc || gc->State != GameState::PLAYING || !gameObject()->ActiveInHierarchy()) return;
    // A fire-on-stand ship with a finger down keeps its guns off; its fireOnAction callback arms
    // it when the finger lifts.
    if (IsFireOnStand && playerMoving && playerMoving->IsMoving()) return;
    if (playerShooting) playerShooting->SetEnabled(true);
}

void Player::HandleGameOver() {
    isGameOver = true;
    if (playerMoving) playerMoving->SetEnabled(false);
    // Ends the stand wait, the repair loop and any pending revive or resume, so none of them can
    // switch parts back on after the level. The handles are emptied because they now refer to
    // stopped routines.
    StopAllRoutines();
    standRoutine_ = repairRoutine_ = {};
    // A level can end inside the protection after a revive: the stopped revive routine would
    // otherwise leave the ship shielded into the next level.
    if (isProtected) {
        isProtected = false;
        if (shield) shield->SetActive(false);
        if (auto* ev = GameEvents::Instance.Get()) ev->ActiveHealthShield(false);
    }
    auto* gc = GameController::Instance.Get();
    // Only a won level leaves a visible ship, which glides back to its resting place with guns,
    // collider and steering off.
    if (gc && gc->State == GameState::VICTORY && gameObject()->ActiveInHierarchy()) {
        DisablePlayer(true, false, false, false);
        MoveToInitPos();
    }
}

void Player::HandleNextButtonClicked() {
    transform()->SetPosition(Vector3(0, ENTER_Y, 0));
    SetRendererVisible(true);
    // Steering stays off during the glide, since a finger's move would kill the tween and leave
    // the ship wherever it was.
    if (playerMoving) playerMoving->SetEnabled(false);
    SetHiderVisible(true);
    ResetActionPU();
    TweenLocalY(transform(), START_Y, 2.0f, /*linear*/ true);
}

void Player::HandleResumeAfterReset() {
    if (!gameObject()->ActiveInHierarchy()) return;
    StartRoutine(ReviveRoutine());
}

// Brings the ship back in two stages: a 0.5 s glide from -7 to -3.2 with shield up, then play with
// protection for PROTECT_TIME. Protection thus lasts 3.5 s in total. It is raised before the
// collider returns, so no hit lands in between.
Routine Player::ReviveRoutine() {
    isGameOver = false;
    transform()->SetPosition(Vector3(0, ENTER_Y, 0));
    SetRendererVisible(true);
    SetHiderVisible(true);
    ResetHealthThresh();
    auto* ev = GameEvents::Instance.Get();
    if (ev) ev->ActiveHealthShield(true);
    if (shield) shield->SetActive(true);
    isProtected = true;
    TweenLocalY(transform(), START_Y, 0.5f, true);
    co_await Wait(0.5f);
    // The events object is fetched again after every wait, because it may have been destroyed
    // while the routine was suspended.
    if ((ev = GameEvents::Instance.Get())) ev->ResetPlayerHealthBar();
    if (playerCollider) playerCollider->SetEnabled(true);
    if (playerShooting) playerShooting->SetEnabled(true);
    if (playerMoving) playerMoving->SetEnabled(true);
    co_await Wait(PROTECT_TIME);
    if ((ev = GameEvents::Instance.Get())) ev->ActiveHealthShield(false);
    if (shield) shield->SetActive(false);
    isProtected = false;
}

void Player::HandlePause() { DisablePlayer(true, false, false, false); }

void Player::HandleResume() {
    auto* gc = GameController::Instance.Get();
    // Resuming restores the ship only if the pause interrupted actual play; from any other state
    // its parts stay off.
    if (!gameObject()->ActiveInHierarchy() || !gc || gc->StateBeforePause != GameState::PLAYING) return;
    StartRoutine(ResumeRoutine());
}

Routine Player::ResumeRoutine() {
    co_await Wait(0.05f);
    DisablePlayer(true, true, true, true);
}

// --- stand and berserk bonuses ---

void Player::UpWhenStay(ProbID id, float endPercent) {
    float f = endPercent / 100.0f;
    switch (id) {
        case ProbID::HEALTH: SetHealth(Health() + f * (MaxHealth - Health())); break;
        case ProbID::DAMAGE: Damage *= f; break;
        case ProbID::FIRESPEED: SetGunsFireSpeed(GunsFireSpeed() * f); break;
        case ProbID::CRIT_CHANCE: PlayerCriticalRate *= f; break;
        case ProbID::CRIT_DAMAGE: PlayerCriticalPercents *= f; break;
        default: return;
    }
    // Records that the stat was raised, which ResetWhenMove checks. An unknown id has already
    // returned, so the index stays within the array.
    isUp[size_t(id)] = true;
}

// Undoes UpWhenStay by the inverse factor, so it needs the same nonzero percentage: 26 * 100 / 130
// is 20 again. Restored health is kept; only its flag is cleared.
void Player::ResetWhenMove(ProbID id, float endPercent) {
    if (int(id) < 0 || int(id) > 4) return;
    float g = 100.0f / endPercent;
    bool up = isUp[size_t(id)];
    switch (id) {
        case ProbID::DAMAGE: if (up) Damage *= g; break;
        case ProbID::FIRESPEED: if (up) SetGunsFireSpeed(GunsFireSpeed() * g); break;
        case ProbID::CRIT_CHANCE: if (up) PlayerCriticalRate *= g; break;
        case ProbID::CRIT_DAMAGE: if (up) PlayerCriticalPercents *= g; break;
        default: break;
    }
    isUp[size_t(id)] = false;
}

Routine Player::StandRoutine() {
    co_await Wait(1.0f);
    // Iterates over a copy, so an action that changes upAction cannot invalidate the loop.
    for (auto& a : std::vector<std::function<void()>>(upAction)) a();
}

// Never ends by itself; it runs until the routine is stopped. Each half second restores 1 percent
// of what is missing, so the gains shrink: 50 of 100 becomes 50.5, then 50.995.
Routine Player::RepairLoop() {
    for (;;) {
        if (Health() < MaxHealth) {
            UpWhenStay(ProbID::HEALTH, 1);
            if (healthupParticle) PlayParticle(healthupParticle.Get());
            if (auto* ev = GameEvents::Instance.Get()) ev->UpdatePlayerHealthBar();
        }
        co_await Wait(0.5f);
    }
}

void Player::SetupHandler() {
    // Both stand power-ups call this, and the flag lets them share one pair of callbacks. A second
    // pair would run every action twice. playerMoving must already be set.
    if (IsActiveStandPU || !playerMoving) return;
    IsActiveStandPU = true;
    Ref<Player> self = this;
    playerMoving->standAction.push_back([self] {
        if (self) self->standRoutine_ = self->StartRoutine(self->StandRoutine());
    });
    playerMoving->moveAction.push_back([self] {
        if (!self) return;
        // Moving off within the first second cancels the wait, so a short stop earns no bonus.
        self->StopRoutine(self->standRoutine_);
        for (auto& a : std::vector<std::function<void()>>(self->downAction)) a();
    });
}

void Player::ActiveDamageStandPU() {
    SetupHandler();
    Ref<Player> self = this;
    upAction.push_back([self] {
        if (!self) return;
        if (self->upEffectParticle) PlayParticle(self->upEffectParticle.Get());
        // The percentages must match those in downAction below, or the stats drift with every
        // stop. With the default values, Damage goes from 20 to 26 and the critical rate from 10
        // to 11.
        self->UpWhenStay(ProbID::DAMAGE, 130);
        self->UpWhenStay(ProbID::CRIT_CHANCE, 110);
        if (self->BuffObject) self->BuffObject->SetActive(true);
    });
    downAction.push_back([self] {
        if (!self) return;
        self->ResetWhenMove(ProbID::DAMAGE, 130);
        self->ResetWhenMove(ProbID::CRIT_CHANCE, 110);
        if (self->BuffObject) self->BuffObject->SetActive(false);
    });
}

void Player::ActiveRepairStandPU() {
    SetupHandler();
    Ref<Player> self = this;
    // The handle is kept so that the matching down action can stop this endless loop.
    upAction.push_back([self] { if (self) self->repairRoutine_ = self->StartRoutine(self->RepairLoop()); });
    downAction.push_back([self] { if (self) self->StopRoutine(self->repairRoutine_); });
}

// Registers the low-health bonus: fire speed and damage times 1.2, critical rate times 1.05. No
// down action reverses it; ResetCurrentStats puts damage and fire speed back.
void Player::SetupHealthThres() {
    Ref<Player> self = this;
    HealthThresAction.push_back([self] {
        if (!self) return;
        self->UpWhenStay(ProbID::FIRESPEED, 120);
        self->UpWhenStay(ProbID::DAMAGE, 120);
        self->UpWhenStay(ProbID::CRIT_CHANCE, 105);
    });
}

void Player::HandleHealthThres() {
    // Thresholds are used up from the back, each firing once until ResetHealthThresh refills the
    // list. With 0.25 and MaxHealth 100, health 25 does nothing and 24 fires. Without registered
    // actions the threshold is kept for later.
    if (!HealthThreshold.empty() && HealthThreshold.back() > Health() / MaxHealth && !HealthThresAction.empty()) {
        HealthThreshold.pop_back();
        for (auto& a : std::vector<std::function<void()>>(HealthThresAction)) a();
        if (BuffObject) BuffObject->SetActive(true);
    }
    // A killing hit can also cross the threshold and show the buff just above, so this check comes
    // last.
    if (Health() <= 0 && BuffObject) BuffObject->SetActive(false);
}

// The flag is cleared together with the lists; if it stayed set, SetupHandler would return early
// and later stand bonuses would never run.
void Player::ResetActionPU() {
    if (playerMoving) {
        playerMoving->standAction.clear();
        playerMoving->moveAction.clear();
    }
    HealthThresAction.clear();
    upAction.clear();
    downAction.clear();
    IsActiveStandPU = false;
    if (particleTrungDoc) StopParticle(particleTrungDoc.Get());
    if (healthupParticle) StopParticle(healthupParticle.Get());
    if (upEffectParticle) StopParticle(upEffectParticle.Get());
    if (BuffObject) BuffObject->SetActive(false);
}

}  // namespace sw

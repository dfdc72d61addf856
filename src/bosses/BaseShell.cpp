/*
 * Runs a boss fight from its entrance to its destruction. ActiveObject hands a callback to the
 * BossStart event; once that calls OnEntered, the entry routine brings the shell into place and
 * puts the state machine into the move state, and MoveCoroutine later leads on to an attack. Start
 * must have run first, since it creates the state objects, scales the health and subscribes to the
 * game events. Contacts go through OnContact to TakeHit, which lowers the health and calls
 * KillObject at zero or below; that starts EndBoss, whose last step is the destroy state. The
 * Ronin family puts close-range and health-threshold attacks ahead of the normal choice.
 */
#include "bosses/BaseShell.h"

#include "audio/MusicsManager.h"
#include "bosses/BossCore.h"
#include "core/GameController.h"
#include "core/GameEvents.h"
#include "core/Utilities.h"
#include "core/Spawning.h"
#include "platform/ParticleSystem.h"
#include "platform/Physics2D.h"
#include "platform/Tween.h"
#include "player/Player.h"
#include "player/PlayerShipLoader.h"
#include "combat/DamageRule.h"
#include "projectiles/BulletController.h"

namespace sw {

SW_REGISTER_COMPONENT(BaseShell);
SW_REGISTER_COMPONENT(EyeBossShell);
SW_REGISTER_COMPONENT(RoninShell);
SW_REGISTER_COMPONENT(AnubisShell);
SW_REGISTER_COMPONENT(WatcherShell);
SW_REGISTER_COMPONENT(ShamanShell);
SW_REGISTER_METHOD(RoninShell, ToggleCollider);
SW_REGISTER_METHOD(RoninShell, DisableCollider);

// The two comparisons differ at the boundary: with both priorities at 50, a draw of a = 50 still
// picks the core, while b = 50 already picks the right weapon.
AttackPick PickShellAttack(int a, int b, int corePriority, int leftPriority) {
    if (corePriority != 0 && a <= corePriority) return AttackPick::Core;
    return b < leftPriority ? AttackPick::Left : AttackPick::Right;
}

// Draws start at 0, so it takes a negative corePriority to keep the core out of this choice.
AttackPick PickWatcherAttack(int a, int b, int corePriority, int leftPriority) {
    if (a <= corePriority) return AttackPick::Core;
    return b < leftPriority ? AttackPick::Left : AttackPick::Right;
}

void BaseShell::Fields(FieldVisitor& v) {
    KillableObject::Fields(v);
    v("BossName", BossName);
    v("startSound", startSound);
    v("bossCore", bossCore);
    v("spawner", spawner);
    v("spawnPos", spawnPos);
    v("anim", anim);
    v("delay", delay);
    v("startPostion", startPostion);
    v("firstMoveDuration", firstMoveDuration);
    v("moveDuration", moveDuration);
    v("moveDelay", moveDelay);
    v("BossCollisionDamage", BossCollisionDamage);
    v("move", move);
    v("bossCollider", bossCollider);
    v("destroyParticle", destroyParticle);
    v("bossRenderer", bossRenderer);
    v("coreAttackPriority", coreAttackPriority);
    v("leftAttackPriority", leftAttackPriority);
    v("hpMultifier", hpMultifier);
    v("leftWeapon", leftWeapon);
    v("rightWeapon", rightWeapon);
    v("hider", hider);
}

// Null when there is no ship loader, so callers test the result.
Player* BaseShell::GetPlayer() const {
    if (auto* loader = PlayerShipLoader::Instance.Get()) return loader->GetPlayer();
    return nullptr;
}

void BaseShell::Start() {
    KillableObject::Start();
    standState = std::make_unique<StandState>(this, &bossStateMachine);
    moveState = std::make_unique<MoveState>(this, &bossStateMachine);
    attackState = std::make_unique<AttackState>(this, &bossStateMachine);
    bossStateMachine.Initialize(standState.get());
    // The scaled health is cut to a whole number: 150 with a multiplier of 1.25 gives 187.5,
    // stored as 187. MaxHealth is copied afterwards, so health ratios refer to the scaled value.
    health = float(int(health * hpMultifier));
    MaxHealth = health;
    auto* ev = Events();
    if (!ev) return;
    ev->UpdateBossHealthBar(health, health, 0);
    ev->OnGameOver.Add(this, &BaseShell::HandleGameOver);
    ev->OnGameStart.Add(this, &BaseShell::HandleGameStart);
    ev->OnResumeAfterReset.Add(this, &BaseShell::ResumeAfterResetHandler);
    // Stays false when Start returned early for lack of events, which tells OnDestroy that there
    // is nothing to remove.
    subscribed_ = true;
}

// The handlers are bound to this object, so they have to go before it does. Clearing the flag
// makes a second call harmless.
void BaseShell::OnDestroy() {
    if (!subscribed_) return;
    if (auto* ev = Events()) {
        ev->OnGameOver.Remove(this, &BaseShell::HandleGameOver);
        ev->OnGameStart.Remove(this, &BaseShell::HandleGameStart);
        ev->OnResumeAfterReset.Remove(this, &BaseShell::ResumeAfterResetHandler);
    }
    subscribed_ = false;
}

void BaseShell::Update() {
    if (bossStateMachine.CurrentState) bossStateMachine.CurrentState->LogicUpdate();
}

// --- activation and entry ---

void BaseShell::ActiveObject() {
    auto* ev = Events();
    // The callback may run later than this call, so it holds a Ref and tests it instead of
    // capturing the bare pointer; if the shell is gone by then, nothing happens.
    Ref<BaseShell> self = this;
    if (ev) {
        ev->BossStart([self] {
            if (auto* s = self.Get()) s->OnEntered();
        });
        ev->PUShow();
    }
    if (auto* p = GetPlayer()) p->DisablePlayer(true, true, false, true);
}

void BaseShell::OnEntered() {
    StartRoutine(EntryRoutine());
    auto* ev = Events();
    if (ev) ev->UpdateBossHealthBar(health, health, 1);
    // ResumeAfterResetHandler tests this flag, so a boss that has not entered yet ignores a reset.
    isActive = true;
    isGameOver = false;
    if (auto* p = GetPlayer()) p->DisablePlayer(true, true, true, true);
    if (ev) ev->PUClose();
    if (auto* m = MusicsManager::Instance.Get()) m->SpeedUpMusic(SpeedUp::Boss);
}

Routine BaseShell::EntryRoutine() {
    co_await Wait(delay);
    if (!startSound.Empty())
        if (auto* m = MusicsManager::Instance.Get()) m->PlayOneShot(startSound, SourceAudio::Sound);
    // The tween and the wait below share firstMoveDuration, so the fight starts when the shell
    // reaches startPostion. The two have to change together.
    Tween::Move(transform(), Vector3(startPostion.x, startPostion.y, 0), firstMoveDuration).SetTarget(transform());
    co_await Wait(firstMoveDuration);
    if (auto* core = bossCore.Get()) core->DoRotate();
    // Another path may have left the stand state during the waits, such as a Ronin respawn that
    // goes straight to moving; the test keeps this routine from restarting the move.
    if (bossStateMachine.CurrentState == standState.get()) ChangeState(moveState.get());
}

// --- fight cycle ---

void BaseShell::Move() { StartRoutine(MoveCoroutine()); }

// Minions are spawned under the shell's own parent, not under the shell, so they do not move along
// with it.
Routine BaseShell::MoveCoroutine() {
    if (auto* sp = spawner.Get())
        for (auto& at : spawnPos)
            if (Transform* t = at.Get()) sp->Spawn(t->Position(), transform()->Parent());
    if (auto* m = move.Get()) m->MakeMove(moveDuration, moveDelay);
    // Covers the delay as well as the movement: with the defaults 2 + 0.2, the attack begins 2.2
    // seconds after the move started.
    co_await Wait(moveDuration + moveDelay);
    ChangeState(attackState.get());
}

void BaseShell::RunWeapon(BaseBossWeapon* weapon) {
    if (!weapon) {
        Log::Error("{}: no weapon to attack with; the boss moves on", gameObject()->Name());
        ChangeState(moveState.get());
        return;
    }
    weapon->Attack();
}

void BaseShell::RunPick(AttackPick pick) {
    // A shell without a core attacks with its weapons whatever the draw.
    if (pick == AttackPick::Core && bossCore) {
        bossCore->DoAttack();
        return;
    }
    // A Core pick that arrives here has no core and so tries the left weapon first. The next line
    // swaps in whichever weapon exists; with neither, RunWeapon gets null and returns the boss to
    // moving.
    BaseBossWeapon* w = pick == AttackPick::Right ? rightWeapon.Get() : leftWeapon.Get();
    if (!w) w = leftWeapon ? leftWeapon.Get() : rightWeapon.Get();
    RunWeapon(w);
}

// With both priorities at 50 and a core present, the core gets 51 draws in 100 (0 to 50), and the
// weapons share the other 49 evenly.
void BaseShell::Attack() {
    int a = Random::Range(0, 100);
    int b = Random::Range(0, 100);
    RunPick(PickShellAttack(a, b, coreAttackPriority, leftAttackPriority));
}

// Which weapon ran is not recorded, so both are told to stop. The count goes up first, so code
// reached through StopAttack already sees the new number.
void BaseShell::EndAttack() {
    ++attackPhasesEnded;
    if (auto* w = leftWeapon.Get()) w->StopAttack();
    if (auto* w = rightWeapon.Get()) w->StopAttack();
}

// --- hits ---

void BaseShell::OnContact(GameObject* other) {
    if (other->CompareTag("Player")) {
        // The ship's collision power-up takes a share of the contact onto the boss.
        auto* loader = GameLinks::shipLoader.Get();
        IPlayerShip* stats = loader ? loader->CurrentShip() : nullptr;
        float ratio = stats ? stats->CollisionDamageEnemyRatio() : 1;
        float share = stats ? stats->CollisionDamagePUEffect() : 0;
        // The share moves damage from the ship to the boss, and the ratio scales the boss's part
        // alone. With 100 damage, a share of 0.3 and a ratio of 2, the boss is hit for 60 and the
        // ship for 70. Without ship stats the share is 0 and the ship takes it all.
        TakeHit(Hit::Of(BossCollisionDamage * ratio * share).From(other));
        if (auto* ship = GameLinks::ship.Get())
            ship->TakeHit(Hit::Of(BossCollisionDamage * (1 - share)).At(other->transform()->Position()).From(gameObject()));
        return;
    }
    if (!other->CompareTag("Bullet")) return;
    auto* b = other->GetComponent<BulletController>();
    if (!b) return;
    isCritical = b->IsCritical();
    // The hit is built from the bullet before Remove is called on it below. It also takes the
    // maximum and current health, so those must be the values from before this hit.
    Hit hit = BulletHitOn(*b, MaxHealth, health);
    hit.At(other->transform()->Position() + Vector3(0, 0.3f, 0));
    if (!b->Pierces()) b->Remove();
    PlayHitSFX(true);
    TakeHit(hit);
}

void BaseShell::TakeHit(const Hit& hit) {
    if (hit.source == HitSource::Contact) {
        ApplyPlainHit(hit);
        return;
    }
    // isDestroyed keeps a second bullet that lands during the death sequence from scoring the kill
    // and starting EndBoss again.
    if (isGameOver || isDestroyed) return;
    float damage = hit.amount;
    Vector3 position = hit.at.value_or(transform()->Position());
    health -= damage;
    auto* ev = Events();
    if (health <= 0) {
        // Health is not clamped: 5 left and a hit of 8 report -3 to the bar.
        if (ev) ev->UpdateBossHealthBar(health, MaxHealth, 2);
        KillObject();
    } else {
        if (ev) ev->UpdateBossHealthBar(health, MaxHealth, 0);
        ShowHitEffect(position);
    }
    DisplayDamagePopup(damage);
}

// --- death ---

void BaseShell::KillObject() {
    // Ends a pending MoveCoroutine, which would otherwise switch the dying boss to its attack
    // state. It has to come before EndBoss is started below, or it would stop that routine too.
    StopAllRoutines();
    // Outside the move state, the Ronin family's threshold and overlap checks do nothing, so no
    // new attack starts while the boss dies.
    ChangeState(standState.get());
    if (auto* a = anim.Get()) a->SetState(AnimState::Kill, true);
    isDestroyed = true;
    Score(false);
    if (auto* p = GetPlayer()) p->DisablePlayer(true, false, false, true, false);
    if (auto* core = bossCore.Get()) {
        core->IsAttacking = false;
        core->TerminateAttack();
    }
    if (auto* c = bossCollider.Get()) c->SetEnabled(false);
    // Undoes the speed-up that OnEntered asked for.
    if (auto* m = MusicsManager::Instance.Get()) m->ResetMusicPitch();
    // A pattern cut short by the death may have darkened the screen: the fight is over, light it.
    if (auto* ev = Events()) ev->CallDarknight(false);
    StartRoutine(EndBoss());
}

// Counted from the death, the explosion sound and particles come at 2 seconds, the destroy effect
// and the hiding at 2.2, and the destroy state at 4.2. That state is what IsInDestroyState
// reports, so it must stay the last step.
Routine BaseShell::EndBoss() {
    co_await Wait(2);
    if (auto* ev = Events()) ev->PlayAudioWhenPlayerExplosion();
    if (auto* ps = destroyParticle.Get()) ps->Play();
    co_await Wait(0.2f);
    SpawnDestroyVfx();
    if (auto* h = hider.Get()) h->SetVisible(false);
    co_await Wait(2);
    bossStateMachine.ChangeToDestroy(std::make_unique<DestroyState>(this, &bossStateMachine));
}

// --- game over and revive ---

void BaseShell::HandleGameOver() {
    // From here until a reset or a new start, TakeHit ignores everything but body contacts.
    isGameOver = true;
    if (auto* ev = Events()) ev->UpdateBossHealthBar(health, MaxHealth, 2);
}

void BaseShell::ResumeAfterResetHandler() {
    if (!isActive) return;
    Ref<BaseShell> self = this;
    if (auto* ev = Events())
        ev->BossStart([self] {
            if (auto* s = self.Get()) s->StartBossAfterRespawn();
        });
}

// Health is left as it was, so a revived player goes on against the damage already done.
void BaseShell::StartBossAfterRespawn() {
    if (auto* ev = Events()) ev->UpdateBossHealthBar(health, MaxHealth, 1);
    isGameOver = false;
    State* s = bossStateMachine.CurrentState;
    Log::Info("BOSS START {}|{}", isActive ? "True" : "False", s ? s->Name() : "");
}

// --- the Ronin family ---

void RoninShell::Fields(FieldVisitor& v) {
    BaseShell::Fields(v);
    v("HealthThreshHold", HealthThreshHold);
    v("ThreshIndex", ThreshIndex);
    v("detectRadius", detectRadius);
    v("hideController", hideController);
    v("collider1", collider1);
    v("collider2", collider2);
    v("swordAudio", swordAudio);
}

// InitCollisionDamage is not a visited field; it is taken here from the configured contact damage,
// replacing its default.
void RoninShell::Start() {
    BaseShell::Start();
    InitCollisionDamage = BossCollisionDamage;
}

// Null both for an empty slot and for a left weapon of another type. RunWeapon can still use the
// latter for normal attacks.
RoninWeapon* RoninShell::Weapon() const { return dynamic_cast<RoninWeapon*>(leftWeapon.Get()); }

// Thresholds come first because a successful overlap check leaves the move state, which
// CheckThresholds requires. Both flags can thus be raised in one step; SpecialAttack then serves
// the overlap and keeps the threshold for a later attack.
void RoninShell::FixedUpdate() {
    KillableObject::FixedUpdate();
    CheckThresholds();
    CheckOverlap();
}

// Thresholds are taken from the back, so the list must be in ascending order. With {0.25, 0.5},
// falling below half health uses up 0.5; exactly half does not. A drop straight to 20% still
// raises one at a time: 0.25 waits until the flag is cleared and the boss is moving again.
void RoninShell::CheckThresholds() {
    if (HealthThreshHold.empty() || IsActiveThresholdAttack || MaxHealth <= 0) return;
    if (bossStateMachine.CurrentState != moveState.get()) return;
    if (HealthThreshHold.back() > health / MaxHealth) {
        HealthThreshHold.pop_back();
        IsActiveThresholdAttack = true;
    }
}

void RoninShell::CheckOverlap() {
    if (IsActiveOverlapAttack || bossStateMachine.CurrentState != moveState.get()) return;
    Vector3 p = transform()->Position();
    if (!Physics2D::OverlapCircle(Vector2(p.x, p.y), detectRadius, Layers::GetMask({"Player"}))) return;
    // Raised before the state change so that SpecialAttack finds it set. Stopping the routines
    // ends MoveCoroutine, which would otherwise ask for the attack state a second time when its
    // wait ran out.
    IsActiveOverlapAttack = true;
    StopAllRoutines();
    ChangeState(attackState.get());
}

// Not a coroutine itself, so the flag is cleared at the call and not when the routine first runs.
Routine RoninShell::MoveCoroutine() {
    IsAttacking = false;
    return BaseShell::MoveCoroutine();
}

void RoninShell::Attack() { RoninAttack(); }

bool RoninShell::SpecialAttack() {
    RoninWeapon* w = Weapon();
    if (IsActiveOverlapAttack) {
        // CheckOverlap stopped the waiting routine but not the movement that MakeMove began, so it
        // is ended here.
        if (auto* m = move.Get()) m->EndMove();
        if (w) w->AttackSpecial(0);
        else {
            IsActiveOverlapAttack = false;
            ChangeState(moveState.get());
        }
        return true;
    }
    if (!IsActiveThresholdAttack) return false;
    // Cleared before the lookup, so a crossing without an entry costs one fallback and is not
    // tried again.
    IsActiveThresholdAttack = false;
    if (ThreshIndex.empty() || !w) {
        // More thresholds than entries: the crossing falls back to a normal attack.
        Log::Warning("{}: a health threshold without a special attack entry", gameObject()->Name());
        return false;
    }
    // Entries are used from the back, in step with HealthThreshHold: the last entry belongs to the
    // highest threshold.
    ThreshHealthInfo entry = ThreshIndex.back();
    w->AttackSpecial(entry.attackPartternIndex);
    if (entry.isTogglable) w->ToggleSpecialAttackToNormal(entry.attackPartternIndex);
    ThreshIndex.pop_back();
    return true;
}

// The normal attack uses the left weapon alone; core and right weapon have no part in this choice.
void RoninShell::RoninAttack() {
    IsAttacking = true;
    if (SpecialAttack()) return;
    RunWeapon(leftWeapon.Get());
}

void WatcherShell::Attack() {
    IsAttacking = true;
    if (SpecialAttack()) return;
    int a = Random::Range(0, 100);
    int b = Random::Range(0, 100);
    RunPick(PickWatcherAttack(a, b, coreAttackPriority, leftAttackPriority));
}

// A blocked hit changes neither health nor bar and shows no number. A bullet that does not pierce
// is still used up, as OnContact removes it before calling this.
void RoninShell::TakeHit(const Hit& hit) {
    if (IsCannotGetDamage) {
        ShowHitEffect(hit.at.value_or(transform()->Position()));
        return;
    }
    BaseShell::TakeHit(hit);
}

// The base reopens the fight; this family also re-enters the move state, whichever state the game
// over found it in.
void RoninShell::StartBossAfterRespawn() {
    BaseShell::StartBossAfterRespawn();
    ChangeState(moveState.get());
}

// Follows the base timing up to 2.2 seconds, then hides the body through hideController and the
// renderer, and waits 3 seconds, so the destroy state comes at 5.2.
Routine RoninShell::EndBoss() {
    co_await Wait(2);
    if (auto* ev = Events()) ev->PlayAudioWhenPlayerExplosion();
    if (auto* ps = destroyParticle.Get()) ps->Play();
    co_await Wait(0.2f);
    SpawnDestroyVfx();
    if (auto* h = hideController.Get()) h->SetVisible(false);
    if (auto* r = bossRenderer.Get()) r->SetEnabled(false);
    co_await Wait(3);
    bossStateMachine.ChangeToDestroy(std::make_unique<DestroyState>(this, &bossStateMachine));
}

// Each collider flips its own state, so this swaps the two areas only if exactly one was on. The
// overload with an argument sets both outright and does not depend on what came before.
void RoninShell::ToggleCollider() {
    if (auto* c = collider1.Get()) c->SetEnabled(!c->IsEnabled());
    if (auto* c = collider2.Get()) c->SetEnabled(!c->IsEnabled());
}

void RoninShell::ToggleCollider(bool isCol1) {
    if (auto* c = collider1.Get()) c->SetEnabled(isCol1);
    if (auto* c = collider2.Get()) c->SetEnabled(!isCol1);
}

void RoninShell::DisableCollider() {
    if (auto* c = collider1.Get()) c->SetEnabled(false);
    if (auto* c = collider2.Get()) c->SetEnabled(false);
    if (auto* c = enemyCollider.Get()) c->SetEnabled(false);
}

}  // namespace sw

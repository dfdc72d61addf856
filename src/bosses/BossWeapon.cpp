/*
 * Moves two of the bosses to their hang points and runs the attack patterns of the boss weapons. A
 * weapon draws a pattern, starts its Attack routine on the pattern's own component and waits for
 * the pattern's AttackTime, so stopping an attack has to deal with both components. Patterns find
 * the shell among their parents and use it to change state, move the boss and read its health,
 * which shortens the timings of paced patterns.
 */
#include "bosses/BossWeapon.h"

#include "bosses/BaseShell.h"

#include <algorithm>

#include "audio/MusicsManager.h"
#include "core/GameLinks.h"
#include "core/GameEvents.h"
#include "core/Spawning.h"
#include "platform/Resources.h"
#include "platform/Template.h"
#include "platform/Tween.h"
#include "player/Player.h"
#include "projectiles/BulletController.h"

namespace sw {

SW_REGISTER_COMPONENT(RoninMove);
SW_REGISTER_COMPONENT(ShamanMove);
SW_REGISTER_COMPONENT(BaseBossWeapon);
SW_REGISTER_COMPONENT(RoninWeapon);
SW_REGISTER_COMPONENT(AnubisWeapon);
SW_REGISTER_COMPONENT(ShamanWeapon);
SW_REGISTER_COMPONENT(WatcherWeapon);

namespace {
// A damage of zero or less leaves the bullet with the value from its template.
void ArmBullet(GameObject* bullet, float damage) {
    if (!bullet || damage <= 0) return;
    if (auto* b = bullet->GetComponent<BulletController>()) b->Damage = damage;
}
}  // namespace

// --- movers ---

void RoninMove::Fields(FieldVisitor& v) {
    BaseMove::Fields(v);
    v("hangPoint", hangPoint);
}

// The move takes the whole duration and puts the boss on z = 0; the second argument is ignored.
void RoninMove::MakeMove(float moveDuration, float) {
    Tween::Move(transform(), Vector3(hangPoint.x, hangPoint.y, 0), moveDuration).SetTarget(transform());
}

void ShamanMove::Fields(FieldVisitor& v) {
    BaseMove::Fields(v);
    v("hangPoint", hangPoint);
}

void ShamanMove::MakeMove(float moveDuration, float) { StartRoutine(Hops(moveDuration)); }

// Three hops go left, near the middle and right of the hang point, each taking a third of the
// time: 3 s gives 1 s per hop. The boss therefore ends 0.5 to 1 unit to the right of hangPoint,
// not on it.
Routine ShamanMove::Hops(float moveDuration) {
    const float d = moveDuration / 3;
    const Vector2 dxRange[3] = {{-1, -0.5f}, {-0.5f, 0.5f}, {0.5f, 1}};
    for (const Vector2& r : dxRange) {
        float dx = Random::Range(r.x, r.y);
        float dy = Random::Range(-1.0f, 2.0f);
        Tween::Move(transform(), Vector3(hangPoint.x + dx, hangPoint.y + dy, 0), d).SetTarget(transform());
        // Waiting as long as the tween lasts keeps two hops from pulling at the transform
        // together.
        co_await Wait(d);
    }
}

// --- patterns ---

void BaseAttack::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("Difficulty", Difficulty);
    v("Damage", Damage);
    v("Angle", Angle);
    v("AttackTime", AttackTime);
    v("bulletObject", bulletObject);
}

BaseShell* BaseAttack::Shell() const { return gameObject()->GetComponentInParent<BaseShell>(); }

void BaseAttack::BackToMove() const {
    // A follow-up that outlived its attack (it runs on the pattern) never brings a dead boss back.
    if (auto* s = Shell(); s && !s->isDestroyed) s->ChangeState(s->moveState.get());
}

void BaseAttack::Toast(const std::string& text, Color color) const {
    if (auto* ev = Events()) ev->ShowToast(text, color);
}

GameObject* BaseAttack::SpawnArmed(const AssetRef<Template>& bullet, Vector3 position, float eulerZ) const {
    GameObject* go = SpawnTemplate(bullet, position, eulerZ);
    ArmBullet(go, Damage);
    return go;
}

// The goal is fixed from the shell's position at the call, so a rise begun during another move
// starts from wherever the shell is then.
void BaseAttack::Rise(float dy, float duration) const {
    if (auto* s = Shell()) {
        Transform* t = s->transform();
        Tween::Move(t, t->Position() + Vector3(0, dy, 0), duration).SetTarget(t);
    }
}

// Only a RoninShell has this flag; under another shell the call does nothing.
void BaseAttack::SetInvulnerable(bool on) const {
    if (auto* r = dynamic_cast<RoninShell*>(Shell())) r->IsCannotGetDamage = on;
}

// --- paced patterns ---

void PacedAttack::Fields(FieldVisitor& v) {
    BaseAttack::Fields(v);
    v("windUp", windUp, MIN_WIND_UP, 10.0f);
    v("furyAt", furyAt);
    v("furyPace", furyPace, 0.3f, 1.0f);
    v("windUpSFX", windUpSFX);
    v("attackSFX", attackSFX);
}

// Counts the thresholds strictly above the health, so their order does not matter. With {0.5,
// 0.25}, a health of 0.4 gives level 1, 0.25 still gives 1, and 0.2 gives 2.
int PacedAttack::FuryAt(const std::vector<float>& thresholds, float healthFraction) {
    int level = 0;
    for (float t : thresholds)
        if (healthFraction < t) ++level;
    return level;
}

float PacedAttack::HealthFraction() const {
    BaseShell* s = Shell();
    // Without a shell or a maximum the boss counts as unhurt, which also avoids dividing by zero.
    if (!s || s->MaxHealth <= 0) return 1;
    return s->health / s->MaxHealth;
}

// Remembers how many attack phases the shell has ended. IsRunning compares against that number, so
// a routine that outlives its attack can tell as soon as the count changes.
void PacedAttack::BeginRunning() {
    running_ = true;
    BaseShell* s = Shell();
    phase_ = s ? s->attackPhasesEnded : -1;
}

bool PacedAttack::IsRunning() const {
    if (!running_) return false;
    BaseShell* s = Shell();
    return s && s->attackPhasesEnded == phase_;
}

int PacedAttack::Fury() const { return FuryAt(furyAt, HealthFraction()); }

// Multiplies by furyPace once per fury level: 2 s at a pace of 0.5 and level 2 becomes 0.5 s. The
// health is read on each call, so timings can shrink in the middle of an attack.
float PacedAttack::Paced(float seconds) const {
    float f = 1;
    for (int i = Fury(); i > 0; --i) f *= furyPace;
    return seconds * f;
}

// The floor is applied after the scaling, so fury cannot cut the warning below MIN_WIND_UP.
float PacedAttack::WindUp() const { return std::max(Paced(windUp), MIN_WIND_UP); }

Transform* PacedAttack::Ship() {
    if (auto* ship = GameLinks::ship.Get()) return ship->ShipTransform();
    return nullptr;
}

void PacedAttack::Play(const AudioClipRef& clip) const {
    if (clip.Empty()) return;
    if (auto* m = MusicsManager::Instance.Get()) m->PlayOneShot(clip, SourceAudio::Sound);
}

// --- weapons ---

void BaseBossWeapon::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("attackPatterns", attackPatterns);
    v("specialAttackPatterns", specialAttackPatterns);
    v("target", target);
    v("bulletObject", bulletObject);
    v("Damage", Damage);
    v("AttackTime", AttackTime);
    v("Difficulty", Difficulty);
    v("anim", anim);
}

void BaseBossWeapon::Start() {
    // A target set in content wins; the shell's player is only the fallback.
    if (!target)
        if (auto* s = gameObject()->GetComponentInParent<BaseShell>())
            if (auto* p = s->GetPlayer()) target = p->transform();
}

GameObject* BaseBossWeapon::MakeAShot(const AssetRef<Template>& bulletTemplate) {
    GameObject* go = SpawnTemplate(bulletTemplate, transform()->Position());
    ArmBullet(go, Damage);
    return go;
}

// Treats the template's children as separate shots spread over AttackTime: 4 children and 2 s give
// one every 0.5 s. A template without children is fired whole, which also keeps the division below
// from meeting a zero.
Routine BaseBossWeapon::AttackCoroutine() {
    if (!CheckPlayingState() || bulletObject.Empty()) co_return;
    auto t = bulletObject.Shared();
    if (!t || !t->Prototype()) co_return;
    const int n = t->Prototype()->transform()->ChildCount();
    if (n == 0) {
        MakeAShot(bulletObject);
        co_return;
    }
    for (int i = 0; i < n; ++i) {
        // The template stays loaded through `t`; its prototype's children are the shots.
        GameObject* child = t->Prototype()->transform()->GetChild(i)->gameObject();
        GameObject* copy = Instantiate(child, transform()->Position(), Quaternion(1, 0, 0, 0));
        if (copy) {
            // The copied child may be inactive in the prototype.
            copy->SetActive(true);
            ArmBullet(copy, Damage);
        }
        co_await Wait(AttackTime / float(n));
    }
}

// The routine belongs to the pattern, so stopping the weapon's routines does not reach it; the
// handle is kept for StopAttack. The pattern must not be null.
void BaseBossWeapon::RunPattern(BaseAttack* pattern) {
    runningPattern_ = pattern;
    patternRoutine_ = pattern->StartRoutine(pattern->Attack());
}

void BaseBossWeapon::StopAttack() {
    StopAllRoutines();
    // Stops just the pattern's main routine; follow-ups it started on itself keep running.
    if (auto* p = runningPattern_.Get()) p->StopRoutine(patternRoutine_);
    runningPattern_.Reset();
}

void BaseBossWeapon::ToggleSpecialAttackToNormal(int index) {
    if (index < 0 || index >= int(specialAttackPatterns.size())) return;
    // The pattern stays in the special list too, and adding it again raises its chance of being
    // drawn.
    attackPatterns.push_back(specialAttackPatterns[size_t(index)]);
}

BaseAttack* BaseBossWeapon::PickPattern() {
    if (attackPatterns.empty()) return nullptr;
    const int count = int(attackPatterns.size());
    BaseAttack* pick = attackPatterns[size_t(Random::Range(0, count))].Get();
    // Redraws while the pick is missing or not ready, but at most MAX_REDRAWS times. The last draw
    // is then returned as it is, so the result can be an unready pattern or null.
    for (int tries = 0; tries < MAX_REDRAWS && !(pick && pick->CheckAttackReady()); ++tries)
        pick = attackPatterns[size_t(Random::Range(0, count))].Get();
    return pick;
}

void BaseBossWeapon::BackToMove() {
    if (auto* s = gameObject()->GetComponentInParent<BaseShell>()) s->ChangeState(s->moveState.get());
}

Routine BaseBossWeapon::RunPatternFromPool() {
    BaseAttack* pattern = PickPattern();
    if (!pattern) {
        // A weapon without a usable pattern would leave the boss in its attack state for good.
        Log::Error("{}: no attack pattern to draw from; the boss moves on", gameObject()->Name());
        BackToMove();
        co_return;
    }
    Log::Info("{}", pattern->gameObject()->Name());
    RunPattern(pattern);
    AttackTime = pattern->AttackTime;
    // Only waits: the return to the move state after a normal attack is not made here.
    co_await Wait(AttackTime);
}

Routine RoninWeapon::AttackCoroutine() {
    if (!CheckPlayingState()) co_return;
    co_await RunPatternFromPool();
}

Routine RoninWeapon::AttackSpecialCoroutine(int index) {
    if (!CheckPlayingState()) co_return;
    BaseAttack* pattern = index >= 0 && index < int(specialAttackPatterns.size())
                              ? specialAttackPatterns[size_t(index)].Get() : nullptr;
    if (!pattern) {
        // Without this the boss would wait in its attack state for ever.
        Log::Error("{}: no special attack pattern {}; the boss moves on", gameObject()->Name(), index);
        if (auto* s = dynamic_cast<RoninShell*>(gameObject()->GetComponentInParent<BaseShell>())) {
            // Only special 0 clears the overlap flag, and it does so before the shell is asked to
            // move.
            if (index == 0) s->IsActiveOverlapAttack = false;
            s->ChangeState(s->moveState.get());
        }
        co_return;
    }
    RunPattern(pattern);
    // Unlike a draw from the pool, a special attack leaves the weapon's own AttackTime unchanged.
    co_await Wait(pattern->AttackTime);
}

}  // namespace sw

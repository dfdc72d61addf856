/*
 * Runs the boss's attacks as coroutines: each one announces itself, moves or shields the boss,
 * spawns its bullets, gates or minions between timed waits, and calls BackToMove as its last step.
 * Objects can be destroyed during a wait, so gates, effects and bullets are mostly held as Ref and
 * tested again afterwards. The gate attacks share opening and closing code, the two summoning
 * attacks share one routine with virtual hooks, and the field attack hands its firing to
 * independent HellGateAttacker objects that watch their owner.
 */
#include "bosses/Anubis.h"

#include <cmath>

#include "core/GameEvents.h"
#include "core/Movers.h"
#include "core/Utilities.h"
#include "core/IActiveable.h"
#include "core/Spawning.h"
#include "platform/Camera.h"
#include "platform/Tween.h"
#include "player/Player.h"
#include "player/PlayerShipLoader.h"
#include "projectiles/BulletController.h"

namespace sw {

SW_REGISTER_COMPONENT(AnubisAtk1);
SW_REGISTER_COMPONENT(AnubisAtk2);
SW_REGISTER_COMPONENT(AnubisAtk3);
SW_REGISTER_COMPONENT(AnubisAtk4);
SW_REGISTER_COMPONENT(AnubisAtk5);
SW_REGISTER_COMPONENT(AnubisAtk6);
SW_REGISTER_COMPONENT(HellGateAttacker);
SW_REGISTER_COMPONENT(AnubisAtk7);
SW_REGISTER_COMPONENT(AnubisAtkOverlap);

namespace {
const Color GREEN{0, 1, 0, 1};
const Color YELLOW{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
const Color CYAN{0, 1, 1, 1};

// Null when there is no loader or no player, so callers need a fallback.
Transform* Ship() {
    if (auto* loader = PlayerShipLoader::Instance.Get())
        if (auto* p = loader->GetPlayer()) return p->transform();
    return nullptr;
}
// World x of a viewport position, 0 being the left edge and 1 the right. Without a camera it
// assumes a view 6.2 units wide centred on 0, so 0 gives -3.1 and 1 gives 3.1.
float ScreenEdgeX(float viewportX) {
    Camera* cam = Camera::Main();
    return cam ? cam->ViewportToWorldPoint(Vector3(viewportX, 0, 0)).x : (viewportX - 0.5f) * 6.2f;
}
void SetScale(Transform* t, float s) { t->SetLocalScale(Vector3(s, s, s)); }
void ScaleTo(Transform* t, float s, float duration) {
    Tween::Scale(t, Vector3(s, s, s), duration).SetTarget(t);
}
}  // namespace

// --- gate patterns ---

void AnubisGateAttack::Fields(FieldVisitor& v) {
    BaseAttack::Fields(v);
    v("shell", shell);
    v("hellGatePos", hellGatePos);
    v("hellGateObject", hellGateObject);
}

void AnubisGateAttack::Start() {
    if (!shell) shell = gameObject()->GetComponentInParent<AnubisShell>();
    _target = Ship();
}

// Returns the parent of the boss, not the boss itself, so a gate placed under it is not carried
// along when the boss moves.
Transform* AnubisGateAttack::Parent() const {
    BaseShell* s = shell ? shell.Get() : Shell();
    return s ? s->transform()->Parent() : nullptr;
}

Vector3 AnubisGateAttack::GatePosition() const {
    if (hellGatePos) return hellGatePos->Position();
    return transform()->Position();
}

GameObject* AnubisGateAttack::OpenGate() {
    GameObject* gate = SpawnTemplate(hellGateObject, GatePosition(), 0, Parent());
    if (!gate) return nullptr;
    SetScale(gate->transform(), 0);
    ScaleTo(gate->transform(), 1, 0.2f);
    return gate;
}

void AnubisGateAttack::CloseGate(GameObject* gate) {
    if (!gate) return;
    ScaleTo(gate->transform(), 0, 0.2f);
    // The delay equals the shrink time; a shorter one would cut the animation off.
    Destroy(gate, 0.2f);
}

// With the gate at (0, 3) and a spread of 3, bullet 0 goes to (0, 1) and bullet -2 to (-6, 0.4).
Vector3 AnubisAtk1::FanTarget(Vector3 gate, int i, float spread) {
    return Vector3(gate.x + spread * float(i), gate.y - 2 - 0.3f * float(std::abs(i)), gate.z);
}

void AnubisAtk1::Fan(Vector3 gate, int n, float spread) {
    for (int i = -n; i <= n; ++i) {
        GameObject* b = SpawnArmed(bulletObject, gate);
        if (!b) continue;
        auto* mover = b->GetComponent<DirectMoving>();
        float speed = mover ? mover->speed : 0;
        // The bullet's own movement is halted while the tween carries it to its place in the fan,
        // otherwise both would move it. Its speed comes back when the tween completes, and the Ref
        // covers a bullet destroyed before then.
        if (mover) mover->speed = 0;
        Ref<DirectMoving> ref = mover;
        Tween::Move(b->transform(), FanTarget(gate, i, spread), 0.2f)
            .SetEase(Ease::Linear)
            .SetTarget(b->transform())
            .OnComplete([ref, speed] {
                if (auto* m = ref.Get()) m->speed = speed;
            });
    }
}

Routine AnubisAtk1::Attack() {
    Toast("ATTACK 1", GREEN);
    Rise(1, 0.5f);
    co_await Wait(1);
    Ref<GameObject> gate = OpenGate();
    co_await Wait(0.2f);
    co_await Wait(Random::Range(0.5f, 1.0f));
    // Two volleys. The integer range excludes its upper end, so n is 1 or 2 and a fan has 3 or 5
    // bullets. If the gate has vanished, the volley starts from the configured position.
    for (int k = 0; k < 2; ++k) {
        Vector3 at = gate ? gate->transform()->Position() : GatePosition();
        Fan(at, Random::Range(1, 3), Random::Range(2.5f, 3.5f));
        co_await Wait(Random::Range(2.0f, 3.0f));
    }
    co_await Wait(1);
    CloseGate(gate.Get());
    co_await Wait(0.2f);
    BackToMove();
}

// Multiplies by the opposite of the remembered sign, then remembers the new one. Starting from 1,
// successive bullets get -1, 1, -1 and so on. The sign outlives a single attack, so the
// alternation continues into the next; a bullet without SinMoving does not use up a turn.
void AnubisAtk2::FlipSine(GameObject* bullet) {
    if (!bullet) return;
    if (auto* s = bullet->GetComponent<SinMoving>()) {
        s->Omega *= float(-_oldOmegaSign);
        _oldOmegaSign = -_oldOmegaSign;
    }
}

Routine AnubisAtk2::Attack() {
    Toast("ATTACK 2", GREEN);
    Rise(1, 0.5f);
    co_await Wait(1);
    Ref<GameObject> gate = OpenGate();
    co_await Wait(0.2f);
    co_await Wait(Random::Range(0.5f, 1.0f));
    FlipSine(SpawnArmed(bulletObject, gate ? gate->transform()->Position() : GatePosition()));
    co_await Wait(1);
    CloseGate(gate.Get());
    co_await Wait(0.2f);
    BackToMove();
}

Routine AnubisAtk3::Attack() {
    Toast("ATTACK 3", GREEN);
    Rise(1, 0.5f);
    co_await Wait(1);
    Ref<GameObject> gate = OpenGate();
    co_await Wait(0.2f);
    co_await Wait(Random::Range(0.5f, 1.0f));
    const float R = ScreenEdgeX(1);
    // Looks the ship up again when the one found in Start is gone. With no ship at all, the height
    // -3.2 stands in.
    Transform* target = _target ? _target.Get() : Ship();
    const float ty = target ? target->Position().y : -3.2f;
    for (int i = -1; i <= 1; ++i) {
        // With the right edge at 3.1, m lies between 2.55 and 4.55, so a bullet starts near or
        // beyond the edge. The side is a coin toss, and the rotation's sign follows it. With the
        // ship at -3.2 the three heights are -0.2, -3.2 and -6.2.
        float m = Random::Range(R / 2 + 1, R / 2 + 3);
        float x = Random::Range(0, 2) == 0 ? m : -m;
        float y = ty - 3.0f * float(i);
        FlipSine(SpawnArmed(bulletObject, Vector3(x, y, 0), x >= 0 ? -90.0f : 90.0f));
    }
    co_await Wait(1);
    CloseGate(gate.Get());
    co_await Wait(0.2f);
    BackToMove();
}

// --- summons ---

void AnubisAtk4::Fields(FieldVisitor& v) {
    BaseAttack::Fields(v);
    v("effectObj", effectObj);
    v("enemyObj", enemyObj);
    v("shell", shell);
    v("bulletPos", bulletPos);
    v("MaxEnemiesCount", MaxEnemiesCount);
    v("NumberOfEnemy", NumberOfEnemy);
}

void AnubisAtk5::Fields(FieldVisitor& v) {
    AnubisAtk4::Fields(v);
    v("listEnemyObj", listEnemyObj);
}

AssetRef<Template> AnubisAtk5::NextMinion() {
    // An empty list must be caught here, since the index below needs at least one entry.
    if (listEnemyObj.empty()) return {};
    return listEnemyObj[size_t(Random::Range(0, int(listEnemyObj.size())))];
}

// The holder is a separate object whose children are the living minions, which is what
// CheckAttackReady counts. HolderName is virtual, and each attack creates its own holder, so the
// two summoning attacks count separately.
void AnubisAtk4::Start() {
    if (!shell) shell = gameObject()->GetComponentInParent<AnubisShell>();
    spawnParent = GameObject::Create(HolderName());
    if (auto* ev = Events()) {
        ev->OnGameOver.Add(this, &AnubisAtk4::HandleGameOver);
        subscribed_ = true;
    }
}

// The holder is not a child of the boss, so it has to be destroyed explicitly, and the minions
// under it go too.
void AnubisAtk4::OnDestroy() {
    if (auto* p = spawnParent.Get()) Destroy(p);
    if (subscribed_)
        if (auto* ev = Events()) ev->OnGameOver.Remove(this, &AnubisAtk4::HandleGameOver);
    subscribed_ = false;
}

void AnubisAtk4::HandleGameOver() {
    if (auto* e = efObj.Get()) Destroy(e);
}

// Counts the whole next wave in advance. With the defaults, 2 living minions give 2 + 3 < 6 and
// the attack may run; 3 give 6, which is not below the limit.
bool AnubisAtk4::CheckAttackReady() {
    GameObject* holder = spawnParent.Get();
    return holder && holder->transform()->ChildCount() + NumberOfEnemy < MaxEnemiesCount;
}

// The boss is invulnerable only for the first second, while it moves into place. The effect then
// grows, the minions appear one second apart, and the effect shrinks before it is destroyed.
Routine AnubisAtk4::Attack() {
    Toast(ToastText(), GREEN);
    SetInvulnerable(true);
    Rise(-1.5f, 0.5f);
    co_await Wait(1);
    SetInvulnerable(false);
    Vector3 at = bulletPos ? bulletPos->Position() : transform()->Position();
    BaseShell* s = shell ? shell.Get() : Shell();
    efObj = SpawnTemplate(effectObj, at, 0, s ? s->transform()->Parent() : nullptr);
    if (auto* e = efObj.Get()) {
        SetScale(e->transform(), 0);
        ScaleTo(e->transform(), 1, 0.2f);
    }
    co_await Wait(0.2f);
    for (int k = 0; k < NumberOfEnemy; ++k) {
        co_await Wait(1);
        // Read anew for each minion, because the spawn point may have moved during the wait.
        Vector3 p = bulletPos ? bulletPos->Position() : transform()->Position();
        GameObject* holder = spawnParent.Get();
        GameObject* minion = SpawnTemplate(NextMinion(), p, 0, holder ? holder->transform() : nullptr);
        if (!minion) continue;
        // Activates the first component that implements IActiveable and stops there, so any
        // further ones are left alone.
        for (auto& c : minion->Components())
            if (auto* a = dynamic_cast<IActiveable*>(c.get())) {
                a->ActiveObject();
                break;
            }
    }
    if (auto* e = efObj.Get()) ScaleTo(e->transform(), 0, 0.2f);
    co_await Wait(0.2f);
    if (auto* e = efObj.Get()) Destroy(e);
    efObj.Reset();
    co_await Wait(0.2f);
    BackToMove();
}

// --- arm swings ---

void AnubisAtk6::Fields(FieldVisitor& v) {
    BaseAttack::Fields(v);
    v("pos1", pos1);
    v("pos2", pos2);
    v("colliderDodon", colliderDodon);
    v("shell", shell);
    v("spawnPos", spawnPos);
    v("weaponObject", weaponObject);
}

void AnubisAtk6::Start() {
    if (!shell) shell = gameObject()->GetComponentInParent<AnubisShell>();
    _target = Ship();
    if (auto* c = colliderDodon.Get()) c->SetEnabled(false);
}

// Angle from straight down, positive to the right. From (0, 3) to (3, 0) it is 45 degrees. To (3,
// 2) it is about 72, beyond MAX_AIM, so the result is 0: a target too far to the side gets a shot
// straight down, not one clamped to 60.
float AnubisAtk6::AimAngle(Vector3 from, Vector3 to) {
    float a = std::atan2(to.x - from.x, from.y - to.y) * 180.0f / 3.14159265358979f;
    return std::fabs(a) > MAX_AIM ? 0.0f : a;
}

Routine AnubisAtk6::Attack() {
    Toast("ATTACK 6", GREEN);
    SetInvulnerable(true);
    Rise(-1, 0.5f);
    co_await Wait(0.5f);
    for (int k = 0; k < 2; ++k) {
        Transform* arm = weaponObject.Get();
        if (arm && pos2) {
            Tween::Move(arm, pos2->Position(), 0.3f).SetTarget(arm);
            Tween::RotateZ(arm, Angle, 0.3f).SetTarget(arm);
        }
        co_await Wait(0.3f);
        // The arm can hit only on the swing back. The collider is off during the 0.3 s wind-up,
        // comes on here and is turned off when the 0.2 s rotation completes.
        if (auto* c = colliderDodon.Get()) c->SetEnabled(true);
        if (arm) {
            Ref<Behaviour> col = colliderDodon;
            Tween::RotateZ(arm, 0, 0.2f).SetTarget(arm).OnComplete([col] {
                if (auto* c = col.Get()) c->SetEnabled(false);
            });
            if (pos1) Tween::Move(arm, pos1->Position(), 0.1f).SetTarget(arm);
        }
        // The aim is taken anew for each swing, so the second shot follows a ship that has moved.
        Transform* target = _target ? _target.Get() : Ship();
        float a = target ? AimAngle(transform()->Position(), target->Position()) : 0.0f;
        Vector3 from = spawnPos ? spawnPos->Position() : transform()->Position();
        SpawnArmed(bulletObject, from, a);
        co_await Wait(1);
    }
    SetInvulnerable(false);
    BackToMove();
}

// --- field of gates ---

void HellGateAttacker::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("trans", trans);
    v("bullets", bullets);
    v("attackDelayTimeMin", attackDelayTimeMin);
    v("attackDelayTimeMax", attackDelayTimeMax);
    v("Damage", Damage);
}

void HellGateAttacker::Start() {
    if (auto* t = trans.Get()) SetScale(t, 0);
}

// The random wait of up to one second staggers gates that were started together. Each then grows
// for half a second and fires its first bullet half a second after that. The owner is checked
// before each shot, so a gate may outlast its boss by up to one firing delay before it starts to
// close.
Routine HellGateAttacker::AttackCoroutine() {
    co_await Wait(Random::Range(0.0f, 1.0f));
    if (auto* t = trans.Get()) ScaleTo(t, 1, 0.5f);
    co_await Wait(1);
    for (;;) {
        // A gate left open when its boss died (the attack was cut short) closes by itself.
        BaseShell* boss = owner.Get();
        if (owner.IsDangling() || (boss && boss->isDestroyed)) {
            EndAttack();
            co_return;
        }
        if (!bullets.empty()) {
            const AssetRef<Template>& path = bullets[size_t(Random::Range(0, int(bullets.size())))];
            // Overrides the damage set in the bullet's template; a bullet without a
            // BulletController keeps its own.
            if (GameObject* b = SpawnTemplate(path, transform()->Position()))
                if (auto* bc = b->GetComponent<BulletController>()) bc->Damage = Damage;
        }
        co_await Wait(Random::Range(attackDelayTimeMin, attackDelayTimeMax));
    }
}

void HellGateAttacker::EndAttack() {
    // The attack and the gate's own owner check can both end it; the flag keeps the second call
    // from starting another shrink and destroy.
    if (ending_) return;
    ending_ = true;
    StopAllRoutines();
    if (auto* t = trans.Get()) ScaleTo(t, 0, 0.5f);
    Destroy(gameObject(), 0.5f);
}

void AnubisAtk7::Fields(FieldVisitor& v) {
    BaseAttack::Fields(v);
    v("shell", shell);
    v("gateObject", gateObject);
    v("arm1", arm1);
    v("arm2", arm2);
}

void AnubisAtk7::Start() {
    if (!shell) shell = gameObject()->GetComponentInParent<AnubisShell>();
}

// Spaces the gates evenly, half a unit in from both edges. For L = -3.1, R = 3.1 and c = 3 the
// positions are -2.6, 0 and 2.6. A single gate goes in the middle, which also avoids dividing by
// zero.
float AnubisAtk7::GateX(float L, float R, int i, int c) {
    if (c <= 1) return (L + R) / 2;
    return L + (R - L - 1) * float(i) / float(c - 1) + 0.5f;
}

void AnubisAtk7::EndGates() {
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        if (auto* g = it->Get()) g->EndAttack();
    objects.clear();
}

Routine AnubisAtk7::Attack() {
    Toast("ATTACK 7", YELLOW);
    SetInvulnerable(true);
    if (auto* a = arm2.Get()) Tween::RotateZ(a, -Angle, 0.5f).SetTarget(a);
    if (auto* ev = Events()) ev->CallDarknight(true);
    co_await Wait(1);
    AnubisShell* s = shell.Get();
    if (s)
        if (auto* h = s->hideController.Get()) h->SetVisible(false);
    // Ends gates still listed from an earlier run of this attack before the new field is laid out.
    EndGates();
    const int c = Random::Range(3, 7);
    gates.clear();
    objects.clear();
    const float L = ScreenEdgeX(0), R = ScreenEdgeX(1);
    Transform* parent = s ? s->transform()->Parent() : nullptr;
    for (int i = 0; i < c; ++i) {
        float x = GateX(L, R, i, c);
        float y = 0;
        // Draws a whole height from 1 to 6 until the spot is at least 3 units from each gate
        // already placed (9 is that distance squared). After 20 tries the last draw is kept,
        // crowded or not, so the loop is sure to end.
        for (int draw = 0; draw < 20; ++draw) {
            y = float(Random::Range(1, 7));
            bool crowded = false;
            for (auto& g : objects)
                if (auto* gate = g.Get()) {
                    Vector3 d = gate->transform()->Position() - Vector3(x, y, 0);
                    if (d.x * d.x + d.y * d.y < 9) crowded = true;
                }
            if (!crowded) break;
        }
        GameObject* go = SpawnTemplate(gateObject, Vector3(x, y, 0), 0, parent);
        if (!go) continue;
        go->transform()->SetLocalScale(go->transform()->LocalScale() * Random::Range(0.75f, 1.25f));
        auto* gate = go->GetComponent<HellGateAttacker>();
        if (!gate) continue;
        gate->Damage = Damage;
        // Must be set before the gate starts, since its firing loop uses the owner to notice the
        // boss's death.
        gate->owner = s;
        objects.push_back(gate);
    }
    co_await Wait(0.2f);
    // Firing starts only after the whole field is placed.
    for (auto& g : objects)
        if (auto* gate = g.Get()) gate->Attack();
    co_await Wait(AttackTime);
    EndGates();
    co_await Wait(1);
    if (auto* a = arm2.Get()) Tween::RotateZ(a, 0, 0.5f).SetTarget(a);
    SetInvulnerable(false);
    if (auto* ev = Events()) ev->CallDarknight(false);
    co_await Wait(1);
    // The boss reappears one second after the screen has been told to brighten, and one more
    // second passes before it moves again.
    if (s)
        if (auto* h = s->hideController.Get()) h->SetVisible(true);
    co_await Wait(1);
    BackToMove();
}

// --- close-range sweep ---

void AnubisAtkOverlap::Fields(FieldVisitor& v) {
    BaseAttack::Fields(v);
    v("oldPos", oldPos);
    v("pos", pos);
    v("colliderKiem", colliderKiem);
    v("shell", shell);
    v("weaponObject", weaponObject);
}

void AnubisAtkOverlap::Start() {
    if (!shell) shell = gameObject()->GetComponentInParent<AnubisShell>();
    if (auto* c = colliderKiem.Get()) c->SetEnabled(false);
}

// The sword's collider and the boss's invulnerability share the same 1.4 s: 0.4 for the wind-up,
// 0.5 around the sweep and 0.5 for the return to rest.
Routine AnubisAtkOverlap::Attack() {
    Toast("OVERLAP ATTACK", CYAN);
    AnubisShell* s = shell.Get();
    SetInvulnerable(true);
    if (auto* c = colliderKiem.Get()) c->SetEnabled(true);
    // Touching the boss costs this attack's damage during the sweep; the initial value is put back
    // at the end.
    if (s) s->BossCollisionDamage = Damage;
    Transform* sword = weaponObject.Get();
    if (sword) {
        Tween::RotateZ(sword, Angle, 0.3f).SetTarget(sword);
        if (pos) Tween::Move(sword, pos->Position(), 0.3f).SetTarget(sword);
    }
    co_await Wait(0.4f);
    if (sword) {
        if (oldPos) Tween::Move(sword, oldPos->Position(), 0.2f).SetTarget(sword);
        // Relative to the angle the wind-up reached: a turn of 200 degrees in the negative
        // direction. FastBeyond360 keeps the tween from taking the shorter way round, which would
        // be 160 degrees the other way.
        Tween::Rotate(sword, Vector3(0, 0, -200), 0.2f, RotateMode::FastBeyond360).SetRelative().SetTarget(sword);
    }
    co_await Wait(0.5f);
    if (sword) Tween::RotateZ(sword, 0, 0.5f).SetTarget(sword);
    co_await Wait(0.5f);
    if (auto* c = colliderKiem.Get()) c->SetEnabled(false);
    SetInvulnerable(false);
    if (s) s->BossCollisionDamage = s->InitCollisionDamage;
    co_await Wait(0.5f);
    // Cleared half a second after the sword is disarmed, just before the boss returns to moving.
    if (s) s->IsActiveOverlapAttack = false;
    Log::Info("END OVERLAP {}", s && s->IsActiveOverlapAttack ? "True" : "False");
    BackToMove();
}

}  // namespace sw

#include "bosses/Watcher.h"

#include <algorithm>
#include <cmath>

#include "core/GameEvents.h"
#include "core/GameLinks.h"
#include "core/Spawning.h"
#include "platform/Renderers.h"
#include "platform/Tween.h"
#include "projectiles/BulletController.h"

namespace sw {

SW_REGISTER_COMPONENT(WatcherEyeController);
SW_REGISTER_COMPONENT(WatcherAttack1);
SW_REGISTER_COMPONENT(WatcherAttack2);
SW_REGISTER_COMPONENT(WatcherAttack3);
SW_REGISTER_COMPONENT(WatcherAttackOverlap);
SW_REGISTER_COMPONENT(WatcherSAttack2);

namespace {
constexpr float DEG = 3.14159265358979f / 180.0f;
constexpr float SHIP_HALF = 0.35f;   // how far from its centre a beam still touches the ship

Transform* ShipTransform() {
    if (auto* ship = GameLinks::ship.Get()) return ship->ShipTransform();
    return nullptr;
}
Vector2 XY(Vector3 v) { return {v.x, v.y}; }
}  // namespace

// --- one eye ---

void WatcherEyeController::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("pupil", pupil);
    v("lid", lid);
    v("glow", glow);
    v("warningLine", warningLine);
    v("beam", beam);
    v("pupilTravel", pupilTravel, 0.0f, 2.0f);
    v("closedScale", closedScale, 0.0f, 1.0f);
    v("beamLength", beamLength, 1.0f, 100.0f);
    v("beamWidth", beamWidth, 0.05f, 5.0f);
    v("damagePerSecond", damagePerSecond, 0.0f, 10000.0f);
    v("startOpen", startOpen);
}

void WatcherEyeController::Start() {
    if (!owner) owner = gameObject()->GetComponentInParent<BaseShell>();
    floating_ = !gameObject()->GetComponentInParent<BaseShell>();
    open_ = startOpen;
    if (auto* l = lid.Get()) l->SetLocalScale(Vector3(1, open_ ? 1 : closedScale, 1));
    if (auto* g = glow.Get()) g->color.a = 0;
    ShowWarning(false);
    HideBeam();
}

bool WatcherEyeController::Attacking() const {
    const BaseShell* s = owner.Get();
    return s && !s->isDestroyed && s->bossStateMachine.CurrentState == s->attackState.get();
}

void WatcherEyeController::Update() {
    if (!Attacking()) {
        // The attack phase ended (the pattern ran out, or the boss died mid-way): no line stays.
        if (locked_) Unlock();
        if (beaming_) HideBeam();
        if (floating_ && !leaving_) {
            leaving_ = true;
            Close(0.2f);
            Destroy(gameObject(), 0.25f);
        }
    }
    Transform* p = pupil.Get();
    if (!p) return;
    Vector2 d{0, -1};
    if (locked_) d = LockedDir();
    else if (Transform* ship = ShipTransform()) {
        Vector3 to = ship->Position() - transform()->Position();
        float len = std::sqrt(to.x * to.x + to.y * to.y);
        if (len > 1e-4f) d = {to.x / len, to.y / len};
    }
    p->SetLocalPosition(Vector3(d.x * pupilTravel, d.y * pupilTravel, p->LocalPosition().z));
}

void WatcherEyeController::Open(float seconds) {
    open_ = true;
    if (auto* l = lid.Get()) Tween::ScaleY(l, 1, seconds).SetTarget(l);
}

void WatcherEyeController::Close(float seconds) {
    open_ = false;
    if (auto* l = lid.Get()) Tween::ScaleY(l, closedScale, seconds).SetTarget(l);
}

Vector2 WatcherEyeController::LockedDir() const { return {std::sin(angle_ * DEG), -std::cos(angle_ * DEG)}; }

float WatcherEyeController::Lock() {
    angle_ = 0;
    if (Transform* ship = ShipTransform()) {
        Vector3 from = transform()->Position(), to = ship->Position();
        angle_ = std::atan2(to.x - from.x, from.y - to.y) / DEG;
    }
    locked_ = true;
    ShowWarning(true);
    return angle_;
}

void WatcherEyeController::Unlock() {
    locked_ = false;
    ShowWarning(false);
}

void WatcherEyeController::ShowWarning(bool on) {
    LineRenderer* l = warningLine.Get();
    if (!l) return;
    l->SetEnabled(on);
    if (!on) return;
    Vector3 e = transform()->Position();
    Vector2 d = LockedDir();
    l->useWorldSpace = true;
    l->SetPositions({e, e + Vector3(d.x, d.y, 0) * beamLength});
}

void WatcherEyeController::SetGlow(float alpha, float seconds) {
    SpriteRenderer* g = glow.Get();
    if (!g) return;
    Tween::KillTarget(g);
    if (seconds <= 0) g->color.a = alpha;
    else Tween::Fade(g, alpha, seconds).SetEase(Ease::Linear).SetTarget(g);
}

float WatcherEyeController::DistanceToLine(Vector2 p) const {
    Vector2 e = XY(transform()->Position());
    Vector2 d = LockedDir();
    float t = std::max(0.0f, (p.x - e.x) * d.x + (p.y - e.y) * d.y);
    float dx = p.x - (e.x + d.x * t), dy = p.y - (e.y + d.y * t);
    return std::sqrt(dx * dx + dy * dy);
}

void WatcherEyeController::BeamTick(float dt) {
    beaming_ = true;
    ShowWarning(false);
    if (LineRenderer* b = beam.Get()) {
        Vector3 e = transform()->Position();
        Vector2 d = LockedDir();
        b->useWorldSpace = true;
        b->SetPositions({e, e + Vector3(d.x, d.y, 0) * beamLength});
        b->SetEnabled(true);
    }
    auto* ship = GameLinks::ship.Get();
    if (!ship || dt <= 0) return;
    if (DistanceToLine(XY(ship->ShipTransform()->Position())) < beamWidth / 2 + SHIP_HALF)
        ship->TakeHit(Hit::Of(damagePerSecond * dt, HitSource::Beam).From(gameObject()));
}

void WatcherEyeController::HideBeam() {
    beaming_ = false;
    if (auto* b = beam.Get()) b->SetEnabled(false);
}

GameObject* WatcherEyeController::Fire(const AssetRef<Template>& bullet, float damage, float offset) {
    GameObject* go = SpawnTemplate(bullet, transform()->Position(), angle_ + offset);
    if (go && damage > 0)
        if (auto* bc = go->GetComponent<BulletController>()) bc->Damage = damage;
    return go;
}

// --- shared ---

void WatcherPattern::Fields(FieldVisitor& v) {
    PacedAttack::Fields(v);
    v("shell", shell);
    v("eyes", eyes);
}

void WatcherPattern::Start() {
    if (!shell) shell = gameObject()->GetComponentInParent<WatcherShell>();
}

std::vector<Ref<WatcherEyeController>> WatcherPattern::LiveEyes() const {
    std::vector<Ref<WatcherEyeController>> out;
    for (const auto& e : eyes)
        if (e) out.push_back(e);
    return out;
}

void WatcherPattern::CloseAll(float seconds) const {
    for (const auto& e : eyes)
        if (auto* eye = e.Get()) {
            eye->Unlock();
            eye->HideBeam();
            eye->SetGlow(0, seconds);
            eye->Close(seconds);
        }
}

Routine WatcherPattern::LockAndBeam(std::vector<Ref<WatcherEyeController>> list, float stagger, float beamTime) {
    const float w = WindUp();
    const int n = int(list.size());
    std::vector<bool> locked(size_t(n), false), done(size_t(n), false);
    float t = 0;
    bool played = false;
    for (;;) {
        bool all = true;
        for (int i = 0; i < n; ++i) {
            WatcherEyeController* eye = list[size_t(i)].Get();
            if (!eye || done[size_t(i)]) continue;
            all = false;
            const float lockAt = stagger * float(i);
            if (!locked[size_t(i)] && t >= lockAt) {
                locked[size_t(i)] = true;
                eye->Lock();
                eye->SetGlow(1, w);
            }
            if (locked[size_t(i)] && t >= lockAt + w) {
                if (!played) {
                    Play(attackSFX);
                    played = true;
                }
                if (t < lockAt + w + beamTime) eye->BeamTick(Time::deltaTime);
                else {
                    eye->HideBeam();
                    eye->Unlock();
                    eye->SetGlow(0, 0.2f);
                    done[size_t(i)] = true;
                }
            }
        }
        if (all) co_return;
        co_await NextFrame();
        t += Time::deltaTime;
    }
}

// --- bolts in turn ---

void WatcherAttack1::Fields(FieldVisitor& v) {
    WatcherPattern::Fields(v);
    v("eyeCount", eyeCount, 1, 32);
    v("burst", burst, 1, 32);
    v("burstInterval", burstInterval, 0.0f, 2.0f);
    v("recover", recover, 0.0f, 10.0f);
}

Routine WatcherAttack1::Attack() {
    BeginRunning();
    auto list = LiveEyes();
    const int n = std::min(eyeCount + Fury(), int(list.size()));
    const int first = list.empty() ? 0 : Random::Range(0, int(list.size()));
    for (int i = 0; i < n; ++i) {
        Ref<WatcherEyeController> ref = list[size_t((first + i) % int(list.size()))];
        if (auto* eye = ref.Get()) {
            eye->Open(0.25f);
            Play(windUpSFX);
        }
        co_await Wait(0.25f);
        if (auto* eye = ref.Get()) {
            eye->Lock();
            eye->SetGlow(1, WindUp());
        }
        co_await Wait(WindUp());
        Play(attackSFX);
        for (int b = 0; b < burst; ++b) {
            if (auto* eye = ref.Get()) eye->Fire(bulletObject, Damage);
            co_await Wait(burstInterval);
        }
        if (auto* eye = ref.Get()) {
            eye->Unlock();
            eye->SetGlow(0, 0.2f);
            eye->Close(0.3f);
        }
    }
    co_await Wait(Paced(recover));
    Finish();
}

// --- the converging gaze ---

void WatcherAttack2::Fields(FieldVisitor& v) {
    WatcherPattern::Fields(v);
    v("beamTime", beamTime, 0.05f, 5.0f);
    v("rounds", rounds, 1, 16);
    v("recover", recover, 0.0f, 10.0f);
}

Routine WatcherAttack2::Attack() {
    BeginRunning();
    auto list = LiveEyes();
    for (auto& e : list)
        if (auto* eye = e.Get()) eye->Open(0.3f);
    Play(windUpSFX);
    co_await Wait(0.3f);
    const int n = rounds + (Fury() >= 2 ? 1 : 0);
    for (int r = 0; r < n; ++r) {
        co_await LockAndBeam(list, 0, beamTime);
        co_await Wait(Paced(0.4f));
    }
    CloseAll(0.3f);
    co_await Wait(Paced(recover));
    Finish();
}

// --- fans from alternate eyes ---

void WatcherAttack3::Fields(FieldVisitor& v) {
    WatcherPattern::Fields(v);
    v("fan", fan, 1, 32);
    v("spread", spread, 0.0f, 180.0f);
    v("waves", waves, 1, 16);
    v("recover", recover, 0.0f, 10.0f);
}

Routine WatcherAttack3::Attack() {
    BeginRunning();
    auto list = LiveEyes();
    const int n = waves + Fury();
    for (int w = 0; w < n; ++w) {
        std::vector<Ref<WatcherEyeController>> group;
        for (size_t i = size_t(w % 2); i < list.size(); i += 2) group.push_back(list[i]);
        for (auto& e : group)
            if (auto* eye = e.Get()) {
                eye->Open(0.2f);
                eye->SetGlow(1, WindUp());
            }
        Play(windUpSFX);
        co_await Wait(WindUp());
        Play(attackSFX);
        for (auto& e : group)
            if (auto* eye = e.Get())
                for (int k = 0; k < fan; ++k) {
                    float a = fan <= 1 ? 0 : -spread / 2 + spread * float(k) / float(fan - 1);
                    GameObject* go = SpawnTemplate(bulletObject, eye->transform()->Position(), a);
                    if (go && Damage > 0)
                        if (auto* bc = go->GetComponent<BulletController>()) bc->Damage = Damage;
                }
        for (auto& e : group)
            if (auto* eye = e.Get()) {
                eye->SetGlow(0, 0.2f);
                eye->Close(0.25f);
            }
        co_await Wait(Paced(0.5f));
    }
    co_await Wait(Paced(recover));
    Finish();
}

// --- the close-range flash ---

void WatcherAttackOverlap::Fields(FieldVisitor& v) {
    WatcherPattern::Fields(v);
    v("flash", flash);
    v("count", count, 1, 64);
    v("recover", recover, 0.0f, 10.0f);
    v("threatRadius", threatRadius, 0.0f, 10.0f);
}

Routine WatcherAttackOverlap::Attack() {
    BeginRunning();
    CloseAll(0.15f);
    Play(windUpSFX);
    if (Transform* f = flash.Get()) {
        f->SetLocalScale(Vector3(0, 0, 1));
        Tween::Scale(f, Vector3(1, 1, 1), WindUp()).SetEase(Ease::Linear).SetTarget(f);
    }
    co_await Wait(WindUp());
    Play(attackSFX);
    BaseShell* s = Shell();
    const Vector3 centre = s ? s->transform()->Position() : transform()->Position();
    for (int k = 0; k < count; ++k) SpawnArmed(bulletObject, centre, 360.0f * (float(k) + 0.5f) / float(count));
    if (Transform* f = flash.Get()) Tween::Scale(f, Vector3(0, 0, 1), 0.2f).SetTarget(f);
    Rise(1, 0.4f);
    co_await Wait(Paced(recover));
    if (auto* w = shell.Get()) w->IsActiveOverlapAttack = false;
    Finish();
}

void WatcherAttackOverlap::Threats(std::vector<AttackThreat>& out) const {
    if (!IsRunning()) return;
    if (BaseShell* s = Shell()) out.push_back({false, XY(s->transform()->Position()), {0, 0}, threatRadius, 7});
}

// --- the hundred eyes ---

void WatcherSAttack2::Fields(FieldVisitor& v) {
    WatcherPattern::Fields(v);
    v("floatingEye", floatingEye);
    v("places", places);
    v("stagger", stagger, 0.0f, 5.0f);
    v("beamTime", beamTime, 0.05f, 5.0f);
    v("rounds", rounds, 1, 16);
    v("recover", recover, 0.0f, 10.0f);
}

Routine WatcherSAttack2::Attack() {
    BeginRunning();
    if (auto* ev = Events()) ev->CallDarknight(true);
    CloseAll(0.3f);
    Play(windUpSFX);
    BaseShell* s = Shell();
    Transform* parent = s ? s->transform()->Parent() : nullptr;
    std::vector<Ref<WatcherEyeController>> floaters;
    for (const Vector2& p : places) {
        GameObject* go = SpawnTemplate(floatingEye, Vector3(p.x, p.y, 0), 0, parent);
        auto* eye = go ? go->GetComponent<WatcherEyeController>() : nullptr;
        if (!eye) continue;
        eye->owner = s;
        eye->Open(0.4f);
        floaters.push_back(eye);
    }
    co_await Wait(0.5f);
    const int n = rounds + Fury();
    for (int r = 0; r < n; ++r) {
        // Alternate rounds run the arc the other way round.
        std::vector<Ref<WatcherEyeController>> order = floaters;
        if (r % 2 == 1) std::reverse(order.begin(), order.end());
        co_await LockAndBeam(order, Paced(stagger), beamTime);
        co_await Wait(Paced(0.3f));
    }
    for (auto& f : floaters)
        if (auto* eye = f.Get()) {
            eye->Close(0.3f);
            Destroy(eye->gameObject(), 0.35f);
        }
    if (auto* ev = Events()) ev->CallDarknight(false);
    co_await Wait(Paced(recover));
    Finish();
}

}  // namespace sw

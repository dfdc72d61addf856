#include "bosses/KhoanMay.h"

#include <cmath>

#include "audio/MusicsManager.h"
#include "bosses/BaseShell.h"
#include "core/Spawning.h"
#include "platform/Physics2D.h"
#include "platform/Renderers.h"
#include "platform/Tween.h"
#include "player/Player.h"
#include "player/PlayerShipLoader.h"
#include "projectiles/Contacts.h"

namespace sw {

SW_REGISTER_COMPONENT(KhoanMayAttacker);
SW_REGISTER_COMPONENT(ChainController);
SW_REGISTER_COMPONENT(KhoanMay);
SW_REGISTER_METHOD(KhoanMay, StartAttack);

namespace {
Player* Ship() {
    if (auto* loader = PlayerShipLoader::Instance.Get()) return loader->GetPlayer();
    return nullptr;
}
float PlanarDistance(Vector3 a, Vector3 b) {
    float dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}
// Offsets this close to zero have no side worth watching for the head passing the anchor.
constexpr float SIDE_EPSILON = 1e-3f;
// A throw never takes more steps than this (a guard against content that never comes back).
constexpr int MAX_CHAIN_STEPS = 20000;
}  // namespace

// --- the head ---------------------------------------------------------------------------

void KhoanMayAttacker::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("Damage", Damage, 0.0f, 100000.0f);
}

void KhoanMayAttacker::Start() { _player = Ship(); }

void KhoanMayAttacker::OnTriggerEnter2D(Collider2D* other) {
    GameObject* go = ContactObject(other);
    if (!go || !go->CompareTag("Player")) return;
    Log::Info("COLLISION");
    // The ship that touched the head: the one flying, whichever was loaded.
    Player* ship = go->GetComponent<Player>();
    HitShip(ship ? ship : _player.Get());
}

void KhoanMayAttacker::HitShip(Player* ship) {
    if (!ship) return;
    if (GameObject* fx = PooledHitFx()) {
        fx->transform()->SetPosition(ship->transform()->Position());
        fx->transform()->SetRotation(Quaternion(1, 0, 0, 0));
        fx->SetActive(true);
        hitFx = fx;
    }
    ship->TakeHit(Hit::Of(Damage, HitSource::Contact).At(ship->transform()->Position()).From(gameObject()));
}

// --- the chain --------------------------------------------------------------------------

void ChainController::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("chainObject", chainObject);
    v("attacker", attacker);
    v("hangPoint", hangPoint);
    v("oneAttackTime", oneAttackTime, 0.05f, 60.0f);
    v("oneAttackDelayTime", oneAttackDelayTime, 0.0f, 60.0f);
    v("_chainLength", _chainLength, 0.01f, 10.0f);
}

void ChainController::Awake() {
    // One link's height is the height of the link's picture.
    if (Template* t = chainObject.Get())
        if (const GameObject* proto = t->Prototype()) {
            auto* sprite = proto->GetComponentInChildren<SpriteRenderer>(true);
            if (sprite && sprite->size.y > 0)
                _chainLength = sprite->size.y * std::fabs(sprite->transform()->LocalScale().y) *
                               std::fabs(proto->transform()->LocalScale().y);
        }
}

void ChainController::OnDestroy() { ClearLinks(); }

Vector3 ChainController::Anchor() const {
    if (Transform* h = hangPoint.Get()) return h->Position();
    return transform()->Position();
}

float ChainController::HeadDistance() const {
    Transform* head = attacker.Get();
    return head ? PlanarDistance(head->Position(), Anchor()) : 0.0f;
}

int ChainController::CalcXSign() const {
    Transform* head = attacker.Get();
    return !head || head->Position().x >= Anchor().x ? 1 : -1;
}

int ChainController::CalcYSign() const {
    Transform* head = attacker.Get();
    return !head || head->Position().y >= Anchor().y ? 1 : -1;
}

GameObject* ChainController::SpawnLink(Vector3 position) {
    GameObject* link = Instantiate(chainObject, position, transform()->Rotation(), transform());
    if (link) link->SetActive(true);
    return link;
}

GameObject* ChainController::AddChain(Vector3 position) {
    GameObject* link = SpawnLink(position);
    if (!link) return nullptr;
    link->transform()->SetPosition(link->transform()->Position() + link->transform()->Down() * _chainLength);
    chains.push_back(link);
    return link;
}

void ChainController::RemoveLastLink() {
    if (chains.empty()) return;
    if (GameObject* go = chains.back().Get()) Destroy(go);
    chains.pop_back();
}

void ChainController::ClearLinks() {
    while (!chains.empty()) RemoveLastLink();
    if (GameObject* dot = firstDot_.Get()) Destroy(dot);
    firstDot_.Reset();
}

void ChainController::Attack(Transform* target) {
    if (target) Attack(target->Position());
}

void ChainController::Attack(Vector3 target) {
    Transform* head = attacker.Get();
    if (!head) return;
    if (attacking_) {   // a new throw cuts the old one off: its links go with it
        StopRoutine(routine_);
        ClearLinks();
    }
    head->SetPosition(Anchor());
    head->SetRotation(transform()->Rotation());
    const float radius = PlanarDistance(target, Anchor()) + 0.5f;
    routine_ = StartRoutine(ChainRoutine(radius, oneAttackTime, oneAttackDelayTime));
}

Routine ChainController::ChainRoutine(float radius, float attackTime, float delayTime) {
    attacking_ = true;
    reach_ = radius;
    // The head goes out in a third of the moving time and comes back in the rest, one step a frame.
    const float moving = std::max(attackTime - delayTime, 0.01f);
    const float outSteps = std::max(moving / 3 * 100, 1.0f);
    const float backSteps = std::max((moving - moving / 3) * 100, 1.0f);
    const float e1 = (radius - HeadDistance()) / outSteps;
    const float e2 = radius / backSteps;
    firstDot_ = SpawnLink(Anchor());

    auto headGone = [this] { return !attacker.Get(); };
    int steps = 0;
    // Out: the head, then links up to it.
    while (e1 > 0 && HeadDistance() < radius && ++steps < MAX_CHAIN_STEPS) {
        Transform* head = attacker.Get();
        head->SetPosition(head->Position() + head->Down() * e1);
        co_await Wait(0.002f);
        if (headGone()) break;
        while (HeadDistance() > _chainLength * float(chains.size()))
            if (!AddChain(chains.empty() ? Anchor() : chains.back()->transform()->Position())) break;
    }
    if (!headGone()) co_await Wait(delayTime);

    // Back: until the head passes the anchor (a side of its offset from the anchor flips).
    if (!headGone()) {
        const Vector3 start = attacker->Position() - Anchor();
        const bool watchX = std::fabs(start.x) > SIDE_EPSILON, watchY = std::fabs(start.y) > SIDE_EPSILON;
        const int sx = CalcXSign(), sy = CalcYSign();
        const Vector3 out = start;   // the head is past the anchor once its offset turns against this
        steps = 0;
        for (;;) {
            Transform* head = attacker.Get();
            head->SetPosition(head->Position() + head->Up() * e2);
            co_await Wait(0.005f);
            if (headGone()) break;
            while (!chains.empty() && HeadDistance() < _chainLength * float(chains.size())) RemoveLastLink();
            Vector3 now = attacker->Position() - Anchor();
            bool flipped = (watchX && CalcXSign() != sx) || (watchY && CalcYSign() != sy) ||
                           now.x * out.x + now.y * out.y <= 0 || ++steps >= MAX_CHAIN_STEPS;
            if (flipped) {
                attacker->SetPosition(Anchor());
                break;
            }
        }
    }
    // A head destroyed mid-throw ends it: nothing is left hanging in the air.
    if (headGone()) ClearLinks();
    if (GameObject* dot = firstDot_.Get()) Destroy(dot);
    firstDot_.Reset();
    attacking_ = false;
    reach_ = 0;
}

// --- the arm ----------------------------------------------------------------------------

void KhoanMay::Fields(FieldVisitor& v) {
    BaseBossWeapon::Fields(v);
    v("rotateAngle", rotateAngle);
    v("rotateDelay", rotateDelay, 0.01f, 5.0f);
    v("chain", chain);
    v("attacker", attacker);
    v("delayTime", delayTime, 0.0f, 60.0f);
    v("shell", shell);
    v("attackSFX", attackSFX);
    v("attackRadius", attackRadius);
}

BaseShell* KhoanMay::Shell() const {
    if (BaseShell* s = shell.Get()) return s;
    return gameObject()->GetComponentInParent<BaseShell>();
}

void KhoanMay::Start() {
    BaseBossWeapon::Start();
    if (!target)
        if (Player* p = Ship()) target = p->transform();
    if (Difficulty > 0) {
        Damage *= Difficulty;
        if (auto* a = attacker.Get()) a->Damage = Damage;
    }
}

float KhoanMay::AimAngle(Vector3 from, Vector3 to) {
    return std::atan2(to.x - from.x, from.y - to.y - 1) * Rad2Deg;
}

void KhoanMay::StartAttack() {
    ChainController* c = chain.Get();
    Transform* t = target.Get();
    if (!t)
        if (Player* p = Ship()) t = p->transform();
    if (c && t) c->Attack(t);
}

Routine KhoanMay::RotateToTarget(float rotateTime) {
    const float end = Time::time + rotateTime;
    while (Time::time < end) {
        if (Transform* t = target.Get()) {
            rotateAngle = AimAngle(transform()->Position(), t->Position());
            Tween::RotateZ(transform(), rotateAngle - 90, rotateDelay).SetTarget(transform());
        }
        co_await Wait(rotateDelay);
    }
}

Routine KhoanMay::AttackCoroutine() {
    if (!CheckPlayingState()) co_return;
    if (delayTime > AttackTime) {
        // Content error. Handing back to the move state keeps the fight going instead of leaving
        // the boss in its attack state for good.
        Log::Error("ERROR");
        if (BaseShell* s = Shell()) s->ChangeState(s->moveState.get());
        co_return;
    }
    const float end = Time::time + AttackTime;
    const float recover = delayTime + 0.5f;
    // The end time is read before each cycle: a short AttackTime still runs one whole cycle.
    while (Time::time < end && gameObject()->ActiveInHierarchy()) {
        const float began = Time::time;
        StartRoutine(RotateToTarget(1));
        co_await Wait(0.5f);
        if (auto* a = anim.Get()) a->StartKhoanMayAttackAnim();
        if (!attackSFX.Empty())
            if (auto* m = MusicsManager::Instance.Get()) m->PlayOneShot(attackSFX, SourceAudio::Sound);
        co_await Wait(2);
        if (auto* a = anim.Get()) a->EndKhoanMayAttackAnim();
        co_await Wait(recover);
        Log::Info("KHOAN MAY ATK TIME :{}", Time::time - began);
    }
    Tween::RotateZ(transform(), REST_ANGLE, 0.5f).SetTarget(transform());
    co_await Wait(0.5f);
    if (BaseShell* s = Shell()) s->ChangeState(s->moveState.get());
}

}  // namespace sw

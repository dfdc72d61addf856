/*
 * Runs a bullet pattern with a warning, and passes limb contacts on to the boss. Attack grows the
 * glow, waits, fires its volleys with headings from BulletAngle, and ends with BackToMove.
 * BossPartCollider works apart from it.
 */
#include "bosses/EyeBoss.h"

#include <algorithm>
#include <cmath>

#include "bosses/BaseShell.h"
#include "bosses/BossCore.h"
#include "player/Player.h"
#include "player/PlayerShipLoader.h"
#include "platform/Tween.h"
#include "projectiles/Contacts.h"

namespace sw {

SW_REGISTER_COMPONENT(EyeBossAttack);
SW_REGISTER_COMPONENT(BossPartCollider);

void EyeBossAttack::Fields(FieldVisitor& v) {
    BaseAttack::Fields(v);
    v("muzzle", muzzle);
    v("telegraph", telegraph);
    v("windUp", windUp);
    v("volleys", volleys);
    v("interval", interval);
    v("count", count);
    v("spread", spread);
    v("aimed", aimed);
    v("turnPerVolley", turnPerVolley);
    v("recover", recover);
}

void EyeBossAttack::Start() {
    if (auto* t = telegraph.Get()) t->SetLocalScale(Vector3(0, 0, 0));
}

// A fan fills both edges, hence count - 1: centre 0, spread 60, count 5 gives -30, -15, 0, 15, 30.
// A ring divides by count, or its last bullet would land on the first: 4 bullets give 0, 90, 180,
// 270.
float EyeBossAttack::BulletAngle(float centre, float spread, int k, int count) {
    if (count <= 1) return centre;
    if (spread >= 360) return centre + 360.0f * float(k) / float(count);
    return centre - spread / 2 + spread * float(k) / float(count - 1);
}

Routine EyeBossAttack::Attack() {
    Transform* from = muzzle ? muzzle.Get() : transform();
    if (auto* t = telegraph.Get()) {
        t->SetLocalScale(Vector3(0, 0, 0));
        Tween::Scale(t, Vector3(1, 1, 1), std::max(windUp, 0.5f)).SetEase(Ease::Linear).SetTarget(t);
    }
    co_await Wait(std::max(windUp, 0.5f));
    for (int v = 0; v < volleys; ++v) {
        float centre = turnPerVolley * float(v);
        // The ship's position is read anew for each volley and added to the turn; with no ship
        // only the turn remains.
        if (aimed)
            if (auto* loader = PlayerShipLoader::Instance.Get())
                if (auto* p = loader->GetPlayer())
                    centre += BaseCore::AimAngle(from->Position(), p->transform()->Position());
        for (int k = 0; k < count; ++k) SpawnArmed(bulletObject, from->Position(), BulletAngle(centre, spread, k, count));
        // Also waited after the last volley, so recover starts one interval later.
        co_await Wait(interval);
    }
    if (auto* t = telegraph.Get()) Tween::Scale(t, Vector3(0, 0, 0), 0.2f).SetTarget(t);
    co_await Wait(recover);
    BackToMove();
}

void BossPartCollider::OnTriggerEnter2D(Collider2D* other) {
    GameObject* go = ContactObject(other);
    if (!go) return;
    Transform* parent = transform()->Parent();
    if (!parent) return;
    if (auto* shell = parent->gameObject()->GetComponentInParent<BaseShell>()) shell->OnContact(go);
}

}  // namespace sw

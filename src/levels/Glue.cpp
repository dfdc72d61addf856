/*
 * Helpers that let game code spawn templates, borrow pooled effects, query colliders and start
 * tweens through plain functions taking general pointers such as Component*, which are cast to the
 * concrete type inside. Most of them accept null or a component of another type and then do
 * nothing or return null, zero or false. Pooled objects come from the scene's ObjectPool when
 * there is one, otherwise from lists kept in a world service and filled through TakeFromPool and
 * SpawnTemplate. The tween helpers tie their sequences and value tweens to a target object, so
 * that a later call can find and stop them.
 */
#include "levels/Glue.h"

#include <algorithm>

#include "platform/Input.h"
#include "platform/ParticleSystem.h"
#include "platform/Physics2D.h"
#include "platform/Renderers.h"
#include "platform/Resources.h"
#include "platform/Template.h"
#include "platform/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#if __has_include("core/Utilities.h")
#include "core/Utilities.h"
// Defined only when the pool's header exists; without it the Pooled functions go straight to the
// fallback lists and SetHiderVisible does nothing.
#define SW_HAS_POOL 1
#endif

namespace sw {

// Gives null both for an empty path and for a template that fails to load, so callers must check
// the result.
GameObject* SpawnTemplate(const std::string& path, Vector3 position, float eulerZ, Transform* parent) {
    if (path.empty()) return nullptr;
    auto t = Resources::Load<Template>(path);
    if (!t) return nullptr;
    Quaternion rot = EulerToQuat(Vector3(0, 0, eulerZ));
    return Instantiate(*t, position, rot, parent);
}

namespace {
// Pools the scene's ObjectPool does not hold (or all of them, in a scene without one): grown
// from fixed templates on first use, up to a cap, kept for the world's life.
struct FallbackPools : WorldService {
    std::vector<Ref<GameObject>> hitFx, popups, superBullets;
};
constexpr const char* HIT_FX_TEMPLATE = "templates/fx/HitFx";
constexpr const char* DAMAGE_POPUP_TEMPLATE = "templates/fx/DamagePopup";
constexpr const char* SUPER_BULLET_TEMPLATE = "templates/bullets/SuperXuyenPhaBullet";
// The cap holds for each list separately, so the three lists together can reach 72 objects.
constexpr int FALLBACK_POOL_MAX = 24;

// The member pointer picks which of the service's lists to use. A missing template returns null
// before the service is asked for.
GameObject* FromFallback(std::vector<Ref<GameObject>> FallbackPools::*list, const char* path) {
    if (!Resources::Exists(path)) return nullptr;
    auto& pools = World::Get().Service<FallbackPools>();
    return TakeFromPool(pools.*list, path, FALLBACK_POOL_MAX, nullptr);
}
}  // namespace

GameObject* PooledHitFx() {
#ifdef SW_HAS_POOL
    // A scene pool's answer is final: if it gives null, the fallback list is not tried.
    if (auto* p = ObjectPool::Instance.Get()) return p->GetHitFxPooledObject();
#endif
    return FromFallback(&FallbackPools::hitFx, HIT_FX_TEMPLATE);
}
GameObject* PooledDamagePopup() {
#ifdef SW_HAS_POOL
    if (auto* p = ObjectPool::Instance.Get()) return p->GetDamagePopupPooled();
#endif
    return FromFallback(&FallbackPools::popups, DAMAGE_POPUP_TEMPLATE);
}
GameObject* PooledSuperBullet() {
#ifdef SW_HAS_POOL
    if (auto* p = ObjectPool::Instance.Get()) return p->GetSuperXuyenPhaBullet();
#endif
    return FromFallback(&FallbackPools::superBullets, SUPER_BULLET_TEMPLATE);
}

// The object comes back inactive and is not marked as taken, so the caller must activate it before
// asking again or the same one is returned. The caller must also place it: a reused object is
// still where it was left, a new one at y = -100.
GameObject* TakeFromPool(std::vector<Ref<GameObject>>& pool, const std::string& templatePath, int max, Transform* parent) {
    for (auto& r : pool)
        if (r && !r->ActiveSelf() && !r->IsDestroying()) return r.Get();
    // Dead references go before the count, otherwise destroyed objects would use up the cap. With
    // max 24, 24 entries and 3 of them dead, 21 remain and a new one may be spawned.
    pool.erase(std::remove_if(pool.begin(), pool.end(), [](const Ref<GameObject>& r) { return !r; }), pool.end());
    if (int(pool.size()) >= max) return nullptr;
    GameObject* go = SpawnTemplate(templatePath, Vector3(0, -100, 0), 0, parent);
    if (!go) return nullptr;
    go->SetActive(false);
    pool.push_back(go);
    return go;
}

void SetHiderVisible(GameObject* ship, bool on) {
#ifdef SW_HAS_POOL
    if (ship)
        if (auto* h = ship->GetComponent<HideObjects>()) h->SetVisible(on);
#else
    (void)ship; (void)on;
#endif
}

GameObject* CloneObject(GameObject* original) {
    if (!original) return nullptr;
    return Instantiate(original, original->transform()->Parent());
}

bool LoadRecordFields(const std::string& path, std::function<void(FieldVisitor&)> fields) {
    // The holder carries the function through the void* argument of a captureless callback. It
    // points at this call's own parameter, so it is valid only until the function returns.
    struct Holder { std::function<void(FieldVisitor&)>* f; };
    Holder h{&fields};
    return Resources::ReadRecord(path, &h, [](void* p, FieldVisitor& v) { (*static_cast<Holder*>(p)->f)(v); });
}

GameObject* ContactObject(Collider2D* other) { return other ? other->gameObject() : nullptr; }

Behaviour* FindCollider(GameObject* go) { return go ? go->GetComponent<Collider2D>() : nullptr; }

// Only the collider's own object is compared with ignore, so a collider on a child of the ignored
// object still counts as a hit.
GameObject* OverlapFirst(Vector2 centre, float radius, uint32_t layerMask, GameObject* ignore) {
    for (Collider2D* c : Physics2D::OverlapCircleAll(centre, radius, layerMask))
        if (c->gameObject() != ignore) return c->gameObject();
    return nullptr;
}

float CircleRadius(GameObject* go) {
    if (go)
        if (auto* c = go->GetComponent<CircleCollider2D>()) return c->Radius();
    return 0;
}

bool ColliderContains(GameObject* go, Vector2 p) {
    if (!go) return false;
    for (auto* c : go->GetComponents<Collider2D>())
        if (c->enabled() && c->OverlapPoint(p)) return true;
    return false;
}

// --- particles and trails ---

Component* FindParticle(GameObject* go) {
    return go ? go->GetComponentInChildren<ParticleSystem>() : nullptr;
}
void PlayParticle(Component* particle) {
    if (auto* p = dynamic_cast<ParticleSystem*>(particle)) p->Play();
}
void StopParticle(Component* particle) {
    if (auto* p = dynamic_cast<ParticleSystem*>(particle)) p->Stop();
}
void ClearTrail(Component* trail) {
    if (auto* t = dynamic_cast<TrailRenderer*>(trail)) t->Clear();
}
// A trail is also cleared when switched off, so no old streak remains. Any other Behaviour has its
// whole game object switched instead.
void SetEmitting(Component* trail, bool on) {
    if (auto* t = dynamic_cast<TrailRenderer*>(trail)) {
        t->emitting = on;
        t->SetEnabled(on);
        if (!on) t->Clear();
    } else if (auto* b = dynamic_cast<Behaviour*>(trail)) {
        b->gameObject()->SetActive(on);
    }
}

// --- tweens ---

void TweenMove(Transform* t, Vector3 target, float duration, bool linear) {
    if (!t) return;
    if (duration <= 0) {
        t->SetPosition(target);
        return;
    }
    auto tw = Tween::Move(t, target, duration);
    if (linear) tw.SetEase(Ease::Linear);
}
void TweenLocalY(Transform* t, float y, float duration, bool linear) {
    if (!t) return;
    auto tw = Tween::LocalMoveY(t, y, duration);
    if (linear) tw.SetEase(Ease::Linear);
}
void TweenRotateZ(Transform* t, float z, float duration) {
    if (t) Tween::RotateZ(t, z, duration);
}
void TweenScale(Transform* t, Vector3 scale, float duration, bool outBack) {
    if (!t) return;
    auto tw = Tween::Scale(t, scale, duration);
    if (outBack) tw.SetEase(Ease::OutBack);
}
// Reaches tweens whose target is this Transform; TweenFill and TweenGroupAlpha register the image
// or group instead.
void KillTweens(Transform* t) {
    if (t) Tween::KillTarget(t);
}
// False means nothing was started and onComplete was not registered, so a caller waiting for the
// end must carry on by itself. A named child without a path falls back to the object's own.
bool PlayPath(GameObject* go, const std::string& name, std::function<void()> onComplete) {
    if (!go) return false;
    PathAnimation* chosen = nullptr;
    // A named path lives on a child of that name; otherwise the object's own first path.
    if (!name.empty())
        for (Transform* c : go->transform()->Children())
            if (c->gameObject()->Name() == name) chosen = c->gameObject()->GetComponent<PathAnimation>();
    if (!chosen) chosen = go->GetComponent<PathAnimation>();
    if (!chosen) return false;
    if (onComplete) chosen->onComplete.Add(std::move(onComplete), go);
    chosen->Play();
    return true;
}
void RecoilSprite(Transform* sprite) {
    if (!sprite) return;
    // Rewinding must come before killing, while the earlier tween still exists. The reset to the
    // local origin then keeps rapid shots from adding up their offsets, and assumes that the
    // sprite rests there.
    Tween::RewindTarget(sprite);
    Tween::KillTarget(sprite);
    sprite->SetLocalPosition(Vector3(0, 0, 0));
    Sequence s = Sequence::Create();
    s.Append(Tween::LocalMoveY(sprite, 0.5f, 0.1f)).Append(Tween::LocalMoveY(sprite, 0, 0.1f));
    s.SetTarget(sprite);
}
// Ends at scale 1 whatever the scale was before. With to = 1.2 and half = 0.1 it grows for 0.1 and
// shrinks for 0.1.
void PunchScale(Transform* t, float to, float half) {
    if (!t) return;
    Sequence s = Sequence::Create();
    s.Append(Tween::Scale(t, to, half)).Append(Tween::Scale(t, 1.0f, half));
    s.SetTarget(t);
}

// --- interface ---

int UIElementsUnder(Vector2 screenPoint) { return Input::UIElementsUnder(screenPoint); }

void TweenFill(Component* image, float from, float to, float duration) {
    auto* img = dynamic_cast<Image*>(image);
    if (!img) return;
    img->SetFillAmount(from);
    // The tween can outlive the image, so both lambdas check a Ref rather than keep the raw
    // pointer.
    Ref<Image> ref = img;
    Tween::To([ref] { return ref ? ref->fillAmount : 0.0f; },
              [ref](float v) { if (ref) ref->SetFillAmount(v); }, to, duration)
        .SetEase(Ease::Linear)
        .SetTarget(img);
}
void SetGroupAlpha(Component* group, float alpha) {
    if (auto* g = dynamic_cast<CanvasGroup*>(group)) g->alpha = alpha;
}
// Starts from the group's current alpha, unlike TweenFill, which first jumps to its from value.
void TweenGroupAlpha(Component* group, float alpha, float duration) {
    auto* g = dynamic_cast<CanvasGroup*>(group);
    if (!g) return;
    Ref<CanvasGroup> ref = g;
    Tween::To([ref] { return ref ? ref->alpha : 0.0f; }, [ref](float v) { if (ref) ref->alpha = v; }, alpha, duration)
        .SetTarget(g);
}

}  // namespace sw

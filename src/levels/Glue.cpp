#include "levels/Glue.h"

#include <algorithm>

#if __has_include("platform/Physics2D.h")
#include "platform/Physics2D.h"
#define SW_HAS_PHYSICS 1
#endif
#if __has_include("core/ObjectPool.h")
#include "core/ObjectPool.h"
#define SW_HAS_POOL 1
#endif
#if __has_include("core/HideObjects.h")
#include "core/HideObjects.h"
#define SW_HAS_HIDER 1
#endif
#if __has_include("platform/Template.h")
#include "platform/Template.h"
#define SW_HAS_TEMPLATES 1
#endif

namespace sw {

GameObject* SpawnTemplate(const std::string& path, Vector3 position, float eulerZ, Transform* parent) {
    if (path.empty()) return nullptr;
#ifdef SW_HAS_TEMPLATES
    auto t = Resources::Load<Template>(path);
    if (!t) return nullptr;
    Quaternion rot = EulerToQuat(Vector3(0, 0, eulerZ));
    return Instantiate(*t, position, rot, parent);
#else
    (void)position; (void)eulerZ; (void)parent;
    Log::Error("cannot spawn '{}': no template loader in this build", path);
    return nullptr;
#endif
}

GameObject* PooledHitFx() {
#ifdef SW_HAS_POOL
    if (auto* p = ObjectPool::Instance.Get()) return p->GetHitFxPooledObject();
#endif
    return nullptr;
}
GameObject* PooledDamagePopup() {
#ifdef SW_HAS_POOL
    if (auto* p = ObjectPool::Instance.Get()) return p->GetDamagePopupPooled();
#endif
    return nullptr;
}
GameObject* PooledSuperBullet() {
#ifdef SW_HAS_POOL
    if (auto* p = ObjectPool::Instance.Get()) return p->GetSuperXuyenPhaBullet();
#endif
    return nullptr;
}

GameObject* TakeFromPool(std::vector<Ref<GameObject>>& pool, const std::string& templatePath, int max, Transform* parent) {
    for (auto& r : pool)
        if (r && !r->ActiveInHierarchy() && !r->IsDestroying()) return r.Get();
    pool.erase(std::remove_if(pool.begin(), pool.end(), [](const Ref<GameObject>& r) { return !r; }), pool.end());
    if (int(pool.size()) >= max) return nullptr;
    GameObject* go = SpawnTemplate(templatePath, Vector3(0, -100, 0), 0, parent);
    if (!go) return nullptr;
    go->SetActive(false);
    pool.push_back(go);
    return go;
}

void SetHiderVisible(GameObject* ship, bool on) {
#ifdef SW_HAS_HIDER
    if (ship)
        if (auto* h = ship->GetComponent<HideObjects>()) h->SetVisible(on);
#else
    (void)ship; (void)on;
#endif
}

GameObject* CloneObject(GameObject* original) {
    if (!original) return nullptr;
#ifdef SW_HAS_TEMPLATES
    return Instantiate(original, original->transform()->Parent());
#else
    return nullptr;
#endif
}

bool LoadRecordFields(const std::string& path, std::function<void(FieldVisitor&)> fields) {
#ifdef SW_HAS_TEMPLATES
    struct Holder { std::function<void(FieldVisitor&)>* f; };
    Holder h{&fields};
    return Resources::ReadRecord(path, &h, [](void* p, FieldVisitor& v) { (*static_cast<Holder*>(p)->f)(v); });
#else
    (void)path; (void)fields;
    return false;
#endif
}

GameObject* ContactObject(Collider2D* other) {
#ifdef SW_HAS_PHYSICS
    return other ? other->gameObject() : nullptr;
#else
    (void)other;
    return nullptr;
#endif
}

Behaviour* FindCollider(GameObject* go) {
#ifdef SW_HAS_PHYSICS
    return go ? go->GetComponent<Collider2D>() : nullptr;
#else
    (void)go;
    return nullptr;
#endif
}

GameObject* OverlapFirst(Vector2 centre, float radius, uint32_t layerMask, GameObject* ignore) {
#ifdef SW_HAS_PHYSICS
    for (Collider2D* c : Physics2D::OverlapCircleAll(centre, radius, layerMask))
        if (c->gameObject() != ignore) return c->gameObject();
#else
    (void)centre; (void)radius; (void)layerMask; (void)ignore;
#endif
    return nullptr;
}

float CircleRadius(GameObject* go) {
#ifdef SW_HAS_PHYSICS
    if (go)
        if (auto* c = go->GetComponent<CircleCollider2D>()) return c->Radius();
#else
    (void)go;
#endif
    return 0;
}

bool ColliderContains(GameObject* go, Vector2 p) {
#ifdef SW_HAS_PHYSICS
    if (!go) return false;
    for (auto* c : go->GetComponents<Collider2D>())
        if (c->enabled() && c->OverlapPoint(p)) return true;
#else
    (void)go; (void)p;
#endif
    return false;
}

// Particles and trails arrive with the renderer.
Component* FindParticle(GameObject*) { return nullptr; }
void PlayParticle(Component*) {}
void StopParticle(Component*) {}
void ClearTrail(Component*) {}
void SetEmitting(Component*, bool) {}

// Until the tween engine is in the build, moves complete at once.
void TweenMove(Transform* t, Vector3 target, float, bool) { if (t) t->SetPosition(target); }
void TweenLocalY(Transform* t, float y, float, bool) {
    if (!t) return;
    Vector3 p = t->LocalPosition();
    t->SetLocalPosition(Vector3(p.x, y, p.z));
}
void TweenRotateZ(Transform* t, float z, float) { if (t) t->SetEulerAngles(Vector3(0, 0, z)); }
void TweenScale(Transform* t, Vector3 scale, float, bool) { if (t) t->SetLocalScale(scale); }
void KillTweens(Transform*) {}
bool PlayPath(GameObject*, const std::string&, std::function<void()>) { return false; }
void RecoilSprite(Transform* sprite) { if (sprite) sprite->SetLocalPosition(Vector3(0, 0, 0)); }
void PunchScale(Transform*, float, float) {}

int UIElementsUnder(Vector2) { return 0; }
void TweenFill(Component*, float, float, float) {}
void SetGroupAlpha(Component*, float) {}
void TweenGroupAlpha(Component*, float, float) {}

}  // namespace sw

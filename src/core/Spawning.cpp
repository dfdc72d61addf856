/*
 * Makes copies of templates and live objects, and hands out pooled ones for effects and bullets.
 * The Pooled functions ask the scene's ObjectPool, and only in a scene without one use lists that
 * grow on demand. A pooled object is handed out inactive: the caller activates it, and
 * deactivating it later is what makes it free again.
 */
#include "core/Spawning.h"

#include <algorithm>

#include "core/Utilities.h"
#include "platform/Resources.h"
#include "platform/Template.h"

namespace sw {

GameObject* SpawnTemplate(const std::string& path, Vector3 position, float eulerZ, Transform* parent) {
    if (path.empty()) return nullptr;
    auto t = Resources::Load<Template>(path);
    if (!t) return nullptr;
    Quaternion rot = EulerToQuat(Vector3(0, 0, eulerZ));
    return Instantiate(*t, position, rot, parent);
}

GameObject* CloneObject(GameObject* original) {
    if (!original) return nullptr;
    return Instantiate(original, original->transform()->Parent());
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
constexpr int FALLBACK_POOL_MAX = 24;

// The member pointer picks the list, so one function serves all three pools.
GameObject* FromFallback(std::vector<Ref<GameObject>> FallbackPools::*list, const char* path) {
    if (!Resources::Exists(path)) return nullptr;
    auto& pools = World::Get().Service<FallbackPools>();
    return TakeFromPool(pools.*list, path, FALLBACK_POOL_MAX, nullptr);
}
}  // namespace

GameObject* PooledHitFx() {
    // An existing pool has the last word: when it returns null, the fallback is not tried.
    if (auto* p = ObjectPool::Instance.Get()) return p->GetHitFxPooledObject();
    return FromFallback(&FallbackPools::hitFx, HIT_FX_TEMPLATE);
}
GameObject* PooledDamagePopup() {
    if (auto* p = ObjectPool::Instance.Get()) return p->GetDamagePopupPooled();
    return FromFallback(&FallbackPools::popups, DAMAGE_POPUP_TEMPLATE);
}
GameObject* PooledSuperBullet() {
    if (auto* p = ObjectPool::Instance.Get()) return p->GetSuperXuyenPhaBullet();
    return FromFallback(&FallbackPools::superBullets, SUPER_BULLET_TEMPLATE);
}

GameObject* TakeFromPool(std::vector<Ref<GameObject>>& pool, const std::string& templatePath, int max, Transform* parent) {
    for (auto& r : pool)
        if (r && !r->ActiveSelf() && !r->IsDestroying()) return r.Get();
    // Reached only when no copy is free. References to destroyed objects go first, so they do not
    // count towards `max`.
    pool.erase(std::remove_if(pool.begin(), pool.end(), [](const Ref<GameObject>& r) { return !r; }), pool.end());
    if (int(pool.size()) >= max) return nullptr;
    GameObject* go = SpawnTemplate(templatePath, Vector3(0, -100, 0), 0, parent);
    if (!go) return nullptr;
    // A new copy is handed out inactive like a reused one, so callers treat both alike. Until it
    // is activated, the next call can return the same object.
    go->SetActive(false);
    pool.push_back(go);
    return go;
}

}  // namespace sw

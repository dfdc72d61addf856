#pragma once
// Copies of templates and live objects, and the pools that reuse them. Each helper is safe to call
// with a null target and then does nothing.
#include <string>
#include <vector>

#include "platform/Engine.h"

namespace sw {

// A copy of the template at `path` at position with Euler z (degrees), under parent (null: scene
// root). Null, with the loader's error logged, when the template cannot be loaded.
GameObject* SpawnTemplate(const std::string& path, Vector3 position, float eulerZ = 0, Transform* parent = nullptr);
// The same for a template field (an empty field spawns nothing, quietly).
inline GameObject* SpawnTemplate(const AssetRef<Template>& t, Vector3 position, float eulerZ = 0,
                                 Transform* parent = nullptr) {
    return t.Empty() ? nullptr : SpawnTemplate(t.path, position, eulerZ, parent);
}
inline GameObject* SpawnTemplate(const char* path, Vector3 position, float eulerZ = 0, Transform* parent = nullptr) {
    return SpawnTemplate(std::string(path), position, eulerZ, parent);
}
// A copy of a live object, same parent.
GameObject* CloneObject(GameObject* original);

// Pooled objects (hit effects, damage numbers, the ships' bullets); null when all are in use or
// the scene has no pool.
GameObject* PooledHitFx();
GameObject* PooledDamagePopup();
GameObject* PooledSuperBullet();
// An inactive object of `pool`, growing it from `templatePath` up to `max` copies.
GameObject* TakeFromPool(std::vector<Ref<GameObject>>& pool, const std::string& templatePath, int max, Transform* parent);

}  // namespace sw

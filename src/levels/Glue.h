#pragma once
// Where gameplay code meets the engine's content, physics, tween, particle and interface
// services. Each helper is safe to call with a null target (or one of another kind) and then
// does nothing.
#include <functional>
#include <string>
#include <vector>

#include "platform/Engine.h"

namespace sw {

class Collider2D;

// A copy of the template at `path` at position with Euler z (degrees), under parent (null: scene
// root). Null, with the loader's error logged, when the template cannot be loaded.
GameObject* SpawnTemplate(const std::string& path, Vector3 position, float eulerZ = 0, Transform* parent = nullptr);
// A copy of a live object, same parent.
GameObject* CloneObject(GameObject* original);
// Reads a data record (a struct with Fields()) from a JSON asset; false when it cannot.
bool LoadRecordFields(const std::string& path, std::function<void(FieldVisitor&)> fields);
template <class T> bool LoadRecord(const std::string& path, T& record) {
    return LoadRecordFields(path, [&record](FieldVisitor& v) { record.Fields(v); });
}

// Pooled objects (hit effects, damage numbers, the ships' bullets); null when all are in use or
// the scene has no pool.
GameObject* PooledHitFx();
GameObject* PooledDamagePopup();
GameObject* PooledSuperBullet();
// An inactive object of `pool`, growing it from `templatePath` up to `max` copies.
GameObject* TakeFromPool(std::vector<Ref<GameObject>>& pool, const std::string& templatePath, int max, Transform* parent);
// Shows or hides a ship's extra visuals (its HideObjects, when it has one).
void SetHiderVisible(GameObject* ship, bool on);

// The object a trigger contact came from.
GameObject* ContactObject(Collider2D* other);
Behaviour* FindCollider(GameObject* go);
// The nearest collider's object overlapping the circle on the layers of mask (null: none).
GameObject* OverlapFirst(Vector2 centre, float radius, uint32_t layerMask, GameObject* ignore = nullptr);
// The radius of the object's circle collider (0 when it has none).
float CircleRadius(GameObject* go);
// True when the world point lies inside one of the object's colliders.
bool ColliderContains(GameObject* go, Vector2 worldPoint);

// Particles and trails (null-safe).
Component* FindParticle(GameObject* go);
void PlayParticle(Component* particle);
void StopParticle(Component* particle);
void ClearTrail(Component* trail);
void SetEmitting(Component* trail, bool on);

// Tweens (default out-quad ease unless linear). Durations in scaled seconds.
void TweenMove(Transform* t, Vector3 target, float duration, bool linear = false);
void TweenLocalY(Transform* t, float y, float duration, bool linear = false);
void TweenRotateZ(Transform* t, float z, float duration);
void TweenScale(Transform* t, Vector3 scale, float duration, bool outBack = false);
void KillTweens(Transform* t);
// Plays the path animation of the object (named, or its first); false when it has none.
bool PlayPath(GameObject* go, const std::string& name, std::function<void()> onComplete);
// Hit recoil of a sprite child: up 0.5 and back in 0.1 s each.
void RecoilSprite(Transform* sprite);
// Scale up to `to` and back to 1 in `half` seconds each.
void PunchScale(Transform* t, float to, float half);

// Interface pieces (null-safe).
int UIElementsUnder(Vector2 screenPoint);
void TweenFill(Component* image, float from, float to, float duration);
void SetGroupAlpha(Component* group, float alpha);
void TweenGroupAlpha(Component* group, float alpha, float duration);

}  // namespace sw

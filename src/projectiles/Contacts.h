#pragma once
// Trigger contacts and overlap queries as gameplay code asks them. Each helper is safe to call
// with a null target and then does nothing.
#include <cstdint>

#include "platform/Engine.h"

namespace sw {

class Collider2D;

// The object a trigger contact came from.
GameObject* ContactObject(Collider2D* other);
Collider2D* FindCollider(GameObject* go);
// The nearest collider's object overlapping the circle on the layers of mask (null: none).
GameObject* OverlapFirst(Vector2 centre, float radius, uint32_t layerMask, GameObject* ignore = nullptr);
// The radius of the object's circle collider (0 when it has none).
float CircleRadius(GameObject* go);
// True when the world point lies inside one of the object's colliders.
bool ColliderContains(GameObject* go, Vector2 worldPoint);

}  // namespace sw

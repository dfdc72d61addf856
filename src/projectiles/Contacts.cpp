/*
 * Small collider queries that accept a null object and answer with null, 0 or false.
 */
#include "projectiles/Contacts.h"

#include "platform/Physics2D.h"

namespace sw {

GameObject* ContactObject(Collider2D* other) { return other ? other->gameObject() : nullptr; }

Collider2D* FindCollider(GameObject* go) { return go ? go->GetComponent<Collider2D>() : nullptr; }

GameObject* OverlapFirst(Vector2 centre, float radius, uint32_t layerMask, GameObject* ignore) {
    // Returns the first match in the order the physics query lists them; with no ignore object
    // nothing is skipped.
    for (Collider2D* c : Physics2D::OverlapCircleAll(centre, radius, layerMask))
        if (c->gameObject() != ignore) return c->gameObject();
    return nullptr;
}

float CircleRadius(GameObject* go) {
    // The collider's own radius, without the object's scale; callers multiply by it.
    if (go)
        if (auto* c = go->GetComponent<CircleCollider2D>()) return c->Radius();
    return 0;
}

bool ColliderContains(GameObject* go, Vector2 p) {
    if (!go) return false;
    // Checks each collider on the object, skipping disabled ones.
    for (auto* c : go->GetComponents<Collider2D>())
        if (c->enabled() && c->OverlapPoint(p)) return true;
    return false;
}

}  // namespace sw

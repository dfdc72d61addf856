#include "levels/Glue.h"

#if __has_include("platform/Physics2D.h")
#include "platform/Physics2D.h"
#define SW_HAS_PHYSICS 1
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

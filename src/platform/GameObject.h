#pragma once
// Scene objects: GameObject, its Transform and its Components.
//
// Lifecycle of a component (driven by World):
//   Awake      once, when its object is first active in the hierarchy
//   OnEnable   each time it becomes active and enabled
//   Start      once, before its first FixedUpdate/Update, on the frame after it was enabled
//              at the earliest when created during Update
//   FixedUpdate / Update / LateUpdate   while active and enabled
//   OnDisable  when it stops being active and enabled (also just before destruction)
//   OnDestroy  when destroyed, if it was ever awoken
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/Fields.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace sw {

class GameObject;
class Transform;
class Collider2D;
class Scene;
struct Routine;
struct RoutineHandle;

class Component : public Object {
public:
    static constexpr const char* StaticTypeName = "Component";
    ~Component() override;
    virtual const char* TypeName() const { return "Component"; }

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& Name() const;
    const std::string& Tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Designer-tuned fields; one list serves loading, cloning and inspection.
    virtual void Fields(FieldVisitor&) {}

    // Behaviours can be switched off; plain components are always enabled.
    virtual bool IsEnabled() const { return true; }
    bool IsActiveAndEnabled() const;

    // Hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter2D(Collider2D*) {}
    virtual void OnTriggerExit2D(Collider2D*) {}

    bool IsStarted() const { return started_; }
    bool IsAwoken() const { return awoken_; }

private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not since
    bool startQueued_ = false;
    int updateIndex_ = -1;        // slot in World's update list
};

// A component that can be enabled and disabled, and that can run routines.
class Behaviour : public Component {
public:
    static constexpr const char* StaticTypeName = "Behaviour";
    bool IsEnabled() const override { return enabled_; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    void Fields(FieldVisitor& v) override;

    // Runs the routine to its first wait at once. Routines stop when the owner is deactivated or
    // destroyed, never when it is only disabled.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

private:
    bool enabled_ = true;
};

// Position, rotation and scale in a parent/child hierarchy. Rotation is kept as a quaternion;
// Euler angles are degrees with z the 2D angle.
class Transform : public Component {
    SW_COMPONENT(Transform)
public:
    Transform* Parent() const { return parent_; }
    // worldPositionStays keeps the world pose (as when re-parenting in an editor).
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return int(children_.size()); }
    Transform* GetChild(int i) const { return children_.at(size_t(i)); }
    const std::vector<Transform*>& Children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    Transform* Find(std::string_view path) const;  // "Child/Grandchild"
    Transform* Root();
    bool IsChildOf(const Transform* other) const;   // true for itself too

    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p);
    Vector3 Position() const;
    void SetPosition(const Vector3& p);
    void SetPosition(const Vector2& p) { SetPosition(Vector3(p, Position().z)); }

    Quaternion LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 LocalEulerAngles() const { return QuatToEuler(localRotation_); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(EulerToQuat(e)); }
    Vector3 EulerAngles() const { return QuatToEuler(Rotation()); }
    void SetEulerAngles(const Vector3& e) { SetRotation(EulerToQuat(e)); }

    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s);
    Vector3 LossyScale() const;

    Vector3 Up() const { return TransformDirection({0, 1, 0}); }
    Vector3 Down() const { return -Up(); }
    Vector3 Right() const { return TransformDirection({1, 0, 0}); }

    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const;   // rotation only, unit length kept
    Vector3 InverseTransformDirection(const Vector3& d) const;
    void Translate(const Vector3& d, bool worldSpace = false);
    void Rotate(const Vector3& eulerDeg);                 // local-space rotation added

    const glm::mat4& LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

    void Fields(FieldVisitor& v) override;

    // Incremented on every change of this transform or an ancestor; renderers and colliders
    // compare it to skip work for still objects.
    uint32_t Version() const { return version_; }

protected:
    virtual void OnTransformChanged() {}

private:
    friend class GameObject;
    friend class World;
    void MarkDirty();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
    mutable glm::mat4 world_{1.0f};
    mutable bool dirty_ = true;
    uint32_t version_ = 0;
};

class GameObject : public Object {
public:
    // Objects are made through World (or Instantiate); they start in the active scene.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    Transform* transform() const { return transform_; }
    GameObject* gameObject() { return this; }

    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer) {
        if (layer != layer_) ++layerChanges_;
        layer_ = layer;
    }
    // Counts layer changes of every object; physics re-reads layers only when it moved.
    static uint64_t LayerChanges() { return layerChanges_; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Scene* GetScene() const { return scene_; }

    template <class T, class... A> T* AddComponent(A&&... args) {
        auto* c = new T(std::forward<A>(args)...);
        AttachComponent(std::unique_ptr<Component>(c));
        return c;
    }
    Component* AddComponentByName(std::string_view typeName);  // null for an unknown type
    // Replaces the plain Transform by a derived one (RectTransform), keeping the hierarchy and pose.
    template <class T> T* UseTransform() {
        auto* t = new T();
        ReplaceTransform(std::unique_ptr<Transform>(t));
        return t;
    }

    template <class T> T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = ComponentAs<T>(c.get()); t && !c->IsDestroying()) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = ComponentAs<T>(c.get()); t && !c->IsDestroying()) out.push_back(t);
        return out;
    }
    // Which of the classes Ts a component is: bit i set when it is a Ts[i]. The answer depends
    // only on the component's class, so it is worked out (by dynamic_cast) once per class and
    // kept: a failing cast walks the whole class tree comparing type names, which made scans over
    // every object of the world (FindObjectsOfType) slow.
    template <class... Ts> static uint32_t ComponentKinds(const Component* c) {
        static_assert(sizeof...(Ts) >= 1 && sizeof...(Ts) <= 32);
        struct Known { const std::type_info* type; uint32_t kinds; };
        thread_local Known recent[32] = {};   // the last classes seen
        thread_local std::unordered_map<const std::type_info*, uint32_t> all;
        const std::type_info* type = &typeid(*c);
        Known& k = recent[(reinterpret_cast<uintptr_t>(type) * 0x9e3779b97f4a7c15ull) >> 59];
        if (k.type != type) {
            auto it = all.find(type);
            if (it == all.end()) {
                uint32_t kinds = 0, bit = 1;
                ((kinds |= dynamic_cast<const Ts*>(c) ? bit : 0u, bit <<= 1), ...);
                it = all.emplace(type, kinds).first;
            }
            k = {type, it->second};
        }
        return k.kinds;
    }
    // dynamic_cast<T*>(c), cheap when c is not a T.
    template <class T> static T* ComponentAs(Component* c) { return ComponentKinds<T>(c) ? dynamic_cast<T*>(c) : nullptr; }
    // Whether some component of this object (destroying ones too) is one of Ts, kept until its
    // components change, so a scan of the world for these kinds passes over the others quickly.
    template <class... Ts> bool MayHaveKinds() const {
        static const char set = 0;   // stands for Ts in the one remembered answer
        if (kindsOf_ != &set) {
            uint32_t kinds = 0;
            for (auto& c : components_) kinds |= ComponentKinds<Ts...>(c.get());
            kindsOf_ = &set;
            kinds_ = kinds;
        }
        return kinds_ != 0;
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Lookups across loaded scenes (active objects only).
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // While constructing (loading a template or scene), components get no Awake/OnEnable;
    // World::FinishConstruction runs them once every field is set.
    bool IsConstructing() const { return constructing_; }

    // What a per-frame engine walk (the UI's) worked out about this object's components, kept
    // until a component is added or removed, so the walk's type checks cost no cast each frame.
    struct ComponentCache {
        virtual ~ComponentCache() = default;
    };
    ComponentCache* GetComponentCache() const { return componentCache_.get(); }
    void SetComponentCache(std::unique_ptr<ComponentCache> cache) const { componentCache_ = std::move(cache); }

private:
    friend class World;
    friend class Transform;
    friend class Component;
    explicit GameObject(std::string name);
    void AttachComponent(std::unique_ptr<Component> c);
    void ReplaceTransform(std::unique_ptr<Transform> t);
    void RemoveComponent(Component* c);

    std::vector<std::unique_ptr<Component>> components_;
    Transform* transform_ = nullptr;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    static inline uint64_t layerChanges_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool constructing_ = false;
    Scene* scene_ = nullptr;
    int worldIndex_ = -1;
    mutable std::unique_ptr<ComponentCache> componentCache_;
    mutable const void* kindsOf_ = nullptr;   // MayHaveKinds: which set kinds_ answers for
    mutable uint32_t kinds_ = 0;
};

// --- tags and layers ---------------------------------------------------------

class Layers {
public:
    static constexpr int COUNT = 32;
    static int NameToLayer(std::string_view name);    // -1 when unknown
    static std::string LayerToName(int layer);
    static void Define(int layer, std::string name);  // from the project settings
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
};

// --- template definitions ----------------------------------------------------

template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool inc) const { return gameObject_->GetComponentInChildren<T>(inc); }
template <class T> T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool inc) const { return gameObject_->GetComponentsInChildren<T>(inc); }

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && !constructing_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto* child : transform_->Children())
        if (auto* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    auto walk = [&](auto& self, const GameObject* go) -> void {
        if (!includeInactive && !go->activeInHierarchy_ && !go->constructing_) return;
        for (auto* t : go->GetComponents<T>()) out.push_back(t);
        for (auto* child : go->transform_->Children()) self(self, child->gameObject());
    };
    walk(walk, this);
    return out;
}

template <class T> T* GameObject::GetComponentInParent() const {
    for (Transform* t = transform_; t; t = t->Parent())
        if (auto* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
const RefType& RefTypeOf() {
    static const RefType type{
        [] {
            if constexpr (std::is_same_v<T, GameObject>) return "GameObject";
            else return T::StaticTypeName;
        }(),
        [](Object* o) { return dynamic_cast<T*>(o) != nullptr; },
        [](GameObject* go) -> Object* {
            if constexpr (std::is_same_v<T, GameObject>) return go;
            else if constexpr (std::is_base_of_v<Object, T>) return go ? go->GetComponent<T>() : nullptr;
            else return go ? dynamic_cast<Object*>(go->GetComponent<T>()) : nullptr;  // an interface
        }};
    return type;
}

template <class T>
bool ComponentRegistry::Register(const char* name) {
    Add(ComponentInfo{name,
                      [](GameObject& go) -> Component* {
                          if constexpr (std::is_base_of_v<Transform, T>) {
                              if (typeid(*go.transform()) == typeid(T)) return go.transform();
                              return go.template UseTransform<T>();
                          } else {
                              return go.template AddComponent<T>();
                          }
                      },
                      &typeid(T)});
    return true;
}

}  // namespace sw

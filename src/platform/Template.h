#pragma once
// Templates (prefabs): trees of objects with components loaded from JSON, kept as inactive
// prototypes in a hidden scene and copied by Instantiate. References inside the tree are remapped
// onto the copy; references to objects outside it are kept as they are.
//
//   auto bullet = Resources::Load<Template>("templates/Bullet.json");
//   GameObject* b = Instantiate(*bullet, muzzle->Position(), muzzle->Rotation());
//   GameObject* twin = Instantiate(b);                    // a live object works too
//   Shooter* s = Instantiate(shooterComponent, parent);  // same component on the copy
//
// The file format is documented in assets/README.md. Prototypes are constructed but never awoken:
// a component must not act in its constructor (claim a static Instance, subscribe to events);
// Awake and OnEnable are where a copy starts to live.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/Serialize.h"

namespace sw {

class Scene;

namespace detail {
// A tree flattened for copying: the objects in pre-order and every field value of every
// component, with references stored as positions in the tree (or as-is for outside targets).
struct CloneTape {
    struct Node {
        int parent = -1;
        std::string name, tag;
        int layer = 0;
        bool activeSelf = true;
        std::vector<const ComponentInfo*> components;  // [0] is the transform's type
    };
    struct Value {
        enum class Kind : uint8_t { Bool, Int, Float, String, Vec, Ref, Asset, Array };
        Kind kind;
        int i = 0;        // Bool/Int; Array: element count; Ref: node (-1: outside or null)
        int comp = -1;    // Ref: component slot on the node (-1: the GameObject itself)
        float f[4] = {0, 0, 0, 0};
        std::string s;    // String, Asset path
        RefBase outside;  // Ref to an object outside the tree
    };
    std::vector<Node> nodes;
    std::vector<Value> values;

    // Records src's tree; false (with the reason) when a component type cannot be copied.
    bool Record(GameObject* src, std::string& why);
    // Builds the copy under parent (null: the active scene) in construction state; the caller
    // finishes construction. Returns null (nothing left behind) when the values do not fit.
    GameObject* Build(Transform* parent) const;
};
}  // namespace detail

// Builds object trees from the JSON format (templates: one object; scenes: a list of objects).
// Errors are reported once (Log::Error and the LoadError) and nothing is left in the world.
class ObjectTreeLoader {
public:
    // Builds the roots in construction state (no hooks yet) in scene (null: the active scene).
    // Staged work: call Step until it returns true; Progress() runs 0..1 over the work.
    ObjectTreeLoader(Json document, std::string file, Scene* scene);
    ~ObjectTreeLoader();  // destroys whatever was built if not Take()n
    ObjectTreeLoader(const ObjectTreeLoader&) = delete;
    ObjectTreeLoader& operator=(const ObjectTreeLoader&) = delete;

    // For a template file (a single object) or a scene file ({"objects": [...]}).
    void ExpectTemplate() { isTemplate_ = true; }
    // Does up to `budget` units of work (objects created or components filled); true when done
    // (finished or failed).
    bool Step(size_t budget = SIZE_MAX);
    bool Failed() const { return !error_.Empty(); }
    const LoadError& Error() const { return error_; }
    float Progress() const;
    // The built roots; the loader no longer owns them.
    std::vector<GameObject*> Take();

private:
    struct Pending;
    struct Fill {
        Component* comp;
        const Json* json;
        int node;            // the object (or placement) whose entry in the file holds the values
        bool strict;         // an override: unknown keys are errors
        std::string prefix;  // first step of the field names in messages
    };
    bool Flatten();
    bool ReadObjectKeys(Pending& n, const Json& j, const std::string& parentPath);
    bool ReadPlacement(Pending& n, const Json& j);
    // Creates the next object (a placement: its whole copy); the units of work it was, 0 on failure.
    size_t CreateNext();
    bool PlaceCopy(Pending& n, Transform* parent);
    bool FillNext();
    void Fail(LoadError e);
    bool ResolveRef(std::string_view ref, const RefType& type, GameObject* holder, int scope, Object*& out,
                    std::string& why) const;
    void DestroyBuilt();

    Json doc_;
    std::string file_;
    Scene* scene_;
    bool isTemplate_ = false;
    int stage_ = 0;  // 0 flatten, 1 create, 2 fill, 3 done
    size_t next_ = 0;
    size_t debt_ = 0;  // work of a placed copy beyond the budget of the step that made it
    std::vector<std::unique_ptr<Pending>> nodes_;
    std::vector<Fill> fills_;
    std::vector<Ref<GameObject>> roots_;
    LoadError error_;
};

// A loaded template: the prototype (inactive, in the hidden scene "Templates") and its tape.
class Template final : public Asset {
public:
    ~Template() override;
    // Parses and builds a template from JSON text; null on error (logged once, kept in err).
    static std::shared_ptr<Template> FromJson(std::string_view text, const std::string& path, LoadError* err = nullptr);
    // Builds a template from an existing object tree (copied; the source is left alone).
    static std::shared_ptr<Template> FromObject(GameObject* source, const std::string& name);

    bool IsValid() const override { return bool(prototype_); }
    // The prototype is read-only: copies are made from a tape recorded at load time.
    const GameObject* Prototype() const { return prototype_.Get(); }
    const std::string& Name() const { return name_; }

private:
    friend class ObjectTreeLoader;  // builds placed copies from the tape
    friend GameObject* InstantiateTemplate(const Template*, const Vector3*, const Quaternion*, Transform*);
    static std::shared_ptr<Template> Adopt(GameObject* root, const std::string& path, std::string& why);
    Ref<GameObject> prototype_;
    std::string name_;
    detail::CloneTape tape_;
};

// The hidden scene holding template prototypes.
Scene* TemplateScene();

// Writes an object tree in the template format; references inside the tree as "@path",
// references outside it as null (with a warning).
Json TreeToJson(GameObject* root);

// --- Instantiate ---------------------------------------------------------------------
// The copy's root is named like the original plus "(Clone)". With a position and rotation the
// copy is placed there in world space; otherwise it keeps the original's local pose under parent.
// Awake and OnEnable of the copy run before these return; Start on the next frame's start.
GameObject* InstantiateTemplate(const Template* t, const Vector3* position, const Quaternion* rotation, Transform* parent);
GameObject* InstantiateObject(GameObject* original, const Vector3* position, const Quaternion* rotation, Transform* parent);

inline GameObject* Instantiate(const Template& t, Transform* parent = nullptr) {
    return InstantiateTemplate(&t, nullptr, nullptr, parent);
}
inline GameObject* Instantiate(const Template& t, const Vector3& position, const Quaternion& rotation,
                               Transform* parent = nullptr) {
    return InstantiateTemplate(&t, &position, &rotation, parent);
}
inline GameObject* Instantiate(const AssetRef<Template>& t, Transform* parent = nullptr) {
    return InstantiateTemplate(t.Get(), nullptr, nullptr, parent);
}
inline GameObject* Instantiate(const AssetRef<Template>& t, const Vector3& position, const Quaternion& rotation,
                               Transform* parent = nullptr) {
    return InstantiateTemplate(t.Get(), &position, &rotation, parent);
}
inline GameObject* Instantiate(GameObject* original, Transform* parent = nullptr) {
    return InstantiateObject(original, nullptr, nullptr, parent);
}
inline GameObject* Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation,
                               Transform* parent = nullptr) {
    return InstantiateObject(original, &position, &rotation, parent);
}
// Copies the component's object; returns the same component (same slot) on the copy.
template <class T, class = std::enable_if_t<std::is_base_of_v<Component, T>>>
T* Instantiate(T* original, Transform* parent = nullptr) {
    if (!original) return nullptr;
    GameObject* src = original->gameObject();
    size_t slot = 0;  // among the components that are copied (not being destroyed)
    for (auto& c : src->Components()) {
        if (c.get() == original) break;
        if (!c->IsDestroying()) ++slot;
    }
    GameObject* copy = InstantiateObject(src, nullptr, nullptr, parent);
    return copy && slot < copy->Components().size() ? dynamic_cast<T*>(copy->Components()[slot].get()) : nullptr;
}

}  // namespace sw

/*
 * Implements the out-of-line parts of components and game objects, plus the layer name table and
 * the registry that maps type names to component factories. State changes follow one pattern: the
 * object updates its own fields first, then hands over to World, which is told of activation,
 * enabling and added components. The static object lookups scan World's list and skip objects that
 * are being destroyed, inactive, without a scene or in a hidden one. Attaching, replacing and
 * removing components also drop the per-object caches derived from the component list.
 */
#include "platform/GameObject.h"

#include <array>

#include "platform/Assert.h"
#include "platform/Log.h"
#include "platform/RoutineScheduler.h"
#include "platform/World.h"

namespace sw {

// --- Component ---------------------------------------------------------------

Component::~Component() = default;
Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }
// Needs an attached component: unlike transform() and CompareTag(), this dereferences gameObject_
// without a null check.
const std::string& Component::Name() const { return gameObject_->Name(); }
const std::string& Component::Tag() const { return gameObject_->Tag(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject_ && gameObject_->CompareTag(tag); }
bool Component::IsActiveAndEnabled() const {
    return gameObject_ && gameObject_->ActiveInHierarchy() && IsEnabled() && !IsDestroying();
}

// --- Behaviour ---------------------------------------------------------------

void Behaviour::SetEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    // enabled_ already holds the new value here, so IsEnabled() agrees with it in whatever World
    // runs from this call.
    World::Get().SetBehaviourEnabled(this, on);
}

void Behaviour::Fields(FieldVisitor& v) {
    bool e = enabled_;
    v("enabled", e);
    if (v.IsReading()) enabled_ = e;  // applied before activation, so no hooks here
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    // Only activity counts, not enabled_: a disabled behaviour on an active object can still start
    // routines. A refusal returns a default handle.
    if (!gameObject() || !gameObject()->ActiveInHierarchy() || IsDestroying()) {
        Log::Warning("routine not started: '{}' is inactive", gameObject() ? gameObject()->Name() : "?");
        return {};
    }
    return World::Get().Routines().Start(this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle) { World::Get().Routines().Stop(handle); }
void Behaviour::StopAllRoutines() { World::Get().Routines().StopAll(this); }

// --- GameObject --------------------------------------------------------------

GameObject::GameObject(std::string name) { name_ = std::move(name); }

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return World::Get().CreateGameObject(std::move(name), parent);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    World::Get().RefreshActivation(this);
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    if (auto* t = dynamic_cast<Transform*>(raw); t && !transform_) transform_ = t;
    components_.push_back(std::move(c));
    // Both caches were worked out from the old component list, so they go before World hears of
    // the new component.
    componentCache_.reset();
    kindsOf_ = nullptr;
    World::Get().OnComponentAdded(raw);
}

// Moves the pose and hierarchy links to t, which keeps the old transform's sibling index because
// std::replace swaps the pointer in place. Needs an existing transform, held in components_[0].
void GameObject::ReplaceTransform(std::unique_ptr<Transform> t) {
    Transform* old = transform_;
    t->gameObject_ = this;
    t->parent_ = old->parent_;
    t->children_ = old->children_;
    t->localPosition_ = old->localPosition_;
    t->localRotation_ = old->localRotation_;
    t->localScale_ = old->localScale_;
    for (auto* c : t->children_) c->parent_ = t.get();
    if (old->parent_) std::replace(old->parent_->children_.begin(), old->parent_->children_.end(), old, t.get());
    old->parent_ = nullptr;
    old->children_.clear();
    transform_ = t.get();
    // This assignment destroys old, so the parent's list, the children and transform_ must already
    // point to the new transform.
    components_[0] = std::move(t);
    componentCache_.reset();
    kindsOf_ = nullptr;
    World::Get().OnComponentAdded(transform_);
}

void GameObject::RemoveComponent(Component* c) {
    std::erase_if(components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    componentCache_.reset();
    kindsOf_ = nullptr;
}

Component* GameObject::AddComponentByName(std::string_view typeName) {
    const ComponentInfo* info = ComponentRegistry::Find(typeName);
    return info ? info->add(*this) : nullptr;
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    // For "Canvas/Panel/Title" the slash is at 6: an active root named Canvas is sought, then
    // Panel/Title below it. A root lacking that path does not end the search, so a later root of
    // the same name can still match.
    size_t slash = nameOrPath.find('/');
    std::string_view first = nameOrPath.substr(0, slash);
    for (auto* go : World::Get().AllObjects()) {
        if (go->IsDestroying() || !go->activeInHierarchy_ || !go->scene_ || go->scene_->IsHidden()) continue;
        if (slash == std::string_view::npos) {
            if (go->Name() == nameOrPath) return go;
        } else if (!go->transform_->Parent() && go->Name() == first) {
            if (auto* t = go->transform_->Find(nameOrPath.substr(slash + 1)); t && t->gameObject()->activeInHierarchy_)
                return t->gameObject();
        }
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (auto* go : World::Get().AllObjects())
        if (!go->IsDestroying() && go->activeInHierarchy_ && go->tag_ == tag && go->scene_ && !go->scene_->IsHidden()) return go;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (auto* go : World::Get().AllObjects())
        if (!go->IsDestroying() && go->activeInHierarchy_ && go->tag_ == tag && go->scene_ && !go->scene_->IsHidden()) out.push_back(go);
    return out;
}

// --- Layers ------------------------------------------------------------------

namespace {
std::array<std::string, Layers::COUNT>& LayerNames() {
    static std::array<std::string, Layers::COUNT> names = [] {
        std::array<std::string, Layers::COUNT> n{};
        // Index 3 and those from 6 up stay empty until Define() names them.
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    auto& n = LayerNames();
    // Unnamed slots are passed over, so an empty name gives -1 instead of the first free slot.
    for (int i = 0; i < COUNT; ++i)
        if (!n[size_t(i)].empty() && n[size_t(i)] == name) return i;
    return -1;
}
std::string Layers::LayerToName(int layer) { return layer >= 0 && layer < COUNT ? LayerNames()[size_t(layer)] : std::string(); }
void Layers::Define(int layer, std::string name) {
    if (layer >= 0 && layer < COUNT) LayerNames()[size_t(layer)] = std::move(name);
}
uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    // "Default" and "UI" give 1 | 32 = 33; unknown names add no bit.
    uint32_t m = 0;
    for (auto n : names)
        if (int l = NameToLayer(n); l >= 0) m |= 1u << l;
    return m;
}

// --- ComponentRegistry ---------------------------------------------------------

namespace {
std::map<std::string, ComponentInfo, std::less<>>& Registry() {
    // Function-local so the map exists at first use: SW_REGISTER_COMPONENT calls Register() during
    // static initialization, whose order across source files is unspecified.
    static std::map<std::string, ComponentInfo, std::less<>> r;
    return r;
}
}  // namespace
void ComponentRegistry::Add(ComponentInfo info) {
    // Two classes under one name would make content load the wrong one without a word.
    if (auto it = Registry().find(info.name); it != Registry().end() && it->second.type != info.type)
        SW_ASSERT(false, fmt::format("component name '{}' is registered twice; the later class wins", info.name));
    Registry()[info.name] = info;
}
const ComponentInfo* ComponentRegistry::Find(std::string_view name) {
    auto& r = Registry();
    auto it = r.find(name);
    // The pointer stays valid while other types are registered, since map nodes do not move.
    return it == r.end() ? nullptr : &it->second;
}
const std::map<std::string, ComponentInfo, std::less<>>& ComponentRegistry::All() { return Registry(); }

}  // namespace sw

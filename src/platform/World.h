#pragma once
// The world: every live object, the scenes, the frame loop and the services of the engine.
//
// Frame order (Step):
//   input systems → fixed steps (FixedUpdate, then physics systems; repeated while the scaled-time
//   accumulator allows, capped) → Update → routines → tween systems → LateUpdate → end-of-frame
//   routines → deferred destruction → render systems
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Routine.h"

namespace sw {

class RoutineScheduler;

class Scene {
public:
    const std::string& Name() const { return name_; }
    int Handle() const { return handle_; }
    bool IsLoaded() const { return loaded_; }
    const std::vector<GameObject*>& Roots() const { return roots_; }
    // Hidden scenes (template prototypes) are never searched and never updated.
    bool IsHidden() const { return hidden_; }
    std::string path;  // file it was loaded from, if any

private:
    friend class World;
    friend class GameObject;
    friend class Transform;
    std::string name_;
    int handle_ = 0;
    bool loaded_ = true;
    bool hidden_ = false;
    std::vector<GameObject*> roots_;
};

enum class Phase { Input, AfterFixedUpdate, AfterRoutines, AfterLateUpdate, Render };

// A subsystem that lives as long as the world (physics, tweens, renderer, audio ...).
class WorldService {
public:
    virtual ~WorldService() = default;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Get();
    // Destroys every object and service and starts a fresh world (tests, bot runs). Time resets.
    static void Reset();

    // --- frame loop ---
    // One frame; realDelta is the real time since the last frame in seconds.
    void Step(float realDelta);
    int maxFixedStepsPerFrame = 8;

    // Systems run at the given phase each frame, in order of `order`, then registration.
    int AddSystem(Phase phase, std::function<void()> fn, int order = 0);
    void RemoveSystem(int id);

    // --- objects ---
    // construct: made for loading; no hooks run until FinishConstruction on its root.
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr, bool construct = false);
    void Destroy(Object* obj, float delaySeconds = 0);
    // Immediate destruction (scene unload, world reset). Never from inside a hook of obj itself.
    void DestroyImmediate(Object* obj);
    void DontDestroyOnLoad(GameObject* go);
    const std::vector<GameObject*>& AllObjects() const { return objects_; }

    // Ends construction of a tree made with construct = true: Awake/OnEnable run now.
    void FinishConstruction(GameObject* root);

    template <class T> T* FindObjectOfType(bool includeInactive = false) const {
        for (auto* go : objects_) {
            if (!Searchable(go, includeInactive)) continue;
            if (auto* c = go->GetComponent<T>()) return c;
        }
        return nullptr;
    }
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto* go : objects_) {
            if (!Searchable(go, includeInactive)) continue;
            for (auto* c : go->GetComponents<T>()) out.push_back(c);
        }
        return out;
    }
    // The components FindObjectsOfType would give for any of the kinds Ts, in its order: one pass
    // over the world for several kinds.
    template <class... Ts> std::vector<Component*> FindObjectsOfKinds(bool includeInactive = false) const {
        std::vector<Component*> out;
        for (auto* go : objects_) {
            if (!Searchable(go, includeInactive) || !go->MayHaveKinds<Ts...>()) continue;
            for (auto& c : go->Components())
                if (!c->IsDestroying() && GameObject::ComponentKinds<Ts...>(c.get())) out.push_back(c.get());
        }
        return out;
    }

    // --- scenes ---
    Scene* CreateScene(std::string name, bool hidden = false);
    void UnloadScene(Scene* scene);          // destroys its objects at once
    Scene* ActiveScene() const { return active_; }
    void SetActiveScene(Scene* s) { active_ = s; }
    Scene* PersistentScene() const { return persistent_; }
    Scene* FindScene(std::string_view name) const;
    const std::vector<std::unique_ptr<Scene>>& Scenes() const { return scenes_; }

    // --- routines ---
    RoutineScheduler& Routines() { return *routines_; }

    // --- services ---
    template <class T> T& Service() {
        auto it = services_.find(typeid(T));
        if (it != services_.end()) return *static_cast<T*>(it->second);
        auto owned = std::make_unique<T>();
        T* raw = owned.get();
        services_[typeid(T)] = raw;
        serviceOrder_.push_back(std::move(owned));
        return *raw;
    }
    template <class T> T* FindService() const {
        auto it = services_.find(typeid(T));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // --- used by GameObject / Component ---
    void OnComponentAdded(Component* c);
    void RefreshActivation(GameObject* go);
    void SetBehaviourEnabled(Behaviour* b, bool on);
    void MoveToScene(GameObject* root, Scene* scene);
    void RootChanged(GameObject* go, Transform* oldParent, Transform* newParent);
    bool InFrame() const { return inFrame_; }

private:
    bool Searchable(const GameObject* go, bool includeInactive) const {
        if (go->IsDestroying() || !go->scene_ || go->scene_->hidden_) return false;
        return includeInactive || go->activeInHierarchy_;
    }
    void Activate(GameObject* go, bool parentActive);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    void RunPendingStarts();
    void RunHook(void (Component::*hook)());
    void RunSystems(Phase p);
    void FlushDestroyed();
    void DestroyTree(GameObject* go);
    void DestroyComponentNow(Component* c);
    void CompactUpdateList();
    void MarkDestroying(GameObject* go);
    void Teardown();

    std::vector<GameObject*> objects_;
    std::vector<Component*> updateList_;
    bool updateListHoles_ = false;
    std::vector<RefBase> pendingStart_;
    std::vector<RefBase> pendingDestroy_;
    struct Delayed { RefBase obj; float at; };
    std::vector<Delayed> delayedDestroy_;

    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    Scene* persistent_ = nullptr;
    int nextSceneHandle_ = 1;

    struct System { int id; Phase phase; int order; std::function<void()> fn; };
    std::vector<System> systems_;
    int nextSystemId_ = 1;

    std::unique_ptr<RoutineScheduler> routines_;
    std::map<std::type_index, void*> services_;
    std::vector<std::unique_ptr<WorldService>> serviceOrder_;

    float fixedAccumulator_ = 0;
    bool inFrame_ = false;
    bool tearingDown_ = false;
};

// Free functions on the current world, so game code reads Destroy(obj) rather than World::Get().Destroy(obj).
inline void Destroy(Object* obj, float delaySeconds = 0) { World::Get().Destroy(obj, delaySeconds); }
inline void DontDestroyOnLoad(GameObject* go) { World::Get().DontDestroyOnLoad(go); }
template <class T> T* FindObjectOfType(bool includeInactive = false) { return World::Get().FindObjectOfType<T>(includeInactive); }
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) { return World::Get().FindObjectsOfType<T>(includeInactive); }

}  // namespace sw

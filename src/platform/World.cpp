/*
 * Runs the frame loop and manages the lifetime of game objects, components, scenes and services.
 * Step advances Time, then runs systems, queued Starts, hooks and routines, and carries out queued
 * destruction near the end of the frame. Objects enter through CreateGameObject, come alive
 * through Activate and EnableComponent, and leave through DestroyTree, which Destroy reaches later
 * by way of pendingDestroy_. updateList_ ties these together: EnableComponent appends to it,
 * destruction blanks slots, and CompactUpdateList closes the holes once no hook loop is walking
 * it. Hooks can call back into the world, so many loops here go by index, work on a copy or take
 * the queue in batches.
 */
#include "platform/World.h"

#include <algorithm>

#include "platform/Assert.h"
#include "platform/Log.h"
#include "platform/Painter.h"
#include "platform/RoutineScheduler.h"
#include "platform/Time.h"

namespace sw {

namespace {
std::unique_ptr<World>& CurrentWorld() {
    static std::unique_ptr<World> w;
    return w;
}
bool IsTransform(const Component* c) { return dynamic_cast<const Transform*>(c) != nullptr; }
// Removes one element, searching from the back: teardown and pools remove the newest first.
template <class T> void EraseOne(std::vector<T*>& v, T* item) {
    for (size_t i = v.size(); i-- > 0;)
        if (v[i] == item) { v.erase(v.begin() + long(i)); return; }
}
}  // namespace

World::World() : routines_(std::make_unique<RoutineScheduler>()) {
    // scenes_ holds the scenes by pointer, so active_ and persistent_ stay valid when the vector
    // grows. The first scene gets handle 1 and the persistent one handle 2.
    scenes_.push_back(std::make_unique<Scene>());
    active_ = scenes_.back().get();
    active_->name_ = "Main";
    active_->handle_ = nextSceneHandle_++;
    scenes_.push_back(std::make_unique<Scene>());
    persistent_ = scenes_.back().get();
    persistent_->name_ = "DontDestroyOnLoad";
    persistent_->handle_ = nextSceneHandle_++;
}

World::~World() { Teardown(); }

void World::Teardown() {
    // Reset tears the world down explicitly and the destructor then calls this again; the flag
    // turns that second call into a no-op.
    if (tearingDown_) return;
    tearingDown_ = true;
    // Objects first (their OnDestroy may still talk to services), then services, newest first.
    // Scene roots newest first keeps each removal O(1).
    for (auto& scene : scenes_) {
        // The list is read afresh on each pass because OnDestroy hooks may add or remove roots.
        // DestroyTree takes the root out of it, which is what moves the loop forward.
        while (!scene->roots_.empty()) {
            GameObject* go = scene->roots_.back();
            MarkDestroying(go);
            DestroyTree(go);
        }
    }
    // Catches objects that are in no scene's root list by now, such as ones a hook created in a
    // scene already emptied above. Climbing to the topmost parent first lets the whole tree unwind
    // children first.
    while (!objects_.empty()) {
        GameObject* root = objects_.back();
        while (root->transform_->Parent()) root = root->transform_->Parent()->gameObject();
        DestroyTree(root);
    }
    // The scheduler has to outlive the objects, since destroying them calls StopAll on it.
    routines_.reset();
    while (!serviceOrder_.empty()) serviceOrder_.pop_back();
}

World& World::Get() {
    auto& w = CurrentWorld();
    if (!w) w = std::make_unique<World>();
    return *w;
}

void World::Reset() {
    auto& w = CurrentWorld();
    // Tear the old world down while it is still the current one: hooks may call World::Get().
    if (w) w->Teardown();
    w = std::make_unique<World>();
    Time::Reset();
    Painter::ResetPreparation();  // no scene of the old world is waiting for its first picture
}

// --- systems -------------------------------------------------------------------

int World::AddSystem(Phase phase, std::function<void()> fn, int order) {
    System s{nextSystemId_++, phase, order, std::move(fn)};
    // upper_bound lands after entries with an equal phase and order, which keeps registration
    // order among them. With orders 0, 0, 5 in one phase, a new system of order 0 goes in at index
    // 2.
    auto it = std::upper_bound(systems_.begin(), systems_.end(), s, [](const System& a, const System& b) {
        return a.phase != b.phase ? a.phase < b.phase : a.order < b.order;
    });
    int id = s.id;
    systems_.insert(it, std::move(s));
    return id;
}

void World::RemoveSystem(int id) {
    std::erase_if(systems_, [id](const System& s) { return s.id == id; });
}

void World::RunSystems(Phase p) {
    // Copy: a system may add or remove systems.
    std::vector<std::function<void()>> run;
    // A system removed during this pass still runs once from the copy, and one added has to wait
    // for the next run of its phase.
    for (auto& s : systems_)
        if (s.phase == p) run.push_back(s.fn);
    for (auto& f : run) f();
}

// --- objects -------------------------------------------------------------------

GameObject* World::CreateGameObject(std::string name, Transform* parent, bool construct) {
    auto* go = new GameObject(std::move(name));
    go->constructing_ = construct;
    // The index lets DestroyTree drop the object from objects_ without a search.
    go->worldIndex_ = int(objects_.size());
    objects_.push_back(go);
    go->scene_ = parent ? parent->gameObject()->scene_ : active_;
    // A child made under a tree still being constructed is held back too, or its hooks would run
    // before FinishConstruction on the root.
    if (parent && parent->gameObject()->constructing_) go->constructing_ = true;
    if (!parent) go->scene_->roots_.push_back(go);
    // The Transform must be attached before the parent links below, which go through transform_.
    go->AttachComponent(std::make_unique<Transform>());
    if (parent) {
        go->transform_->parent_ = parent;
        parent->children_.push_back(go->transform_);
    }
    RefreshActivation(go);
    return go;
}

void World::OnComponentAdded(Component* c) {
    if (IsTransform(c)) return;  // transforms have no hooks
    GameObject* go = c->gameObject_;
    // On an inactive object nothing happens yet: Activate awakens the component when the object is
    // first switched on.
    if (go->activeInHierarchy_) EnableComponent(c);
}

void World::RefreshActivation(GameObject* go) {
    // A root has no parent to hold it back, so it counts as having an active one.
    bool parentActive = true;
    if (Transform* p = go->transform_->Parent()) parentActive = p->gameObject()->activeInHierarchy_;
    Activate(go, parentActive);
}

void World::Activate(GameObject* go, bool parentActive) {
    bool now = parentActive && go->activeSelf_ && !go->constructing_ && !go->IsDestroying();
    // No change here means no change below either, because a child's state depends on its own
    // flags and this value. The whole subtree can be skipped.
    if (now == go->activeInHierarchy_) return;
    go->activeInHierarchy_ = now;
    // Iterate by index: hooks may add components.
    for (size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        if (IsTransform(c)) continue;
        // The nested call made by that hook has already disabled the components, so enabling the
        // rest here would leave them on in an inactive object.
        if (!go->activeInHierarchy_ && now) break;  // a hook switched the object off again
        if (now) EnableComponent(c);
        else DisableComponent(c);
    }
    if (!now) {
        // Routines stop when the object goes inactive. Disabling a single behaviour goes through
        // DisableComponent alone and leaves its routines running.
        for (auto& c : go->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) routines_->StopAll(b);
    }
    // Children follow (copy: hooks may re-parent).
    auto children = go->transform_->children_;
    // The current flag is passed down rather than `now`, since a hook above may have flipped it. A
    // child that moved to another parent is skipped, as its state now follows that parent.
    for (auto* child : children)
        if (child->parent_ == go->transform_) Activate(child->gameObject(), go->activeInHierarchy_);
}

void World::EnableComponent(Component* c) {
    if (c->IsDestroying()) return;
    // Awake runs once, the first time the object is active, even when the component itself is
    // disabled. Joining updateList_ happens here too, so hooks run in the order components awoke.
    if (!c->awoken_) {
        c->awoken_ = true;
        c->updateIndex_ = int(updateList_.size());
        updateList_.push_back(c);
        c->Awake();
        // Awake may have switched the object off or destroyed the component; OnEnable must not
        // follow then.
        if (!c->gameObject_->activeInHierarchy_ || c->IsDestroying()) return;
    }
    // enabledCalled_ pairs the hooks: OnEnable cannot repeat without an OnDisable between, and
    // DisableComponent does nothing unless OnEnable ran.
    if (c->IsEnabled() && !c->enabledCalled_) {
        c->enabledCalled_ = true;
        c->OnEnable();
        // startQueued_ keeps a component toggled off and on before its Start from being queued
        // twice.
        if (!c->started_ && !c->startQueued_) {
            c->startQueued_ = true;
            pendingStart_.emplace_back(c);
        }
    }
}

void World::DisableComponent(Component* c) {
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
    }
}

void World::SetBehaviourEnabled(Behaviour* b, bool on) {
    // On an inactive object no hook runs now; EnableComponent checks IsEnabled when the object is
    // activated later.
    if (!b->gameObject_ || !b->gameObject_->activeInHierarchy_) return;
    if (on) EnableComponent(b);
    else DisableComponent(b);
}

void World::FinishConstruction(GameObject* root) {
    auto clear = [](auto& self, GameObject* go) -> void {
        go->constructing_ = false;
        for (auto* c : go->transform_->children_) self(self, c->gameObject());
    };
    // Flags are cleared over the whole tree before activation starts, because Activate treats a
    // child still marked as constructing as inactive and would pass it by.
    clear(clear, root);
    RefreshActivation(root);
}

void World::MarkDestroying(GameObject* go) {
    // The whole tree is flagged before any of its hooks run, so searches and RunHook already skip
    // objects whose turn to be destroyed has not come.
    go->destroying_ = true;
    for (auto& c : go->components_) c->destroying_ = true;
    for (auto* child : go->transform_->children_) MarkDestroying(child->gameObject());
}

void World::Destroy(Object* obj, float delay) {
    if (!obj || obj->destroying_) return;
    if (delay > 0) {
        // The object is not flagged until its time comes, so it keeps running meanwhile. The delay
        // counts in scaled time: at time 10 with a delay of 2.5, it goes at the first flush where
        // Time::time is at least 12.5.
        delayedDestroy_.push_back({RefBase(obj), Time::time + delay});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(obj)) MarkDestroying(go);
    else {
        if (IsTransform(static_cast<Component*>(obj))) {
            SW_ASSERT(false, "a Transform cannot be destroyed on its own; destroy its GameObject");
            return;
        }
        obj->destroying_ = true;
    }
    // Only queued here: memory and OnDestroy wait for FlushDestroyed, while the flag set above
    // already keeps the update hooks away.
    pendingDestroy_.emplace_back(obj);
}

void World::DestroyImmediate(Object* obj) {
    if (!obj) return;
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        MarkDestroying(go);
        DestroyTree(go);
    } else {
        obj->destroying_ = true;
        DestroyComponentNow(static_cast<Component*>(obj));
    }
}

void World::DestroyComponentNow(Component* c) {
    GameObject* go = c->gameObject_;
    DisableComponent(c);
    if (auto* b = dynamic_cast<Behaviour*>(c)) routines_->StopAll(b);
    // A component that never awoke gets no OnDestroy, just as it got no Awake.
    if (c->awoken_) c->OnDestroy();
    if (c->updateIndex_ >= 0) {
        // The slot is blanked rather than erased because RunHook may be walking the list by index;
        // erasing would shift later components and make it skip one.
        updateList_[size_t(c->updateIndex_)] = nullptr;
        updateListHoles_ = true;
    }
    go->RemoveComponent(c);
}

void World::DestroyTree(GameObject* go) {
    // Detach from parent or scene first so the hierarchy stays consistent during hooks.
    Transform* t = go->transform_;
    if (t->parent_) {
        EraseOne(t->parent_->children_, t);
        t->parent_ = nullptr;
    } else if (go->scene_) {
        EraseOne(go->scene_->roots_, go);
    }
    // Children first (deepest destroyed before their parents, as the tree unwinds).
    while (!t->children_.empty()) {
        GameObject* child = t->children_.back()->gameObject();
        child->transform_->parent_ = nullptr;
        t->children_.pop_back();
        // With neither parent nor scene, the recursive call skips its detach step, which has
        // already been done here.
        child->scene_ = nullptr;
        DestroyTree(child);
    }
    // Disabling is a pass of its own, newest first, so OnDestroy hooks run only after the object's
    // other components have had their OnDisable.
    for (size_t i = go->components_.size(); i-- > 0;) {
        Component* c = go->components_[i].get();
        if (IsTransform(c)) continue;
        DisableComponent(c);
    }
    for (auto& c : go->components_)
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) routines_->StopAll(b);
    for (size_t i = go->components_.size(); i-- > 0;) {
        Component* c = go->components_[i].get();
        if (c->awoken_) c->OnDestroy();
    }
    for (auto& c : go->components_)
        if (c->updateIndex_ >= 0) {
            updateList_[size_t(c->updateIndex_)] = nullptr;
            updateListHoles_ = true;
        }
    go->activeInHierarchy_ = false;
    // Remove from the object list (swap with the last).
    int idx = go->worldIndex_;
    if (idx >= 0 && size_t(idx) < objects_.size() && objects_[size_t(idx)] == go) {
        // With A, B, C in the list and A going, C moves to index 0 and its worldIndex_ becomes 0.
        // If the object is itself the last, it is copied onto itself and popped.
        objects_[size_t(idx)] = objects_.back();
        objects_[size_t(idx)]->worldIndex_ = idx;
        objects_.pop_back();
    }
    // Components die before the object (Transform last).
    while (go->components_.size() > 1) go->components_.pop_back();
    go->components_.clear();
    delete go;
}

void World::FlushDestroyed() {
    // Timed destruction whose moment has come.
    for (size_t i = 0; i < delayedDestroy_.size();) {
        auto& d = delayedDestroy_[i];
        // Fetched before the erase below, which invalidates `d`. After an erase `i` stays put, as
        // the next entry has moved into its place.
        Object* o = d.obj.GetObject();
        if (!o) { delayedDestroy_.erase(delayedDestroy_.begin() + long(i)); continue; }
        if (Time::time >= d.at) {
            delayedDestroy_.erase(delayedDestroy_.begin() + long(i));
            // Without a delay this goes to pendingDestroy_, so the loop below destroys it in this
            // same flush.
            Destroy(o);
            continue;
        }
        ++i;
    }
    // Destroying may queue more (OnDestroy calling Destroy): loop until quiet.
    while (!pendingDestroy_.empty()) {
        // The queue is emptied into a batch because hooks may push to pendingDestroy_ while the
        // batch is being walked.
        auto batch = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (auto& r : batch) {
            Object* o = r.GetObject();
            if (!o) continue;  // already gone with its parent
            if (auto* go = dynamic_cast<GameObject*>(o)) DestroyTree(go);
            else DestroyComponentNow(static_cast<Component*>(o));
        }
    }
}

void World::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    // The whole tree moves, even when a child is given, since a child shares its root's scene.
    Transform* root = go->transform_->Root();
    MoveToScene(root->gameObject(), persistent_);
}

void World::MoveToScene(GameObject* root, Scene* scene) {
    if (root->transform_->Parent()) return;
    if (root->scene_) EraseOne(root->scene_->roots_, root);
    root->scene_ = scene;
    scene->roots_.push_back(root);
    auto setScene = [scene](auto& self, Transform* t) -> void {
        t->gameObject()->scene_ = scene;
        for (auto* c : t->children_) self(self, c);
    };
    setScene(setScene, root->transform_);
}

void World::RootChanged(GameObject* go, Transform* oldParent, Transform* newParent) {
    // Must come before the scene is reassigned below: the old root list is found through scene_.
    // An object that had a parent was in no root list.
    if (!oldParent && go->scene_) EraseOne(go->scene_->roots_, go);
    // A new parent decides the scene; an object that becomes a root stays in its scene, or joins
    // the active one if it has none.
    Scene* target = newParent ? newParent->gameObject()->scene_ : (go->scene_ ? go->scene_ : active_);
    if (!newParent) target->roots_.push_back(go);
    auto setScene = [target](auto& self, Transform* t) -> void {
        t->gameObject()->scene_ = target;
        for (auto* c : t->children_) self(self, c);
    };
    setScene(setScene, go->transform_);
}

// --- scenes --------------------------------------------------------------------

Scene* World::CreateScene(std::string name, bool hidden) {
    scenes_.push_back(std::make_unique<Scene>());
    Scene* s = scenes_.back().get();
    s->name_ = std::move(name);
    s->handle_ = nextSceneHandle_++;
    s->hidden_ = hidden;
    return s;
}

void World::UnloadScene(Scene* scene) {
    if (!scene || scene == persistent_) return;
    while (!scene->roots_.empty()) {
        GameObject* go = scene->roots_.back();
        MarkDestroying(go);
        DestroyTree(go);
    }
    scene->loaded_ = false;
    // Cleared before the scene is freed so it cannot dangle. The first visible scene that is not
    // the persistent one takes over, or a new "Main" if there is none.
    if (active_ == scene) active_ = nullptr;
    std::erase_if(scenes_, [scene](const std::unique_ptr<Scene>& s) { return s.get() == scene; });
    if (!active_) {
        for (auto& s : scenes_)
            if (s.get() != persistent_ && !s->hidden_) { active_ = s.get(); break; }
        if (!active_) active_ = CreateScene("Main");
    }
}

Scene* World::FindScene(std::string_view name) const {
    for (auto& s : scenes_)
        if (s->name_ == name) return s.get();
    return nullptr;
}

// --- frame -----------------------------------------------------------------------

void World::RunPendingStarts() {
    // Start may enable more components: drain until empty.
    while (!pendingStart_.empty()) {
        auto batch = std::move(pendingStart_);
        pendingStart_.clear();
        for (auto& r : batch) {
            auto* c = static_cast<Component*>(r.GetObject());
            if (!c) continue;
            // Reset even when Start is skipped below, so that a component disabled in the meantime
            // is queued again when it is next enabled.
            c->startQueued_ = false;
            if (c->started_ || !c->IsActiveAndEnabled()) continue;
            c->started_ = true;
            c->Start();
        }
    }
}

void World::RunHook(void (Component::*hook)()) {
    // The count is fixed up front, so components that awake during this pass wait for the next
    // one. Indexing copes with the vector reallocating as they are appended.
    const size_t n = updateList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updateList_[i];
        // Requiring started_ means Update and its siblings never come before Start.
        if (!c || !c->started_ || !c->enabledCalled_ || c->destroying_) continue;
        (c->*hook)();
    }
}

void World::CompactUpdateList() {
    if (!updateListHoles_) return;
    size_t w = 0;
    // Live entries slide down in order: A, hole, C becomes A, C, with C's updateIndex_ going from
    // 2 to 1. The index must follow, as destruction uses it to find the slot to blank.
    for (size_t r = 0; r < updateList_.size(); ++r) {
        if (!updateList_[r]) continue;
        updateList_[r]->updateIndex_ = int(w);
        updateList_[w++] = updateList_[r];
    }
    updateList_.resize(w);
    updateListHoles_ = false;
}

void World::Step(float realDelta) {
    inFrame_ = true;
    ++Time::frameCount;
    // Limits how far the game jumps after a long stall. realtimeSinceStartup below takes the full,
    // unclamped delta.
    float dt = std::clamp(realDelta, 0.0f, Time::maximumDeltaTime);
    Time::unscaledDeltaTime = dt;
    Time::unscaledTime += dt;
    Time::realtimeSinceStartup += realDelta;
    Time::deltaTime = dt * Time::timeScale;
    // The frame's time holds from its start (Start and input see it too), except inside fixed steps.
    const float frameTime = Time::time + Time::deltaTime;
    Time::time = frameTime;

    RunSystems(Phase::Input);
    RunPendingStarts();

    // Fixed steps from the scaled-time accumulator.
    fixedAccumulator_ += Time::deltaTime;
    int steps = 0;
    // With a fixed step of 0.02 and 0.05 of scaled time gathered, two steps run and about 0.01
    // carries over to the next frame. A fixed step of zero would never drain the accumulator,
    // hence the second test.
    while (fixedAccumulator_ >= Time::fixedDeltaTime && Time::fixedDeltaTime > 0) {
        if (steps >= maxFixedStepsPerFrame) { fixedAccumulator_ = 0; break; }  // drop what we cannot catch up
        Time::inFixedTimeStep = true;
        Time::fixedTime += Time::fixedDeltaTime;
        // Inside a fixed step, time and deltaTime show the fixed clock; both are put back
        // afterwards so that Update sees the frame's own values.
        Time::time = Time::fixedTime;
        float savedDelta = Time::deltaTime;
        Time::deltaTime = Time::fixedDeltaTime;
        RunHook(&Component::FixedUpdate);
        RunSystems(Phase::AfterFixedUpdate);
        routines_->ResumeFixed();
        Time::deltaTime = savedDelta;
        Time::inFixedTimeStep = false;
        fixedAccumulator_ -= Time::fixedDeltaTime;
        ++steps;
        // Lets components enabled during this step have their Start before the next one, so they
        // can take part in its FixedUpdate.
        RunPendingStarts();
    }
    Time::time = frameTime;

    RunPendingStarts();
    RunHook(&Component::Update);
    routines_->ResumeUpdate();
    RunSystems(Phase::AfterRoutines);
    RunHook(&Component::LateUpdate);
    RunSystems(Phase::AfterLateUpdate);
    routines_->ResumeEndOfFrame();
    // Runs after the hooks and routines, so objects destroyed this frame are gone before
    // rendering. Compaction has to follow, as the flush is what leaves most holes and no hook loop
    // is walking the list now.
    FlushDestroyed();
    CompactUpdateList();
    RunSystems(Phase::Render);
    inFrame_ = false;
}

}  // namespace sw

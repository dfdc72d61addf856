#include "platform/SceneManager.h"

#include <climits>
#include <deque>

#include "platform/Log.h"
#include "platform/Painter.h"
#include "platform/Resources.h"
#include "platform/Template.h"
#include "platform/World.h"

namespace sw {

AsyncOperation::~AsyncOperation() = default;

// Runs queued scene loads from a system at the end of each frame, before drawing: nothing of
// the game runs there, so replacing scenes destroys no script while it is running.
struct SceneLoadService : WorldService {
    std::deque<std::shared_ptr<AsyncOperation>> queue;
    SceneLoadService() {
        World::Get().AddSystem(Phase::Render, [this] { Tick(); }, INT_MIN);
    }

    static void Begin(AsyncOperation& op) {
        std::string path = SceneManager::ScenePath(op.name_);
        std::string why;
        if (Resources::Resolve(path, &why).empty()) {
            op.error_ = {path, "", "", fmt::format("scene '{}' not found: {}", op.name_, why)};
            Log::Error("{}", op.error_.ToString());
            return;
        }
        auto text = Resources::ReadText(path);
        if (!text) {
            op.error_ = {path, "", "", "cannot be read"};
            return;
        }
        LoadError err;
        Json doc = ParseJson(*text, path, err);
        if (!err.Empty()) {
            op.error_ = err;
            Log::Error("{}", err.ToString());
            return;
        }
        op.staging_ = World::Get().CreateScene(op.name_ + " (loading)", /*hidden=*/true);
        op.loader_ = std::make_unique<ObjectTreeLoader>(std::move(doc), path, op.staging_);
        op.progress_ = 0.05f;
    }

    // The asynchronous load whose objects are being built right now, if any.
    static inline AsyncOperation* building = nullptr;

    // Returns true when the operation has built everything (or failed).
    static bool Build(AsyncOperation& op, size_t budget, bool async = false) {
        if (op.Failed()) return true;
        if (async) building = &op;
        bool finished = op.loader_->Step(budget);
        building = nullptr;
        if (op.loader_->Failed()) op.error_ = op.loader_->Error();
        else op.progress_ = 0.05f + 0.85f * op.loader_->Progress();
        return finished;
    }

    static void Fail(AsyncOperation& op) {
        op.loader_.reset();  // destroys whatever was built
        if (op.staging_) World::Get().UnloadScene(op.staging_);
        op.staging_ = nullptr;
        op.done_ = true;
        op.completed.Raise(&op);
    }

    static void Activate(AsyncOperation& op) {
        World& world = World::Get();
        auto roots = op.loader_->Take();
        op.loader_.reset();
        Scene* scene = world.CreateScene(op.name_);
        scene->path = SceneManager::ScenePath(op.name_);
        if (op.mode_ == LoadSceneMode::Single) {
            std::vector<Scene*> old;
            for (auto& s : world.Scenes())
                if (s.get() != scene && s.get() != world.PersistentScene() && !s->IsHidden()) old.push_back(s.get());
            world.SetActiveScene(scene);
            for (Scene* s : old) world.UnloadScene(s);
        }
        for (GameObject* r : roots) world.MoveToScene(r, scene);
        world.UnloadScene(op.staging_);
        op.staging_ = nullptr;
        // Awake/OnEnable may destroy objects: go by handle.
        std::vector<Ref<GameObject>> refs(roots.begin(), roots.end());
        for (auto& r : refs)
            if (GameObject* go = r.Get()) world.FinishConstruction(go);
        if (op.mode_ == LoadSceneMode::Single) Resources::UnloadUnusedAssets();
        op.scene_ = scene;
        op.progress_ = 1.0f;
        op.done_ = true;
        Log::Info("scene '{}' loaded ({} root objects)", op.name_, roots.size());
        SceneManager::sceneLoaded.Raise(scene);
        op.completed.Raise(&op);
    }

    void Tick() {
        // At most one operation advances per frame; one that is done lets the next start.
        while (!queue.empty()) {
            auto op = queue.front();
            if (!op->loader_ && !op->Failed()) {
                Begin(*op);
                if (!op->Failed()) return;  // building starts next frame
            }
            if (op->Failed() || op->loader_->Progress() < 1.0f) {
                if (op->Failed() || (Build(*op, size_t(std::max(1, SceneManager::objectsPerFrame)), true) && op->Failed())) {
                    queue.pop_front();
                    Fail(*op);
                    return;
                }
                if (op->loader_->Progress() < 1.0f) return;
                if (!op->preparations_.empty()) return;  // prepared from the next frame on
            }
            if (!op->preparations_.empty()) {
                auto work = std::move(op->preparations_.front());
                op->preparations_.pop_front();
                work();
                return;
            }
            op->progress_ = 0.9f;
            if (!op->allowSceneActivation) return;
            queue.pop_front();
            // The new scene's objects start next frame: its first picture is made from then on,
            // behind the last one.
            if (op->mode_ == LoadSceneMode::Single) Painter::BeginPreparing();
            Activate(*op);
            return;
        }
    }
};

bool SceneManager::PrepareBeforeActivation(std::function<void()> work) {
    if (!SceneLoadService::building || !work) return false;
    SceneLoadService::building->preparations_.push_back(std::move(work));
    return true;
}

std::string SceneManager::ScenePath(std::string_view name) {
    return fmt::format("{}/{}.json", SCENE_FOLDER, name);
}

bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    op->name_ = std::string(name);
    op->mode_ = mode;
    SceneLoadService::Begin(*op);
    if (!op->Failed()) SceneLoadService::Build(*op, SIZE_MAX);
    if (op->Failed()) {
        SceneLoadService::Fail(*op);
        return false;
    }
    if (World::Get().InFrame()) {
        // Built now; swapped in at the end of this frame, ahead of any queued async load.
        op->progress_ = 0.9f;
        World::Get().Service<SceneLoadService>().queue.push_front(op);
        return true;
    }
    SceneLoadService::Activate(*op);
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    op->name_ = std::string(name);
    op->mode_ = mode;
    World::Get().Service<SceneLoadService>().queue.push_back(op);
    return op;
}

Scene* SceneManager::GetActiveScene() { return World::Get().ActiveScene(); }

Scene* SceneManager::GetSceneByName(std::string_view name) {
    for (auto& s : World::Get().Scenes())
        if (!s->IsHidden() && s->Name() == name) return s.get();
    return nullptr;
}

}  // namespace sw

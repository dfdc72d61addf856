#pragma once
// Scenes by name, from assets/scenes/NAME.json (format in assets/README.md).
//
//   SceneManager::LoadScene("GamePlayScene");             // outside a frame: at once
//   auto op = SceneManager::LoadSceneAsync("GamePlayScene");
//   while (!op->isDone()) { slider->value = op->progress(); co_await NextFrame(); }
//
// A single-mode load replaces every loaded scene except the persistent one (objects given to
// DontDestroyOnLoad) and the hidden ones (template prototypes), then unloads unused assets.
// Activation runs Awake/OnEnable of the new objects, then raises sceneLoaded; Start follows on the
// next frame. A load that fails leaves the current scenes untouched and reports one error.
// An asynchronous load runs the work its components asked to have prepared (one piece a frame,
// PrepareBeforeActivation) between the build and the activation.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Event.h"
#include "platform/Serialize.h"

namespace sw {

class Scene;
class ObjectTreeLoader;

enum class LoadSceneMode { Single, Additive };

class AsyncOperation {
public:
    ~AsyncOperation();
    // 0..0.9 while the scene is read and built (over several frames), 0.9 while waiting for
    // allowSceneActivation, 1 once active. A failed load stays where it stopped.
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool Failed() const { return !error_.Empty(); }
    const LoadError& Error() const { return error_; }
    const std::string& SceneName() const { return name_; }
    Scene* GetScene() const { return scene_; }  // the loaded scene once done

    // False holds the built scene back (progress 0.9) until set to true.
    bool allowSceneActivation = true;
    // Raised once when the operation is done (loaded or failed).
    Event<AsyncOperation*> completed;

private:
    friend class SceneManager;
    friend struct SceneLoadService;
    std::string name_;
    LoadSceneMode mode_ = LoadSceneMode::Single;
    float progress_ = 0;
    bool done_ = false;
    LoadError error_;
    Scene* scene_ = nullptr;
    Scene* staging_ = nullptr;
    std::unique_ptr<ObjectTreeLoader> loader_;
    std::deque<std::function<void()>> preparations_;
};

class SceneManager {
public:
    static constexpr const char* SCENE_FOLDER = "scenes";
    // Outside a frame the scene is loaded and active on return; during a frame it is built at
    // once and activated at the end of the frame (before drawing), so no script is destroyed
    // under its own feet. False when the scene cannot be read or built (logged).
    static bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // Starts a load that advances over the coming frames; one load at a time, in call order.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static Scene* GetActiveScene();
    static Scene* GetSceneByName(std::string_view name);
    static std::string ScenePath(std::string_view name);  // "scenes/NAME.json"

    // Objects created per frame (and components filled) by an asynchronous load.
    static inline int objectsPerFrame = 64;
    // For a component whose fields are being read by an asynchronous load: work its scene wants
    // done before it becomes active (a piece parsed from its file), run on the loading frames
    // after the scene is built, one piece a frame, so the activation frame does not pay for it.
    // False (nothing queued) outside the build of an asynchronous load; the component then does
    // the work itself when it wakes, as it would anyway. Work whose component is gone is skipped
    // by the work itself (hold a Ref).
    static bool PrepareBeforeActivation(std::function<void()> work);
    // Raised after a scene's objects are awake and enabled. Static like the engine's own: a handler
    // stays until removed (bind it to an owner to have it dropped with the owner).
    static inline Event<Scene*> sceneLoaded;
};

}  // namespace sw

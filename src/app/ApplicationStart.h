#pragma once
// The first game code of a launch: runs once before the first scene loads and creates the
// services that outlive every scene (analytics, app-open advertisements, attribution), hooks
// every scene load (each loaded scene is reported to the user log server, and the ad client is
// made to exist), the platform's low-memory warning and the app's trips to the background and back.
#include <string>
#include <type_traits>

#include "core/Singleton.h"
#include "platform/Engine.h"

namespace sw {

class ApplicationStart {
public:
    // Once per launch (a second call does nothing).
    static void OnStartBeforeSceneLoad();
    static void RegisterSceneEvent();
    static void RegisterServices();
    static void RegisterAppFlyer();
    static void OnLowMemory();
    // The app went to the background (true) or came back. Going, a running level pauses and the
    // saved data is flushed to disk: a phone may end a backgrounded app without a word.
    static void OnApplicationPause(bool paused);

    // The scene-loaded handler (the engine's scene-loaded notification calls it).
    static void OnSceneLoaded(const std::string& sceneName);

    // A new persistent object named for T holding a fresh T.
    template <class T>
    static T* RegisterMonoService() {
        std::string name = T::StaticTypeName;
        auto* go = name.empty() ? GameObject::Create() : GameObject::Create("sw::" + name);
        World::Get().DontDestroyOnLoad(go);
        return go->template AddComponent<T>();
    }

    template <class T>
        requires std::is_base_of_v<IService, T>
    static T& RegisterService() {
        T& service = SingletonClass<T>::Instance();
        service.Init();
        return service;
    }

    static bool HasStarted();
    // Tests: forget that start-up ran.
    static void ResetForTests();
};

}  // namespace sw

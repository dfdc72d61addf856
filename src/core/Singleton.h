#pragma once
// The two singleton shapes of long-lived services.
//
// Singleton<T>: a component that outlives scenes. The first T created (or found in the loaded
// scenes when Instance() is first read) becomes the instance and is moved to the persistent
// scene; a later copy (one placed in a scene that is loaded again) destroys its own object.
//
// SingletonClass<T>: a plain object built with T's parameterless constructor the first time the
// class is touched.
//
// Scene managers (GameController, GameEvents, ...) use neither: each keeps its own static
// Instance, set at creation only while empty, so nothing of theirs persists across scenes.
#include "platform/Engine.h"

namespace sw {

class IService {
public:
    virtual ~IService() = default;
    virtual void Init() = 0;
};

template <class T>
class Singleton : public Behaviour {
public:
    // The instance; found or created on first read (creating runs T's creation hook at once).
    static T* Instance() {
        if (!_instance) {
            T* found = World::Get().FindObjectOfType<T>();
            if (!found) {
                auto* go = GameObject::Create();
                found = go->AddComponent<T>();
            }
            _instance = found;
        }
        return _instance.Get();
    }
    // Without creating one: null when there is none.
    static T* Existing() { return _instance.Get(); }

    // Creation hook. Subclasses put their own start-up in OnAwake.
    void Awake() override {
        if (_instance) {
            if (_instance.Get() != this) World::Get().Destroy(gameObject());
            return;
        }
        _instance = static_cast<T*>(this);
        World::Get().DontDestroyOnLoad(transform()->Root()->gameObject());
        OnAwake();
    }
    virtual void OnAwake() {}
    virtual void Init() {}

protected:
    static inline Ref<T> _instance;
};

template <class T>
class SingletonClass {
public:
    static T& Instance() {
        static T instance;
        return instance;
    }
};

}  // namespace sw

#pragma once
// Base of everything that lives in the scene (game objects and components) and the weak handle
// Ref<T>: a pointer plus the generation of the object's slot. A Ref reads empty once its object
// has been destroyed, so nothing needs to keep a raw pointer across frames.
#include <cstdint>
#include <string>
#include <type_traits>

#include "platform/Assert.h"

namespace sw {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return name_; }
    virtual void SetName(std::string name) { name_ = std::move(name); }
    uint32_t InstanceId() const { return slot_; }
    uint32_t Generation() const { return gen_; }
    // True once Destroy() was asked for (the object goes away at the end of the frame).
    bool IsDestroying() const { return destroying_; }

    static bool IsAlive(uint32_t slot, uint32_t gen);

protected:
    std::string name_;
    bool destroying_ = false;
    friend class World;

private:
    uint32_t slot_;
    uint32_t gen_;
};

class RefBase {
public:
    RefBase() = default;
    explicit RefBase(Object* o) { Set(o); }
    void Set(Object* o) {
        ptr_ = o;
        if (o) { slot_ = o->InstanceId(); gen_ = o->Generation(); } else { slot_ = 0; gen_ = 0; }
    }
    Object* GetObject() const { return (ptr_ && Object::IsAlive(slot_, gen_)) ? ptr_ : nullptr; }
    void Reset() { Set(nullptr); }
    // True when the ref was set to an object that no longer exists (as opposed to never set).
    bool IsDangling() const { return ptr_ && !Object::IsAlive(slot_, gen_); }
    bool operator==(const RefBase& o) const { return GetObject() == o.GetObject(); }

private:
    Object* ptr_ = nullptr;
    uint32_t slot_ = 0, gen_ = 0;
};

// T is a class derived from Object, or an interface that components implement (a polymorphic
// class naming itself in a StaticTypeName for load errors): a Ref<ISettingsPanel> holds the
// component and reads it through the interface.
template <class T>
class Ref : public RefBase {
    using Plain = std::remove_const_t<T>;
    static Object* ToObject(T* p) {
        if constexpr (std::is_base_of_v<Object, Plain>) {
            return static_cast<Object*>(const_cast<Plain*>(p));
        } else {
            Object* o = dynamic_cast<Object*>(const_cast<Plain*>(p));
            SW_ASSERT(!p || o, "a Ref to an interface was given an object that is not a scene object");
            return o;
        }
    }

public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : RefBase(ToObject(p)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : RefBase(ToObject(o.Get())) {}
    Ref& operator=(T* p) { Set(ToObject(p)); return *this; }

    T* Get() const {
        if constexpr (std::is_base_of_v<Object, Plain>) return static_cast<T*>(GetObject());
        else return dynamic_cast<T*>(GetObject());
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
};

}  // namespace sw

#pragma once
// Multicast event. Add appends; Remove drops the last occurrence of an equal handler; Raise walks
// the list as it stood when the raise began, so a handler added during a raise is first called at
// the next raise, and a nested raise runs at once over its own snapshot. Handlers bound to an
// owner (any scene Object) are skipped once the owner is gone.
//
//   GameEvents.OnGameStart.Add(this, &UIController::HandleGameStart);   // owner-bound, removable
//   GameEvents.OnGameStart.Add([] { ... });                              // returns a token
//   GameEvents.OnGameStart.Remove(this, &UIController::HandleGameStart);
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/Object.h"

namespace sw {

// Identifies a handler for removal: (object, member function) or a token for lambdas.
struct HandlerKey {
    const void* object = nullptr;
    uint64_t method[2] = {0, 0};
    uint64_t token = 0;
    bool operator==(const HandlerKey&) const = default;
};

namespace detail {
uint64_t NextHandlerToken();
template <class M> HandlerKey MethodKey(const void* obj, M method) {
    HandlerKey k;
    k.object = obj;
    static_assert(sizeof(M) <= sizeof(k.method));
    std::memcpy(k.method, &method, sizeof(M));
    return k;
}
}  // namespace detail

template <class... Args>
class Event {
public:
    using Fn = std::function<void(Args...)>;

    // Owner-bound member handler: skipped once obj is destroyed (obj must be an Object), or a
    // plain object's member when T is not an Object.
    template <class T>
    void Add(T* obj, void (T::*method)(Args...)) {
        Entry e{[obj, method](Args... a) { (obj->*method)(a...); }, detail::MethodKey(obj, method), {}};
        if constexpr (std::is_base_of_v<Object, T>) e.owner.Set(obj);
        Append(std::move(e));
    }
    template <class T>
    void Remove(T* obj, void (T::*method)(Args...)) { RemoveKey(detail::MethodKey(obj, method)); }

    // Lambda handler; keep the token to remove it. With an owner, skipped once the owner is gone.
    uint64_t Add(Fn fn, Object* owner = nullptr) {
        Entry e{std::move(fn), {}, {}};
        e.key.token = detail::NextHandlerToken();
        if (owner) e.owner.Set(owner);
        uint64_t t = e.key.token;
        Append(std::move(e));
        return t;
    }
    void Remove(uint64_t token) { HandlerKey k; k.token = token; RemoveKey(k); }

    void Raise(Args... args) const {
        auto snapshot = list_;  // shared: later Add/Remove copy on write
        if (!snapshot) return;
        for (auto& e : *snapshot) {
            if (e.bound() && !e.owner.GetObject()) continue;
            e.fn(args...);
        }
    }
    void operator()(Args... args) const { Raise(args...); }

    void Clear() { list_.reset(); }
    size_t Count() const { return list_ ? list_->size() : 0; }

private:
    struct Entry {
        Fn fn;
        HandlerKey key;
        RefBase owner;
        bool bound() const { return owner.IsDangling() || owner.GetObject() != nullptr; }
    };
    using List = std::vector<Entry>;

    List& Writable() {
        if (!list_) list_ = std::make_shared<List>();
        else if (list_.use_count() > 1) list_ = std::make_shared<List>(*list_);
        return *list_;
    }
    void Append(Entry e) { Writable().push_back(std::move(e)); }
    void RemoveKey(const HandlerKey& k) {
        if (!list_) return;
        for (size_t i = list_->size(); i-- > 0;) {
            if ((*list_)[i].key == k) {
                auto& l = Writable();
                l.erase(l.begin() + long(i));
                return;
            }
        }
    }

    std::shared_ptr<List> list_;
};

}  // namespace sw

#pragma once
// An Event that may be raised from any thread: vendor SDKs call back on their own threads.
// Handlers run on the raising thread; game code hands the work to the main thread itself
// (MainThreadDispatcher). Subscribing and raising may happen at the same time safely.
#include <mutex>

#include "platform/Event.h"

namespace sw {

template <class... Args>
class SdkEvent {
public:
    using Fn = typename Event<Args...>::Fn;
    template <class T> void Add(T* obj, void (T::*method)(Args...)) { std::lock_guard l(m_); e_.Add(obj, method); }
    template <class T> void Remove(T* obj, void (T::*method)(Args...)) { std::lock_guard l(m_); e_.Remove(obj, method); }
    uint64_t Add(Fn fn, Object* owner = nullptr) { std::lock_guard l(m_); return e_.Add(std::move(fn), owner); }
    void Remove(uint64_t token) { std::lock_guard l(m_); e_.Remove(token); }
    void Clear() { std::lock_guard l(m_); e_.Clear(); }
    size_t Count() const { std::lock_guard l(m_); return e_.Count(); }
    void Raise(Args... args) const {
        Event<Args...> snapshot;
        {
            std::lock_guard l(m_);
            snapshot = e_;
        }
        snapshot.Raise(args...);
    }
    void operator()(Args... args) const { Raise(args...); }

private:
    mutable std::mutex m_;
    Event<Args...> e_;
};

}  // namespace sw

#pragma once
// Handing work from other threads (vendor SDK callbacks, background checks) to the main thread.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace sw {

// Work queued from any thread runs on the main thread at the start of the next frame (the
// World's Input phase), in the order it was queued. Work queued while the queue runs waits for
// the following frame.
class MainThreadDispatcher {
public:
    static void Enqueue(std::function<void()> work);   // any thread
    // Runs at once when called on the main thread, else Enqueue.
    static void Run(std::function<void()> work);
    static bool IsMainThread();

    // Makes the current world run the queue each frame and takes the calling thread as the main
    // thread. Idempotent per world; the facades and the app call it at start-up.
    static void Attach();
    // Runs everything queued so far (the frame system calls this; tests may too). Main thread.
    static void Pump();
    static size_t PendingCount();
    // Drops queued work (tests).
    static void Clear();
};

// A one-shot subject: Fire delivers one value to every subscriber and completes; a subscriber
// that comes later gets the value at once. Thread-safe. With onMainThread, the handler is run
// through the MainThreadDispatcher (at once if already on the main thread).
template <class T = bool>
class OneShotSignal {
public:
    using Handler = std::function<void(const T&)>;

    void Subscribe(Handler h, bool onMainThread = false) {
        std::unique_lock lock(mutex_);
        if (value_) {
            T v = *value_;
            lock.unlock();
            Deliver(h, v, onMainThread);
            return;
        }
        subscribers_.push_back({std::move(h), onMainThread});
    }
    // Only the first call has an effect; returns whether this call fired.
    bool Fire(const T& value) {
        std::vector<Sub> subs;
        {
            std::lock_guard lock(mutex_);
            if (value_) return false;
            value_ = value;
            subs.swap(subscribers_);
        }
        for (auto& s : subs) Deliver(s.handler, value, s.onMainThread);
        return true;
    }
    bool IsCompleted() const { std::lock_guard lock(mutex_); return value_.has_value(); }

private:
    struct Sub { Handler handler; bool onMainThread; };
    static void Deliver(const Handler& h, const T& v, bool onMainThread) {
        if (onMainThread) MainThreadDispatcher::Run([h, v] { h(v); });
        else h(v);
    }
    mutable std::mutex mutex_;
    std::optional<T> value_;
    std::vector<Sub> subscribers_;
};

}  // namespace sw

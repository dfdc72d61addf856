#pragma once
// Timed routines as C++20 coroutines, owned by a Behaviour:
//
//   Routine FadeAndReport() {
//       co_await Wait(0.5f);          // scaled seconds
//       FadeIn();
//       co_await WaitRealtime(1.0f);  // unscaled seconds (runs on while paused)
//       co_await WaitUntil([this] { return done; });
//       co_await NextFrame();
//       co_await EndOfFrame();
//       co_await OtherRoutine();      // runs another routine and waits until it ends
//   }
//   StartRoutine(FadeAndReport());    // runs to its first wait at once
//
// A routine is resumed only while its owner exists; deactivating or destroying the owner stops
// it (its frame is destroyed, running the destructors of its locals).
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace sw {

enum class WaitKind : uint8_t { None, Seconds, Realtime, Until, NextFrame, EndOfFrame, FixedUpdate, Routine };

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
    bool IsRunning() const;  // started and not yet finished or stopped
};

struct Routine {
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0;                 // Seconds / Realtime: resume at this clock value
        std::function<bool()> predicate;  // Until
        uint64_t frame = 0;               // frame in which the wait began
        uint64_t waitFor = 0;             // Routine: id of the routine awaited
        std::coroutine_handle<promise_type> child;  // a nested routine to start (co_await Routine)
        uint64_t id = 0;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { if (handle) handle.destroy(); handle = std::exchange(o.handle, {}); }
        return *this;
    }
    ~Routine() { if (handle) handle.destroy(); }
    Handle Release() { return std::exchange(handle, {}); }

    // co_await on a Routine: the scheduler starts it and resumes the awaiter when it ends.
    bool await_ready() const noexcept { return !handle; }
    void await_suspend(std::coroutine_handle<promise_type> awaiter);
    void await_resume() const noexcept {}

    Handle handle;
};

namespace detail {
struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> predicate;
    uint64_t routineId = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter Wait(float seconds) { return {WaitKind::Seconds, seconds, {}, 0}; }
inline detail::WaitAwaiter WaitRealtime(float seconds) { return {WaitKind::Realtime, seconds, {}, 0}; }
inline detail::WaitAwaiter WaitUntil(std::function<bool()> p) { return {WaitKind::Until, 0, std::move(p), 0}; }
inline detail::WaitAwaiter WaitWhile(std::function<bool()> p) {
    return {WaitKind::Until, 0, [p = std::move(p)] { return !p(); }, 0};
}
inline detail::WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0, {}, 0}; }
inline detail::WaitAwaiter EndOfFrame() { return {WaitKind::EndOfFrame, 0, {}, 0}; }
inline detail::WaitAwaiter WaitFixedUpdate() { return {WaitKind::FixedUpdate, 0, {}, 0}; }
// Waits for a routine started elsewhere (returns at once if it is not running).
inline detail::WaitAwaiter WaitFor(RoutineHandle h) { return {WaitKind::Routine, 0, {}, h.id}; }

}  // namespace sw

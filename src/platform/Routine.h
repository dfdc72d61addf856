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
#include <type_traits>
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

        // g++ 12 destroys the temporaries of a co_await operand twice. Predicates that own
        // resources (strings, shared pointers ...) are therefore refused as temporaries:
        //   auto ready = WaitUntil([req] { return req->isDone(); });   // named: fine
        //   co_await ready;
        template <class A>
        decltype(auto) await_transform(A&& a) {
            using T = std::remove_cvref_t<A>;
            if constexpr (requires { typename T::OwningPredicate; }) {
                static_assert(std::is_lvalue_reference_v<A> || !T::OwningPredicate::value,
                              "co_await of a WaitUntil/WaitWhile whose lambda captures objects with destructors: "
                              "name the awaiter first (auto w = WaitUntil(...); co_await w;)");
            }
            return std::forward<A>(a);
        }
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
// Trivially destructible on purpose (see await_transform above).
struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    uint64_t routineId = 0;
    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};
void SetPredicateWait(std::coroutine_handle<Routine::promise_type> h, std::function<bool()> predicate);

template <class F>
struct PredicateAwaiter {
    using OwningPredicate = std::bool_constant<!std::is_trivially_destructible_v<F>>;
    F predicate;
    bool negate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
        if (negate) SetPredicateWait(h, [p = std::move(predicate)]() mutable { return !p(); });
        else SetPredicateWait(h, std::move(predicate));
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter Wait(float seconds) { return {WaitKind::Seconds, seconds, 0}; }
inline detail::WaitAwaiter WaitRealtime(float seconds) { return {WaitKind::Realtime, seconds, 0}; }
// Resumes on the first frame after this one on which the predicate holds (checked after Update).
template <class F> detail::PredicateAwaiter<std::decay_t<F>> WaitUntil(F&& p) { return {std::forward<F>(p), false}; }
template <class F> detail::PredicateAwaiter<std::decay_t<F>> WaitWhile(F&& p) { return {std::forward<F>(p), true}; }
inline detail::WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0, 0}; }
inline detail::WaitAwaiter EndOfFrame() { return {WaitKind::EndOfFrame, 0, 0}; }
inline detail::WaitAwaiter WaitFixedUpdate() { return {WaitKind::FixedUpdate, 0, 0}; }
// Waits for a routine started elsewhere (returns at once if it is not running).
inline detail::WaitAwaiter WaitFor(RoutineHandle h) { return {WaitKind::Routine, 0, h.id}; }

}  // namespace sw

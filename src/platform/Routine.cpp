/*
 * Runs coroutines as timed routines by splitting the work between awaiters and a scheduler. An
 * awaiter only writes into the promise what the routine waits for; Ready reads that later, and
 * Pass calls it for each live routine at three points of the frame. Resume then drives a routine,
 * and any routines nested in it, up to the next real wait. Ended routines are first marked stopped
 * and leave the list in Sweep, so State pointers stay usable while routines are being resumed.
 */
#include "platform/Routine.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/RoutineScheduler.h"
#include "platform/Time.h"
#include "platform/World.h"

namespace sw {

namespace {
enum PhaseId { UPDATE = 0, END_OF_FRAME = 1, FIXED = 2 };
}

// Returning normally from here takes the coroutine to its final suspend point. Resume then sees it
// as done, and a parent awaiting it continues as after a normal end.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("routine stopped by an exception: {}", e.what());
    } catch (...) {
        Log::Error("routine stopped by an unknown exception");
    }
}

void Routine::await_suspend(std::coroutine_handle<promise_type> awaiter) {
    awaiter.promise().wait = WaitKind::Routine;
    // Release hands over the frame, so the awaited Routine object no longer destroys it. Resume
    // picks the child up as soon as the awaiter has suspended.
    awaiter.promise().child = Release();
    awaiter.promise().frame = Time::frameCount;
}

void detail::WaitAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    auto& p = h.promise();
    p.wait = kind;
    p.frame = Time::frameCount;
    p.child = {};
    p.predicate = nullptr;
    p.waitFor = routineId;
    // Without this count Pass would skip the phase and the routine would not be resumed.
    if (kind == WaitKind::EndOfFrame || kind == WaitKind::FixedUpdate) World::Get().Routines().NoteWait(kind);
    // Deadlines are absolute: Wait(0.5f) begun at time 2.0 stores 2.5.
    if (kind == WaitKind::Seconds) p.until = double(Time::time) + seconds;
    else if (kind == WaitKind::Realtime) p.until = double(Time::realtimeSinceStartup) + seconds;
}

// Only a WaitFor on a routine that is no longer running goes straight on. Even Wait(0) suspends,
// and Ready holds it until a later frame.
bool detail::WaitAwaiter::await_ready() const noexcept {
    return kind == WaitKind::Routine && !RoutineHandle{routineId}.IsRunning();
}

void detail::SetPredicateWait(std::coroutine_handle<Routine::promise_type> h, std::function<bool()> predicate) {
    auto& p = h.promise();
    p.wait = WaitKind::Until;
    p.frame = Time::frameCount;
    p.child = {};
    p.waitFor = 0;
    p.predicate = std::move(predicate);
}

bool RoutineHandle::IsRunning() const { return id && World::Get().Routines().IsRunning(id); }

// A coroutine handle does not own its frame, so freeing the State alone would leak it. Nested
// routines have their own entries here and are destroyed through those.
RoutineScheduler::~RoutineScheduler() {
    for (auto& s : list_)
        if (s->h) s->h.destroy();
}

RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine routine) {
    auto h = routine.Release();
    if (!h) return {};
    auto st = std::make_unique<State>();
    st->h = h;
    st->id = nextId_++;
    st->owner.Set(owner);
    st->ownerKey = owner;
    h.promise().id = st->id;
    State* raw = st.get();
    byId_[raw->id] = raw;
    ++perOwner_[owner];
    list_.push_back(std::move(st));
    RoutineHandle handle{raw->id};
    // The routine is registered before it runs, so its body can already be found by id. It may
    // have ended by the time the handle is returned.
    Resume(raw);
    return handle;
}

// Walks nested routines in a loop instead of by recursion. If A awaits B and B ends without
// waiting, the loop runs A, B and A again within one call.
void RoutineScheduler::Resume(State* s) {
    ++depth_;
    while (s && !s->stopped) {
        s->running = true;
        s->h.resume();
        s->running = false;
        // The routine was stopped from within its own run; its frame is left for Sweep to destroy.
        if (s->stopped) break;
        if (s->h.done()) {
            uint64_t parent = s->parent;
            Finish(s);
            // A parent waiting on this nested routine continues at once.
            State* p = parent ? Find(parent) : nullptr;
            // waitFor is 0 only for a nested wait, so a parent that is waiting for some other
            // routine by id is not woken here.
            s = (p && !p->stopped && !p->running && p->h.promise().wait == WaitKind::Routine &&
                 p->h.promise().waitFor == 0)
                    ? p
                    : nullptr;
            if (s) s->h.promise().wait = WaitKind::None;
            continue;
        }
        auto& pr = s->h.promise();
        if (pr.wait == WaitKind::Routine && pr.child) {
            // Nested routine: run it to its first wait; if it ends at once, continue the parent.
            auto childHandle = pr.child;
            pr.child = {};
            pr.waitFor = 0;
            auto st = std::make_unique<State>();
            st->h = childHandle;
            st->id = nextId_++;
            st->parent = s->id;
            // The child takes over the owner, so StopAll and the owner checks in Pass reach it
            // too.
            st->owner = s->owner;
            st->ownerKey = s->ownerKey;
            childHandle.promise().id = st->id;
            State* child = st.get();
            byId_[child->id] = child;
            ++perOwner_[child->ownerKey];
            list_.push_back(std::move(st));
            s = child;
            continue;
        }
        break;
    }
    --depth_;
}

void RoutineScheduler::Forget(State* s) {
    // The erase doubles as a guard: a second call for the same routine does not lower the owner's
    // count again.
    if (byId_.erase(s->id) == 0) return;
    // The owner pointer is only a key here; it may already be gone.
    auto it = perOwner_.find(s->ownerKey);
    if (it != perOwner_.end() && --it->second <= 0) perOwner_.erase(it);
}

void RoutineScheduler::Finish(State* s) {
    needsSweep_ = true;
    Forget(s);
    s->stopped = true;
    if (s->h) { s->h.destroy(); s->h = {}; }
}

void RoutineScheduler::StopState(State* s) {
    if (s->stopped) return;
    uint64_t id = s->id;
    needsSweep_ = true;
    Forget(s);
    s->stopped = true;
    // A running frame still has code on the call stack and must not be destroyed yet. Marking it
    // stopped makes Resume leave its loop.
    if (!s->running && s->h) { s->h.destroy(); s->h = {}; }
    // Nested routines die with their parent.
    for (auto& o : list_)
        if (o->parent == id && !o->stopped) StopState(o.get());
}

void RoutineScheduler::Stop(RoutineHandle h) {
    if (State* s = Find(h.id)) StopState(s);
}

void RoutineScheduler::StopAll(const Behaviour* owner) {
    if (!perOwner_.count(owner)) return;
    for (size_t i = 0; i < list_.size(); ++i) {
        State* s = list_[i].get();
        if (!s->stopped && s->owner.GetObject() == owner) StopState(s);
    }
}

// The frame test keeps a wait from ending in the frame it began: NextFrame awaited in frame 10 is
// ready in frame 11. A nested wait, with waitFor 0, is never ready here, since Resume continues
// the parent itself.
bool RoutineScheduler::Ready(const State& s, int phase) const {
    const auto& p = s.h.promise();
    switch (p.wait) {
        case WaitKind::EndOfFrame: return phase == END_OF_FRAME;
        case WaitKind::FixedUpdate: return phase == FIXED;
        default: break;
    }
    if (phase != UPDATE) return false;
    switch (p.wait) {
        case WaitKind::None: return true;
        case WaitKind::Seconds: return p.frame < Time::frameCount && double(Time::time) >= p.until;
        case WaitKind::Realtime: return p.frame < Time::frameCount && double(Time::realtimeSinceStartup) >= p.until;
        case WaitKind::NextFrame: return p.frame < Time::frameCount;
        case WaitKind::Until: return p.frame < Time::frameCount && (!p.predicate || p.predicate());
        case WaitKind::Routine: return p.waitFor != 0 && !IsRunning(p.waitFor);
        default: return false;
    }
}

void RoutineScheduler::Pass(int phase) {
    if (phase == END_OF_FRAME || phase == FIXED) {
        int& waiting = phase == END_OF_FRAME ? endOfFrameWaits_ : fixedWaits_;
        if (waiting == 0) return;
        // Cleared before the loop, because waits begun during this pass must still be counted for
        // the next one.
        waiting = 0;  // the routines that wait again count themselves anew
    }
    // Routines started during the pass lie beyond n and are first considered in a later pass.
    const size_t n = list_.size();
    for (size_t i = 0; i < n; ++i) {
        State* s = list_[i].get();
        if (s->stopped || s->running || !s->h) continue;
        auto* owner = static_cast<Behaviour*>(s->owner.GetObject());
        // An inactive owner ends the routine for good; activating it again does not continue it.
        if (!owner || owner->IsDestroying() || !owner->gameObject()->ActiveInHierarchy()) {
            StopState(s);
            continue;
        }
        if (!Ready(*s, phase)) continue;
        Resume(s);
    }
    Sweep();
}

void RoutineScheduler::Sweep() {
    // At a greater depth some Resume call still holds a State pointer that erasing would leave
    // dangling.
    if (depth_ > 0 || !needsSweep_) return;
    needsSweep_ = false;
    for (auto& s : list_)
        if (s->stopped && s->h && !s->running) { s->h.destroy(); s->h = {}; }
    std::erase_if(list_, [](const std::unique_ptr<State>& s) { return s->stopped && !s->running; });
}

void RoutineScheduler::ResumeUpdate() { Pass(UPDATE); }
void RoutineScheduler::ResumeEndOfFrame() { Pass(END_OF_FRAME); }
void RoutineScheduler::ResumeFixed() { Pass(FIXED); }

}  // namespace sw

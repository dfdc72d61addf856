#pragma once
// Keeps the running routines of a world and resumes them at their phases of the frame.
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/Object.h"
#include "platform/Routine.h"

namespace sw {

class Behaviour;

class RoutineScheduler {
public:
    ~RoutineScheduler();
    RoutineHandle Start(Behaviour* owner, Routine routine);
    void Stop(RoutineHandle h);
    void StopAll(const Behaviour* owner);
    bool IsRunning(uint64_t id) const { return byId_.count(id) != 0; }
    size_t Count() const { return byId_.size(); }

    // Resume every routine whose wait of this kind is over. Update covers seconds, realtime,
    // predicates, next frame and routine waits.
    void ResumeUpdate();
    void ResumeEndOfFrame();
    void ResumeFixed();

    // A routine began a wait that only the end-of-frame or fixed pass ends: those passes are
    // skipped while nobody waits for them.
    void NoteWait(WaitKind kind) {
        if (kind == WaitKind::EndOfFrame) ++endOfFrameWaits_;
        else if (kind == WaitKind::FixedUpdate) ++fixedWaits_;
    }

private:
    struct State {
        Routine::Handle h;
        uint64_t id = 0;
        uint64_t parent = 0;  // routine that awaits this one as a nested routine
        RefBase owner;
        const Object* ownerKey = nullptr;
        bool stopped = false;
        bool running = false;
    };
    void Resume(State* s);
    void Finish(State* s);
    void StopState(State* s);
    void Sweep();
    bool Ready(const State& s, int phase) const;
    void Pass(int phase);
    State* Find(uint64_t id) const { auto it = byId_.find(id); return it == byId_.end() ? nullptr : it->second; }

    std::vector<std::unique_ptr<State>> list_;
    std::unordered_map<uint64_t, State*> byId_;
    std::unordered_map<const Object*, int> perOwner_;  // live routines per owner: StopAll is O(1) for most
    void Forget(State* s);
    uint64_t nextId_ = 1;
    int depth_ = 0;  // resume nesting; sweep only at depth 0
    bool needsSweep_ = false;
    int endOfFrameWaits_ = 0, fixedWaits_ = 0;  // upper bounds (stopped waiters may still count)
};

}  // namespace sw

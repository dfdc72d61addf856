/*
 * Carries closures from other threads to the main one through a mutex-guarded deque. Attach
 * records the calling thread and hooks a pump into the current world's input phase; each pump
 * empties the deque in order. The hook clears whatever is still pending when it is destroyed.
 */
#include "platform/MainThread.h"

#include <atomic>
#include <deque>
#include <thread>

#include "platform/World.h"

namespace sw {

namespace {
struct Queue {
    std::mutex m;
    std::deque<std::function<void()>> work;
    std::atomic<std::thread::id> mainThread{std::this_thread::get_id()};  // static init runs on main
};
Queue& Q() { static Queue q; return q; }

// Lives as long as the world it pumps: a World::Reset ends it and drops the queued work of the
// old world with it.
struct DispatcherHook : WorldService {
    DispatcherHook() {
        World::Get().AddSystem(Phase::Input, [] { MainThreadDispatcher::Pump(); }, -1000);
    }
    ~DispatcherHook() override { MainThreadDispatcher::Clear(); }
};
}  // namespace

void MainThreadDispatcher::Enqueue(std::function<void()> work) {
    if (!work) return;
    auto& q = Q();
    std::lock_guard lock(q.m);
    q.work.push_back(std::move(work));
}

void MainThreadDispatcher::Run(std::function<void()> work) {
    if (!work) return;
    if (IsMainThread()) work();
    else Enqueue(std::move(work));
}

bool MainThreadDispatcher::IsMainThread() { return std::this_thread::get_id() == Q().mainThread.load(); }

void MainThreadDispatcher::Attach() {
    Q().mainThread = std::this_thread::get_id();
    auto& w = World::Get();
    if (!w.FindService<DispatcherHook>()) w.Service<DispatcherHook>();
}

void MainThreadDispatcher::Pump() {
    auto& q = Q();
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(q.m);
        // Swapping releases the lock before anything runs, so work may enqueue more: if two items
        // are queued and the first adds a third, the third waits for the next pump.
        batch.swap(q.work);
    }
    for (auto& w : batch) w();
}

size_t MainThreadDispatcher::PendingCount() {
    auto& q = Q();
    std::lock_guard lock(q.m);
    return q.work.size();
}

void MainThreadDispatcher::Clear() {
    auto& q = Q();
    // Declared outside the locked block so the closures die after the unlock; a captured object's
    // destructor may then call Enqueue.
    std::deque<std::function<void()>> drop;
    {
        std::lock_guard lock(q.m);
        drop.swap(q.work);
    }
}

}  // namespace sw

/*
 * Post puts callbacks into a map ordered by due time and then by sequence number, and the one
 * thread in Run takes them out one at a time. The mutex guards the queue and the flags; cv_ wakes
 * the thread for new work or for the stop, idle_ wakes WaitIdle. Destruction drops what is still
 * queued and waits for a callback in progress.
 */
#include "platform/vendor/CallbackWorker.h"

namespace sw {

// thread_ is the last member declared, so whatever Run touches already exists when it starts.
CallbackWorker::CallbackWorker() : thread_([this] { Run(); }) {}

CallbackWorker::~CallbackWorker() {
    {
        std::lock_guard l(m_);
        stop_ = true;
        queue_.clear();
    }
    cv_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void CallbackWorker::Post(std::function<void()> fn, double delaySeconds) {
    auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(delaySeconds));
    {
        std::lock_guard l(m_);
        if (stop_) return;
        queue_.emplace(std::make_pair(due, seq_++), std::move(fn));
    }
    cv_.notify_all();
}

void CallbackWorker::WaitIdle() {
    std::unique_lock l(m_);
    idle_.wait(l, [this] { return stop_ || (queue_.empty() && !running_); });
}

void CallbackWorker::Run() {
    std::unique_lock l(m_);
    while (!stop_) {
        if (queue_.empty()) {
            cv_.wait(l, [this] { return stop_ || !queue_.empty(); });
            continue;
        }
        auto it = queue_.begin();
        if (it->first.first > Clock::now()) {
            // A copy: the wait reads its deadline again on waking, and the node may be gone by
            // then (the destructor clears the queue while this thread waits).
            const Clock::time_point due = it->first.first;
            cv_.wait_until(l, due);
            continue;
        }
        auto fn = std::move(it->second);
        queue_.erase(it);
        running_ = true;
        l.unlock();
        // Runs unlocked, so a callback may itself call Post.
        fn();
        l.lock();
        running_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
    idle_.notify_all();
}

}  // namespace sw

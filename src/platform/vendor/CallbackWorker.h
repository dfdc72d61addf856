#pragma once
// One background thread that runs scheduled callbacks in due-time order (ties in scheduling
// order), the way an SDK's own thread calls back. Internal to the vendor implementations.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace sw {

class CallbackWorker {
public:
    CallbackWorker();
    ~CallbackWorker();   // runs nothing more; joins
    CallbackWorker(const CallbackWorker&) = delete;
    CallbackWorker& operator=(const CallbackWorker&) = delete;

    void Post(std::function<void()> fn, double delaySeconds = 0);
    // Blocks until every callback posted so far, and any they post without delay, has run.
    // Delayed callbacks are waited for too. Never call from a callback.
    void WaitIdle();
    bool OnWorkerThread() const { return std::this_thread::get_id() == thread_.get_id(); }

private:
    using Clock = std::chrono::steady_clock;
    void Run();
    std::mutex m_;
    std::condition_variable cv_, idle_;
    std::multimap<std::pair<Clock::time_point, uint64_t>, std::function<void()>> queue_;
    uint64_t seq_ = 0;
    bool running_ = false;  // a callback is executing
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace sw

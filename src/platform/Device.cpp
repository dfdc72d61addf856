#include "platform/Device.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <thread>

#include "platform/Log.h"

namespace sw {

namespace {

struct Settings {
    int targetFrameRate = -1;
    int vSyncCount = 1;
    int sleepTimeout = Device::SLEEP_SYSTEM;
    bool quitRequested = false;
};
Settings& S() { static Settings s; return s; }

struct Clock {
    std::mutex m;
    bool overridden = false;
    int64_t utcTicks = 0;
    int offsetMinutes = 0;
};
Clock& C() { static Clock c; return c; }

int64_t SystemUtcTicks() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return DateTime::UNIX_EPOCH_TICKS + std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
}
int SystemOffsetMinutes() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return int(tm.tm_gmtoff / 60);
}

// Background reachability check: a short TCP connect to public resolvers by address (no name
// lookup), so the frame never waits on the network.
class ReachabilityMonitor {
public:
    std::atomic<int> result{int(NetworkReachability::NotReachable)};
    std::atomic<int> overrideValue{-1};

    ~ReachabilityMonitor() { Stop(); }

    void Start(double interval) {
        std::lock_guard lock(m_);
        if (thread_.joinable()) return;
        stop_ = false;
        thread_ = std::thread([this, interval] { Run(interval); });
    }
    void Stop() {
        {
            std::lock_guard lock(m_);
            stop_ = true;
        }
        cv_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

private:
    void Run(double interval) {
        std::unique_lock lock(m_);
        while (!stop_) {
            lock.unlock();
            bool ok = Probe("1.1.1.1", 443) || Probe("8.8.8.8", 53);
            result = int(ok ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable);
            lock.lock();
            cv_.wait_for(lock, std::chrono::duration<double>(interval), [this] { return stop_; });
        }
    }
    static bool Probe(const char* ip, int port) {
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(uint16_t(port));
        ::inet_pton(AF_INET, ip, &addr.sin_addr);
        bool ok = false;
        int rc = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        if (rc == 0) ok = true;
        else if (errno == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            if (::poll(&p, 1, 2000) == 1) {
                int err = 0;
                socklen_t len = sizeof err;
                ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
                ok = err == 0;
            }
        }
        ::close(fd);
        return ok;
    }

    std::mutex m_;
    std::condition_variable cv_;
    std::thread thread_;
    bool stop_ = false;
};
ReachabilityMonitor& R() { static ReachabilityMonitor r; return r; }

}  // namespace

void Device::SetTargetFrameRate(int fps) { S().targetFrameRate = fps; }
int Device::TargetFrameRate() { return S().targetFrameRate; }
void Device::SetVSyncCount(int count) { S().vSyncCount = count < 0 ? 0 : count; }
int Device::VSyncCount() { return S().vSyncCount; }
void Device::SetSleepTimeout(int value) { S().sleepTimeout = value; }
int Device::SleepTimeout() { return S().sleepTimeout; }

RuntimePlatform Device::Platform() {
#if defined(__ANDROID__)
    return RuntimePlatform::Android;
#elif defined(_WIN32)
    return RuntimePlatform::WindowsPlayer;
#elif defined(__APPLE__)
    return RuntimePlatform::OSXPlayer;
#else
    return RuntimePlatform::LinuxPlayer;
#endif
}
std::string Device::PlatformName() {
    switch (Platform()) {
        case RuntimePlatform::LinuxPlayer: return "Linux";
        case RuntimePlatform::WindowsPlayer: return "Windows";
        case RuntimePlatform::OSXPlayer: return "macOS";
        case RuntimePlatform::Android: return "Android";
        case RuntimePlatform::IPhonePlayer: return "iOS";
    }
    return "Unknown";
}
bool Device::IsMobilePlatform() {
    return Platform() == RuntimePlatform::Android || Platform() == RuntimePlatform::IPhonePlayer;
}

NetworkReachability Device::InternetReachability() {
    int o = R().overrideValue.load();
    if (o >= 0) return NetworkReachability(o);
    return NetworkReachability(R().result.load());
}
void Device::SetReachabilityOverride(std::optional<NetworkReachability> value) {
    R().overrideValue = value ? int(*value) : -1;
}
void Device::StartReachabilityMonitor(double intervalSeconds) { R().Start(intervalSeconds); }
void Device::StopReachabilityMonitor() { R().Stop(); }

Event<>& Device::OnQuit() { static Event<> e; return e; }
Event<>& Device::OnLowMemory() { static Event<> e; return e; }
Event<bool>& Device::OnApplicationPause() { static Event<bool> e; return e; }

void Device::Quit() {
    if (S().quitRequested) return;
    S().quitRequested = true;
    OnQuit().Raise();
}
bool Device::QuitRequested() { return S().quitRequested; }
void Device::NotifyLowMemory() {
    Log::Warning("device: low memory");
    OnLowMemory().Raise();
}
void Device::NotifyApplicationPause(bool paused) { OnApplicationPause().Raise(paused); }

DateTime Device::UtcNow() {
    auto& c = C();
    std::lock_guard lock(c.m);
    return DateTime(c.overridden ? c.utcTicks : SystemUtcTicks(), true);
}
int Device::UtcOffsetMinutes() {
    auto& c = C();
    std::lock_guard lock(c.m);
    return c.overridden ? c.offsetMinutes : SystemOffsetMinutes();
}
DateTime Device::Now() {
    auto& c = C();
    std::lock_guard lock(c.m);
    int64_t utc = c.overridden ? c.utcTicks : SystemUtcTicks();
    int off = c.overridden ? c.offsetMinutes : SystemOffsetMinutes();
    return DateTime(utc + int64_t(off) * 60 * DateTime::TICKS_PER_SECOND, false);
}
void Device::SetClock(DateTime utc, int utcOffsetMinutes) {
    auto& c = C();
    std::lock_guard lock(c.m);
    c.overridden = true;
    c.utcTicks = utc.ticks;
    c.offsetMinutes = utcOffsetMinutes;
}
void Device::SetLocalClock(DateTime local, int utcOffsetMinutes) {
    SetClock(DateTime(local.ticks - int64_t(utcOffsetMinutes) * 60 * DateTime::TICKS_PER_SECOND, true), utcOffsetMinutes);
}
void Device::AdvanceClock(double seconds) {
    auto& c = C();
    std::lock_guard lock(c.m);
    if (!c.overridden) {
        c.overridden = true;
        c.utcTicks = SystemUtcTicks();
        c.offsetMinutes = SystemOffsetMinutes();
    }
    c.utcTicks += int64_t(seconds * double(DateTime::TICKS_PER_SECOND));
}
void Device::UseSystemClock() {
    auto& c = C();
    std::lock_guard lock(c.m);
    c.overridden = false;
}
bool Device::IsClockOverridden() {
    auto& c = C();
    std::lock_guard lock(c.m);
    return c.overridden;
}

void Device::Reset() {
    S() = Settings{};
    SetReachabilityOverride(std::nullopt);
    OnQuit().Clear();
    OnLowMemory().Clear();
    OnApplicationPause().Clear();
    UseSystemClock();
}

}  // namespace sw

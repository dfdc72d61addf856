/*
 * Holds the process-wide device state: frame and sleep settings, application events, network
 * reachability and a clock that can be overridden. Each lives in a function-local static, created
 * on first use. A background thread reads the kernel's interface and route tables and publishes
 * its verdict in an atomic, so InternetReachability only loads a value. The clock has its own
 * mutex, while the settings have no lock. Reset puts settings, overrides and events back to their
 * defaults but leaves the monitor thread as it is.
 */
#include "platform/Device.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <mutex>
#include <sstream>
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

// utcTicks and offsetMinutes count only while overridden is true; otherwise the system is asked on
// each call. The mutex guards the three together.
struct Clock {
    std::mutex m;
    bool overridden = false;
    int64_t utcTicks = 0;
    int offsetMinutes = 0;
};
Clock& C() { static Clock c; return c; }

int64_t SystemUtcTicks() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    // system_clock counts from 1970, so its nanoseconds divided by 100 are ticks to add to the
    // epoch.
    return DateTime::UNIX_EPOCH_TICKS + std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
}
int SystemOffsetMinutes() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    // tm_gmtoff is in seconds east of UTC and includes daylight saving: 7200 gives 120.
    return int(tm.tm_gmtoff / 60);
}

bool ReadText(const char* path, std::string& out) {
    std::ifstream f(path);
    if (!f) return false;
    std::ostringstream ss;
    ss << f.rdbuf();
    out = ss.str();
    return true;
}

// Reachability from the system's own network state, the way a phone's reachability service
// answers: an interface that is up and running with a non-loopback address, and a default route
// through an interface that is up. Nothing is sent: only the kernel's tables are read.
NetworkReachability ReachabilityFromSystem() {
    NetworkState state;
    ifaddrs* list = nullptr;
    // An interface is listed once per address, so a name can occur several times; ReachabilityFrom
    // needs just one usable entry. If the call fails the list stays empty and the verdict is
    // NotReachable.
    if (::getifaddrs(&list) == 0) {
        for (ifaddrs* a = list; a; a = a->ifa_next) {
            NetworkInterfaceState i;
            i.name = a->ifa_name ? a->ifa_name : "";
            i.up = (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING);
            i.loopback = (a->ifa_flags & IFF_LOOPBACK) != 0;
            i.hasAddress = false;
            if (a->ifa_addr && a->ifa_addr->sa_family == AF_INET) {
                auto* in = reinterpret_cast<sockaddr_in*>(a->ifa_addr);
                // The top byte 127 marks the whole IPv4 loopback block, not just 127.0.0.1.
                i.hasAddress = (ntohl(in->sin_addr.s_addr) >> 24) != 127;
            } else if (a->ifa_addr && a->ifa_addr->sa_family == AF_INET6) {
                auto* in6 = reinterpret_cast<sockaddr_in6*>(a->ifa_addr);
                // Link-local addresses don't count, since an interface can give itself one without
                // any network beyond the link.
                i.hasAddress = !IN6_IS_ADDR_LOOPBACK(&in6->sin6_addr) && !IN6_IS_ADDR_LINKLOCAL(&in6->sin6_addr);
            }
            state.interfaces.push_back(std::move(i));
        }
        ::freeifaddrs(list);
    }
    // A table that can't be read leaves its text empty, which counts as having no routes.
    ReadText("/proc/net/route", state.ipv4Routes);
    ReadText("/proc/net/ipv6_route", state.ipv6Routes);
    return Device::ReachabilityFrom(state);
}

// The background check: reads the system's network state (no packets, no name lookups), so the
// frame never waits on the network.
class ReachabilityMonitor {
public:
    std::atomic<int> result{int(NetworkReachability::NotReachable)};
    // A NetworkReachability value that replaces result, or -1 for none.
    std::atomic<int> overrideValue{-1};

    ~ReachabilityMonitor() { Stop(); }

    void Start(double interval) {
        std::lock_guard lock(m_);
        // While a thread is held, another Start does nothing, and the first interval stays in
        // force.
        if (thread_.joinable()) return;
        stop_ = false;
        thread_ = std::thread([this, interval] { Run(interval); });
    }
    void Stop() {
        {
            // Setting the flag under the lock keeps Run from missing the wake-up between testing
            // stop_ and going to sleep.
            std::lock_guard lock(m_);
            stop_ = true;
        }
        cv_.notify_all();
        // Joined after the lock is released: Run must take m_ again to see stop_, so joining with
        // it held would deadlock.
        if (thread_.joinable()) thread_.join();
    }

private:
    void Run(double interval) {
        std::unique_lock lock(m_);
        while (!stop_) {
            // Unlocked during the read, so Start and Stop don't wait for m_ while the tables are
            // parsed.
            lock.unlock();
            result = int(ReachabilityFromSystem());
            lock.lock();
            // The first check runs before any wait. Stop ends this wait at once, however long the
            // interval.
            cv_.wait_for(lock, std::chrono::duration<double>(interval), [this] { return stop_; });
        }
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
    // The override wins over the monitor. Without one, the answer is NotReachable until the first
    // check finishes, and the last result stays after the monitor stops.
    int o = R().overrideValue.load();
    if (o >= 0) return NetworkReachability(o);
    return NetworkReachability(R().result.load());
}
namespace {
bool IsCarrierInterface(const std::string& name) {
    // Matches at the start of the name only: "rmnet_data0" is a carrier interface, "xrmnet0" is
    // not.
    for (const char* prefix : {"rmnet", "wwan", "ccmni", "pdp"})
        if (name.rfind(prefix, 0) == 0) return true;
    return false;
}
// Interfaces of the default routes in a route table's text: IPv4 lines are "Iface Destination
// Gateway Flags RefCnt Use Metric Mask ..." in hex; IPv6 lines "Destination PrefixLength Source
// SourcePrefix NextHop Metric RefCnt Use Flags Iface". Only routes that are up and not rejects.
std::vector<std::string> DefaultRouteInterfaces(const std::string& ipv4, const std::string& ipv6) {
    constexpr unsigned long ROUTE_UP = 0x1, ROUTE_REJECT = 0x200;
    std::vector<std::string> out;
    std::istringstream v4(ipv4);
    std::string line;
    while (std::getline(v4, line)) {
        std::istringstream f(line);
        std::string iface, dest, gateway, flags, refcnt, use, metric, mask;
        // Lines with too few fields are skipped. The heading line has enough, but its
        // "Destination" fails the zero test below.
        if (!(f >> iface >> dest >> gateway >> flags >> refcnt >> use >> metric >> mask)) continue;
        // Destination and mask must both be zero to match every address. With flags 0003, ROUTE_UP
        // is set and ROUTE_REJECT is not, so the interface is added.
        if (dest != "00000000" || mask != "00000000") continue;
        unsigned long fl = std::strtoul(flags.c_str(), nullptr, 16);
        if ((fl & ROUTE_UP) && !(fl & ROUTE_REJECT)) out.push_back(iface);
    }
    std::istringstream v6(ipv6);
    while (std::getline(v6, line)) {
        std::istringstream f(line);
        std::string dest, prefix, src, srcPrefix, nextHop, metric, refcnt, use, flags, iface;
        if (!(f >> dest >> prefix >> src >> srcPrefix >> nextHop >> metric >> refcnt >> use >> flags >> iface)) continue;
        // The IPv6 default route: 32 zero digits with prefix length 00.
        if (dest != std::string(32, '0') || prefix != "00") continue;
        unsigned long fl = std::strtoul(flags.c_str(), nullptr, 16);
        if ((fl & ROUTE_UP) && !(fl & ROUTE_REJECT)) out.push_back(iface);
    }
    return out;
}
}  // namespace

NetworkReachability Device::ReachabilityFrom(const NetworkState& state) {
    auto usable = [&](const std::string& name) {
        for (auto& i : state.interfaces)
            if (i.name == name && i.up && !i.loopback && i.hasAddress) return true;
        return false;
    };
    // An interface counts only with both a default route and a usable entry. If a phone has Wi-Fi
    // and mobile data up at once, local wins.
    bool carrier = false, local = false;
    for (const std::string& iface : DefaultRouteInterfaces(state.ipv4Routes, state.ipv6Routes)) {
        if (!usable(iface)) continue;
        (IsCarrierInterface(iface) ? carrier : local) = true;
    }
    if (local) return NetworkReachability::ReachableViaLocalAreaNetwork;
    if (carrier) return NetworkReachability::ReachableViaCarrierDataNetwork;
    return NetworkReachability::NotReachable;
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
    // Set before raising, so a handler that calls Quit again returns at the check above instead of
    // recursing. OnQuit is raised once until Reset clears the flag.
    S().quitRequested = true;
    OnQuit().Raise();
}
bool Device::QuitRequested() { return S().quitRequested; }
void Device::NotifyLowMemory() {
    Log::Warning("device: low memory");
    OnLowMemory().Raise();
}
void Device::NotifyApplicationPause(bool paused) { OnApplicationPause().Raise(paused); }

namespace {
std::atomic<int>& OwnFullScreens() { static std::atomic<int> n{0}; return n; }
}  // namespace
void Device::BeginOwnFullScreen() { ++OwnFullScreens(); }
void Device::EndOwnFullScreen() {
    // An unmatched end (a facade closing what it never marked) must not hide a real one.
    int n = OwnFullScreens().load();
    // A failed exchange reloads n, so the test against zero is repeated with the current count,
    // which this loop never takes below zero.
    while (n > 0 && !OwnFullScreens().compare_exchange_weak(n, n - 1)) {}
}
bool Device::IsOwnFullScreenShowing() { return OwnFullScreens().load() > 0; }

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
    // Time and offset are read under one lock, so a SetClock from another thread can't pair an old
    // time with a new offset. Calling UtcNow here would lock the non-recursive mutex twice.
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
    // Local 12:00 with an offset of 120 is stored as 10:00 UTC, and Now gives 12:00 back.
    SetClock(DateTime(local.ticks - int64_t(utcOffsetMinutes) * 60 * DateTime::TICKS_PER_SECOND, true), utcOffsetMinutes);
}
void Device::AdvanceClock(double seconds) {
    auto& c = C();
    std::lock_guard lock(c.m);
    // The first call freezes the clock at the present system time and offset. From then on it
    // moves only through these functions, until UseSystemClock.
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
    // The stored time can stay: SetClock and AdvanceClock both write it anew before it is used
    // again.
    c.overridden = false;
}
bool Device::IsClockOverridden() {
    auto& c = C();
    std::lock_guard lock(c.m);
    return c.overridden;
}

void Device::Reset() {
    // Also clears quitRequested, so a later Quit raises OnQuit again, though only for handlers
    // added after this.
    S() = Settings{};
    SetReachabilityOverride(std::nullopt);
    OnQuit().Clear();
    OnLowMemory().Clear();
    OnApplicationPause().Clear();
    OwnFullScreens() = 0;
    UseSystemClock();
}

}  // namespace sw

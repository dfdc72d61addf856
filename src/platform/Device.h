#pragma once
// The device the game runs on: frame pacing, screen sleep, platform identity, internet
// reachability, quitting, the low-memory notice and the clocks. Everything here can be overridden
// by tests. Main thread only unless stated.
#include <optional>
#include <string>
#include <vector>

#include "platform/DateTime.h"
#include "platform/Event.h"

namespace sw {

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer };

enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

// What the system says about its network: the interfaces and the kernel's route tables (the text
// of /proc/net/route and /proc/net/ipv6_route). Filled by the reachability check; tests make their own.
struct NetworkInterfaceState {
    std::string name;
    bool up = false;          // up and running
    bool loopback = false;
    bool hasAddress = false;  // an IPv4 or global IPv6 address that is not a loopback one
};
struct NetworkState {
    std::vector<NetworkInterfaceState> interfaces;  // one entry per address, as the system lists them
    std::string ipv4Routes, ipv6Routes;
};

class Device {
public:
    // --- frame pacing (read by the backend each frame) ---
    // Frames per second the loop aims for; -1 = platform default.
    static void SetTargetFrameRate(int fps);
    static int TargetFrameRate();
    // 0 = no vertical sync, 1 = every vertical blank.
    static void SetVSyncCount(int count);
    static int VSyncCount();

    // --- screen sleep ---
    static constexpr int SLEEP_NEVER = -1;
    static constexpr int SLEEP_SYSTEM = -2;
    static void SetSleepTimeout(int value);   // SLEEP_NEVER, SLEEP_SYSTEM or seconds
    static int SleepTimeout();

    // --- identity ---
    static RuntimePlatform Platform();
    static std::string PlatformName();        // "Linux", "Android", ...
    static bool IsMobilePlatform();

    // --- network ---
    // Never blocks: answers from the last result of a background check that reads the system's
    // own network state every few seconds (see ReachabilityFrom) and sends nothing. Before the
    // first check finishes, NotReachable.
    static NetworkReachability InternetReachability();
    // Reachable when a default route (IPv4 or IPv6) goes through an interface that is up with a
    // non-loopback address: through a mobile-data interface (rmnet, wwan, ccmni, pdp) as carrier
    // data, else as a local network.
    static NetworkReachability ReachabilityFrom(const NetworkState& state);
    // Forces an answer (--offline, tests); nullopt returns to the real check.
    static void SetReachabilityOverride(std::optional<NetworkReachability> value);
    // Starts/stops the background check (started by the app at boot; tests never start it).
    static void StartReachabilityMonitor(double intervalSeconds = 5.0);
    static void StopReachabilityMonitor();

    // --- quitting ---
    // Asks the app loop to end after this frame; OnQuit is raised at once.
    static void Quit();
    static bool QuitRequested();
    static Event<>& OnQuit();

    // --- notifications, raised on the main thread ---
    static Event<>& OnLowMemory();
    static void NotifyLowMemory();                // backend (SDL_APP_LOWMEMORY) and tests
    // true when the app went to the background, false when it came back to the foreground.
    static Event<bool>& OnApplicationPause();
    static void NotifyApplicationPause(bool paused);
    // A full-screen advertisement or purchase sheet the app itself opened takes it to the
    // background and back just as the player leaving does. The facade that opens one marks it
    // (before it shows, until it is closed), so the game can tell the two apart. Counted, so
    // nested screens add up; any thread.
    static void BeginOwnFullScreen();
    static void EndOwnFullScreen();
    static bool IsOwnFullScreenShowing();

    // --- clocks ---
    // Any thread. Real clocks unless a test clock is set.
    static DateTime Now();       // local time
    static DateTime UtcNow();
    static int UtcOffsetMinutes();
    // Test clock: stands still at utc (with the given local offset) until moved.
    static void SetClock(DateTime utc, int utcOffsetMinutes = 0);
    // Sets the local time directly (the universal time follows from the offset).
    static void SetLocalClock(DateTime local, int utcOffsetMinutes = 0);
    static void AdvanceClock(double seconds);
    static void UseSystemClock();
    static bool IsClockOverridden();

    // Back to defaults (tests): settings, overrides, notifications' handlers, the system clock.
    static void Reset();
};

}  // namespace sw

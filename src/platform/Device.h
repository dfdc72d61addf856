#pragma once
// The device the game runs on: frame pacing, screen sleep, platform identity, internet
// reachability, quitting, the low-memory notice and the clocks. Everything here can be overridden
// by tests. Main thread only unless stated.
#include <optional>
#include <string>

#include "platform/DateTime.h"
#include "platform/Event.h"

namespace sw {

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer };

enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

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
    // Never blocks: answers from the last result of a background check (desktop: a TCP connect
    // to a well-known host every few seconds). Before the first check finishes, NotReachable.
    static NetworkReachability InternetReachability();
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

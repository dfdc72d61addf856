/*
 * Tests calendar arithmetic, the overridable clock, device settings and notices, the hand-off of
 * work to the main thread, and the reachability decision. Device state is shared by the whole
 * process, so tests that change it reset it when they finish. The dispatcher tests reset the world
 * and then attach, after which a World::Step runs the work queued before it. Reachability is
 * worked out from made-up interfaces and route tables, so those results do not depend on the
 * machine running the test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/Device.h"
#include "platform/MainThread.h"
#include "platform/World.h"

using namespace sw;

namespace {

TEST(DateTimeTest, CivilFieldsAndTicks) {
    struct Case { int y, mo, d, h, mi, s, doy, dow; };
    // The last two values are the day of the year, counted from 1, and the day of the week with
    // Sunday as 0. 29 Feb 2024 is day 31 + 29 = 60, and 1 Mar 2000 is day 61 because 2000 was a
    // leap year. 1 Jan of year 1 is the earliest case.
    for (auto c : {Case{1970, 1, 1, 0, 0, 0, 1, 4}, Case{2024, 2, 29, 23, 59, 59, 60, 4}, Case{2023, 12, 31, 12, 0, 1, 365, 0},
                   Case{2000, 3, 1, 6, 30, 0, 61, 3}, Case{1, 1, 1, 0, 0, 0, 1, 1}}) {
        SCOPED_TRACE(c.y);
        DateTime t = DateTime::FromCivil(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(t.Year(), c.y);
        EXPECT_EQ(t.Month(), c.mo);
        EXPECT_EQ(t.Day(), c.d);
        EXPECT_EQ(t.Hour(), c.h);
        EXPECT_EQ(t.Minute(), c.mi);
        EXPECT_EQ(t.Second(), c.s);
        EXPECT_EQ(t.DayOfYear(), c.doy);
        EXPECT_EQ(t.DayOfWeek(), c.dow);
    }
    EXPECT_EQ(DateTime::FromCivil(1970, 1, 1).ticks, DateTime::UNIX_EPOCH_TICKS);
    // Ticks count from the start of year 1, so that date is 0.
    EXPECT_EQ(DateTime::FromCivil(1, 1, 1).ticks, 0);
}

class DeviceClock : public ::testing::Test {
protected:
    // An override left in place would carry over to later tests.
    void TearDown() override { Device::Reset(); }
};

TEST_F(DeviceClock, MovedAcrossMidnightChangesTheLocalDay) {
    // 23:59:30 local on 31 Dec in a UTC+7 zone: the universal date is already 31 Dec 16:59.
    Device::SetLocalClock(DateTime::FromCivil(2023, 12, 31, 23, 59, 30, false), 7 * 60);
    EXPECT_EQ(Device::Now().DayOfYear(), 365);
    EXPECT_EQ(Device::Now().Year(), 2023);
    EXPECT_FALSE(Device::Now().isUtc);
    // The offset is given in minutes: 23:59:30 less 420 minutes is 16:59:30 on the same day.
    EXPECT_EQ(Device::UtcNow().Hour(), 16);
    // Stops at 23:59:59 local, so the single second that follows is the one that turns the day and
    // the year.
    Device::AdvanceClock(29);
    EXPECT_EQ(Device::Now().Day(), 31);
    Device::AdvanceClock(1);
    EXPECT_EQ(Device::Now().Year(), 2024);
    EXPECT_EQ(Device::Now().DayOfYear(), 1);
    EXPECT_EQ(Device::Now().Hour(), 0);
    EXPECT_EQ(Device::UtcNow().Day(), 31);   // the universal day has not turned
    // Moves local time from midnight to noon and universal time from 17:00 on 31 Dec to 05:00 on 1
    // Jan, so both are now in 2024.
    Device::AdvanceClock(12 * 3600.0);
    EXPECT_EQ(Device::Now().Hour(), 12);
    EXPECT_EQ(Device::UtcNow().Year(), 2024);
}

TEST_F(DeviceClock, StandsStillUntilMovedAndReturnsToTheSystemClock) {
    DateTime t = DateTime::FromCivil(2025, 6, 1, 8, 0, 0);
    Device::SetClock(t, -300);
    EXPECT_EQ(Device::UtcNow(), t);
    // The clock was set in universal time with an offset of -300 minutes, so 08:00 reads as 03:00
    // local.
    EXPECT_EQ(Device::Now().Hour(), 3);
    // Lets real time pass, to show that an overridden clock does not tick by itself.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(Device::UtcNow(), t);
    Device::AdvanceClock(-3600);   // a clock moved back (the player changing the date)
    EXPECT_EQ(Device::UtcNow().Hour(), 7);
    Device::UseSystemClock();
    EXPECT_FALSE(Device::IsClockOverridden());
    // The system's real date is not known to the test, so a plausible year is all it can ask for.
    EXPECT_GT(Device::UtcNow().Year(), 2020);
}

TEST(DeviceSettings, ReachabilityOverrideAndNotifications) {
    Device::SetReachabilityOverride(NetworkReachability::NotReachable);
    EXPECT_EQ(Device::InternetReachability(), NetworkReachability::NotReachable);
    Device::SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(Device::InternetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);

    Device::SetTargetFrameRate(60);
    Device::SetVSyncCount(1);
    Device::SetSleepTimeout(Device::SLEEP_NEVER);
    EXPECT_EQ(Device::TargetFrameRate(), 60);
    EXPECT_EQ(Device::SleepTimeout(), Device::SLEEP_NEVER);

    int low = 0, quits = 0;
    Device::OnLowMemory().Add([&] { ++low; });
    Device::OnQuit().Add([&] { ++quits; });
    Device::NotifyLowMemory();
    Device::Quit();
    // A second request must not raise the quit event again, hence quits stays at 1.
    Device::Quit();
    EXPECT_EQ(low, 1);
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(Device::QuitRequested());
    Device::Reset();
    EXPECT_FALSE(Device::QuitRequested());
    EXPECT_EQ(Device::TargetFrameRate(), -1);
}

// --- main-thread hand-off -------------------------------------------------------------

class Dispatcher : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        // Attach follows the reset because a reset drops queued work; a test that resets halfway
        // has to attach again.
        MainThreadDispatcher::Attach();
    }
    void TearDown() override { World::Reset(); }
};

TEST_F(Dispatcher, WorkFromManyThreadsRunsOnTheNextFrameInEachThreadsOrder) {
    constexpr int THREADS = 6, EACH = 500;
    std::vector<std::pair<int, int>> ran;   // (thread, sequence), touched only on the main thread
    // Atomic because it would be written from a worker if work ran on the wrong thread. The vector
    // above has no lock and relies on work running on the main thread.
    std::atomic<bool> offMain{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < EACH; ++i)
                MainThreadDispatcher::Enqueue([&, t, i] {
                    if (!MainThreadDispatcher::IsMainThread()) offMain = true;
                    ran.emplace_back(t, i);
                });
        });
    // Joining first means all 6 * 500 = 3000 items are queued before the step, so one frame has to
    // run the lot.
    for (auto& th : threads) th.join();
    EXPECT_TRUE(ran.empty()) << "nothing runs before the next frame";
    World::Get().Step(1.0f / 60);
    ASSERT_EQ(ran.size(), size_t(THREADS * EACH));
    EXPECT_FALSE(offMain);
    // Holds the next sequence number expected from each thread. Threads may interleave in any way,
    // but within one thread the numbers must rise by one. After a mismatch the count picks up from
    // the item seen, so one gap is not reported again for what follows.
    std::vector<int> next(THREADS, 0);
    for (auto [t, i] : ran) {
        EXPECT_EQ(i, next[size_t(t)]) << "thread " << t << " out of order";
        next[size_t(t)] = i + 1;
    }
}

TEST_F(Dispatcher, GlobalOrderIsQueueOrderAndWorkQueuedWhileRunningWaitsAFrame) {
    std::vector<int> ran;
    // The worker is joined before the main thread queues anything, which puts 0, 1 and 2 ahead of
    // 3 for certain.
    std::thread([&] {
        for (int i = 0; i < 3; ++i) MainThreadDispatcher::Enqueue([&, i] { ran.push_back(i); });
    }).join();
    MainThreadDispatcher::Enqueue([&] {
        ran.push_back(3);
        // Queued while the queue is being run, so it must wait for the next step. Otherwise work
        // that queues itself again could keep a frame from ending.
        MainThreadDispatcher::Enqueue([&] { ran.push_back(4); });
    });
    World::Get().Step(1.0f / 60);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3}));
    World::Get().Step(1.0f / 60);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(Dispatcher, ConcurrentProducersAndFramesLoseNothing) {
    std::atomic<bool> stop{false};
    std::atomic<int> produced{0};
    // A plain int is enough: the queued work that changes it runs on the main thread, inside Step.
    int consumed = 0;
    std::thread producer([&] {
        while (!stop) {
            MainThreadDispatcher::Enqueue([&] { ++consumed; });
            ++produced;
        }
    });
    for (int f = 0; f < 50; ++f) World::Get().Step(1.0f / 60);
    stop = true;
    // The order matters: stop the producer, wait for it, then step once more to run what it queued
    // after the last of the 50 frames. Only then are the two counts final and comparable.
    producer.join();
    World::Get().Step(1.0f / 60);
    EXPECT_EQ(consumed, produced.load());
}

TEST_F(Dispatcher, ResetDropsTheOldWorldsWork) {
    bool ran = false;
    MainThreadDispatcher::Enqueue([&] { ran = true; });
    World::Reset();
    // Attached again so that the step would run the old item if it had survived the reset.
    MainThreadDispatcher::Attach();
    World::Get().Step(1.0f / 60);
    EXPECT_FALSE(ran);
}

TEST_F(Dispatcher, OneShotSignalFiresOnceAndLateSubscribersGetTheValue) {
    OneShotSignal<bool> ready;
    std::vector<std::string> got;
    ready.Subscribe([&](bool v) { got.push_back(std::string("early ") + (v ? "1" : "0")); });
    // The final true asks for delivery on the main thread. The subscriber above leaves it out and
    // runs inside Fire, on the worker.
    ready.Subscribe([&](bool) { got.push_back(MainThreadDispatcher::IsMainThread() ? "main" : "worker"); }, true);
    std::thread([&] {
        EXPECT_TRUE(ready.Fire(true));
        // The first value wins: a second Fire is refused and leaves the stored value alone, as
        // "late 1" shows below.
        EXPECT_FALSE(ready.Fire(false));
    }).join();
    // Reading got here is free of races because the worker has been joined. The main-thread
    // subscriber is still waiting for a frame.
    EXPECT_EQ(got, std::vector<std::string>{"early 1"});
    World::Get().Step(1.0f / 60);
    EXPECT_EQ(got, (std::vector<std::string>{"early 1", "main"}));
    // The signal has already fired, so the handler runs inside Subscribe and no step is needed.
    ready.Subscribe([&](bool v) { got.push_back(v ? "late 1" : "late 0"); });
    EXPECT_EQ(got.back(), "late 1");
    EXPECT_TRUE(ready.IsCompleted());
}

}  // namespace

namespace {

// Reachability comes from the system's own state (interfaces and default routes), never from
// contacting a host.
TEST(DeviceReachability, FromInterfacesAndDefaultRoutes) {
    const std::string V4_HEADER = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
    auto v4 = [&](const std::string& rows) { return V4_HEADER + rows; };
    // Destination and mask are both zero, which makes this the default route. V4_LAN_ONLY has a
    // real network there instead, and V4_DEFAULT_DOWN differs only in its flags, 0002 for 0003,
    // which lack the bit for a route that is up.
    const std::string V4_DEFAULT_ETH0 = "eth0\t00000000\t0100A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n";
    const std::string V4_LAN_ONLY = "eth0\t0000A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n";
    const std::string V4_DEFAULT_DOWN = "eth0\t00000000\t0100A8C0\t0002\t0\t0\t100\t00000000\t0\t0\t0\n";
    const std::string V4_DEFAULT_RMNET = "rmnet0\t00000000\t0100A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n";
    const std::string V6_DEFAULT_WLAN =
        "00000000000000000000000000000000 00 00000000000000000000000000000000 00 fe800000000000000000000000000001 "
        "00000400 00000001 00000000 00000003     wlan0\n";
    // Loopback has an all-zero destination as well, so that alone must not count as a way out.
    const std::string V6_LO_REJECT =
        "00000000000000000000000000000000 00 00000000000000000000000000000000 00 00000000000000000000000000000000 "
        "ffffffff 00000001 00000000 00200200       lo\n";
    // After the name come three flags: up, loopback, and has an address. The eth0 variants below
    // clear one flag at a time.
    const NetworkInterfaceState lo{"lo", true, true, true};
    const NetworkInterfaceState eth0{"eth0", true, false, true};
    const NetworkInterfaceState eth0Down{"eth0", false, false, true};
    const NetworkInterfaceState eth0NoAddress{"eth0", true, false, false};
    const NetworkInterfaceState wlan0{"wlan0", true, false, true};
    const NetworkInterfaceState rmnet0{"rmnet0", true, false, true};
    using R = NetworkReachability;
    struct Case {
        const char* name;
        NetworkState state;
        R expected;
    };
    // Most cases take away one thing the first one has. eth0 and rmnet0 have the same flags, so
    // the interface name is what marks mobile data. When wifi and mobile data both have a default
    // route, the local network wins.
    const Case cases[] = {
        {"wired with a default route", {{lo, eth0}, v4(V4_DEFAULT_ETH0), ""}, R::ReachableViaLocalAreaNetwork},
        {"loopback only", {{lo}, v4(""), V6_LO_REJECT}, R::NotReachable},
        {"no route tables", {{lo, eth0}, "", ""}, R::NotReachable},
        {"a local network but no default route", {{lo, eth0}, v4(V4_LAN_ONLY), ""}, R::NotReachable},
        {"default route through a down interface", {{lo, eth0Down}, v4(V4_DEFAULT_ETH0), ""}, R::NotReachable},
        {"default route through an interface without an address", {{lo, eth0NoAddress}, v4(V4_DEFAULT_ETH0), ""},
         R::NotReachable},
        {"default route that is not up", {{lo, eth0}, v4(V4_DEFAULT_DOWN), ""}, R::NotReachable},
        {"IPv6 only", {{lo, wlan0}, v4(""), V6_DEFAULT_WLAN + V6_LO_REJECT}, R::ReachableViaLocalAreaNetwork},
        {"mobile data", {{lo, rmnet0}, v4(V4_DEFAULT_RMNET), ""}, R::ReachableViaCarrierDataNetwork},
        {"mobile data and wifi", {{lo, rmnet0, wlan0}, v4(V4_DEFAULT_RMNET), V6_DEFAULT_WLAN},
         R::ReachableViaLocalAreaNetwork},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Device::ReachabilityFrom(c.state), c.expected);
    }
}

// The override (--offline, tests) still wins over the system's answer.
TEST(DeviceReachability, TheOverrideWinsOverTheSystemsState) {
    // The monitor runs during the check, so its own findings must not replace the override.
    Device::StartReachabilityMonitor(0.05);
    Device::SetReachabilityOverride(NetworkReachability::NotReachable);
    EXPECT_EQ(Device::InternetReachability(), NetworkReachability::NotReachable);
    // Stopped before the reset, so that no monitoring carries on into later tests.
    Device::StopReachabilityMonitor();
    Device::Reset();
}

}  // namespace

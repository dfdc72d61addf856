/*
 * Gives service tests one known starting state and the means to advance it. SetUp clears the
 * global state, then installs fakes behind the vendor interfaces, and the fixture keeps typed
 * pointers to those same objects so tests can script them and read them back. Frames steps the
 * world, and Settle alternates waiting for the fakes with a step. Derived fixtures run the base
 * SetUp first and the base TearDown last.
 */
#pragma once
// Fixture of the service tests: a fresh world and store, a settable clock, scriptable vendor
// fakes and test build settings.
#include <gtest/gtest.h>

#include "core/AppConfig.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/MainThread.h"
#include "platform/vendor/FakeVendors.h"
#include "platform/vendor/Vendors.h"
#include "services/UserLogServer.h"

namespace sw::test {

// Made-up values with the lengths and patterns that the shipped settings are tested for, such as
// 16 hex digits for the MAX ad units.
inline AppConfig TestConfig() {
    AppConfig c;
    c.MaxSdkKey = std::string(86, 'k');
    c.InterstitialAdUnitId = "0000000000000001";
    c.RewardedAdUnitId = "0000000000000002";
    c.BannerAdUnitId = "0000000000000003";
    c.AppFlyerDevKey = std::string(22, 'd');
    c.AppFlyerAppId = std::string(19, 'a');
    c.AdmobOpenAppIds = {"ca-app-pub-1111111111111111/0000000001", "ca-app-pub-1111111111111111/0000000002",
                         "ca-app-pub-1111111111111111/0000000003"};
    return c;
}

class ServicesTest : public ::testing::Test {
protected:
    std::shared_ptr<FakeAdMediation> ads;
    std::shared_ptr<FakeAppOpenAds> appOpen;
    std::shared_ptr<FakeAnalytics> analytics;
    std::shared_ptr<FakeAttribution> attribution;

    void SetUp() override {
        World::Reset();
        PlayerPrefs::UseMemoryStore();
        Device::Reset();
        // A fixed noon keeps date-dependent results the same on every run.
        Device::SetClock(DateTime::FromCivil(2026, 5, 1, 12, 0, 0));
        MainThreadDispatcher::Clear();
        MainThreadDispatcher::Attach();
        Vendors::Reset();
        ads = std::make_shared<FakeAdMediation>(true);
        appOpen = std::make_shared<FakeAppOpenAds>(true);
        analytics = std::make_shared<FakeAnalytics>(true);
        attribution = std::make_shared<FakeAttribution>(false);
        Vendors::Install(std::static_pointer_cast<IAdMediation>(ads));
        Vendors::Install(std::static_pointer_cast<IAppOpenAds>(appOpen));
        // One fake serves as both IAnalytics and IMessaging, so the casts state which interface is
        // being installed.
        Vendors::Install(std::static_pointer_cast<IAnalytics>(analytics));
        Vendors::Install(std::static_pointer_cast<IMessaging>(analytics));
        Vendors::Install(std::static_pointer_cast<IAttribution>(attribution));
        AppConfig::Set(TestConfig());
        UserLogServer::Reset();
        UserLogServer::serverType = UserLogServer::Firebase;
    }
    void TearDown() override {
        World::Reset();
        // Waiting before Clear keeps a late callback from being queued after the dispatcher was
        // emptied.
        ads->WaitIdle();
        appOpen->WaitIdle();
        analytics->WaitIdle();
        MainThreadDispatcher::Clear();
        Vendors::Reset();
        UserLogServer::Reset();
        Device::Reset();
    }
    static void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) World::Get().Step(dt);
    }
    // Lets SDK callbacks land and their queued routines run (one starts per frame).
    void Settle(int frames = 20) {
        for (int i = 0; i < frames; ++i) {
            // The fakes are waited for before the step, so callbacks they post are ready for that
            // frame. Attribution is not covered here.
            ads->WaitIdle();
            appOpen->WaitIdle();
            analytics->WaitIdle();
            Frames(1);
        }
    }
};

}  // namespace sw::test

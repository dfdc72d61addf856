#pragma once
// An ad client the test answers by hand: it records each rewarded request and its placement, and
// answers the last one when told (several times: a duplicated SDK callback).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/MaxAdsClient.h"

namespace sw::test {

class ScriptedAds : public IAdsClient {
public:
    std::vector<std::string> placements;
    RewardedCallback pending;
    int bannerOn = 0, bannerOff = 0;
    void ShowRewardedVideo(const std::string& placement, RewardedCallback cb) override {
        placements.push_back(placement);
        pending = std::move(cb);
    }
    void ShowRewardedInterstitialAd(const std::string& p, RewardedCallback cb) override { ShowRewardedVideo(p, std::move(cb)); }
    void ShowInterstitial(const std::string&) override {}
    void LoadInterstitial() override {}
    void ToggleBanner(bool on) override { ++(on ? bannerOn : bannerOff); }
    void ToggleMRec(bool) override {}
    bool IsRewardedVideoReady() const override { return true; }
    bool IsInterstitialLoaded() const override { return false; }
    bool IsRewardedInterstitialAdUnitId() const override { return false; }
    // Answers the last request (several times: a duplicated SDK callback).
    void Answer(ShowResult r, int times = 1) {
        auto cb = pending;
        ASSERT_TRUE(cb) << "no advertisement was asked for";
        for (int i = 0; i < times; ++i) cb(r);
    }
};

}  // namespace sw::test

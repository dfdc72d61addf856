#pragma once
// The daily counters: on the first start of a new calendar day (local device clock) the spin,
// reward and upgrade advertisement allowances are refilled and the day's gem total starts at 0.
#include "platform/Engine.h"

namespace sw {

class TimeController : public Behaviour {
    SW_COMPONENT(TimeController)
public:
    static constexpr int DEFAULT_MAX_GEMS_PER_DAY = 100;
    static constexpr int DEFAULT_SPIN_ADS = 5, DEFAULT_FREE_SPIN = 5, DEFAULT_REWARD_ADS = 3, DEFAULT_UPGRADE_ADS = 3;
    static inline Ref<TimeController> Instance;

    int MaxGemsPerDay = DEFAULT_MAX_GEMS_PER_DAY;
    int NumberOfSpinAds = DEFAULT_SPIN_ADS;
    int NumberOfFreeSpin = DEFAULT_FREE_SPIN;
    int NumberOfRewardAds = DEFAULT_REWARD_ADS;
    int NumberOfUpgradeAds = DEFAULT_UPGRADE_ADS;

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;

    // True on a new calendar day since the last start; stores today's day and year.
    bool CheckNewDay();
    // Refills the daily counters (uses this component's numbers, or the defaults without one).
    void ResetNewDay();
    static void ResetNewDayWithDefaults();
    // Developer shortcut: makes the next start a new day.
    void Test();
};

}  // namespace sw

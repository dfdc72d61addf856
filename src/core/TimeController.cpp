/*
 * Refills the daily allowances in the saved data when the date differs from the stored one. Start
 * asks CheckNewDay, which compares and also records the date, so it reports a given day once; a
 * caller that gets true must do the refill then, as Start does.
 */
#include "core/TimeController.h"

#include "core/SavedKeys.h"
#include "platform/Device.h"
#include "platform/KeyValueStore.h"

namespace sw {

SW_REGISTER_COMPONENT(TimeController);

namespace {
// Overwrites the counters, so nothing left from the day before is carried over.
void StoreCounters(int freeSpin, int spinAds, int rewardAds, int upgradeAds) {
    PlayerPrefs::SetInt(TimePref::SPIN_FREE_COUNT, freeSpin);
    PlayerPrefs::SetInt(TimePref::SPIN_ADS_COUNT, spinAds);
    PlayerPrefs::SetInt(TimePref::REWARD_ADS_COUNT, rewardAds);
    PlayerPrefs::SetInt(TimePref::UPGRADE_ADS_COUNT, upgradeAds);
    PlayerPrefs::SetInt(TimePref::GEMS_TODAY, 0);
}
}  // namespace

void TimeController::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("MaxGemsPerDay", MaxGemsPerDay);
    v("NumberOfSpinAds", NumberOfSpinAds);
    v("NumberOfFreeSpin", NumberOfFreeSpin);
    v("NumberOfRewardAds", NumberOfRewardAds);
    v("NumberOfUpgradeAds", NumberOfUpgradeAds);
}

void TimeController::Awake() {
    // A component that is already linked keeps its place; a later one does not replace it.
    if (!Instance) Instance = this;
}

void TimeController::Start() {
    if (CheckNewDay()) ResetNewDay();
}

bool TimeController::CheckNewDay() {
    DateTime now = Device::Now();
    int today = now.DayOfYear(), year = now.Year();
    // No day recorded (the first start, or a store wiped since): a new day. Read with today as
    // the default, it would never differ from today and the allowances would never refill.
    if (!PlayerPrefs::HasKey(SavedKeys::LOGIN_DAY) || !PlayerPrefs::HasKey(SavedKeys::LOGIN_YEAR)) {
        PlayerPrefs::SetInt(SavedKeys::LOGIN_DAY, today);
        PlayerPrefs::SetInt(SavedKeys::LOGIN_YEAR, year);
        return true;
    }
    int storedDay = PlayerPrefs::GetInt(SavedKeys::LOGIN_DAY, today);
    int storedYear = PlayerPrefs::GetInt(SavedKeys::LOGIN_YEAR, year);
    // The test is for a different day, not a later one, so going from day 365 to day 1 counts as
    // new.
    if (storedDay != today) {
        PlayerPrefs::SetInt(SavedKeys::LOGIN_DAY, today);
        PlayerPrefs::SetInt(SavedKeys::LOGIN_YEAR, year);
        return true;
    }
    // Catches a return on the same day number of another year, such as day 40 one year later.
    if (storedYear != year) {
        PlayerPrefs::SetInt(SavedKeys::LOGIN_YEAR, year);
        return true;
    }
    return false;
}

void TimeController::ResetNewDay() {
    StoreCounters(NumberOfFreeSpin, NumberOfSpinAds, NumberOfRewardAds, NumberOfUpgradeAds);
}

void TimeController::ResetNewDayWithDefaults() {
    // The numbers set in content win; the constants serve only while no component is linked.
    if (Instance) {
        Instance->ResetNewDay();
        return;
    }
    StoreCounters(DEFAULT_FREE_SPIN, DEFAULT_SPIN_ADS, DEFAULT_REWARD_ADS, DEFAULT_UPGRADE_ADS);
}

void TimeController::Test() {
    // A stored day other than today's is enough for the next CheckNewDay to return true.
    PlayerPrefs::SetInt(SavedKeys::LOGIN_DAY, Device::Now().DayOfYear() - 1);
}

}  // namespace sw

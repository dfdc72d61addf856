/*
 * Turns game happenings into events and user properties on the log server, under fixed names and
 * parameter keys. Most methods make a single call through Server(), while LogMonetize may send
 * follow-up events and also inform the attribution service. SetLevelWin and SetLevelLose work as a
 * pair over PlayerPrefs: losses are stored until the first win, which then reports a win rate from
 * them. The property counters are kept in PlayerPrefs too, and the level attached to monetization
 * events is read from there.
 */
#include "services/Analytics.h"

#include "core/SavedKeys.h"
#include "platform/KeyValueStore.h"
#include "platform/vendor/Vendors.h"

namespace sw {

namespace {
// Fetched on every call and not cached here, so no caller holds on to a particular server.
IUserLog& Server() { return UserLogServer::LogServer(); }
}  // namespace

// Any value other than Gem is named "Coin".
const char* Analytics::Name(VirtualCurrency c) { return c == VirtualCurrency::Gem ? "Gem" : "Coin"; }

const char* Analytics::Name(LevelUpLocation l) {
    // Indexed by the enum's number, so the order must match LevelUpLocation: ship_limit_break is 5
    // and NAMES[5] is "ship_limit_break". A new location needs an entry here and a higher bound
    // below, or it is reported as "normal_unlocked".
    static constexpr const char* NAMES[] = {"normal_unlocked", "boss_fight_unlocked", "ship_level", "mini_ship_level",
                                            "ship_skill_level", "ship_limit_break", "vip_level", "daily_login",
                                            "quest_progress", "daily_quest", "path_of_captain",
                                            "branching_normal_unlocked"};
    int i = int(l);
    return (i >= 0 && i < 12) ? NAMES[i] : "normal_unlocked";
}

// The saved next level, not necessarily the one being played; the default applies when nothing is
// saved yet.
int Analytics::CurrentLevel() { return PlayerPrefs::GetInt(PrefID::NEXT_LEVEL_ID, SavedDefaults::NEXT_LEVEL); }

void Analytics::LogLevelStart(int level) { Server().LogEvent("level_start", "level", int64_t(level)); }

// The time is sent as given, in whatever unit the caller uses.
void Analytics::LogLevelWin(int level, double timeToPlayLevel) {
    Server().LogEvent("level_win", {LogParameter("level", level), LogParameter("time", timeToPlayLevel)});
}

void Analytics::LogLevelLose(int level, double timeToPlayLevel) {
    Server().LogEvent("level_lose", {LogParameter("level", level), LogParameter("time", timeToPlayLevel)});
}

// The given event is sent in every case, and two of the names also trigger a follow-up. For
// example, log_show_video_reward with location "shop" sends that event with location = shop, then
// "rewarded_video_show" with the saved level and placement = shop. The comparison is by text, so
// an equal string built elsewhere matches too.
void Analytics::LogMonetize(const std::string& logEvent, const std::string& location) {
    Server().LogEvent(logEvent, "location", location);
    const char* follow = nullptr;
    if (logEvent == log_show_video_reward) follow = "rewarded_video_show";
    else if (logEvent == log_show_interstitial_normal) follow = "interstitial_show";
    if (!follow) return;
    Server().LogEvent(follow, {LogParameter("level", CurrentLevel()), LogParameter("placement", location)});
    // The level and placement go to the log server only, not to the attribution service.
    Vendors::Attribution().LogEvent(follow, {{"", ""}});
}

// The value is sent in the given currency, with no conversion.
void Analytics::LogAdRevenue(const std::string& ad_platform, const std::string& ad_source, const std::string& ad_format,
                             const std::string& currency, double value) {
    Server().LogEvent("ad_impression_rocket",
                      {LogParameter("ad_platform", ad_platform), LogParameter("ad_source", ad_source),
                       LogParameter("ad_format", ad_format), LogParameter("currency", currency),
                       LogParameter(AnalyticsNames::ParameterValue, value)});
}

void Analytics::LogInappPerLevel(const std::string& inappPackName) {
    Server().LogEvent("in_app_purchase", {LogParameter("level", CurrentLevel()), LogParameter("package", inappPackName)});
}

void Analytics::LogInAppPurchaseException(const std::string& id, const std::string& reason) {
    Server().LogEvent("purchase_exception", "product_id", id, "reason", reason);
}

// The level is part of the event name, not a parameter: level 7 is logged as "winrate_7", so each
// level has its own event.
void Analytics::LogWinRate(int level, double winrate) {
    Server().LogEvent(std::string(WIN_RATE) + std::to_string(level), {LogParameter("winrate", winrate)});
}

// Level 7 becomes "level_play_7", with no parameters.
void Analytics::LogGamePlay(int level) { Server().LogEvent(std::string(LEVEL_PLAY) + std::to_string(level)); }

// Coins and gems are told apart by currencyName alone, as the currency parameter is the same for
// both. The action travels as the item name.
void Analytics::LogCurrency(const char* event, const char* currencyName, const std::string& action, int value) {
    Server().LogEvent(event, {LogParameter(AnalyticsNames::ParameterVirtualCurrencyName, currencyName),
                              LogParameter(AnalyticsNames::ParameterCurrency, "USD"),
                              LogParameter(AnalyticsNames::ParameterItemName, action),
                              LogParameter(AnalyticsNames::ParameterValue, value)});
}

// The direction lies in the event, not in the sign: this and LogEarnCredit pass value on
// unchanged. The names "COIN" and "GEM" are upper case here, unlike the "Coin" and "Gem" that Name
// gives to LogShipLevelUp.
void Analytics::LogSpentCredit(const std::string& action, int value) {
    LogCurrency(AnalyticsNames::EventSpendVirtualCurrency, "COIN", action, value);
}
void Analytics::LogEarnCredit(const std::string& action, int value) {
    LogCurrency(AnalyticsNames::EventEarnVirtualCurrency, "COIN", action, value);
}
void Analytics::LogSpentGem(const std::string& action, int value) {
    LogCurrency(AnalyticsNames::EventSpendVirtualCurrency, "GEM", action, value);
}
void Analytics::LogEarnGem(const std::string& action, int value) {
    LogCurrency(AnalyticsNames::EventEarnVirtualCurrency, "GEM", action, value);
}

// Acts on the first win of a level only. The guard tests that the key exists, not what it holds,
// so even a val of 0 marks the level as won.
void Analytics::SetLevelWin(int level, int val) {
    std::string winKey = SavedKeys::LevelWin(level);
    if (PlayerPrefs::HasKey(winKey)) return;
    Server().LogEvent(AnalyticsNames::EventLevelUp, {LogParameter(AnalyticsNames::ParameterCharacter, "Captain"),
                                                     LogParameter(AnalyticsNames::ParameterLevel, level)});
    PlayerPrefs::SetInt(winKey, val);
    int losses = PlayerPrefs::GetInt(SavedKeys::LevelLose(level), 0);
    // The winning try is counted along with the losses: 3 losses give 1 / 4 = 0.25, and a win at
    // the first try gives 1.
    LogWinRate(level, 1.0 / double(losses + 1));
    PlayerPrefs::Save();
}

// Overwrites the stored number instead of adding to it, and SetLevelWin reads it as the count of
// losses, so val has to be the running total. Once the level is won, the count stays frozen.
void Analytics::SetLevelLose(int level, int val) {
    if (PlayerPrefs::HasKey(SavedKeys::LevelWin(level))) return;
    PlayerPrefs::SetInt(SavedKeys::LevelLose(level), val);
    PlayerPrefs::Save();
}

void Analytics::LogLevelUp(LevelUpLocation location, int level) {
    Server().LogEvent(level_up, {LogParameter("location", Name(location)), LogParameter("level", level)});
}

// Uses the same event as LogLevelUp with the location fixed to ship_level, and adds the ship and
// the currency paid.
void Analytics::LogShipLevelUp(int ship_id, int level, VirtualCurrency currency) {
    Server().LogEvent(level_up, {LogParameter("location", Name(LevelUpLocation::ship_level)),
                                 LogParameter("ship_id", ship_id), LogParameter("level", level),
                                 LogParameter("currency", Name(currency))});
}

// Sends p1 in place of the level that LogLevelUp adds; a level has to be passed as p1 if it is
// wanted.
void Analytics::LogLevelUpParams(LevelUpLocation location, const LogParameter& p1) {
    Server().LogEvent(level_up, {LogParameter("location", Name(location)), p1});
}

void Analytics::LogLevelUpParams(LevelUpLocation location, const LogParameter& p1, const LogParameter& p2) {
    Server().LogEvent(level_up, {LogParameter("location", Name(location)), p1, p2});
}

void Analytics::LogConversionData(const std::string& af_status, const std::string& media_source,
                                  const std::string& campaign_name, bool show_interstitial) {
    // The flag is sent as the text "true" or "false", not as a number.
    Server().LogEvent(appflyer_conversion_data,
                      {LogParameter("af_status", af_status), LogParameter("media_source", media_source),
                       LogParameter("campaign_name", campaign_name),
                       LogParameter("show_interstitial", show_interstitial ? "true" : "false")});
}

void Analytics::EventTutorialBegin() { Server().LogEvent(AnalyticsNames::EventTutorialBegin); }
void Analytics::EventTutorialComplete() { Server().LogEvent(AnalyticsNames::EventTutorialComplete); }

// This and the next three set a user property as text instead of logging an event.
void Analytics::LogLevelCompleted(int level) { Server().SetUserProperty("level_reach", std::to_string(level)); }
void Analytics::LogDaysPlaying(int days) { Server().SetUserProperty("days_playing", std::to_string(days)); }
void Analytics::LogTotalSpent(int total) { Server().SetUserProperty("total_spent", std::to_string(total)); }
void Analytics::LogTotalEarned(int total) { Server().SetUserProperty("total_earn", std::to_string(total)); }

// Counts first and reports afterwards, so the new total is sent: a stored 4 is sent as "5", and a
// key never counted before as "1".
void Analytics::AddPropertyAnalystic(const std::string& key) {
    SetAnalystic(key);
    Server().SetUserProperty(key, std::to_string(GetAnalystic(key)));
}

// A key that was never counted reads as 0.
int Analytics::GetAnalystic(const std::string& key) { return PlayerPrefs::GetInt(SavedKeys::Property(key), 0); }

// Adds one to the counter; there is no way to pass a value. It does not call Save itself, unlike
// SetLevelWin and SetLevelLose.
void Analytics::SetAnalystic(const std::string& key) {
    PlayerPrefs::SetInt(SavedKeys::Property(key), GetAnalystic(key) + 1);
}

}  // namespace sw

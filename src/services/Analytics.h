/*
 * Gives game code one static entry point for reporting, so no instance has to be created or passed
 * around. Callers name an event through the constants or call a method that has its name built in,
 * and the implementation adds the parameters. What must outlast a call, such as win marks, loss
 * counts and property counters, is kept in PlayerPrefs and not in the class. The private helpers
 * supply the saved level and the parameters shared by the coin and gem events.
 */
#pragma once
// The game's named analytics events. Every event goes to the active log server
// (UserLogServer::LogServer()), which forwards it to the analytics SDK.
#include <string>
#include <vector>

#include "services/UserLogServer.h"

namespace sw {

class Analytics {
public:
    // Name turns these into the text that is sent, so renaming an enumerator does not change the
    // reports.
    enum class VirtualCurrency { Gem = 0, Coin = 1 };
    // The numbers index the name table in Name. Reordering them without the table would report
    // level-ups under the wrong location.
    enum class LevelUpLocation {
        normal_unlocked = 0, boss_fight_unlocked = 1, ship_level = 2, mini_ship_level = 3, ship_skill_level = 4,
        ship_limit_break = 5, vip_level = 6, daily_login = 7, quest_progress = 8, daily_quest = 9,
        path_of_captain = 10, branching_normal_unlocked = 11
    };
    // Both overloads return string literals, which stay valid for the whole run and must not be
    // freed.
    static const char* Name(VirtualCurrency c);
    static const char* Name(LevelUpLocation l);

    static constexpr const char* LEVEL_PLAY_PVP = "play_pvp";
    static constexpr const char* LEVEL_PLAY_PVP_SQUAD = "play_pvp_squad";
    static constexpr const char* LEVEL_PLAY_EVENT = "play_event";
    static constexpr const char* FIRST_PURCHASE = "first_purchase";
    static constexpr const char* UPGRADE_MAIN_SHIP_GEM = "upgrade_ship_gem";
    static constexpr const char* LIMITBREAK_SHIP_GEM = "limitbreak_ship_gem";
    static constexpr const char* IN_APP_PURCHASE_GEM = "in_app_purchase_gem";
    static constexpr const char* IN_APP_PURCHASE_SHIP = "in_app_purchase_ship";
    // This and keyWin carry a {0} placeholder inside the text, unlike prefixes such as LEVEL_PLAY,
    // which take the level at the end.
    static constexpr const char* keyLose = "level_{0}_lose";
    static constexpr const char* keyWin = "level_{0}_win";
    static constexpr const char* log_cant_watch_ads_no_internet = "monetize_cant_watch_ads_no_internet";
    static constexpr const char* log_interstitial_request = "monetize_interstitial_request";
    // LogMonetize compares against this text and, on a match, also sends "rewarded_video_show".
    static constexpr const char* log_show_video_reward = "monetize_show_video_reward";
    static constexpr const char* log_show_video_reward_fail = "monetize_show_video_reward_fail";
    static constexpr const char* log_show_interstitial_reward = "monetize_show_interstitial_reward";
    static constexpr const char* log_no_video_reward = "monetize_no_video_reward";
    static constexpr const char* log_no_video_no_interstitial_reward = "monetize_no_video_no_interstitial_reward";
    static constexpr const char* monetize_video_capped = "monetize_video_capped";
    static constexpr const char* monetize_interstitial_capped = "monetize_interstitial_capped";
    static constexpr const char* monetize_interstitial_priority = "monetize_interstitial_priority";
    // The other name with a follow-up in LogMonetize: "interstitial_show".
    static constexpr const char* log_show_interstitial_normal = "monetize_show_interstitial_normal";
    static constexpr const char* log_no_interstitial_normal = "monetize_no_interstitial_normal";
    static constexpr const char* appflyer_conversion_data = "appflyer_conversion_data";
    // Shared by LogLevelUp, LogShipLevelUp and LogLevelUpParams; the location parameter tells them
    // apart. SetLevelWin uses AnalyticsNames::EventLevelUp instead.
    static constexpr const char* level_up = "level_up";
    // Ends in an underscore because LogWinRate appends the level: level 12 gives "winrate_12".
    static constexpr const char* WIN_RATE = "winrate_";
    static constexpr const char* WIN_RATE_BRANCHING = "winrate_branching_";
    static constexpr const char* LEVEL_WIN = "level_win_";
    static constexpr const char* LEVEL_LOSE = "level_lose_";
    static constexpr const char* LEVEL_PLAY = "level_play_";

    // --- sent by the game ---
    static void LogLevelStart(int level);
    static void LogLevelWin(int level, double timeToPlayLevel);
    static void LogLevelLose(int level, double timeToPlayLevel);
    // Accepts any event name, not only the constants above; a name without a follow-up is logged
    // once with its location.
    static void LogMonetize(const std::string& logEvent, const std::string& location);
    static void LogAdRevenue(const std::string& ad_platform, const std::string& ad_source, const std::string& ad_format,
                             const std::string& currency, double value);
    // Takes no level, because the saved next level is attached.
    static void LogInappPerLevel(const std::string& inappPackName);

    // --- kept for callers ---
    static void LogInAppPurchaseException(const std::string& id, const std::string& reason);
    // SetLevelWin passes a fraction above 0 and up to 1; a direct caller's value is sent
    // unchecked.
    static void LogWinRate(int level, double winrate);
    static void LogGamePlay(int level);
    // In the four currency methods, action says what the amount was spent on or earned from.
    static void LogSpentCredit(const std::string& action, int value);
    static void LogEarnCredit(const std::string& action, int value);
    static void LogSpentGem(const std::string& action, int value);
    static void LogEarnGem(const std::string& action, int value);
    // Reports once per level; later calls for a won level return without storing val.
    static void SetLevelWin(int level, int val);
    // Sends no event. It stores val as the number of losses so far, for the win rate of a later
    // first win.
    static void SetLevelLose(int level, int val);
    static void LogLevelUp(LevelUpLocation location, int level);
    static void LogShipLevelUp(int ship_id, int level, VirtualCurrency currency);
    // For level-ups described by something other than a plain level; the caller names the
    // parameters.
    static void LogLevelUpParams(LevelUpLocation location, const LogParameter& p1);
    static void LogLevelUpParams(LevelUpLocation location, const LogParameter& p1, const LogParameter& p2);
    static void LogConversionData(const std::string& af_status, const std::string& media_source,
                                  const std::string& campaign_name, bool show_interstitial);
    static void EventTutorialBegin();
    static void EventTutorialComplete();
    static void LogLevelCompleted(int level);
    static void LogDaysPlaying(int days);
    static void LogTotalSpent(int total);
    static void LogTotalEarned(int total);
    // Adds one to the counter and then reports it. SetAnalystic adds without reporting, and
    // GetAnalystic only reads.
    static void AddPropertyAnalystic(const std::string& key);
    static int GetAnalystic(const std::string& key);
    static void SetAnalystic(const std::string& key);

private:
    // Supplies the level for LogMonetize's follow-up and for LogInappPerLevel.
    static int CurrentLevel();
    // The four coin and gem methods differ only in the event and currency name they pass here.
    static void LogCurrency(const char* event, const char* currencyName, const std::string& action, int value);
};

}  // namespace sw

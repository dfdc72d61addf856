#pragma once
// Every key of the saved data, with the default its readers use when the key is missing. The key
// names are the saved-data format: never rename one.
#include <string>

namespace sw {

struct PrefID {
    static constexpr const char* NEXT_LEVEL_ID = "next-level";
    static constexpr const char* RESPAWN_COUNT_ID = "respawn";
    static constexpr const char* PLAYER_DAMAGE_ID = "bulletdamage";
    static constexpr const char* WEAPON_LEVEL_ID = "weapon";
    static constexpr const char* DIAMOND_COUNT_ID = "diamond";
    static constexpr const char* COIN_COUNT_ID = "coin";
    static constexpr const char* FIRE_SPEED_ID = "firespeed";
    static constexpr const char* CRITICAL_RATE_ID = "critical-rate";
    static constexpr const char* CRITICAL_PERCENT_ID = "critical-percents";
    static constexpr const char* HEALTH_ID = "health";
    static constexpr const char* SHIP_ID = "ship";
    static constexpr const char* CONTROL_TYPE_ID = "control";
    static constexpr const char* SETTING_BACKGROUND_AUDIO_VOLUME = "MusicVolume";
    static constexpr const char* SETTING_EFFECT_AUDIO_VOLUME = "SoundVolume";
    static constexpr const char* SETTING_BACKGROUND_AUDIO_MUTE = "MusicOn";
    static constexpr const char* SETTING_EFFECT_AUDIO_MUTE = "SoundOn";
};

struct TimePref {
    static constexpr const char* SPIN_FREE_COUNT = "num-of-free-spin-ads";
    static constexpr const char* SPIN_ADS_COUNT = "num-of-ads";
    static constexpr const char* UPGRADE_ADS_COUNT = "num-of-upgrade-ads";
    static constexpr const char* REWARD_ADS_COUNT = "num-of-ads-reward";
    static constexpr const char* NEXT_SPIN_TIME = "nextFreeSpinTime";
    static constexpr const char* GEMS_TODAY = "gemsToday";
};

// Keys without a constant of their own, and the keys built from a number or a name.
struct SavedKeys {
    static constexpr const char* TUTO = "tuto";
    static constexpr const char* LOADED = "loaded";
    static constexpr const char* SHIP_DATA = "ship-data";
    static constexpr const char* PREMIUM = "PREMIUM";
    static constexpr const char* LOGIN_DAY = "login-day";
    static constexpr const char* LOGIN_YEAR = "login-year";

    // {0} is the decimal integer without leading zeros.
    static std::string OwnShip(int ship) { return "own-ship-" + std::to_string(ship); }
    static std::string ShipLevel(int ship) { return "lv-ship-" + std::to_string(ship); }
    static std::string Upgrade(int stat) { return "upgrade-" + std::to_string(stat); }
    static std::string ShopAds(const std::string& itemId) { return "ads-" + itemId; }
    static std::string Property(const std::string& name) { return "property_" + name; }
    static std::string LevelWin(int level) { return "level_" + std::to_string(level) + "_win"; }
    static std::string LevelLose(int level) { return "level_" + std::to_string(level) + "_lose"; }
};

// Reader defaults where the game core reads a key.
struct SavedDefaults {
    static constexpr int TUTO = 1;
    static constexpr int LOADED = -1;
    static constexpr int NEXT_LEVEL = 1;
    static constexpr int RESPAWN = 1;
    static constexpr float HEALTH = 0;          // GameController (the upgrade board uses 300)
    static constexpr float BULLET_DAMAGE = 0;   // GameController (the upgrade board uses 10)
    static constexpr float FIRE_SPEED = 4;
    static constexpr float CRITICAL_RATE = 100; // GameController (the upgrade board uses 0)
    static constexpr float CRITICAL_PERCENTS = 0; // GameController (the upgrade board uses 100)
    static constexpr int WEAPON = 0;
    static constexpr int COIN = 0;
    static constexpr int DIAMOND = 0;
    static constexpr int SHIP = 0;
    static constexpr int CONTROL = 0;
    static constexpr int MUSIC_ON = 1;
    static constexpr int SOUND_ON = 1;
    static constexpr float MUSIC_VOLUME = 1;
    static constexpr float SOUND_VOLUME = 1;
    static constexpr int OWN_SHIP = 0;
    static constexpr int SHIP_LEVEL = 0;
    static constexpr int UPGRADE = 0;
    static constexpr int PREMIUM = 0;
    static constexpr int GEMS_TODAY = 0;
    static constexpr int COUNTER = 0;  // "num-of-ads", "num-of-ads-reward", "num-of-upgrade-ads", "ads-..."
};

}  // namespace sw

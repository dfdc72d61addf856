/*
 * Prepares the saved store at start-up and then has the game read it. StartLoadData takes a
 * requested start level, wipes the store while the tutorial mark is set, seeds first-run values
 * into an unseeded store, corrects negative balances, writes the requested level and announces the
 * data through the event hub. The order matters, since each step builds on what the one before
 * left in the store.
 */
#include "core/DataLoader.h"

#include "core/GameEvents.h"
#include "core/GameLinks.h"
#include "core/JsonHelper.h"
#include "core/SavedKeys.h"
#include "core/TimeController.h"
#include "platform/KeyValueStore.h"

namespace sw {

SW_REGISTER_COMPONENT(DataLoader);

void GameDataForFirstTimePlay::Fields(FieldVisitor& v) {
    v("Coins", Coins);
    v("Diamonds", Diamonds);
    v("RespawnCount", RespawnCount);
    v("Health", Health);
    v("BulletDamage", BulletDamage);
    v("WeaponLevel", WeaponLevel);
    v("FireSpeed", FireSpeed);
    v("CriticalRate", CriticalRate);
    v("CriticalPercents", CriticalPercents);
    v("NextLevel", NextLevel);
    v("ShipID", ShipID);
    v("ControlType", ControlType);
    v("SettingBgMute", SettingBgMute);
    v("SettingEfMute", SettingEfMute);
    v("SettingBgVolume", SettingBgVolume);
    v("SettingEfVolume", SettingEfVolume);
}

void DataLoader::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("initGameData", initGameData);
    v("playerData", playerData);
}

void DataLoader::Awake() {
    if (!Instance) Instance = this;
}

void DataLoader::StartLoadData() {
    const int startLevel = requestedStartLevel_;
    requestedStartLevel_ = 0;
    if (startLevel > 0) PlayerPrefs::SetInt(SavedKeys::TUTO, 0);  // no tutorial wipe for a level start
    // The wipe removes the loaded mark too, so the read below falls back to its default.
    if (PlayerPrefs::GetInt(SavedKeys::TUTO, SavedDefaults::TUTO) == 1) PlayerPrefs::DeleteAll();

    int loaded = PlayerPrefs::GetInt(SavedKeys::LOADED, SavedDefaults::LOADED);
    Log::Info("LOAD={}|{}", loaded, playerData.empty() ? "True" : "False");

    // Written on each load and after the wipe, so ship 0 stays owned even in a store that was just
    // cleared.
    PlayerPrefs::SetInt(SavedKeys::OwnShip(0), 1);

    // A loaded mark of -1 means the store is not seeded; GameController::Unload writes the same
    // value. Without a first-run record nothing is seeded and the mark is not set, so the next
    // load tries again.
    const DataAsset<GameDataForFirstTimePlay>* initData = loaded == -1 ? initGameData.Get() : nullptr;
    if (initData) {
        const GameDataForFirstTimePlay& d = initData->data;
        PlayerPrefs::SetInt(PrefID::COIN_COUNT_ID, d.Coins);
        PlayerPrefs::SetInt(PrefID::DIAMOND_COUNT_ID, d.Diamonds);
        PlayerPrefs::SetInt(PrefID::RESPAWN_COUNT_ID, d.RespawnCount);
        PlayerPrefs::SetFloat(PrefID::HEALTH_ID, d.Health);
        PlayerPrefs::SetFloat(PrefID::PLAYER_DAMAGE_ID, d.BulletDamage);
        PlayerPrefs::SetInt(PrefID::WEAPON_LEVEL_ID, d.WeaponLevel);
        PlayerPrefs::SetFloat(PrefID::FIRE_SPEED_ID, d.FireSpeed);
        PlayerPrefs::SetFloat(PrefID::CRITICAL_RATE_ID, d.CriticalRate);
        PlayerPrefs::SetFloat(PrefID::CRITICAL_PERCENT_ID, d.CriticalPercents);
        PlayerPrefs::SetInt(PrefID::NEXT_LEVEL_ID, d.NextLevel);
        PlayerPrefs::SetInt(PrefID::SHIP_ID, d.ShipID);
        PlayerPrefs::SetInt(PrefID::CONTROL_TYPE_ID, d.ControlType);
        PlayerPrefs::SetInt(PrefID::SETTING_BACKGROUND_AUDIO_MUTE, d.SettingBgMute);
        PlayerPrefs::SetInt(PrefID::SETTING_EFFECT_AUDIO_MUTE, d.SettingEfMute);
        PlayerPrefs::SetFloat(PrefID::SETTING_BACKGROUND_AUDIO_VOLUME, d.SettingBgVolume);
        PlayerPrefs::SetFloat(PrefID::SETTING_EFFECT_AUDIO_VOLUME, d.SettingEfVolume);
        // From now on loads skip this block, so the player's progress is not overwritten by the
        // seed.
        PlayerPrefs::SetInt(SavedKeys::LOADED, 1);
        if (auto* ui = GameLinks::ui.Get()) ui->UpdateCoinGems();
        TimeController::ResetNewDayWithDefaults();
        PlayerPrefs::SetString(SavedKeys::SHIP_DATA, JsonHelper::ToJson(std::vector<int>{}));
    }
    // A balance below zero can only come from a damaged store: with it the player could never buy
    // anything again and every payout would be eaten by the debt, so it is set to 0, with a warning.
    for (const char* key : {PrefID::COIN_COUNT_ID, PrefID::DIAMOND_COUNT_ID}) {
        // A missing key reads as 0 here and is left unwritten.
        int balance = PlayerPrefs::GetInt(key, 0);
        if (balance >= 0) continue;
        Log::Warning("saved data: key '{}' holds a negative balance {}; set to 0", key, balance);
        PlayerPrefs::SetInt(key, 0);
    }
    if (startLevel > 0) {
        // Has to follow the seed, which writes the same key: on a fresh store with level 7
        // requested, the seed stores its own NextLevel first and this line turns it into 7.
        PlayerPrefs::SetInt(PrefID::NEXT_LEVEL_ID, startLevel);
        Log::Info("start at level {} (tutorial done)", startLevel);
        if (auto* ev = Events()) ev->UpdateLevelIndexLabel(startLevel);
    }

    // Comes last, so whoever reacts to it finds the final values in the store.
    if (auto* ev = Events()) ev->LoadPlayerData();
}

// Clears the loaded and tutorial marks along with the progress, so the next load sees their
// defaults.
void DataLoader::DeletePlayerPref() { PlayerPrefs::DeleteAll(); }
// With 0 stored, StartLoadData no longer wipes the store.
void DataLoader::SkipTuto() { PlayerPrefs::SetInt(SavedKeys::TUTO, 0); }

}  // namespace sw

#pragma once
// Seeds the saved data on the first launch. While the tutorial is on, every start wipes the store
// first, so a player who leaves during the tutorial starts again from the seed.
#include <string>

#include "platform/Engine.h"
#include "platform/Resources.h"

namespace sw {

// Values written to the store on the very first run; a data asset (assets/data/).
struct GameDataForFirstTimePlay {
    int Coins = 20000;
    int Diamonds = 0;
    int RespawnCount = 1;
    float Health = 300;
    float BulletDamage = 10;
    int WeaponLevel = 0;
    float FireSpeed = 4;
    float CriticalRate = 0;
    float CriticalPercents = 150;
    int NextLevel = 1;
    int ShipID = 0;
    int ControlType = 0;
    int SettingBgMute = 1;   // "MusicOn": 1 = music on
    int SettingEfMute = 1;   // "SoundOn": 1 = effects on
    float SettingBgVolume = 1;
    float SettingEfVolume = 1;

    void Fields(FieldVisitor& v);
};

class DataLoader : public Behaviour {
    SW_COMPONENT(DataLoader)
public:
    static constexpr const char* DEFAULT_INIT_DATA = "data/GameDataForFirstTimePlay";
    static inline Ref<DataLoader> Instance;

    // The first-run record; empty or unreadable = no seed.
    AssetRef<DataAsset<GameDataForFirstTimePlay>> initGameData{DEFAULT_INIT_DATA};
    std::string playerData;  // only logged

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void Start() override { StartLoadData(); }

    void StartLoadData();
    static void DeletePlayerPref();
    static void SkipTuto();

    // The --level flag: the next data load of this run starts at `level` with the tutorial done.
    // Only "tuto" and "next-level" are written; every other key keeps its value (a store still in
    // the tutorial is not wiped, a fresh store is seeded first). Asked once, applied once.
    static void RequestStartLevel(int level) { requestedStartLevel_ = level; }
    static int RequestedStartLevel() { return requestedStartLevel_; }

private:
    static inline int requestedStartLevel_ = 0;
};

}  // namespace sw

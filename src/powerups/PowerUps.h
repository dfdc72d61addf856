#pragma once
// The power-up kinds offered between waves. Each kind is a component on a power-up template
// (templates/powerups/*.json) that knows how to apply itself at a level, whether it may be
// offered now and which numbers fill its description. A ship's list of offers is a PUData asset
// (data/powerups/*.json); the tutorial has its own. PowerUp is the older pickup lying in the
// play field.
//
// The kinds act on the current ship (PlayerShipLoader) and keep no state of their own: the
// template's prototype is the object asked, so every method is const.
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Resources.h"
#include "platform/Template.h"

namespace sw {

class Player;

class BasePowerUp : public Behaviour {
    SW_COMPONENT(BasePowerUp)
public:
    std::string Name;
    std::string Description;  // {0}, {1}, ... are filled from GetArguments(lv)
    std::string IconSprite;   // SVG asset path of the small icon
    Color TypeColor{1, 1, 1, 1};  // colour of the name and the level text
    std::string Sprite;       // SVG asset path of the card picture

    void Fields(FieldVisitor& v) override;

    // powerUpLevel is the kind's current level (0-based); multiplier the list row's Mutiplier.
    virtual void ApplyPowerUp(int powerUpLevel, float multiplier) const;
    // May be offered now.
    virtual bool GetReady() const { return true; }
    // First lv + 1 (the level the player sees), then the kind's own numbers; beyond a kind's
    // table only lv + 1.
    virtual std::vector<float> GetArguments(int lv) const { return {float(lv + 1)}; }
    // Description with its placeholders filled for level lv.
    std::string FormatDescription(int lv) const;

protected:
    static Player* Ship();
};

// "{0} ... {1}" with args by index, each number as plain text ("50", "0.5"); a placeholder
// without an argument stays as typed.
std::string FormatIndexed(const std::string& format, const std::vector<float>& args);
std::string PlainNumber(float v);

// Kinds with a fixed table indexed by the level.
class TablePowerUp : public BasePowerUp {
public:
    std::vector<float> GetArguments(int lv) const override;
    // The table value at lv; false beyond the table.
    bool ValueAt(int lv, float& out) const;
    // The current ship when the table has a value at lv (then in out), else null.
    Player* ShipWithValue(int lv, float& out) const;
    virtual const std::vector<float>& Table() const = 0;
};

#define SW_POWERUP_TABLE(...)                                              \
    const std::vector<float>& Table() const override {                    \
        static const std::vector<float> t{__VA_ARGS__};                    \
        return t;                                                          \
    }

class PowerUpBullet : public TablePowerUp {
    SW_COMPONENT(PowerUpBullet)
public:
    SW_POWERUP_TABLE(1, 2, 3, 4, 5, 6)
    void ApplyPowerUp(int lv, float multiplier) const override;
};

class PowerUpDamage : public TablePowerUp {
    SW_COMPONENT(PowerUpDamage)
public:
    SW_POWERUP_TABLE(50, 100, 180, 270, 350, 500)
    void ApplyPowerUp(int lv, float multiplier) const override;
};

class PowerUpFirespeed : public TablePowerUp {
    SW_COMPONENT(PowerUpFirespeed)
public:
    SW_POWERUP_TABLE(40, 80, 150, 220, 290, 400)
    void ApplyPowerUp(int lv, float multiplier) const override;
};

class PowerUpCriticalRate : public TablePowerUp {
    SW_COMPONENT(PowerUpCriticalRate)
public:
    SW_POWERUP_TABLE(10, 15, 25, 35, 45, 65)
    void ApplyPowerUp(int lv, float multiplier) const override;
};

class CoinPU : public TablePowerUp {
    SW_COMPONENT(CoinPU)
public:
    SW_POWERUP_TABLE(20, 25, 30)
    void ApplyPowerUp(int lv, float multiplier) const override;
};

class CollisionPU : public TablePowerUp {
    SW_COMPONENT(CollisionPU)
public:
    static constexpr float ENEMY_RATIO = 8;
    SW_POWERUP_TABLE(25, 35, 50)
    void ApplyPowerUp(int lv, float multiplier) const override;
    std::vector<float> GetArguments(int lv) const override;
};

class LiDonPU : public TablePowerUp {
    SW_COMPONENT(LiDonPU)
public:
    SW_POWERUP_TABLE(10, 15, 30)
    void ApplyPowerUp(int lv, float multiplier) const override;
};

class WeakPointPU : public TablePowerUp {
    SW_COMPONENT(WeakPointPU)
public:
    SW_POWERUP_TABLE(1, 2, 3)
    void ApplyPowerUp(int lv, float multiplier) const override;
};

class ShipWaveBulletPU : public TablePowerUp {
    SW_COMPONENT(ShipWaveBulletPU)
public:
    SW_POWERUP_TABLE(1, 3, 7)
    void ApplyPowerUp(int lv, float multiplier) const override;
};

#undef SW_POWERUP_TABLE

class KetLieuPU : public BasePowerUp {
    SW_COMPONENT(KetLieuPU)
public:
    static constexpr float HEALTH_PERCENT = 30;  // the finishing blow's threshold
    void ApplyPowerUp(int lv, float multiplier) const override;
    bool GetReady() const override;
    std::vector<float> GetArguments(int lv) const override { return {float(lv + 1), HEALTH_PERCENT}; }
};

class XuyenPhaPU : public BasePowerUp {
    SW_COMPONENT(XuyenPhaPU)
public:
    void ApplyPowerUp(int lv, float multiplier) const override;
    bool GetReady() const override;
};

class RepairPU : public BasePowerUp {
    SW_COMPONENT(RepairPU)
public:
    static constexpr float READY_BELOW = 0.8f;  // health ratio
    void ApplyPowerUp(int lv, float multiplier) const override;
    bool GetReady() const override;
};

class RepairStandPU : public BasePowerUp {
    SW_COMPONENT(RepairStandPU)
public:
    void ApplyPowerUp(int lv, float multiplier) const override;
    std::vector<float> GetArguments(int lv) const override { return {float(lv + 1), 1}; }
};

class DamageStandPU : public BasePowerUp {
    SW_COMPONENT(DamageStandPU)
public:
    void ApplyPowerUp(int lv, float multiplier) const override;
    std::vector<float> GetArguments(int lv) const override { return {float(lv + 1), 1}; }
};

class BerserkPU : public BasePowerUp {
    SW_COMPONENT(BerserkPU)
public:
    void ApplyPowerUp(int lv, float multiplier) const override;
    std::vector<float> GetArguments(int lv) const override { return {float(lv + 1), 0}; }
};

// One row of a power-up list.
struct PowerUpInfo {
    int Rarity = 1;
    int DeltaRarity = 2;
    int MaxLevel = 0;
    float Mutiplier = 1;          // passed to ApplyPowerUp
    AssetRef<Template> PowerUp;   // a template carrying a BasePowerUp, loaded on first use

    void Fields(FieldVisitor& v);
    // The kind on the template; null when unset or when the template has none.
    const BasePowerUp* LazyPowerUp() const;
};

// A ship's (or the tutorial's) list of offers.
struct PUData {
    std::vector<PowerUpInfo> Data;
    void Fields(FieldVisitor& v) { v("Data", Data); }
    int Count() const { return int(Data.size()); }
    // The row with the index clamped into the list; null only for an empty list.
    const PowerUpInfo* GetPU(int index) const;
};
using PUDataAsset = DataAsset<PUData>;
// A list by asset path; null (logged once) when it cannot be loaded.
std::shared_ptr<PUDataAsset> LoadPUData(const std::string& path);

// A list set on a scene object.
class PUList : public Behaviour {
    SW_COMPONENT(PUList)
public:
    std::vector<PowerUpInfo> PUInfos;
    void Fields(FieldVisitor& v) override;
    const std::vector<PowerUpInfo>& GetPowerUpInfos() const { return PUInfos; }
};

// The pickup lying in the play field: type 0 adds 1 damage, any other type one weapon level.
class PowerUp : public Behaviour {
    SW_COMPONENT(PowerUp)
public:
    int type = 0;
    void Fields(FieldVisitor& v) override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnContact(GameObject* other);
};

}  // namespace sw

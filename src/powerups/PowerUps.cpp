/*
 * Turns a power-up and its level into changes to the current ship, and fills in the description
 * texts. Levels count from 0, while texts show them from 1. Table kinds read their value through
 * ValueAt, and a level outside the table changes no stat. The ship is looked up on each call, so
 * during a trial the tried ship is the one changed. PUData and PowerUpInfo lead from a list entry
 * to its power-up, while the PowerUp pickup works apart from them and alters the Player on
 * contact.
 */
#include "powerups/PowerUps.h"

#include <cmath>

#include "core/GameEvents.h"
#include "platform/Physics2D.h"
#include "player/Player.h"
#include "player/PlayerShipLoader.h"
#include "player/PlayerShooting.h"
#include "projectiles/Bullets.h"

namespace sw {

SW_REGISTER_COMPONENT(PowerUpBullet);
SW_REGISTER_COMPONENT(PowerUpDamage);
SW_REGISTER_COMPONENT(PowerUpFirespeed);
SW_REGISTER_COMPONENT(PowerUpCriticalRate);
SW_REGISTER_COMPONENT(CoinPU);
SW_REGISTER_COMPONENT(CollisionPU);
SW_REGISTER_COMPONENT(LiDonPU);
SW_REGISTER_COMPONENT(WeakPointPU);
SW_REGISTER_COMPONENT(ShipWaveBulletPU);
SW_REGISTER_COMPONENT(KetLieuPU);
SW_REGISTER_COMPONENT(XuyenPhaPU);
SW_REGISTER_COMPONENT(RepairPU);
SW_REGISTER_COMPONENT(RepairStandPU);
SW_REGISTER_COMPONENT(DamageStandPU);
SW_REGISTER_COMPONENT(BerserkPU);
SW_REGISTER_COMPONENT(PUList);
SW_REGISTER_COMPONENT(PowerUp);

namespace {
const Color TOAST_RED{1, 0, 0, 1};
}

// --- texts ---

std::string PlainNumber(float v) {
    // NaN is the only value unequal to itself, which is what the inner test relies on.
    if (!std::isfinite(v)) return v != v ? "NaN" : (v > 0 ? "Infinity" : "-Infinity");
    return fmt::format("{}", v);
}

// Replaces {0}, {1} and so on in one pass: "Lv {0}: +{1}%" with 2 and 15 gives "Lv 2: +15%". A
// placeholder without a matching argument stays in the text as written, and inserted text is not
// searched again.
std::string FormatIndexed(const std::string& format, const std::vector<float>& args) {
    std::string out;
    out.reserve(format.size() + 8);
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c == '{') {
            size_t close = format.find('}', i + 1);
            // Accepts one to three characters between the braces, so {} is left alone and the
            // number stays small enough for stoul not to overflow.
            if (close != std::string::npos && close > i + 1 && close - i <= 4) {
                bool digits = true;
                for (size_t k = i + 1; k < close; ++k) digits = digits && std::isdigit(static_cast<unsigned char>(format[k]));
                if (digits) {
                    size_t index = size_t(std::stoul(format.substr(i + 1, close - i - 1)));
                    if (index < args.size()) {
                        out += PlainNumber(args[index]);
                        // Jumps to the closing brace; the loop's own increment then steps past it.
                        i = close;
                        continue;
                    }
                }
            }
        }
        out += c;
    }
    return out;
}

// --- base ---

void BasePowerUp::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("Name", Name);
    v("Description", Description);
    v("IconSprite", IconSprite);
    v("TypeColor", TypeColor);
    v("Sprite", Sprite);
}

void BasePowerUp::ApplyPowerUp(int, float) const {}

std::string BasePowerUp::FormatDescription(int lv) const { return FormatIndexed(Description, GetArguments(lv)); }

Player* BasePowerUp::Ship() {
    auto* loader = PlayerShipLoader::Instance.Get();
    return loader ? loader->GetPlayer() : nullptr;
}

// On a bad level the out value stays unset, so callers must test the returned pointer before they
// read it.
Player* TablePowerUp::ShipWithValue(int lv, float& out) const { return ValueAt(lv, out) ? Ship() : nullptr; }

bool TablePowerUp::ValueAt(int lv, float& out) const {
    const auto& t = Table();
    if (lv < 0 || lv >= int(t.size())) return false;
    out = t[size_t(lv)];
    return true;
}

std::vector<float> TablePowerUp::GetArguments(int lv) const {
    float v;
    // With only the level number available, a {1} in the description stays visible.
    if (!ValueAt(lv, v)) return {float(lv + 1)};
    return {float(lv + 1), v};
}

// --- the kinds ---

void PowerUpBullet::ApplyPowerUp(int lv, float) const {
    float v;
    Player* p = ShipWithValue(lv, v);
    if (!p) return;
    // The fraction is dropped, and a value at or above MaxWeaponLevel is ignored, not clamped:
    // with a maximum of 5, a 4 is applied and a 5 changes nothing.
    if (int(v) < p->MaxWeaponLevel) p->WeaponLevel = int(v);
}

void PowerUpDamage::ApplyPowerUp(int lv, float) const {
    float v;
    Player* p = ShipWithValue(lv, v);
    if (!p) return;
    // Worked out from InitDamage, so a new level replaces the last one and does not stack: 10 with
    // a value of 30 gives 13.
    p->Damage = p->InitDamage * (1 + v / 100);
}

void PowerUpFirespeed::ApplyPowerUp(int lv, float multiplier) const {
    float v;
    Player* p = ShipWithValue(lv, v);
    if (!p || !p->playerShooting) return;
    // Also based on the initial value: a speed of 4 with value 20 and multiplier 1.5 gives 5.2
    // volleys per second.
    p->playerShooting->FireSpeed = p->playerShooting->InitFireSpeed * (1 + v * multiplier / 100);
}

void PowerUpCriticalRate::ApplyPowerUp(int lv, float multiplier) const {
    float v;
    Player* p = ShipWithValue(lv, v);
    if (!p) return;
    // A percentage, so it is kept within 0 to 100: 60 with multiplier 2 would be 120 and becomes
    // 100.
    p->PlayerCriticalRate = mathf::Clamp(v * multiplier, 0, 100);
}

void CoinPU::ApplyPowerUp(int lv, float multiplier) const {
    float v;
    Player* p = ShipWithValue(lv, v);
    if (!p) return;
    // A total percentage with the fraction cut off: value 15 and multiplier 1.5 give 122.5, stored
    // as 122.
    p->coinGainPercent = float(int(v * multiplier + 100));
}

void CollisionPU::ApplyPowerUp(int lv, float) const {
    float v;
    Player* p = Ship();
    if (!p) return;
    // Unlike the other table kinds, this one shows a toast for a level outside its table. The ship
    // is checked first, so without a ship there is no toast.
    if (!ValueAt(lv, v)) {
        if (auto* ev = GameEvents::Instance.Get()) ev->ShowToast("PU FAIL", TOAST_RED);
        return;
    }
    p->CollisionDamagePUEffect = v / 100;
    p->CollisionDamageEnemyRatio = ENEMY_RATIO;
}

// Adds a third argument, the value scaled by ENEMY_RATIO, so that a description can show both
// figures.
std::vector<float> CollisionPU::GetArguments(int lv) const {
    float v;
    if (!ValueAt(lv, v)) return {float(lv + 1)};
    return {float(lv + 1), v, v * ENEMY_RATIO};
}

void LiDonPU::ApplyPowerUp(int lv, float multiplier) const {
    float v;
    Player* p = ShipWithValue(lv, v);
    if (!p) return;
    // The value is a reduction: 20 with multiplier 1.5 gives 0.7. From 100 percent on the result
    // stays at 0 and does not turn negative.
    p->LiDonMultiplier = mathf::Clamp(1 - v * multiplier / 100, 0, 1);
}

void WeakPointPU::ApplyPowerUp(int lv, float multiplier) const {
    float v;
    Player* p = ShipWithValue(lv, v);
    if (!p) return;
    p->ExtraDamageRate = v * multiplier;
}

void ShipWaveBulletPU::ApplyPowerUp(int lv, float) const {
    float v;
    Player* p = ShipWithValue(lv, v);
    if (!p) return;
    // Adds to the current distance where the other table kinds overwrite, so values of 1 and then
    // 2 extend it by 3 in total.
    if (auto* range = p->GetComponent<WaveShipAttackDistance>()) range->attackDistance += v;
}

void KetLieuPU::ApplyPowerUp(int, float) const {
    if (Player* p = Ship()) p->IsKetLieuActived = true;
}

// The effect is a flag that a second pick could not strengthen, so it is ready only while the flag
// is off.
bool KetLieuPU::GetReady() const {
    Player* p = Ship();
    return p && !p->IsKetLieuActived;
}

void XuyenPhaPU::ApplyPowerUp(int, float) const {
    if (Player* p = Ship()) p->IsXuyenPhaActived = true;
}

bool XuyenPhaPU::GetReady() const {
    Player* p = Ship();
    return p && !p->IsXuyenPhaActived;
}

void RepairPU::ApplyPowerUp(int, float) const {
    Player* p = Ship();
    if (!p) return;
    // Restores 15% of the maximum plus a quarter of what is missing: at 40 of 100 that is 15 + 15,
    // giving 70.
    p->SetHealth(p->Health() + 0.15f * p->MaxHealth + 0.25f * (p->MaxHealth - p->Health()));
    if (auto* ev = GameEvents::Instance.Get()) ev->UpdatePlayerHealthBar();
}

bool RepairPU::GetReady() const {
    Player* p = Ship();
    // A ship without health (MaxHealth 0) has nothing to repair.
    return p && p->MaxHealth > 0 && p->Health() / p->MaxHealth < READY_BELOW;
}

void RepairStandPU::ApplyPowerUp(int, float) const {
    if (Player* p = Ship()) p->ActiveRepairStandPU();
}

void DamageStandPU::ApplyPowerUp(int, float) const {
    if (Player* p = Ship()) p->ActiveDamageStandPU();
}

void BerserkPU::ApplyPowerUp(int, float) const {
    Player* p = Ship();
    if (!p) return;
    p->SetupHealthThres();
    p->HandleHealthThres();
}

// --- lists ---

void PowerUpInfo::Fields(FieldVisitor& v) {
    v("Rarity", Rarity);
    v("DeltaRarity", DeltaRarity);
    v("MaxLevel", MaxLevel);
    v("Mutiplier", Mutiplier);
    v("PowerUp", PowerUp);
}

// Returns the first BasePowerUp component of the template's prototype, or null if there is none.
// The object belongs to the prototype and is shared, which is why ApplyPowerUp is const and keeps
// its results on the ship.
const BasePowerUp* PowerUpInfo::LazyPowerUp() const {
    const Template* t = PowerUp.Get();
    const GameObject* proto = t ? t->Prototype() : nullptr;
    if (!proto) return nullptr;
    for (auto& c : proto->Components())
        if (auto* pu = dynamic_cast<const BasePowerUp*>(c.get())) return pu;
    return nullptr;
}

const PowerUpInfo* PUData::GetPU(int index) const {
    if (Data.empty()) return nullptr;
    // An index outside the list picks the nearest end: with four entries, 9 gives entry 3 and -1
    // gives entry 0. The pointer leads into Data and is valid only while that vector is unchanged.
    return &Data[size_t(std::clamp(index, 0, Count() - 1))];
}

std::shared_ptr<PUDataAsset> LoadPUData(const std::string& path) {
    if (path.empty()) return nullptr;
    return Resources::Load<PUDataAsset>(path);
}

void PUList::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("PUInfos", PUInfos);
}

// --- the field pickup ---

void PowerUp::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    // "type" names the component in a template, so the field goes by another key there.
    v("powerUpType", type);
}

void PowerUp::OnTriggerEnter2D(Collider2D* other) {
    if (other) OnContact(other->gameObject());
}

void PowerUp::OnContact(GameObject* other) {
    if (!other || !other->CompareTag("Player")) return;
    if (auto* p = other->GetComponentInParent<Player>()) {
        // This raises Damage and not InitDamage, so the next PowerUpDamage replaces the gain.
        // Other types raise the weapon level, which stops at MaxWeaponLevel - 1, the highest
        // index.
        if (type == 0) p->Damage += 1;
        else if (p->WeaponLevel < p->MaxWeaponLevel - 1) p->WeaponLevel += 1;
    }
    // The pickup is consumed even when the weapon level was already at its top.
    Destroy(gameObject());
}

}  // namespace sw

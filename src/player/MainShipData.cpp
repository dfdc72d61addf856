/*
 * Looks up ships by their position in Data, not by their Index field, and draws them evenly or by
 * tier weight. The weighted draw groups positions by tier, has DrawTier turn one random number
 * into a tier, then picks evenly within it. Returned pointers refer into Data, so resizing that
 * vector can leave them dangling.
 */
#include "player/MainShipData.h"

#include <algorithm>

namespace sw {

namespace {
// Keeps the top 53 bits, which a double holds exactly, and scales by 2^-53, so 1.0 never comes
// out.
double Uniform01(Rng& rng) { return double(rng.NextU64() >> 11) * (1.0 / 9007199254740992.0); }
}  // namespace

const PlayerShipInfo* MainShipData::GetItemInfo(int index) const {
    if (Data.empty()) return nullptr;
    return &Data[size_t(std::clamp(index, 0, Count() - 1))];
}

const PlayerShipInfo* MainShipData::GetShipInfo(int id) const {
    if (id < 0 || id >= Count()) return nullptr;
    return &Data[size_t(id)];
}

const PlayerShipInfo* MainShipData::GetRandomInfo(Rng& rng) const {
    if (Data.empty()) return nullptr;
    return &Data[size_t(rng.Range(0, Count()))];
}

// Negative weights count as zero. With weights 50, 30, 20 and r = 0.85, x is 85 and the running
// totals 50, 80, 100 give tier 2.
int MainShipData::DrawTier(double r) const {
    double total = 0;
    for (int p : DataProb) total += std::max(p, 0);
    double x = r * total, running = 0;
    for (size_t t = 0; t < DataProb.size(); ++t) {
        running += std::max(DataProb[t], 0);
        if (x < running) return int(t);
    }
    // Reached when no weight is positive, as x < running then never holds.
    return 0;
}

const PlayerShipInfo* MainShipData::GetRandomInfoProb(Rng& rng) const {
    if (Data.empty()) return nullptr;
    std::array<std::vector<int>, TIER_COUNT> byTier;
    for (int i = 0; i < Count(); ++i) {
        int t = std::clamp(Data[size_t(i)].Tier, 0, TIER_COUNT - 1);
        byTier[size_t(t)].push_back(i);
    }
    // DataProb may list more tiers than byTier has slots.
    int tier = std::clamp(DrawTier(Uniform01(rng)), 0, TIER_COUNT - 1);
    int pick = -1;
    for (int d = 0; d < TIER_COUNT && pick < 0; ++d) {
        for (int t : {tier - d, tier + d}) {
            if (t < 0 || t >= TIER_COUNT || byTier[size_t(t)].empty()) continue;
            auto& ids = byTier[size_t(t)];
            pick = ids[size_t(rng.Range(0, int(ids.size())))];
            break;
        }
    }
    return pick < 0 ? nullptr : &Data[size_t(pick)];
}

RarityCheck MainShipData::CheckRarityShip(int index, Rng& rng) const {
    RarityCheck out;
    // An index out of range gives null and is handled like a common ship.
    const PlayerShipInfo* ship = GetShipInfo(index);
    if (ship && (ship->Tier == 3 || ship->Tier == 4)) {
        out.isRare = true;
        return out;
    }
    std::vector<const PlayerShipInfo*> rare;
    for (auto& s : Data)
        if (s.Tier == 3 || s.Tier == 4) rare.push_back(&s);
    if (rare.empty()) return out;
    int a = rng.Range(0, int(rare.size()));
    out.shipA = rare[size_t(a)];
    if (rare.size() >= 2) {
        int b = rng.Range(0, int(rare.size()) - 1);
        // With a = 1 of four, draws 0, 1, 2 become 0, 2, 3.
        if (b >= a) ++b;  // uniform over the others: never the same ship twice
        out.shipB = rare[size_t(b)];
    }
    return out;
}

}  // namespace sw

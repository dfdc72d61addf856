#pragma once
// The ship catalogue: one record per ship for the hangar and the lucky spin, and the tier weights
// of the spin's draw. Tiers 0-4; 3 and 4 are the rare tiers.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/Fields.h"
#include "platform/Random.h"

namespace sw {

struct PlayerShipInfo {
    int Index = 0;
    std::string name = "Name";
    std::string description = "Description";
    int Tier = 0;
    std::vector<std::string> effectDescription{
        "Damage {1}%", "FireSpeed {2}%", "Base health {0}%", "Base Critical Rate {3}%",
        "Unlock <color=#ff0000>[PU DAMAGE UP]</color> to level III"};
    std::string itemImg;     // template path of the carousel picture
    std::string iconRankup;  // sprite path
    std::string textRankup = "_";

    void Fields(FieldVisitor& v) {
        v("Index", Index);
        v("name", name);
        v("description", description);
        v("Tier", Tier);
        v("effectDescription", effectDescription);
        v("itemImg", itemImg);
        v("iconRankup", iconRankup);
        v("textRankup", textRankup);
    }
};

struct RarityCheck {
    bool isRare = false;
    const PlayerShipInfo* shipA = nullptr;  // two different rare ships offered instead
    const PlayerShipInfo* shipB = nullptr;
};

class MainShipData {
public:
    static constexpr int TIER_COUNT = 5;
    std::vector<PlayerShipInfo> Data;
    std::vector<int> DataProb;  // draw weight per tier, index = tier

    void Fields(FieldVisitor& v) {
        v("Data", Data);
        v("DataProb", DataProb);
    }

    int Count() const { return int(Data.size()); }
    // Index clamped into the list; null only for an empty catalogue.
    const PlayerShipInfo* GetItemInfo(int index) const;
    // Null outside [0, Count - 1].
    const PlayerShipInfo* GetShipInfo(int id) const;
    const PlayerShipInfo* GetRandomInfo(Rng& rng) const;
    // Tier-weighted draw. A tier with weight but no ship falls back to the nearest lower tier that
    // has ships (then higher), so a thin catalogue still draws a ship.
    const PlayerShipInfo* GetRandomInfoProb(Rng& rng) const;
    // The tier chosen for a uniform r in [0, 1): the smallest t with r*T < running total c_t.
    int DrawTier(double r) const;
    // A common ship comes with two different rare ships (when fewer than two exist, the missing
    // ones stay null); a rare ship (tier 3 or 4) comes alone.
    RarityCheck CheckRarityShip(int index, Rng& rng) const;
};

}  // namespace sw

#pragma once
// The upgrade panel: five permanent ship properties (energy shield, base damage, fire speed,
// critical rate, critical damage), each along its own table of levels. A level is bought with
// coins or, when it cannot be afforded, earned by a rewarded advertisement a few times a day.
// The new value goes to the property's stat key, which the ship reads when a level starts.
#include <array>
#include <string>
#include <vector>

#include "home/HomePanel.h"
#include "home/HomeWidgets.h"
#include "platform/Audio.h"
#include "platform/Resources.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace sw {

enum class ShowResult : int32_t;

enum class AdsCheckCode : int32_t { DEFAULT = 0, ENOUGH_COIN = 1, SHOW_ADS = 2, REACH_TO_LIMIT = 3 };

// The upgrade table: ten comma-separated lines, a costs line and a values line per property in
// property order; the first field of a line is its label. Column i is level index i.
struct UpgradeTable {
    static constexpr int PROPERTY_COUNT = 5;
    std::array<std::vector<int>, PROPERTY_COUNT> costs;     // coins to reach level i
    std::array<std::vector<float>, PROPERTY_COUNT> values;  // unscaled value at level i
    // The first problem found (empty when the table is whole). A damaged property keeps the
    // columns before the damage; a missing one has no levels.
    std::string error;

    static UpgradeTable Parse(const std::string& text);
    // Highest level index of the property, -1 when it has no levels.
    int MaxLevel(int property) const;
};

struct UpgradeAboutInfo {
    std::string Title, Content;
    void Fields(FieldVisitor& v) {
        v("Title", Title);
        v("Content", Content);
    }
};

struct UpgradeAboutData {
    std::vector<UpgradeAboutInfo> Data;
    void Fields(FieldVisitor& v) { v("Data", Data); }
    int Count() const { return int(Data.size()); }
    // Index clamped into the list; an empty list gives an empty record.
    UpgradeAboutInfo GetUpgradeAboutInfo(int index) const;
};

// The about pop-up: explains a property, or shows another short message (the hangar's).
class AboutUpgradePanelController : public Behaviour {
    SW_COMPONENT(AboutUpgradePanelController)
public:
    Ref<Text> header, aboutText;
    AssetRef<DataAsset<UpgradeAboutData>> data{"data/UpgradeAboutData"};
    Ref<Transform> mainPanelTrans;
    Ref<GameObject> closeButton;

    void Fields(FieldVisitor& v) override;
    void Start() override;
    void ShowAboutPanel(int id);
    void ShowPopup(const std::string& headerText, const std::string& contentText);
    void CloseAboutPanel();
    bool IsShown() const { return gameObject()->ActiveSelf(); }

private:
    bool wired_ = false;
    void Wire();
};

// The five properties with their levels and stored values.
class UGInfoBoard : public Behaviour {
    SW_COMPONENT(UGInfoBoard)
public:
    Ref<Text> text;
    void Fields(FieldVisitor& v) override;
    void OnEnable() override { UpdateInfoBoard(); }
    void UpdateInfoBoard();
};

class UpgradeControllerNew : public HomePanel {
    SW_COMPONENT(UpgradeControllerNew)
public:
    static constexpr int ENERGY_SHIELD_IDX = 0, DAMAGE_IDX = 1, FIRE_SPEED_IDX = 2, CRITICAL_RATE_IDX = 3,
                         CRITICAL_PERCENT_IDX = 4;
    static constexpr int COUNT = UpgradeTable::PROPERTY_COUNT;
    static constexpr const char* ADS_PLACEMENT_PREFIX = "Upgrade-";
    static inline Ref<UpgradeControllerNew> Instance;
    // Stat key, scaled by FloatLoadCoefficient, display suffix, per property.
    static const char* StatKey(int property);
    static bool IsScaled(int property) { return property == FIRE_SPEED_IDX || property == CRITICAL_RATE_IDX; }
    static const char* Suffix(int property) { return property >= CRITICAL_RATE_IDX ? "%" : ""; }

    std::string tablePath = "PlayerData/Upgrade/upgrade-data";
    int FloatLoadCoefficient = 1000;
    Ref<Text> coinText, gemsText;
    std::array<Ref<Text>, COUNT> valueTexts, btnTexts, upgradeShowTexts;
    std::array<Ref<GameObject>, COUNT> upgradeBtns, adsBtns, selectBtns, aboutBtns, popups;
    std::array<Ref<Image>, COUNT> foregrounds;  // images tinted by selection
    std::array<Ref<GameObject>, COUNT> listUpgrade, listAds;
    Ref<GameObject> shipAnim, guideObject, backGuideHand;
    Ref<AboutUpgradePanelController> aboutPanel;
    Ref<UGInfoBoard> infoBoard;
    AudioClipRef upgradeSFX;
    Color selectColor{0.153f, 0.878f, 1, 1}, disableColor{0.22f, 0.26f, 0.33f, 1};
    float popupTime = 2;  // s a gained level shows (scaled)

    // State.
    std::array<int, COUNT> upgradeLevels{};
    UpgradeTable table;
    int coins = 0, gems = 0;
    bool isLoaded = false;
    int selectButtonIndex = 0;

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    void SelectItem(int id);
    void Sel0() { SelectItem(0); }
    AdsCheckCode CheckUpgradeCondition(int type) const;
    // Buys the next level with coins; false (with the "Not enough Coin" toast) when short.
    bool UpgradeItem(int idx);
    // Asks for the rewarded advertisement "Upgrade-" + stat key; the level comes on Finished.
    void UpgradeItemByWatchingAds(int idx);
    // The level index rises by one (stored); returns the new level's display number.
    int IncreaseUpgradeLevel(int index);
    void ShowText();
    void SetCoinText();
    void UpdateButtonsText();
    float Value(int property, int level) const;  // scaled
    // Reads the table again (the panel keeps working on whatever it could read).
    void LoadTable();

protected:
    const char* PreviewName() const override { return "upgrade"; }
    void OnPreview(const std::string& state) override;
    void OnPanelStart() override;
    void OnOpened() override;
    void OnClosed() override;

private:
    void SetItemText(int property);
    void SetButtonText(int property);
    int Level(int property) const;  // the stored level, clamped into the table
    void GainLevel(int idx, float value);
    void HandleAdsResult(int idx, ShowResult result);
    Routine PlayEffectAnim(int idx, int shownLevel, float value);
    std::array<RoutineHandle, COUNT> popupRoutines_{};
    home::RewardedGate adsGate_;
};

}  // namespace sw

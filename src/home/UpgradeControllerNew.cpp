/*
 * Runs the upgrade panel, which raises five ship properties level by level for coins or rewarded
 * views. UpgradeTable::Parse turns the table text into a price and a value per level, and
 * CheckUpgradeCondition weighs level, balance and remaining views to decide which button
 * SelectItem shows. Both ways of paying end in GainLevel, which stores the new value and level and
 * starts PlayEffectAnim to present them. PlayerPrefs holds the lasting state; upgradeLevels is a
 * copy read again at each opening. Levels count from 0 but are shown from 1, and costs[p][n] is
 * the price of reaching level n.
 */
#include "home/UpgradeControllerNew.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "audio/MusicsManager.h"
#include "core/GameEvents.h"
#include "core/SavedKeys.h"
#include "home/HomeWidgets.h"
#include "platform/KeyValueStore.h"
#include "platform/Tween.h"
#include "platform/ui/Ui.h"
#include "services/Analytics.h"
#include "services/MaxAdsClient.h"
#include "ui/UIController.h"
#include "ui/Widgets.h"

namespace sw {

SW_REGISTER_COMPONENT(AboutUpgradePanelController);
SW_REGISTER_COMPONENT(UGInfoBoard);
SW_REGISTER_COMPONENT(UpgradeControllerNew);

namespace {
// Used in the parser's messages. The order is that of the property index, which also fixes the
// order of the line pairs in the table.
const char* const PROPERTY_NAMES[UpgradeTable::PROPERTY_COUNT] = {"energy shield", "base damage", "fire speed",
                                                                  "critical rate", "critical damage"};

// The carriage return is in the set so that a table with Windows line ends reads the same. Text
// made of blanks alone gives an empty string.
std::string Trim(std::string s) {
    size_t a = s.find_first_not_of(" \t\r");
    size_t b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// The whole text must be a number that fits an int: "12x", "+5", an empty text and an overflow are
// all refused.
bool ParseInt(const std::string& s, int& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool ParseFloat(const std::string& s, float& out) {
    // Without this test an empty cell would pass as 0, since strtof then stops at the start, which
    // is also the end.
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    // An overflow gives infinity, and strtof also accepts the words "inf" and "nan"; isfinite
    // refuses all of these.
    return end == s.c_str() + s.size() && std::isfinite(out);
}
}  // namespace

// --- the table ---

UpgradeTable UpgradeTable::Parse(const std::string& text) {
    UpgradeTable t;
    // Keeps the first problem, because later ones often follow from it. Parsing goes on, so the
    // levels read correctly stay usable beside the error text.
    auto fail = [&t](std::string why) {
        if (t.error.empty()) t.error = std::move(why);
    };
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        line = Trim(line);
        // Blank lines are dropped before the pairs are formed, so they do not shift costs against
        // values. Line numbers in the messages therefore count filled lines.
        if (line.empty()) continue;
        std::vector<std::string> fields;
        std::istringstream fs(line);
        for (std::string f; std::getline(fs, f, ',');) fields.push_back(Trim(f));
        // getline yields no field after a final comma: "cost,5," would give two fields. The empty
        // third is added so that the missing number is reported.
        if (!line.empty() && line.back() == ',') fields.push_back("");
        // The line is not empty, so there is at least one field to remove. Afterwards index 0 of
        // the row belongs to level 0.
        fields.erase(fields.begin());  // the label
        lines.push_back(std::move(fields));
    }
    if (lines.size() < 2 * PROPERTY_COUNT)
        fail(fmt::format("{} lines, {} expected (a costs and a values line per property)", lines.size(), 2 * PROPERTY_COUNT));
    for (int p = 0; p < PROPERTY_COUNT && size_t(2 * p + 1) < lines.size(); ++p) {
        const auto& c = lines[2 * p];
        const auto& v = lines[2 * p + 1];
        for (size_t i = 0; i < c.size(); ++i) {
            int cost = 0;
            if (!ParseInt(c[i], cost) || cost < 0) {
                // Both numbers count from 1, and column 1 is the removed label, so the first price
                // is reported as column 2.
                fail(fmt::format("line {} column {}: '{}' is not a price", 2 * p + 1, i + 2, c[i]));
                // The row ends at its first bad cell. Skipping just that cell would move the later
                // prices down by one level.
                break;
            }
            t.costs[p].push_back(cost);
        }
        for (size_t i = 0; i < v.size(); ++i) {
            float value = 0;
            if (!ParseFloat(v[i], value)) {
                fail(fmt::format("line {} column {}: '{}' is not a number", 2 * p + 2, i + 2, v[i]));
                break;
            }
            t.values[p].push_back(value);
        }
        if (t.costs[p].size() != t.values[p].size()) {
            // The lengths are compared in a message just when both rows were read to the end;
            // otherwise the difference comes from a bad cell already reported.
            if (t.costs[p].size() == c.size() && t.values[p].size() == v.size())
                fail(fmt::format("{}: {} prices but {} values", PROPERTY_NAMES[p], c.size(), v.size()));
            // Keeps the levels that have both a price and a value: five prices and four values
            // leave levels 0 to 3. Other methods rely on both rows having the same length.
            size_t n = std::min(t.costs[p].size(), t.values[p].size());
            t.costs[p].resize(n);
            t.values[p].resize(n);
        }
    }
    return t;
}

// An empty row and an unknown property both give -1. Callers compare with level + 1, so neither
// can be upgraded.
int UpgradeTable::MaxLevel(int property) const {
    if (property < 0 || property >= PROPERTY_COUNT) return -1;
    return int(costs[property].size()) - 1;
}

UpgradeAboutInfo UpgradeAboutData::GetUpgradeAboutInfo(int index) const {
    // std::clamp needs a lower bound no greater than the upper one, and without entries the upper
    // one would be -1. Otherwise an index outside the list gives the nearest entry.
    if (Data.empty()) return {};
    return Data[std::clamp(index, 0, Count() - 1)];
}

// --- about pop-up ---

void AboutUpgradePanelController::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("header", header);
    v("aboutText", aboutText);
    v("data", data);
    v("mainPanelTrans", mainPanelTrans);
    v("closeButton", closeButton);
}

void AboutUpgradePanelController::Wire() {
    // Called by Start and by ShowPopup, whichever comes first, so the close button works from the
    // first showing and gets one handler.
    if (wired_) return;
    wired_ = true;
    Ref<AboutUpgradePanelController> self = this;
    OnClick(closeButton.Get(), [self] { if (self) self->CloseAboutPanel(); }, this);
}

void AboutUpgradePanelController::Start() { Wire(); }

void AboutUpgradePanelController::ShowAboutPanel(int id) {
    auto* d = data.Get();
    UpgradeAboutInfo info = d ? d->data.GetUpgradeAboutInfo(id) : UpgradeAboutInfo{};
    ShowPopup(info.Title, info.Content);
}

void AboutUpgradePanelController::ShowPopup(const std::string& headerText, const std::string& contentText) {
    Wire();
    gameObject()->SetActive(true);
    SetLabelText(header.Get(), headerText);
    SetLabelText(aboutText.Get(), contentText);
    if (auto* t = mainPanelTrans.Get()) {
        // A pop-up reopened within half a second still has its old tween; left running, both would
        // write the scale.
        Tween::KillTarget(t);
        t->SetLocalScale(Vector3(0, 0, 0));
        // Grows from 0 to full size with a slight overshoot, and ignores the time scale so that it
        // also plays while game time is stopped.
        Tween::Scale(t, 1.0f, 0.5f).SetEase(Ease::OutBack).SetIgnoreTimeScale();
    }
}

void AboutUpgradePanelController::CloseAboutPanel() { gameObject()->SetActive(false); }

// --- information board ---

void UGInfoBoard::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("text", text);
}

// Builds the board from the saved stats, not from the panel's table, so it shows what GainLevel
// last wrote. A saved level of 0 appears as "Lv.1".
void UGInfoBoard::UpdateInfoBoard() {
    static const char* const FORMATS[UpgradeTable::PROPERTY_COUNT] = {
        "Energy Shield\t\tLv.{0}\t\t{1}\n", "Base Damage\t\tLv.{0}\t\t{1}\n", "Attack Speed\t\tLv.{0}\t\t{1}\n",
        "Crit. Rate\t\t\tLv.{0}\t\t{1}\n", "Crit. Damage\t\tLv.{0}\t\t{1}"};
    // Shown until a property has a stored value, which first happens when GainLevel raises it. The
    // order must match FORMATS and StatKey.
    static const float DEFAULTS[UpgradeTable::PROPERTY_COUNT] = {300, 10, 4, 0, 100};
    std::string shown;
    for (int p = 0; p < UpgradeTable::PROPERTY_COUNT; ++p) {
        int level = PlayerPrefs::GetInt(SavedKeys::Upgrade(p), SavedDefaults::UPGRADE);
        float value = PlayerPrefs::GetFloat(UpgradeControllerNew::StatKey(p), DEFAULTS[p]);
        shown += home::Format(FORMATS[p], {std::to_string(level + 1), home::Num(value)});
    }
    SetLabelText(text.Get(), shown);
}

// --- the panel ---

const char* UpgradeControllerNew::StatKey(int property) {
    // The key under which the property's value is saved. It also goes into the analytics names and
    // the advertisement placement, so a changed key changes those as well.
    switch (property) {
        case ENERGY_SHIELD_IDX: return PrefID::HEALTH_ID;
        case DAMAGE_IDX: return PrefID::PLAYER_DAMAGE_ID;
        case FIRE_SPEED_IDX: return PrefID::FIRE_SPEED_ID;
        case CRITICAL_RATE_IDX: return PrefID::CRITICAL_RATE_ID;
        case CRITICAL_PERCENT_IDX: return PrefID::CRITICAL_PERCENT_ID;
        default: return "";
    }
}

void UpgradeControllerNew::Fields(FieldVisitor& v) {
    HomePanel::Fields(v);
    // These names are the keys of the panel's data and must stay as they are spelt, uneven plurals
    // included: "criticalPercentsText" but "criticalPercentBtn".
    static const char* const VALUE[COUNT] = {"energyShieldText", "damageText", "firespeedText", "criticalRateText",
                                             "criticalPercentsText"};
    static const char* const PRICE[COUNT] = {"energyShieldBtnText", "damageBtnText", "firespeedBtnText",
                                             "criticalRateBtnText", "criticalPercentsBtnText"};
    static const char* const BTN[COUNT] = {"energyShieldBtn", "damageBtn", "firespeedBtn", "criticalRateBtn",
                                           "criticalPercentBtn"};
    static const char* const ADS[COUNT] = {"energyShieldAdsBtn", "damageAdsBtn", "firespeedAdsBtn",
                                           "criticalRateAdsBtn", "criticalPercentAdsBtn"};
    static const char* const ANIM[COUNT] = {"energyAnim", "damageAnim", "speedAnim", "critChanceAnim",
                                            "critDamageAnim"};
    v("tablePath", tablePath);
    v("FloatLoadCoefficient", FloatLoadCoefficient);
    v("coinText", coinText);
    v("gemsText", gemsText);
    for (int i = 0; i < COUNT; ++i) {
        v(VALUE[i], valueTexts[i]);
        v(PRICE[i], btnTexts[i]);
        v(BTN[i], upgradeBtns[i]);
        v(ADS[i], adsBtns[i]);
        v(ANIM[i], popups[i]);
    }
    // The members have a fixed size while the data holds lists, so they pass through vectors. On
    // reading, a list of three leaves entries 3 and 4 empty, and anything past COUNT is dropped.
    std::vector<Ref<Text>> shows(upgradeShowTexts.begin(), upgradeShowTexts.end());
    std::vector<Ref<Image>> fores(foregrounds.begin(), foregrounds.end());
    std::vector<Ref<GameObject>> ups(listUpgrade.begin(), listUpgrade.end()), adsList(listAds.begin(), listAds.end()),
        sels(selectBtns.begin(), selectBtns.end()), abouts(aboutBtns.begin(), aboutBtns.end());
    v("upgradeShowTexts", shows);
    v("foregrounds", fores);
    v("listUpgrade", ups);
    v("listAds", adsList);
    v("selectButtons", sels);
    v("aboutButtons", abouts);
    if (v.IsReading()) {
        for (int i = 0; i < COUNT; ++i) {
            upgradeShowTexts[i] = i < int(shows.size()) ? shows[i] : Ref<Text>();
            foregrounds[i] = i < int(fores.size()) ? fores[i] : Ref<Image>();
            listUpgrade[i] = i < int(ups.size()) ? ups[i] : Ref<GameObject>();
            listAds[i] = i < int(adsList.size()) ? adsList[i] : Ref<GameObject>();
            selectBtns[i] = i < int(sels.size()) ? sels[i] : Ref<GameObject>();
            aboutBtns[i] = i < int(abouts.size()) ? abouts[i] : Ref<GameObject>();
        }
    }
    v("shipAnim", shipAnim);
    v("guideObject", guideObject);
    v("backGuideHand", backGuideHand);
    v("aboutPanel", aboutPanel);
    v("infoBoard", infoBoard);
    v("upgradeSFX", upgradeSFX);
    v("selectColor", selectColor);
    v("disableColor", disableColor);
    v("popupTime", popupTime);
}

void UpgradeControllerNew::Awake() {
    if (!Instance) Instance = this;
}

void UpgradeControllerNew::OnDestroy() {
    if (Instance.Get() == this) Instance.Reset();
}

void UpgradeControllerNew::LoadTable() {
    // Cleared first, so a table that cannot be loaded leaves every property at a MaxLevel of -1,
    // with nothing to buy.
    table = UpgradeTable{};
    auto text = Resources::LoadText(tablePath);  // a missing file is reported by the loader
    if (text) {
        table = UpgradeTable::Parse(text->text);
        if (!table.error.empty()) Log::Error("upgrade table '{}': {}", tablePath, table.error);
    }
    // Says that loading was tried, not that it succeeded; it is set for a missing or faulty table
    // too.
    isLoaded = true;
}

void UpgradeControllerNew::OnPanelStart() {
    coins = home::Coins();
    // The table and the saved levels must be in place before SelectItem and ShowText below,
    // because Level limits the saved level by the table.
    LoadTable();
    for (int i = 0; i < COUNT; ++i) upgradeLevels[i] = PlayerPrefs::GetInt(SavedKeys::Upgrade(i), SavedDefaults::UPGRADE);
    Ref<UpgradeControllerNew> self = this;
    for (int i = 0; i < COUNT; ++i) {
        OnClick(upgradeBtns[i].Get(), [self, i] {
            if (!self) return;
            // In the tutorial a tap on the energy shield moves on to step 3, the step at which
            // OnOpened shows the hand pointing back instead of the guide.
            if (i == ENERGY_SHIELD_IDX && home::IsTutorial()) {
                if (auto* ui = UIController::Instance.Get()) ui->SetTutoStep(3);
                SetVisible(self->backGuideHand.Get(), true);
            }
            SetVisible(self->guideObject.Get(), false);
            self->UpgradeItem(i);
        }, this);
        OnClick(adsBtns[i].Get(), [self, i] { if (self) self->UpgradeItemByWatchingAds(i); }, this);
        OnClick(selectBtns[i].Get(), [self, i] { if (self) self->SelectItem(i); }, this);
        OnClick(aboutBtns[i].Get(), [self, i] {
            if (self && self->aboutPanel) self->aboutPanel->ShowAboutPanel(i);
        }, this);
    }
    for (auto& p : popups) SetVisible(p.Get(), false);
    // Only the selected property shows a button.
    for (int i = 0; i < COUNT; ++i) {
        SetVisible(listUpgrade[i].Get(), false);
        SetVisible(listAds[i].Get(), false);
    }
    if (aboutPanel) aboutPanel->CloseAboutPanel();
    // SelectItem hides the buttons of the previous selection alone, so the loop above has to clear
    // all of them first.
    SelectItem(0);
    ShowText();
}

void UpgradeControllerNew::OnOpened() {
    SetCoinText();
    bool tutorial = home::IsTutorial();
    auto* ui = UIController::Instance.Get();
    int step = ui ? ui->TutoStep : 0;
    SetVisible(guideObject.Get(), tutorial && step != 3);
    SetVisible(backGuideHand.Get(), tutorial && step == 3);
    // Levels may have changed while closed (a fresh data folder, another copy of the game).
    for (int i = 0; i < COUNT; ++i) upgradeLevels[i] = PlayerPrefs::GetInt(SavedKeys::Upgrade(i), SavedDefaults::UPGRADE);
    adsGate_.GiveUp();  // a view asked before the panel closed pays nothing now
    // Comes after the levels are read again, since the choice of button depends on them.
    if (isLoaded) SelectItem(0);
    ShowText();
}

void UpgradeControllerNew::OnPreview(const std::string& state) {
    if (state == "about" && aboutPanel) aboutPanel->ShowAboutPanel(ENERGY_SHIELD_IDX);
    if (state == "levelup") UpgradeItem(DAMAGE_IDX);
    if (state == "ads") {
        // With no coins and three views left, a property with a price above 0 and a level to gain
        // offers the advertisement button, unless premium or the tutorial rules it out. Both
        // numbers are written to the real save.
        home::SetCoins(0);
        PlayerPrefs::SetInt(TimePref::UPGRADE_ADS_COUNT, 3);
        SelectItem(FIRE_SPEED_IDX);
        ShowText();
    }
}

void UpgradeControllerNew::OnClosed() {
    if (home::IsTutorial())
        if (auto* ui = UIController::Instance.Get()) ui->StartGameEffect();
    // A stopped routine does not reach its own hiding steps, so the loop below hides the pop-ups
    // and the ship animation is reset by hand.
    for (auto& r : popupRoutines_) StopRoutine(r);
    for (auto& p : popups) {
        home::SetAnimBool(p.Get(), "isShow", false);
        SetVisible(p.Get(), false);
    }
    home::SetAnimBool(shipAnim.Get(), "isShow", false);
    if (aboutPanel) aboutPanel->CloseAboutPanel();
    ShowText();
}

// Limits the saved level to the table: a saved 12 with a top level of 9 counts as 9. An empty
// table gives 0, and the inner max keeps the clamp's bounds in order. The property itself must be
// in range.
int UpgradeControllerNew::Level(int property) const {
    int top = table.MaxLevel(property);
    return std::clamp(upgradeLevels[property], 0, std::max(top, 0));
}

// A level outside the table gives 0. A scaled property is divided by the coefficient, so 250 with
// a coefficient of 100 becomes 2.5; a coefficient of 0 leaves the number as it is.
float UpgradeControllerNew::Value(int property, int level) const {
    const auto& values = table.values[property];
    if (level < 0 || level >= int(values.size())) return 0;
    float v = values[level];
    return IsScaled(property) && FloatLoadCoefficient != 0 ? v / float(FloatLoadCoefficient) : v;
}

AdsCheckCode UpgradeControllerNew::CheckUpgradeCondition(int type) const {
    if (type < 0 || type >= COUNT) return AdsCheckCode::REACH_TO_LIMIT;
    int balance = home::Coins();
    int level = Level(type);
    // Must come before the price is read, because costs has no entry past the top level.
    if (level + 1 > table.MaxLevel(type)) return AdsCheckCode::REACH_TO_LIMIT;
    // Coins go before advertisements. At level 2 with costs[3] at 500, a balance of 500 gives
    // ENOUGH_COIN, while 400 goes on to the views left.
    if (table.costs[type][level + 1] <= balance) return AdsCheckCode::ENOUGH_COIN;
    if (PlayerPrefs::GetInt(TimePref::UPGRADE_ADS_COUNT, SavedDefaults::COUNTER) <= 0) return AdsCheckCode::REACH_TO_LIMIT;
    // Neither premium players nor the tutorial are offered a view; for them DEFAULT leaves the
    // coin button visible but disabled.
    if (home::IsPremium() || home::IsTutorial()) return AdsCheckCode::DEFAULT;
    return AdsCheckCode::SHOW_ADS;
}

void UpgradeControllerNew::SelectItem(int id) {
    if (id < 0 || id >= COUNT) return;
    if (home::IsTutorial() && id != 0) return;
    // The old selection is hidden before the new one is shown, so selecting the same property
    // again works and serves as a refresh of its button.
    int prev = std::clamp(selectButtonIndex, 0, COUNT - 1);
    SetLabelColor(foregrounds[prev].Get(), disableColor);
    SetVisible(listAds[prev].Get(), false);
    SetVisible(listUpgrade[prev].Get(), false);
    SetLabelColor(foregrounds[id].Get(), selectColor);
    switch (CheckUpgradeCondition(id)) {
        case AdsCheckCode::ENOUGH_COIN:
            SetVisible(listUpgrade[id].Get(), true);
            home::SetInteractable(upgradeBtns[id].Get(), true);
            break;
        case AdsCheckCode::SHOW_ADS:
            SetVisible(listAds[id].Get(), true);
            break;
        // The top level, no views left and no view offered all end here: the coin button still
        // shows its text but cannot be pressed.
        default:
            SetVisible(listUpgrade[id].Get(), true);
            home::SetInteractable(upgradeBtns[id].Get(), false);
            break;
    }
    selectButtonIndex = id;
}

// Stores the next level and returns it as the player sees it: from 3 it stores 4 and returns 5.
// The top level is not tested here, so callers must have done that.
int UpgradeControllerNew::IncreaseUpgradeLevel(int index) {
    int level = Level(index) + 1;
    upgradeLevels[index] = level;
    PlayerPrefs::SetInt(SavedKeys::Upgrade(index), level);
    Analytics::LogLevelUpParams(Analytics::LevelUpLocation::ship_skill_level, LogParameter("skill", StatKey(index)),
                                LogParameter("level", level + 1));
    return level + 1;
}

void UpgradeControllerNew::GainLevel(int idx, float value) {
    PlayerPrefs::SetFloat(StatKey(idx), value);
    int shown = IncreaseUpgradeLevel(idx);
    // An earlier pop-up of the same property may still be waiting, and its hiding step would close
    // the new one too soon.
    StopRoutine(popupRoutines_[idx]);
    popupRoutines_[idx] = StartRoutine(PlayEffectAnim(idx, shown, value));
}

bool UpgradeControllerNew::UpgradeItem(int idx) {
    if (idx < 0 || idx >= COUNT) return false;
    int level = Level(idx);
    if (level + 1 > table.MaxLevel(idx)) return false;
    // The price of a level stands at that level's own index, so going from level 2 to 3 costs
    // costs[idx][3].
    int price = table.costs[idx][level + 1];
    // The balance is read where it is kept: coins won in a level since the panel opened count.
    coins = home::Coins();
    if (coins < price) {
        home::Toast("Not enough Coin", home::TOAST_RED);
        // The balance was lower than the button suggested, so the selection is evaluated again and
        // the button corrected.
        SelectItem(selectButtonIndex);
        return false;
    }
    coins -= price;
    home::SetCoins(coins);
    Analytics::LogSpentCredit(std::string("upgrade_") + StatKey(idx), price);
    // The value is worked out for level + 1 before GainLevel raises the stored level.
    GainLevel(idx, Value(idx, level + 1));
    return true;
}

void UpgradeControllerNew::UpgradeItemByWatchingAds(int idx) {
    if (idx < 0 || idx >= COUNT || adsGate_.Pending()) return;
    // The condition is tested again at the tap, since coins, level or remaining views may have
    // changed since the button was shown.
    if (CheckUpgradeCondition(idx) != AdsCheckCode::SHOW_ADS) return;
    Ref<UpgradeControllerNew> self = this;
    adsGate_.Ask(std::string(ADS_PLACEMENT_PREFIX) + StatKey(idx), this, [self, idx](ShowResult r) {
        if (self) self->HandleAdsResult(idx, r);
    });
}

void UpgradeControllerNew::HandleAdsResult(int idx, ShowResult result) {
    if (result != ShowResult::Finished) {
        home::ToastUnfinished(result);
        return;
    }
    // The level is read after the view, as it may have risen meanwhile. At the top nothing is
    // gained, and no view is taken off the count.
    int level = Level(idx);
    if (level + 1 > table.MaxLevel(idx)) {
        SelectItem(selectButtonIndex);
        return;
    }
    int left = PlayerPrefs::GetInt(TimePref::UPGRADE_ADS_COUNT, SavedDefaults::COUNTER);
    PlayerPrefs::SetInt(TimePref::UPGRADE_ADS_COUNT, std::max(0, left - 1));
    GainLevel(idx, Value(idx, level + 1));
}

Routine UpgradeControllerNew::PlayEffectAnim(int idx, int shownLevel, float value) {
    // Relies on GainLevel having stored value and level beforehand, because the texts and the
    // information board are built from them.
    ShowText();
    if (!upgradeSFX.Empty())
        if (auto* m = MusicsManager::Instance.Get()) m->PlayOneShot(upgradeSFX, SourceAudio::Sound);
    SetLabelText(upgradeShowTexts[idx].Get(),
                 home::Format("Lv.{0}\n<size=150%>{1}{2}</size>", {std::to_string(shownLevel), home::Num(value), Suffix(idx)}));
    SetVisible(popups[idx].Get(), true);
    PopIn(popups[idx].Get(), 0.3f);
    home::SetAnimBool(popups[idx].Get(), "isShow", true);
    SetVisible(shipAnim.Get(), true);
    home::SetAnimBool(shipAnim.Get(), "isShow", true);
    // The next level has its own price and the balance may have dropped, so the selected property
    // may now need another button.
    SelectItem(selectButtonIndex);
    co_await Wait(popupTime);
    ShowText();
    home::SetAnimBool(popups[idx].Get(), "isShow", false);
    SetVisible(popups[idx].Get(), false);
    co_await Wait(0.2f);
    home::SetAnimBool(shipAnim.Get(), "isShow", false);
}

void UpgradeControllerNew::SetCoinText() {
    if (!coinText) {
        home::Toast("Object null", home::TOAST_RED);
        return;
    }
    // The members are copies for display and are read afresh at each call; UpgradeItem also reads
    // the stored balance before it charges.
    coins = home::Coins();
    gems = home::Gems();
    SetLabelText(coinText.Get(), std::to_string(coins) + "<sprite=0>");
    SetLabelText(gemsText.Get(), std::to_string(gems) + " <sprite=1>");
}

void UpgradeControllerNew::SetItemText(int property) {
    Text* label = valueTexts[property].Get();
    if (!label) return;
    int top = table.MaxLevel(property);
    if (top < 0) {
        SetLabelText(label, "-");
        return;
    }
    int level = Level(property);
    std::string suffix = Suffix(property);
    // Below the top, both the current and the next step are shown: a stored level of 1 gives
    // "Lv.2" and "Lv.3" with the values of levels 1 and 2. At the top the current one stands
    // alone, marked MAX.
    if (level < top) {
        SetLabelText(label, home::Format("Lv.{0} <sprite=0 color=#00ff00><color=#00ff00> Lv.{1}</color>\n",
                                         {std::to_string(level + 1), std::to_string(level + 2)}) +
                                home::Format("{0}{1} <sprite=0 color=#00ff00><color=#00ff00> {2}{3}</color>",
                                             {home::Num(Value(property, level)), suffix,
                                              home::Num(Value(property, level + 1)), suffix}));
    } else {
        SetLabelText(label, home::Format("Lv.{0}(MAX)\n{1}{2}",
                                         {std::to_string(level + 1), home::Num(Value(property, level)), suffix}));
    }
}

// Writes the price of the next level. At the top it also disables the button, but it never enables
// one; that is left to SelectItem. An empty table, with a top of -1, takes the MAX branch too.
void UpgradeControllerNew::SetButtonText(int property) {
    int top = table.MaxLevel(property);
    int level = Level(property);
    if (level < top) {
        SetLabelText(btnTexts[property].Get(), std::to_string(table.costs[property][level + 1]) + "<sprite=0>");
    } else {
        SetLabelText(btnTexts[property].Get(), "MAX UPGRADE");
        home::SetInteractable(upgradeBtns[property].Get(), false);
    }
}

void UpgradeControllerNew::UpdateButtonsText() {
    for (int i = 0; i < COUNT; ++i) SetButtonText(i);
}

// Redraws every number from the current state without touching the selection, so a caller that
// changed coins or levels also needs SelectItem to get the right button.
void UpgradeControllerNew::ShowText() {
    SetCoinText();
    for (int i = 0; i < COUNT; ++i) SetItemText(i);
    UpdateButtonsText();
    if (infoBoard) infoBoard->UpdateInfoBoard();
    home::RefreshHomeCounters();
}

}  // namespace sw

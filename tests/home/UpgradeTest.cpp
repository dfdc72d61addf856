// The upgrade panel on the real home screen: taps on its button, its rows and its buy and
// advertisement buttons; the upgrade table and what a damaged one leaves usable.
#include "HomeFixture.h"

#include "home/UpgradeControllerNew.h"
#include "platform/Log.h"

namespace sw::test {
namespace {

// The table is text with two lines per property, prices first and values second, and a name in the
// first column. The cases feed whole and damaged text and check two things: the top level that
// remains usable for each property and the error reported.
TEST(UpgradeTable, ParsesAndReportsDamage) {
    // The first price belongs to the starting level. Prices 0,100,200 with values 300,330,360 give
    // three levels, numbered 0 to 2, so the top level is 2.
    const std::string whole =
        "hp costs,0,100,200\nhp,300,330,360\ndmg costs,0,50\ndmg,10,12\nfs costs,0,10\nfs,4000,4500\n"
        "cr costs,0,10\ncr,0,1500\ncp costs,0,10\ncp,150,160\n";
    struct Case {
        const char* name;
        std::string text;
        // -1 marks a property with no usable level, such as one whose lines are absent.
        std::array<int, 5> maxLevels;
        const char* error;  // fragment of the reported error, "" for none
    } cases[] = {
        {"whole", whole, {2, 1, 1, 1, 1}, ""},
        {"windows line ends and a trailing blank line", "hp costs,0,100\r\nhp,300,330\r\n" + whole.substr(whole.find("dmg")) + "\n",
         {1, 1, 1, 1, 1}, ""},
        {"short: critical damage missing", whole.substr(0, whole.find("cp costs")), {2, 1, 1, 1, -1}, "8 lines, 10 expected"},
        {"a price that is not a number", "hp costs,0,1x0,200\n" + whole.substr(whole.find("hp,")), {0, 1, 1, 1, 1},
         "line 1 column 3: '1x0' is not a price"},
        {"a negative price", "hp costs,0,-5,200\n" + whole.substr(whole.find("hp,")), {0, 1, 1, 1, 1}, "is not a price"},
        {"a value missing", "hp costs,0,100,200\nhp,300,330\n" + whole.substr(whole.find("dmg")), {1, 1, 1, 1, 1},
         "3 prices but 2 values"},
        {"empty", "", {-1, -1, -1, -1, -1}, "0 lines"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UpgradeTable t = UpgradeTable::Parse(c.text);
        // A bad price cuts the property back to the levels before it: in "hp costs,0,1x0,200" the
        // third column is level 1, so level 0 remains. With three prices but two values the
        // shorter list decides, and the top level is 1. The other properties keep their levels.
        for (int p = 0; p < 5; ++p) EXPECT_EQ(t.MaxLevel(p), c.maxLevels[p]) << "property " << p;
        // An empty fragment means the error itself must be empty, so an intact table cannot report
        // something unnoticed.
        if (*c.error) EXPECT_NE(t.error.find(c.error), std::string::npos) << t.error;
        else EXPECT_EQ(t.error, "");
    }
    UpgradeTable t = UpgradeTable::Parse(whole);
    // Indexed by property, then level. The fire speed below stays as written, 4500; the division
    // by 1000 comes later, when the value is saved.
    EXPECT_EQ(t.costs[0][2], 200);
    EXPECT_FLOAT_EQ(t.values[2][1], 4500);
    EXPECT_EQ(t.MaxLevel(7), -1);
}

class UpgradePanelTest : public HomeFixture {
protected:
    UpgradeControllerNew* panel = nullptr;
    void SetUp() override {
        HomeFixture::SetUp();
        panel = UpgradeControllerNew::Instance.Get();
        ASSERT_TRUE(panel);
    }
    void Open() {
        Frames(1);  // the home buttons come back on the frame after a panel closes
        ASSERT_TRUE(TapOn(panel->openButton.Get()));
        ASSERT_TRUE(panel->isOpen);
        Seconds(0.35f);  // the window pops in
    }
    // p is the property's row: 0 energy shield, 1 base damage, 2 attack speed, 3 crit. rate, 4
    // crit. damage.
    GameObject* UpgradeButton(int p) { return panel->upgradeBtns[p].Get(); }
    GameObject* AdsButton(int p) { return panel->adsBtns[p].Get(); }
    // Saved levels start at 0 and the labels add one, so level 1 reads as Lv.2. A missing key
    // counts as 0.
    static int Level(int p) { return PlayerPrefs::GetInt(SavedKeys::Upgrade(p), 0); }
};

TEST_F(UpgradePanelTest, OpensFromItsButtonAndBuysALevelWithCoins) {
    SetCoins(1000);
    Open();
    EXPECT_TRUE(gc->IsDisplayUIPanel);
    EXPECT_EQ(LabelText(panel->btnTexts[0].Get()), "150<sprite=0>");
    EXPECT_EQ(LabelText(panel->coinText.Get()), "1000<sprite=0>");
    // Only the selected property shows a button.
    EXPECT_TRUE(Enabled(UpgradeButton(0)));
    for (int p = 1; p < 5; ++p) EXPECT_FALSE(Shown(UpgradeButton(p)) || Shown(AdsButton(p))) << p;

    ASSERT_TRUE(TapOn(UpgradeButton(0)));
    // The purchase takes 150 from 1000 and writes two keys, the new level and the value that goes
    // with it, so both are checked.
    EXPECT_EQ(Coins(), 850);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(PrefID::HEALTH_ID, 0), 330);
    EXPECT_EQ(Level(0), 1);
    EXPECT_TRUE(Shown(panel->popups[0].Get()));
    EXPECT_EQ(LabelText(panel->upgradeShowTexts[0].Get()), "Lv.2\n<size=150%>330</size>");
    EXPECT_EQ(LabelText(panel->valueTexts[0].Get()),
              "Lv.2 <sprite=0 color=#00ff00><color=#00ff00> Lv.3</color>\n330 <sprite=0 color=#00ff00><color=#00ff00> 360</color>");
    EXPECT_EQ(LabelText(ui->coinText.Get()), "850<sprite=0>");
    Seconds(2.3f);
    EXPECT_FALSE(Shown(panel->popups[0].Get()));

    // Fire speed is stored divided by 1000; the row's tap selects it first.
    ASSERT_TRUE(TapOn(panel->selectBtns[2].Get()));
    ASSERT_TRUE(TapOn(UpgradeButton(2)));
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(PrefID::FIRE_SPEED_ID, 0), 4.15f);
    EXPECT_EQ(Coins(), 850 - 180);
    EXPECT_EQ(analytics->Count("level_up"), 2);
    ASSERT_FALSE(analytics->events.empty());

    // Back closes; the tap-to-play zone works again.
    ASSERT_TRUE(TapOn(panel->backButton.Get()));
    EXPECT_FALSE(panel->isOpen);
    EXPECT_FALSE(Shown(panel->panel.Get()));
    EXPECT_FALSE(gc->IsDisplayUIPanel);
}

TEST_F(UpgradePanelTest, ShortOfCoinsTheAdvertisementEarnsTheLevelOnlyWhenFinished) {
    // 100 coins are below the price of 150, so the row offers the advertisement and not the
    // purchase.
    SetCoins(100);
    PlayerPrefs::SetInt(TimePref::UPGRADE_ADS_COUNT, 2);
    Open();
    ASSERT_TRUE(Shown(AdsButton(0)));
    EXPECT_FALSE(Shown(UpgradeButton(0)));

    ASSERT_TRUE(TapOn(AdsButton(0)));
    ASSERT_EQ(ads.placements.back(), "Upgrade-health");
    ads.Answer(ShowResult::Skipped);
    EXPECT_TRUE(Toasted("ADS SKIPPED", Color(1, 235.0f / 255, 4.0f / 255, 1)));
    EXPECT_EQ(Level(0), 0);
    ASSERT_TRUE(TapOn(AdsButton(0)));
    ads.Answer(ShowResult::Failed);
    EXPECT_TRUE(Toasted("ADS FAILED", Color(1, 0, 0, 1)));
    // Skipped and failed views cost nothing: the day's count of remaining views stays at 2.
    EXPECT_EQ(PlayerPrefs::GetInt(TimePref::UPGRADE_ADS_COUNT, 0), 2);

    // A finished view delivered twice pays one level.
    ASSERT_TRUE(TapOn(AdsButton(0)));
    ads.Answer(ShowResult::Finished, 2);
    EXPECT_EQ(Level(0), 1);
    EXPECT_EQ(Coins(), 100);
    EXPECT_EQ(PlayerPrefs::GetInt(TimePref::UPGRADE_ADS_COUNT, 0), 1);

    ASSERT_TRUE(TapOn(AdsButton(0)));
    ads.Answer(ShowResult::Finished);
    EXPECT_EQ(Level(0), 2);
    // The day's last one spent: a disabled upgrade button instead, until the next day.
    EXPECT_FALSE(Shown(AdsButton(0)));
    EXPECT_TRUE(Shown(UpgradeButton(0)));
    EXPECT_FALSE(Enabled(UpgradeButton(0)));
    // Bought directly while the table says it is short: the red toast, nothing written.
    EXPECT_FALSE(panel->UpgradeItem(0));
    EXPECT_TRUE(Toasted("Not enough Coin", Color(1, 0, 0, 1)));
    EXPECT_EQ(Level(0), 2);
    EXPECT_EQ(Coins(), 100);
}

TEST_F(UpgradePanelTest, PremiumAndTutorialShowNoAdvertisementButton) {
    SetCoins(0);
    PlayerPrefs::SetInt(TimePref::UPGRADE_ADS_COUNT, 3);
    // Three views remain and there are no coins, which would otherwise bring up the advertisement
    // button; premium replaces it with a disabled upgrade button.
    PlayerPrefs::SetInt(SavedKeys::PREMIUM, 1);
    Open();
    EXPECT_FALSE(Shown(AdsButton(0)));
    EXPECT_TRUE(Shown(UpgradeButton(0)));
    EXPECT_FALSE(Enabled(UpgradeButton(0)));
    ASSERT_TRUE(TapOn(panel->backButton.Get()));

    PlayerPrefs::SetInt(SavedKeys::PREMIUM, 0);
    PlayerPrefs::SetInt(SavedKeys::TUTO, 1);
    SetCoins(1000);
    Open();
    // During the tutorial a tap on this other row is ignored, which keeps the guide and the
    // purchase on row 0.
    ASSERT_TRUE(TapOn(panel->selectBtns[3].Get()));
    EXPECT_EQ(panel->selectButtonIndex, 0) << "only the energy shield during the tutorial";
    EXPECT_TRUE(Shown(panel->guideObject.Get()));
    ASSERT_TRUE(TapOn(UpgradeButton(0)));
    // Buying moves the tutorial on to step 3, and the guide moves from the upgrade button to the
    // back button.
    EXPECT_EQ(ui->TutoStep, 3);
    EXPECT_FALSE(Shown(panel->guideObject.Get()));
    EXPECT_TRUE(Shown(panel->backGuideHand.Get()));
}

TEST_F(UpgradePanelTest, TopLevelShowsMaxAndStaysDisabled) {
    SetCoins(1000000);
    // One below the top: the purchase brings the saved level to 20, shown as Lv.21.
    PlayerPrefs::SetInt(SavedKeys::Upgrade(0), 19);
    Open();
    ASSERT_TRUE(TapOn(UpgradeButton(0)));
    EXPECT_EQ(Level(0), 20);
    EXPECT_EQ(LabelText(panel->btnTexts[0].Get()), "MAX UPGRADE");
    EXPECT_EQ(LabelText(panel->valueTexts[0].Get()), "Lv.21(MAX)\n900");
    EXPECT_FALSE(Enabled(UpgradeButton(0)));
    int coins = Coins();
    // At the top a direct call must fail as well, without taking coins.
    EXPECT_FALSE(panel->UpgradeItem(0));
    EXPECT_EQ(Coins(), coins);
    GameEvents::Instance->CloseUIPanel();  // the back key
    EXPECT_FALSE(panel->isOpen);
    Open();
    EXPECT_FALSE(Enabled(UpgradeButton(0)));
    // A stored level beyond the table (an older, longer table) reads as the top level.
    PlayerPrefs::SetInt(SavedKeys::Upgrade(1), 99);
    GameEvents::Instance->CloseUIPanel();
    Open();
    EXPECT_EQ(LabelText(panel->btnTexts[1].Get()), "MAX UPGRADE");
}

TEST_F(UpgradePanelTest, NeverOpensWhileALevelPlays) {
    // A tap here starts a level. Two frames let the home button disappear, and a direct call has
    // to be refused as well.
    Tap(ToScreen(Vector3(0, -3.7f, 0)));
    ASSERT_EQ(gc->State, GameState::PLAYING);
    Frames(2);
    EXPECT_FALSE(Shown(panel->openButton.Get()));
    EXPECT_FALSE(panel->OpenPanel());
    EXPECT_FALSE(Shown(panel->panel.Get()));
}

TEST_F(UpgradePanelTest, AMissingOrDamagedTableLeavesAUsablePanel) {
    SetCoins(1000);
    {
        // The capture lives just for this block, so it counts the report of the load and nothing
        // from the steps after it.
        LogCapture log;
        panel->tablePath = "PlayerData/Upgrade/no-such-table";
        panel->LoadTable();
        EXPECT_EQ(log.Count("no-such-table"), 1u);
    }
    Open();
    // Without a table each row shows a dash, and buying is refused without touching the coins.
    for (int p = 0; p < 5; ++p) EXPECT_EQ(LabelText(panel->valueTexts[p].Get()), "-");
    EXPECT_FALSE(Enabled(UpgradeButton(0)));
    EXPECT_FALSE(panel->UpgradeItem(0));
    EXPECT_EQ(Coins(), 1000);
    ASSERT_TRUE(TapOn(panel->backButton.Get()));
    EXPECT_FALSE(panel->isOpen);
}

TEST_F(UpgradePanelTest, AboutPopupExplainsAProperty) {
    Open();
    ASSERT_TRUE(TapOn(panel->aboutBtns[3].Get()));
    ASSERT_TRUE(panel->aboutPanel->IsShown());
    EXPECT_EQ(LabelText(panel->aboutPanel->header.Get()), "Crit. Rate");
    Seconds(0.6f);
    ASSERT_TRUE(TapOn(panel->aboutPanel->closeButton.Get()));
    EXPECT_FALSE(panel->aboutPanel->IsShown());
    // Closing the popup returns to the panel, which must not close with it.
    EXPECT_TRUE(panel->isOpen);
}

TEST_F(UpgradePanelTest, InfoBoardListsLevelsAndStoredValues) {
    // Level and value are separate keys, so both are written. The board adds one to the level, 4
    // reading as Lv.5, and prints the saved 16 as it is.
    PlayerPrefs::SetInt(SavedKeys::Upgrade(1), 4);
    PlayerPrefs::SetFloat(PrefID::PLAYER_DAMAGE_ID, 16);
    Open();
    EXPECT_EQ(LabelText(panel->infoBoard->text.Get()),
              "Energy Shield\t\tLv.1\t\t300\nBase Damage\t\tLv.5\t\t16\nAttack Speed\t\tLv.1\t\t4\n"
              "Crit. Rate\t\t\tLv.1\t\t0\nCrit. Damage\t\tLv.1\t\t150");
}

}  // namespace
}  // namespace sw::test

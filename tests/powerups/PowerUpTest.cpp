// The power-up kinds, the weighted draw and the choice panel, on the real play scene.
#include <gtest/gtest.h>

#include "PlaySceneFixture.h"

#include <map>
#include <set>
#include <tuple>

#include "core/GameController.h"
#include "core/GameEvents.h"
#include "core/SavedKeys.h"
#include "enemies/Enemy.h"
#include "bot/AutoPlay.h"
#include "levels/LevelData.h"
#include "levels/Levels.h"
#include "levels/Waves.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Template.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "player/PlayerMoving.h"
#include "player/PlayerShipLoader.h"
#include "player/PlayerShooting.h"
#include "projectiles/Bullets.h"
#include "powerups/PowerUps.h"
#include "powerups/PowerupController.h"

namespace sw {
namespace {

// A sub-level that counts the times it is asked for its next wave.
class CountingSubLevel : public Behaviour, public ISubLevel {
public:
    // Starts at 0, so the tests can tell a wave handed back once from one handed back twice.
    int loads = 0;
    void LoadWaveFromSubLevel() override { ++loads; }
};

std::string Tpl(const std::string& kind) { return "templates/powerups/" + kind + ".json"; }

// The rows are static so that what a row has loaded outlives the call, and a std::map does not
// move its elements when other kinds are added. Callers check the result for null.
const BasePowerUp* Kind(const std::string& kind) {
    static std::map<std::string, PowerUpInfo> rows;
    auto& row = rows[kind];
    row.PowerUp = AssetRef<Template>(Tpl(kind));
    return row.LazyPowerUp();
}

class PowerUpTest : public PlaySceneFixture {
protected:
    static PowerupController* Panel() { return PowerupController::Instance.Get(); }
    // The level is zero-based: lv 0 is what a player sees as level 1. A failed ASSERT here leaves
    // only this helper, not the test that called it, so the test goes on without the effect.
    static void Apply(const std::string& kind, int lv, float multiplier = 1) {
        const BasePowerUp* pu = Kind(kind);
        ASSERT_NE(pu, nullptr) << kind;
        pu->ApplyPowerUp(lv, multiplier);
    }
    // Kills the running waves' enemies, leaving any power-up choice alone.
    static void KillEnemiesOnly() {
        // The huge hit goes through GetDamage, so enemies die the way they do in play. Those
        // already marked destroyed are skipped so that none is hit again.
        for (auto* e : World::Get().FindObjectsOfType<BaseEnemy>())
            if (!e->isDestroyed) e->GetDamage(1e6f);
    }
    // Kills enemies until the power-up panel opens (or time runs out).
    static bool PlayUntilPanel(float seconds = 30) {
        // Time is counted as 60 frames a second, so the default 30 s is at most 1800 frames. The
        // killing is repeated every frame because enemies may appear later. Callers must check the
        // result, since running out of time is reported only by false.
        for (int f = 0; f < int(seconds * 60) && !Panel()->IsOpen(); ++f) {
            KillEnemiesOnly();
            Frames(1);
        }
        return Panel()->IsOpen();
    }
    static Vector2 CardCentre(PowerupSelectionController* card) {
        Rect r = dynamic_cast<RectTransform*>(card->transform())->WorldRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // Keeps the order of selectionButtons but leaves out empty slots and inactive cards, so the
    // result can be shorter than that list.
    static std::vector<PowerupSelectionController*> ShownCards() {
        std::vector<PowerupSelectionController*> out;
        for (auto& c : Panel()->selectionButtons)
            if (c && c->gameObject()->ActiveInHierarchy()) out.push_back(c.Get());
        return out;
    }
    // A list of the given kinds, each row (rarity, max level), in place of the ship's.
    // Outside the tutorial (three cards).
    static void UseList(const std::vector<std::tuple<std::string, int, int>>& rows) {
        // The tutorial flag is cleared before the panel picks its data, and the test's own list
        // replaces that data afterwards.
        PlayerPrefs::SetInt(SavedKeys::TUTO, 0);
        Panel()->UpdatePUData();
        auto asset = std::make_shared<PUDataAsset>();
        for (auto& [kind, rarity, maxLevel] : rows) {
            PowerUpInfo info;
            info.PowerUp = AssetRef<Template>(Tpl(kind));
            info.Rarity = rarity;
            info.MaxLevel = maxLevel;
            asset->data.Data.push_back(info);
        }
        // The list goes in before ResetPowerUp and Setup, so that what they prepare belongs to
        // these rows. The row numbers the panel hands out are then positions in the given vector.
        Panel()->data = asset;
        Panel()->ResetPowerUp();
        Panel()->Setup();
    }
};

// --- effects ---

TEST_F(PowerUpTest, DamageFireSpeedAndCriticalComputeFromTheLevelStartBase) {
    Player* p = Ship();
    p->InitDamage = 10;
    Apply("PowerUpDamage", 0);
    // Level 0 adds 50 % to InitDamage: 10 becomes 15.
    EXPECT_FLOAT_EQ(p->Damage, 15);
    Apply("PowerUpDamage", 1, 3);  // the multiplier is not used by damage
    // The base is InitDamage again, not the current 15: 10 + 100 % = 20. Stacking on the current
    // value would give 30.
    EXPECT_FLOAT_EQ(p->Damage, 20);
    p->playerShooting->InitFireSpeed = 4;
    Apply("PowerUpFirespeed", 0, 1.25f);
    EXPECT_FLOAT_EQ(p->playerShooting->FireSpeed, 4 * 1.5f);
    Apply("PowerUpCriticalRate", 5, 2);
    EXPECT_FLOAT_EQ(p->PlayerCriticalRate, 100);  // 65 x 2 clamped
    Apply("PowerUpCriticalRate", 0, 1);
    EXPECT_FLOAT_EQ(p->PlayerCriticalRate, 10);   // replaces, not adds
    Apply("PowerUpDamage", 6);                    // beyond the table: nothing
    // Damage keeps the 20 of the last valid call; a level out of range does not put it back to the
    // base.
    EXPECT_FLOAT_EQ(p->Damage, 20);
}

TEST_F(PowerUpTest, EachKindWritesTheShipFieldItNames) {
    Player* p = Ship();
    Apply("LiDonPU", 2, 4);
    EXPECT_FLOAT_EQ(p->LiDonMultiplier, 0);  // 1 - 120 %, never below 0
    Apply("LiDonPU", 0, 1);
    // Worked out from 1 and not from the 0 just written, so a later pick can leave the factor
    // higher than before.
    EXPECT_FLOAT_EQ(p->LiDonMultiplier, 0.9f);
    Apply("WeakPointPU", 2, 1.5f);
    EXPECT_FLOAT_EQ(p->ExtraDamageRate, 4.5f);
    Apply("CoinPU", 1, 1);
    EXPECT_FLOAT_EQ(p->coinGainPercent, 125);
    Apply("CollisionPU", 0);
    EXPECT_FLOAT_EQ(p->CollisionDamagePUEffect, 0.25f);
    EXPECT_FLOAT_EQ(p->CollisionDamageEnemyRatio, 8);
    auto* range = p->GetComponent<WaveShipAttackDistance>();
    ASSERT_NE(range, nullptr);
    range->attackDistance = 4;
    Apply("ShipWaveBulletPU", 1);
    EXPECT_FLOAT_EQ(range->attackDistance, 7);
    p->WeaponLevel = 0;
    Apply("PowerUpBullet", 1);
    // The weapon level becomes lv + 1, here 2.
    EXPECT_EQ(p->WeaponLevel, 2);
    Apply("PowerUpBullet", 5);  // 6 is not below the ship's weapon levels: unchanged
    EXPECT_EQ(p->WeaponLevel, 2);

    std::vector<std::string> toasts;
    GameEvents::Instance->OnShowToast.Add([&](std::string msg, Color) { toasts.push_back(msg); });
    // Level 3 is past this kind's table, which is reported by a toast. The handler was added only
    // just before, so the list holds the outcome of this one call.
    Apply("CollisionPU", 3);
    EXPECT_EQ(toasts, std::vector<std::string>{"PU FAIL"});
}

TEST_F(PowerUpTest, OnceOnlyKindsAndRepairAreOfferedOnlyWhenTheyHelp) {
    Player* p = Ship();
    p->MaxHealth = 300;
    for (const char* kind : {"KetLieuPU", "XuyenPhaPU"}) {
        // These kinds write a flag on the ship, and that flag is what makes GetReady refuse them
        // afterwards.
        EXPECT_TRUE(Kind(kind)->GetReady()) << kind;
        Apply(kind, 0);
        EXPECT_FALSE(Kind(kind)->GetReady()) << kind;
    }
    EXPECT_TRUE(p->IsKetLieuActived);
    EXPECT_TRUE(p->IsXuyenPhaActived);
    // Repair is offered strictly below 80 % of the maximum: 240 of 300 is exactly 80 % and is
    // refused, 239 is accepted.
    struct Case { float health; bool ready; } cases[] = {{300, false}, {240, false}, {239, true}, {10, true}};
    for (auto c : cases) {
        p->SetHealth(c.health);
        EXPECT_EQ(Kind("RepairPU")->GetReady(), c.ready) << c.health;
    }
    p->SetHealth(100);
    Apply("RepairPU", 0);
    EXPECT_FLOAT_EQ(p->Health(), 100 + 45 + 50);  // 15 % of max + a quarter of the missing 200
    p->SetHealth(280);
    Apply("RepairPU", 0);
    // 280 + 45 + a quarter of the missing 20 would be 330, so the maximum of 300 cuts it.
    EXPECT_FLOAT_EQ(p->Health(), 300);  // clamped
}

TEST_F(PowerUpTest, StandAndBerserkKindsChainHandlersUntilTheNextLevelStart) {
    Player* p = Ship();
    Apply("DamageStandPU", 0);
    Apply("RepairStandPU", 0);
    EXPECT_TRUE(p->IsActiveStandPU);
    EXPECT_EQ(p->upAction.size(), 2u);
    // Both stand kinds share one entry in standAction while each adds its own handler to upAction.
    // A second entry would run both handlers twice each time the ship stands.
    EXPECT_EQ(p->playerMoving->standAction.size(), 1u);  // wired once
    p->MaxHealth = 100;
    p->SetHealth(100);
    Apply("BerserkPU", 0);
    EXPECT_EQ(p->HealthThresAction.size(), 1u);
    p->ResetActionPU();
    EXPECT_TRUE(p->upAction.empty());
    EXPECT_TRUE(p->HealthThresAction.empty());
    EXPECT_FALSE(p->IsActiveStandPU);
}

TEST_F(PowerUpTest, ALevelStartEndsEveryEffectButTheCoinBonus) {
    StoreProgress(1);
    Player* p = Ship();
    // All of these are applied before the level is started, so the values checked further down can
    // only come from the reset at its start.
    for (auto [kind, lv] : std::vector<std::pair<std::string, int>>{
             {"PowerUpDamage", 2}, {"PowerUpFirespeed", 2}, {"PowerUpCriticalRate", 3}, {"LiDonPU", 1}, {"WeakPointPU", 1},
             {"KetLieuPU", 0}, {"XuyenPhaPU", 0}, {"CollisionPU", 1}, {"CoinPU", 2}, {"ShipWaveBulletPU", 2}, {"DamageStandPU", 0}})
        Apply(kind, lv);
    TapToPlay();
    ASSERT_EQ(Game().State, GameState::PLAYING);
    EXPECT_FLOAT_EQ(p->Damage, p->InitDamage);
    EXPECT_FLOAT_EQ(p->playerShooting->FireSpeed, p->playerShooting->InitFireSpeed);
    EXPECT_FLOAT_EQ(p->LiDonMultiplier, 1);
    EXPECT_FLOAT_EQ(p->ExtraDamageRate, 0);
    EXPECT_FALSE(p->IsKetLieuActived);
    EXPECT_FALSE(p->IsXuyenPhaActived);
    EXPECT_FLOAT_EQ(p->CollisionDamagePUEffect, 0);
    EXPECT_FLOAT_EQ(p->CollisionDamageEnemyRatio, 1);
    EXPECT_FLOAT_EQ(p->GetComponent<WaveShipAttackDistance>()->attackDistance, 4);
    EXPECT_TRUE(p->upAction.empty());
    // CoinPU at lv 2 gives 130, and this is the one effect in the list that is expected to
    // survive.
    EXPECT_FLOAT_EQ(p->coinGainPercent, 130);  // lasts until the play scene loads again
}

TEST_F(PowerUpTest, ArgumentsAndDescriptionsFollowTheLevel) {
    // The first argument is the level as the player sees it, lv + 1, and the table's values follow
    // it. A level past the table has no values left, so PowerUpDamage at 6 gives just 7.
    struct Case { const char* kind; int lv; std::vector<float> args; } cases[] = {
        {"PowerUpDamage", 0, {1, 50}},   {"PowerUpDamage", 6, {7}},      {"CollisionPU", 1, {2, 35, 280}},
        {"KetLieuPU", 0, {1, 30}},       {"XuyenPhaPU", 2, {3}},         {"RepairStandPU", 0, {1, 1}},
        {"BerserkPU", 1, {2, 0}},        {"CoinPU", 3, {4}},             {"ShipWaveBulletPU", 2, {3, 7}},
    };
    for (auto& c : cases) EXPECT_EQ(Kind(c.kind)->GetArguments(c.lv), c.args) << c.kind << " " << c.lv;
    EXPECT_EQ(Kind("PowerUpDamage")->FormatDescription(1), "Bullet damage <color=#ffd23f>+100%</color>");
    // A placeholder with no matching argument, or with something other than a number inside, stays
    // in the text as written. Whole numbers print without decimals.
    EXPECT_EQ(FormatIndexed("{0} and {1} and {2} and {x}", {1.5f, 20}), "1.5 and 20 and {2} and {x}");
}

TEST_F(PowerUpTest, EveryKindHasATemplateWithItsTextsAndArt) {
    const char* kinds[] = {"PowerUpBullet", "PowerUpDamage", "PowerUpFirespeed", "PowerUpCriticalRate", "CoinPU",
                           "CollisionPU", "LiDonPU", "WeakPointPU", "ShipWaveBulletPU", "KetLieuPU", "XuyenPhaPU",
                           "RepairPU", "RepairStandPU", "DamageStandPU", "BerserkPU"};
    for (const char* kind : kinds) {
        const BasePowerUp* pu = Kind(kind);
        ASSERT_NE(pu, nullptr) << kind;
        // The type's name must match the template's file name, because Tpl builds the path from
        // the kind.
        EXPECT_STREQ(pu->TypeName(), kind);
        EXPECT_FALSE(pu->Name.empty()) << kind;
        EXPECT_FALSE(pu->Description.empty()) << kind;
        EXPECT_TRUE(Resources::Exists(pu->IconSprite)) << kind;
        EXPECT_TRUE(Resources::Exists(pu->Sprite)) << kind;
    }
    // Every ship of the catalogue has its own list, and the tutorial one.
    auto* loader = PlayerShipLoader::Instance.Get();
    std::set<std::string> lists;
    for (int id = 0; id < loader->Count(); ++id) {
        auto list = LoadPUData(loader->GetPlayer(id)->PowerUps);
        ASSERT_TRUE(list) << "ship " << id;
        // The panel has three cards, so a shorter list could never fill it.
        EXPECT_GE(list->data.Count(), 3);
        for (auto& row : list->data.Data) {
            EXPECT_NE(row.LazyPowerUp(), nullptr) << row.PowerUp.path;
            EXPECT_GT(row.MaxLevel, 0) << row.PowerUp.path;
        }
        lists.insert(loader->GetPlayer(id)->PowerUps);
    }
    // A set drops duplicates, so the sizes agree only if no two ships share a list.
    EXPECT_EQ(int(lists.size()), loader->Count());
    ASSERT_TRUE(LoadPUData("data/powerups/Tutorial.json"));
}

TEST_F(PowerUpTest, TheFieldPickupAddsDamageOrOneWeaponLevel) {
    auto t = Resources::Load<Template>("templates/pickups/PowerUp.json");
    ASSERT_TRUE(t);
    Player* p = Ship();
    float damage = p->Damage;
    GameObject* pickup = Instantiate(*t);
    auto* pu = pickup->GetComponent<PowerUp>();
    ASSERT_NE(pu, nullptr);
    // Type 0, the template's own setting, adds damage; type 1, set by hand below, raises the
    // weapon level.
    EXPECT_EQ(pu->type, 0);
    pu->OnContact(p->gameObject());
    EXPECT_FLOAT_EQ(p->Damage, damage + 1);
    EXPECT_TRUE(pickup->IsDestroying());
    // Starting three below the maximum, the first two pickups climb to one below it and the other
    // two must change nothing.
    p->WeaponLevel = p->MaxWeaponLevel - 3;
    for (int i = 0; i < 4; ++i) {
        GameObject* w = Instantiate(*t);
        w->GetComponent<PowerUp>()->type = 1;
        w->GetComponent<PowerUp>()->OnContact(p->gameObject());
    }
    EXPECT_EQ(p->WeaponLevel, p->MaxWeaponLevel - 1);  // stops below the top
}

// --- the draw ---

TEST_F(PowerUpTest, TheDrawFollowsTheWeights) {
    // A row's weight is one divided by its rarity. For {1, 1, 2} the weights are 1, 1 and 0.5, in
    // all 2.5, which gives 0.4, 0.4 and 0.2.
    struct Case { std::vector<int> rarities; std::vector<double> shares; } cases[] = {
        {{1, 1, 2}, {0.4, 0.4, 0.2}},
        {{1, 2, 4}, {4 / 7.0, 2 / 7.0, 1 / 7.0}},
        {{3}, {1.0}},
    };
    for (auto& c : cases) {
        std::vector<std::tuple<std::string, int, int>> rows;
        // All rows hold the same kind, so only their rarity can make the shares differ, and the
        // counts must go by row number and not by kind.
        for (int r : c.rarities) rows.push_back({"PowerUpDamage", r, 6});
        UseList(rows);
        Panel()->Setup();  // twice gives the same chances as once
        std::vector<int> count(c.rarities.size(), 0);
        // With 20000 draws the standard deviation of a share is at most about 0.0035, so the
        // tolerance of 0.015 is more than four of them.
        const int N = 20000;
        for (int i = 0; i < N; ++i) {
            int row = Panel()->GenerateRandomIndex();
            ASSERT_GE(row, 0);
            ++count[size_t(row)];
        }
        for (size_t i = 0; i < count.size(); ++i)
            EXPECT_NEAR(count[i] / double(N), c.shares[i], 0.015) << "row " << i;
        // The panel's draw without repeats: row 0 taken, the others by their weights.
        std::vector<int> again(c.rarities.size(), 0);
        for (int i = 0; i < N; ++i) {
            // The argument lists the rows already taken. With a single row nothing is left, and
            // the answer is -1.
            int row = Panel()->DrawRow({0});
            if (c.rarities.size() == 1) {
                EXPECT_EQ(row, -1);
                break;
            }
            ASSERT_GT(row, 0);
            ++again[size_t(row)];
        }
        // Taking row 0 out scales the others up to fill the whole: for {1, 1, 2} the rest is 0.6,
        // so 0.4 becomes 2/3 and 0.2 becomes 1/3. With one row the rest is 0, but the loop then
        // has no pass and does not divide by it.
        double rest = 1 - c.shares[0];
        for (size_t i = 1; i < again.size(); ++i) EXPECT_NEAR(again[i] / double(N), c.shares[i] / rest, 0.015);
    }
}

TEST_F(PowerUpTest, RowsAtTheirTopLevelOrNotReadyAreNeverDrawn) {
    Ship()->MaxHealth = 300;
    Ship()->SetHealth(300);
    UseList({{"PowerUpDamage", 1, 2}, {"RepairPU", 1, 3}, {"PowerUpFirespeed", 1, 3}, {"KetLieuPU", 1, 1}});
    // Row 0 is now at its top level of 2. Row 1 is not ready because the ship has full health, and
    // row 3 is refused by the flag set next, which leaves row 2 alone.
    Panel()->levels = {2, 0, 0, 0};
    Ship()->IsKetLieuActived = true;
    EXPECT_EQ(Panel()->EligibleCount(), 1);
    for (int i = 0; i < 500; ++i) {
        int row = Panel()->GenerateRandomIndex();
        // GenerateRandomIndex is allowed to come back with -1 here, but DrawRow has to find the
        // one row that is left every time.
        EXPECT_TRUE(row == -1 || row == 2) << row;
        EXPECT_EQ(Panel()->DrawRow({}), 2);
    }
    EXPECT_EQ(Panel()->DrawRow({2}), -1);
}

// --- the panel on the real play scene ---

TEST_F(PowerUpTest, APowerUpWaveOpensSpinningCardsAndThePickLoadsTheNextWave) {
    StoreProgress(1);
    LogCapture log;
    int shows = 0, closes = 0;
    GameEvents::Instance->OnShowPowerup.Add([&] { ++shows; });
    GameEvents::Instance->OnClosePowerup.Add([&] { ++closes; });
    TapToPlay();
    ASSERT_TRUE(PlayUntilPanel());
    Player* ship = Ship();
    auto* sub = Level()->subLevels[0].Get();
    // Noted before the pick, so that the next wave can be recognised by the count going up by
    // exactly one.
    int wave = sub->waveCount;
    // While the choice is open the game is paused, and the ship can neither shoot nor be touched.
    EXPECT_FALSE(Game().IsPlaying());
    EXPECT_FALSE(ship->playerCollider->enabled());
    EXPECT_FALSE(ship->playerShooting->enabled());
    EXPECT_TRUE(Panel()->anim->GetBool("showPU"));
    Seconds(0.5f);
    auto cards = ShownCards();
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_EQ(shows, 1);
    std::set<int> rows;
    // selectedIndex is already set during the spin, so the draw can be checked before the cards
    // settle.
    for (auto* c : cards) rows.insert(c->selectedIndex);
    EXPECT_EQ(rows.size(), 3u);  // no row twice in one draw
    // Mid-spin: a tap does nothing.
    EXPECT_FALSE(cards[0]->isRandomSelectFinish);
    Tap(CardCentre(cards[0]));
    EXPECT_TRUE(Panel()->appliedPowerUps.empty());
    Seconds(1.3f);  // 0.2 s opening + 1.5 s of spin have passed
    for (auto* c : cards) {
        EXPECT_TRUE(c->isRandomSelectFinish);
        EXPECT_TRUE(c->IsBobbing());
    }
    // The draw is random, so the expected texts are looked up from the row this card shows and not
    // written down here.
    int row = cards[1]->selectedIndex;
    const PowerUpInfo& info = Panel()->Data()->Data[size_t(row)];
    const BasePowerUp* pu = info.LazyPowerUp();
    auto* level = dynamic_cast<Text*>(cards[1]->levelText.Get());
    auto* name = dynamic_cast<Text*>(cards[1]->namePU.Get());
    auto* desc = dynamic_cast<Text*>(cards[1]->descriptionPU.Get());
    // The stored level is 0 before the pick; the card shows the level the pick would give.
    EXPECT_EQ(level->text, "1");
    EXPECT_EQ(level->color, pu->TypeColor);
    EXPECT_EQ(name->text, pu->Name + "\n<size=90%><color=white>Level 1</color></size>");
    EXPECT_EQ(desc->text, pu->FormatDescription(0));
    EXPECT_EQ(cards[1]->image->sprite, pu->Sprite);
    EXPECT_FALSE(cards[1]->highLevelAnim->ActiveSelf());
    Tap(CardCentre(cards[1]));
    // The effect is recorded at the tap, but the wave count below must not move until the panel
    // has had its second to close.
    EXPECT_EQ(Panel()->appliedPowerUps, std::vector<int>{row});
    EXPECT_EQ(Panel()->levels[size_t(row)], 1);
    EXPECT_TRUE(log.Contains("interstitial asked: SelectPowerUp"));
    Tap(CardCentre(cards[2]));  // the choice is made: another tap does nothing
    EXPECT_EQ(Panel()->appliedPowerUps.size(), 1u);
    EXPECT_EQ(sub->waveCount, wave);
    Seconds(1.1f);
    EXPECT_EQ(sub->waveCount, wave + 1);  // the next wave runs
    EXPECT_TRUE(Game().IsPlaying());
    EXPECT_TRUE(ship->playerCollider->enabled());
    EXPECT_TRUE(ship->playerShooting->enabled());
    EXPECT_TRUE(ship->playerMoving->enabled());
    // One opening must be matched by one closing event, even though a second card was tapped.
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(Panel()->IsOpen());
    EXPECT_FALSE(dynamic_cast<CanvasGroup*>(Panel()->canvasGroup.Get())->blocksRaycasts);  // touches reach the ship
}

TEST_F(PowerUpTest, ThreePicksOfOneKindApplyLevelsZeroOneTwoAndMarkTheHighLevel) {
    Player* ship = Ship();
    ship->InitDamage = 10;
    UseList({{"PowerUpDamage", 1, 6}});
    std::vector<std::string> shown;
    std::vector<float> damage;
    for (int pick = 0; pick < 3; ++pick) {
        // With no sub-level given the panel still opens and applies picks; there is just no wave
        // to hand back to.
        Panel()->ShowPowerupPanel(nullptr);
        // Longer than the 1.7 s of opening and spin, since a card does not take a tap before it
        // has settled.
        Seconds(2);
        auto cards = ShownCards();
        ASSERT_EQ(cards.size(), 1u);  // one row only: one card, the other two stay away
        EXPECT_EQ(Panel()->selectionButtons.size(), 3u);
        shown.push_back(dynamic_cast<Text*>(cards[0]->levelText.Get())->text);
        // The mark appears from the third level on, which is the pick with zero-based level 2.
        EXPECT_EQ(cards[0]->highLevelAnim->ActiveSelf(), pick == 2);
        cards[0]->HandleOnClick();
        damage.push_back(ship->Damage);
        Seconds(1.1f);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"1", "2", "3"}));
    // The picks give 50, 100 and 180 % on top of the base of 10, each counted from InitDamage and
    // not from the pick before.
    EXPECT_EQ(damage, (std::vector<float>{15, 20, 28}));
}

TEST_F(PowerUpTest, WithNothingToOfferTheWaveHandsStraightBack) {
    UseList({{"PowerUpDamage", 1, 1}, {"KetLieuPU", 1, 1}});
    // Row 0 has reached its top level of 1. Row 1 is still at level 0, but the flag on the ship
    // makes it not ready, so the panel has no row to draw.
    Panel()->levels = {1, 0};
    Ship()->IsKetLieuActived = true;
    auto* sub = GameObject::Create("Sub")->AddComponent<CountingSubLevel>();
    // Set to false first, so that finding it true afterwards shows the panel itself resumed the
    // game.
    Game().SetIsPlaying(false);
    Panel()->ShowPowerupPanel(sub);
    // No frame has run since the call, so the hand-back happens inside ShowPowerupPanel itself.
    EXPECT_EQ(sub->loads, 1);
    EXPECT_FALSE(Panel()->IsOpen());
    EXPECT_TRUE(Game().IsPlaying());
    // Two rows left for three cards: two cards show.
    Ship()->IsKetLieuActived = false;
    Panel()->levels = {0, 0};
    EXPECT_EQ(Panel()->EligibleCount(), 2);
    Panel()->ShowPowerupPanel(sub);
    Seconds(2);
    EXPECT_EQ(ShownCards().size(), 2u);
    ShownCards()[0]->HandleOnClick();
    Seconds(1.1f);
    // The second load comes from the pick; opening the panel with cards to show must not ask for a
    // wave.
    EXPECT_EQ(sub->loads, 2);
}

TEST_F(PowerUpTest, TheTutorialShowsItsFullSetWithTheGuideHandAndKeepsItsLevels) {
    Seconds(5.5f);
    // A key that is not stored reads as 1, so a fresh player counts as being in the tutorial.
    ASSERT_EQ(PlayerPrefs::GetInt(SavedKeys::TUTO, 1), 1);
    LogCapture log;
    TapToPlay();
    ASSERT_EQ(Level()->levelIndex, 0);
    ASSERT_TRUE(PlayUntilPanel());
    EXPECT_TRUE(Panel()->IsShowFullSelection);
    EXPECT_EQ(Panel()->TutoPUData, "data/powerups/Tutorial.json");
    Seconds(0.5f);
    EXPECT_EQ(ShownCards().size(), 3u);
    EXPECT_FALSE(Panel()->guideHand->ActiveSelf());
    Seconds(1.0f);
    EXPECT_TRUE(Panel()->guideHand->ActiveSelf());  // a second after the cards started
    // Two seconds have now passed since the panel opened, so the spin is over and the click below
    // is accepted.
    Seconds(0.5f);
    auto cards = ShownCards();
    int row = cards[0]->selectedIndex;
    cards[0]->HandleOnClick();
    EXPECT_FALSE(Panel()->guideHand->ActiveSelf());
    EXPECT_FALSE(log.Contains("interstitial asked"));  // none in the tutorial
    // A second tutorial power-up wave keeps the levels and no longer shows the hand.
    std::vector<int> kept = Panel()->levels;
    EXPECT_EQ(kept[size_t(row)], 1);
    Seconds(1.1f);
    // The order matters: the backup has to be taken before ResetPowerUp clears the levels, and
    // only then can the recovery bring them back.
    Panel()->BackupTutoLevels();
    Panel()->ResetPowerUp();
    Panel()->RecoveryBackupLevels();
    EXPECT_EQ(Panel()->levels, kept);
    EXPECT_FALSE(Panel()->isShowTutoHand);
}

// The bot waits for the cards to settle, then taps its preferred kind (damage first).
TEST_F(PowerUpTest, TheBotTakesItsPreferredCardOnceTheCardsHaveSettled) {
    StoreProgress(1);
    AutoPlay::Install(false);
    for (int f = 0; f < 60 * 60 && !Panel()->IsOpen(); ++f) {
        // The bot has to start the level by itself, so enemies are killed only once play has
        // begun. The loop gives it a minute, 3600 frames.
        if (Game().State == GameState::PLAYING) KillEnemiesOnly();
        Frames(1);
    }
    ASSERT_TRUE(Panel()->IsOpen());
    bool pickedEarly = false;
    for (int f = 0; f < 60 * 3 && Panel()->appliedPowerUps.empty(); ++f) {
        pickedEarly = pickedEarly || (!Panel()->IsSpinFinished() && !Panel()->appliedPowerUps.empty());
        Frames(1);
    }
    EXPECT_FALSE(pickedEarly);
    ASSERT_EQ(Panel()->appliedPowerUps.size(), 1u);
    auto kindOf = [](int row) { return std::string(Panel()->Data()->Data[size_t(row)].LazyPowerUp()->TypeName()); };
    bool damageShown = false;
    for (auto* c : ShownCards()) damageShown = damageShown || kindOf(c->selectedIndex) == "PowerUpDamage";
    // The cards are drawn at random, so the preference can be checked only when a damage card is
    // among them.
    if (damageShown) EXPECT_EQ(kindOf(Panel()->appliedPowerUps[0]), "PowerUpDamage");
    Seconds(1.2f);
    EXPECT_TRUE(Game().IsPlaying());
}

// --- the shipped levels ---

TEST_F(PowerUpTest, EveryLevelHasAPowerUpWaveBetweenCombatWaves) {
    LevelData data;
    // The reader passes the record as a plain void pointer, so the type in the cast must be the
    // type of the object given beside it.
    ASSERT_TRUE(Resources::ReadRecord("data/LevelData.json", &data,
                                      [](void* r, FieldVisitor& v) { static_cast<LevelData*>(r)->Fields(v); }));
    std::vector<std::string> paths = data.Levels;
    paths.push_back(data.GetTutoLevel());
    for (auto& path : paths) {
        auto t = Resources::Load<Template>(path);
        ASSERT_TRUE(t) << path;
        GameObject* level = Instantiate(*t);
        bool between = false;
        for (auto* sub : level->GetComponentsInChildren<SubLevelController>(true)) {
            auto& kids = sub->transform()->Children();
            // Only waves with a neighbour on both sides are looked at. Writing i + 1 < size
            // instead of i < size - 1 keeps the unsigned size from wrapping round when a sub-level
            // has no children.
            for (size_t i = 1; i + 1 < kids.size(); ++i)
                if (kids[i]->gameObject()->GetComponent<PowerupWave>() && !kids[i - 1]->gameObject()->GetComponent<PowerupWave>() &&
                    !kids[i + 1]->gameObject()->GetComponent<PowerupWave>())
                    between = true;
        }
        EXPECT_TRUE(between) << path;
        // Removed at once, so that one level's objects are not in the world when the next is
        // created.
        World::Get().DestroyImmediate(level);
    }
}

}  // namespace
}  // namespace sw

// The rewards of a level as the player sees them: a kill's coins end on the coin counter where
// the interface draws it, whatever the screen's shape, and every gem counted is saved.
#include <gtest/gtest.h>

#include "PlaySceneFixture.h"

#include <algorithm>
#include <map>

#include "core/GameEvents.h"
#include "platform/ui/Ui.h"
#include "player/PlayerShooting.h"
#include "powerups/Pickups.h"
#include "ui/LevelWidgets.h"

namespace sw {
namespace {

class LevelRewardsTest : public PlaySceneFixture {
protected:
    // Where each coin was on its last frame before it was gone, in screen pixels.
    static std::vector<Vector2> CoinLandings(Vector3 from, int amount) {
        std::map<CoinObject*, Ref<CoinObject>> live;
        std::map<CoinObject*, Vector2> last;
        auto before = World::Get().FindObjectsOfType<CoinObject>();
        GameEvents::Instance->SpawnCoinObject(from, amount);
        for (auto* c : World::Get().FindObjectsOfType<CoinObject>())
            if (std::find(before.begin(), before.end(), c) == before.end()) live[c] = c;
        std::vector<Vector2> out;
        for (int frame = 0; frame < 60 * 3 && !live.empty(); ++frame) {
            for (auto& [key, ref] : live) last[key] = ToScreen(ref->transform()->Position());
            Frames(1);
            for (auto it = live.begin(); it != live.end();) {
                if (it->second) { ++it; continue; }
                out.push_back(last[it->first]);
                it = live.erase(it);
            }
        }
        return out;
    }
    static Rect CoinIconOnScreen() {
        auto* target = World::Get().FindObjectOfType<CoinCounterTarget>();
        auto* rt = target ? dynamic_cast<RectTransform*>(target->transform()) : nullptr;
        return rt ? rt->WorldRect() : Rect{};
    }
};

TEST_F(LevelRewardsTest, CoinsOfAKillEndOnTheCoinCounterOnEveryScreenShape) {
    StoreProgress(1);
    TapToPlay();
    Ship()->isProtected = true;
    Ship()->playerShooting->SetEnabled(false);  // no kills of its own
    struct Case { const char* name; int w, h; };
    const Case cases[] = {{"9:16", 540, 960}, {"tall 9:20", 540, 1200}, {"short 3:4", 720, 960}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen::width = c.w;
        Screen::height = c.h;
        Frames(2);  // the interface lays itself out for the new shape
        Rect icon = CoinIconOnScreen();
        ASSERT_GT(icon.width, 0);
        auto landings = CoinLandings(Vector3(0, 1, 0), 15);
        ASSERT_EQ(landings.size(), 3u);
        for (Vector2 p : landings) {
            EXPECT_GE(p.x, icon.x - 1);
            EXPECT_LE(p.x, icon.x + icon.width + 1);
            EXPECT_GE(p.y, icon.y - 1);
            EXPECT_LE(p.y, icon.y + icon.height + 1);
        }
    }
}

// Every kill drops a gem here; the last kill's gem is still on its way when the level is won.
TEST_F(LevelRewardsTest, GemsStillFlyingWhenTheLevelIsWonAreSavedWithTheRest) {
    StoreProgress(1);
    int savedBefore = PlayerPrefs::GetInt(PrefID::DIAMOND_COUNT_ID, 0);
    auto* counter = World::Get().FindObjectOfType<DiamondController>();
    ASSERT_NE(counter, nullptr);
    TapToPlay();
    int flyingAtTheEnd = 0;  // before the frame in which the level was won
    for (int frame = 0; frame < 60 * 60 && Game().State == GameState::PLAYING; ++frame) {
        for (auto* e : World::Get().FindObjectsOfType<BaseEnemy>()) e->percentToSpawnDiamond = 100;
        KillActiveEnemies();
        flyingAtTheEnd = counter->InFlight();
        Frames(1);
    }
    ASSERT_EQ(Game().State, GameState::VICTORY);
    EXPECT_GT(flyingAtTheEnd, 0);
    Seconds(3);  // the victory panel fades in and pays
    int dropped = counter->dropped;
    ASSERT_GT(dropped, 10);
    EXPECT_EQ(Game().DiamondCount(), dropped);
    EXPECT_EQ(PlayerPrefs::GetInt(TimePref::GEMS_TODAY, 0), dropped);  // under the day's cap of 100
    EXPECT_EQ(PlayerPrefs::GetInt(PrefID::DIAMOND_COUNT_ID, 0), savedBefore + dropped + Game().WinBonusDiamond);
}

}  // namespace
}  // namespace sw

/*
 * Checks small pieces of game behaviour one at a time: a toast, an object pool, panel fades,
 * hiding a ship's parts, the points of a circle and the canvas scale. The fixture puts one
 * GameEvents hub into a fresh world before each test, and the tests drive components through that
 * hub or by calling them directly. Nothing moves on its own: time passes only in the frames a test
 * steps.
 */
#include "TestSupport.h"
#include "core/GameEvents.h"
#include "core/Utilities.h"
#include "platform/Screen.h"

namespace sw {
namespace {

class SmallUtilitiesTest : public test::WorldTest {
protected:
    GameEvents* hub = nullptr;
    // The base set-up resets the world, so it has to run first; a hub created before it would
    // belong to the world being thrown away.
    void SetUp() override {
        WorldTest::SetUp();
        hub = GameObject::Create("GameEvents")->AddComponent<GameEvents>();
    }
};

TEST_F(SmallUtilitiesTest, TwoToastsOneSecondApart) {
    auto* go = GameObject::Create("Toast");
    auto* group = go->AddComponent<CanvasGroup>();
    auto* label = GameObject::Create("Label", go->transform())->AddComponent<Text>();
    auto* toast = go->AddComponent<ToastMessage>();
    Frames(1);
    EXPECT_EQ(group->alpha, 0.0f);
    hub->ShowToast("Not enough Coin", Color::Red());
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_TRUE(toast->_isShowing);
    Seconds(1);
    hub->ShowToast("ADS SKIPPED", Color::Yellow());
    EXPECT_EQ(label->text, "ADS SKIPPED");  // the newer text shows at once
    EXPECT_EQ(label->color, Color::Yellow());
    // Together with the earlier second this makes 2.05 s, just past the first toast's 2 s timer.
    Seconds(1.05f);
    // The first toast's timer hides the line 2 s after it, 1 s after the second toast.
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(toast->_isShowing);
    hub->ShowToast("again", Color::Red());
    // The clock is now at about 2.55 s, so a message shown here would be cut short only by a timer
    // due before then.
    Seconds(0.5f);
    EXPECT_EQ(group->alpha, 1.0f);  // the second toast's timer, due at 3 s, has not fired yet
}

TEST_F(SmallUtilitiesTest, PoolGetterReturnsNothingWhenEveryCopyIsInUse) {
    auto* fx = GameObject::Create("HitFx");
    auto hitTemplate = Template::FromObject(fx, "HitFx");
    ASSERT_TRUE(hitTemplate);
    auto* ship = GameObject::Create("Ship0");
    auto bulletTemplate = Template::FromObject(GameObject::Create("Bullet"), "Bullet");
    auto* pool = GameObject::Create("Pool")->AddComponent<ObjectPool>();
    pool->amountToPool = 3;
    // Filled by hand from templates made here (scenes name them by path).
    for (int i = 0; i < 3; ++i) {
        GameObject* copy = Instantiate(*hitTemplate);
        // The pool treats an inactive copy as free, so each copy is switched off before it joins
        // the list.
        copy->SetActive(false);
        pool->hitPooledObjects.push_back(copy);
    }
    pool->players.push_back(ship);
    auto* bullets = ship->AddComponent<BulletPool>();
    for (int i = 0; i < 2; ++i) {
        GameObject* b = Instantiate(*bulletTemplate);
        b->SetActive(false);
        bullets->objects.push_back(b);
    }
    GameObject* first = pool->GetHitFxPooledObject();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, pool->hitPooledObjects[0].Get());
    // The call above did not activate what it got, so that copy is still free and the loop can
    // take three. Activating each result is what makes the next call move on to another copy.
    for (int i = 0; i < 3; ++i) {
        GameObject* next = pool->GetHitFxPooledObject();
        ASSERT_NE(next, nullptr);
        next->SetActive(true);
    }
    EXPECT_EQ(pool->GetHitFxPooledObject(), nullptr);
    pool->hitPooledObjects[1]->SetActive(false);  // deactivating gives it back
    EXPECT_EQ(pool->GetHitFxPooledObject(), pool->hitPooledObjects[1].Get());
    // The index picks a ship from players: 0 is the one added above, whose BulletPool holds two
    // inactive bullets.
    EXPECT_NE(pool->GetBulletPooledObject(0), nullptr);
    EXPECT_EQ(pool->GetBulletPooledObject(1), nullptr);  // no such ship
    EXPECT_EQ(pool->GetSentinelBullet(), nullptr);       // nothing pooled
}

TEST_F(SmallUtilitiesTest, FadeInThenReportsAndFadeOutReleasesTouches) {
    auto* go = GameObject::Create("Panel");
    auto* group = go->AddComponent<CanvasGroup>();
    group->alpha = 0;
    group->interactable = group->blocksRaycasts = false;
    auto* fade = go->AddComponent<FadeEffects>();
    fade->fadeDuration = 0.5f;
    int completed = 0;
    hub->OnFadeComplete.Add([&] { ++completed; });
    fade->StartFadeIn();
    // StartFadeIn waits before it fades: alpha is still 0 at 0.4 s, yet the 0.5 s fade is complete
    // by 1.1 s.
    Seconds(0.4f);
    EXPECT_EQ(group->alpha, 0.0f);
    Seconds(0.7f);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_TRUE(group->interactable);
    EXPECT_TRUE(group->blocksRaycasts);
    EXPECT_EQ(completed, 1);
    fade->MakeFadeOut();
    // This stops 0.2 s into a 0.5 s fade-out. The 0.7 s that follow are enough for a whole new
    // fade-in, and also for the old fade to spoil the result if it were still running.
    Seconds(0.2f);
    fade->FadeIn();  // a new fade stops the running one
    Seconds(0.7f);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_TRUE(group->interactable);
}

TEST_F(SmallUtilitiesTest, HideObjectsSwitchesEverythingTogether) {
    auto* ship = GameObject::Create("Ship");
    auto* hide = ship->AddComponent<HideObjects>();
    auto* sprite = ship->AddComponent<SpriteRenderer>();
    auto* part = GameObject::Create("Flame", ship->transform());
    hide->sprites.push_back(sprite);
    hide->gameObjects.push_back(part);
    // Sprites are switched by their enabled flag and objects by their active state, so both are
    // checked in each direction.
    hide->SetVisible(false);
    EXPECT_FALSE(sprite->enabled());
    EXPECT_FALSE(part->ActiveSelf());
    hide->SetVisible(true);
    EXPECT_TRUE(sprite->enabled());
    EXPECT_TRUE(part->ActiveSelf());
}

TEST_F(SmallUtilitiesTest, DrawCircleLaysOut361LocalPoints) {
    auto* go = GameObject::Create("Ring");
    auto* line = go->AddComponent<LineRenderer>();
    GameObjectEx::DrawCircle(go, line, 2, 0.05f);
    EXPECT_FALSE(line->useWorldSpace);
    // One point per degree from 0 to 360, the last lying on the first to close the ring. With
    // radius 2, point 90 is the top at y = 2.
    EXPECT_EQ(line->PositionCount(), 361);
    EXPECT_FLOAT_EQ(line->startWidth, 0.05f);
    EXPECT_FLOAT_EQ(line->endWidth, 0.05f);
    EXPECT_NEAR(line->GetPosition(0).x, 2, 1e-5);
    EXPECT_NEAR(line->GetPosition(90).y, 2, 1e-5);
    EXPECT_NEAR(line->GetPosition(360).x, 2, 1e-4);
}

TEST_F(SmallUtilitiesTest, CanvasMatchesHeightOnShortScreens) {
    struct Case { int w, h; float match; };
    // The screen size is static and outlives the test, so it is saved here and put back at the
    // end.
    int oldW = Screen::width, oldH = Screen::height;
    // 540x1020 (17:9): a height match would make the interface 1016 units wide, less than the
    // 1080 it is laid out for.
    for (Case c : {Case{540, 960, 1.0f}, Case{1080, 2400, 0.0f}, Case{1000, 2000, 0.0f}, Case{540, 1020, 0.0f},
                   Case{1080, 1700, 1.0f}}) {
        // A height match makes the interface 1920 * w / h units wide, which gives the 1016 above.
        // 540x960 gives exactly 1080 and keeps the height match, 1080x1700 gives about 1220, while
        // 1080x2400 gives only 864 and switches to a width match.
        Screen::width = c.w;
        Screen::height = c.h;
        auto* go = GameObject::Create("Canvas");
        auto* canvas = go->AddComponent<Canvas>();
        go->AddComponent<canvasScale>();
        Frames(1);
        EXPECT_EQ(canvas->matchWidthOrHeight, c.match) << c.w << "x" << c.h;
        World::Get().DestroyImmediate(go);
    }
    Screen::width = oldW;
    Screen::height = oldH;
}

}  // namespace
}  // namespace sw

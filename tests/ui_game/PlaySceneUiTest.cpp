// The interface inside the real play scene: the templates land in the scene's slots and a tap on
// the home screen, the victory panel and its next button take the player round the loop.
#include <gtest/gtest.h>

#include "PlaySceneFixture.h"

#include "core/GameController.h"
#include "core/GameEvents.h"
#include "core/SavedKeys.h"
#include "core/Utilities.h"
#include "platform/Camera.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/KeyValueStore.h"
#include "platform/Physics2D.h"
#include "platform/ProjectSettings.h"
#include "platform/SceneManager.h"
#include "platform/Screen.h"
#include "platform/vendor/Vendors.h"
#include "platform/ui/Ui.h"
#include "ui/LevelWidgets.h"
#include "ui/UIController.h"
#include "ui/Widgets.h"

namespace sw {
namespace {

class PlaySceneUiTest : public PlaySceneFixture {
protected:
    static Vector2 CentreOf(GameObject* go) {
        auto* rt = dynamic_cast<RectTransform*>(go->transform());
        Rect r = rt->WorldRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
};

TEST_F(PlaySceneUiTest, HomeTapVictoryPanelAndBackHome) {
    auto* ui = UIController::Instance.Get();
    auto* gc = GameController::Instance.Get();
    auto* score = GameOverScoreController::Instance.Get();
    ASSERT_TRUE(ui && gc && score && GameOverPanelController::Instance);
    EXPECT_EQ(gc->pausePanel.Get(), ui->pausePanel.Get());
    PlayerPrefs::SetInt(SavedKeys::TUTO, 0);
    PlayerPrefs::SetInt(PrefID::NEXT_LEVEL_ID, 1);
    Seconds(5.5f);  // level writes count only 5 s after launch
    ui->UpdateCoinGems();
    int coins = PlayerPrefs::GetInt(PrefID::COIN_COUNT_ID, 0);

    // A tap on the settings button opens settings and starts nothing.
    Tap(CentreOf(ui->settingsButton.Get()));
    EXPECT_TRUE(ui->settingsPanel->isOpen);
    EXPECT_EQ(gc->State, GameState::PAUSE);
    ASSERT_TRUE(PressButton(ui->settingsPanel->closeButton.Get()));
    Seconds(0.6f);

    Tap(ToScreen(Vector3(0, -3.7f, 0)));
    EXPECT_EQ(gc->State, GameState::PLAYING);
    Seconds(1);
    EXPECT_FALSE(ui->homeMenu->ActiveInHierarchy());

    gc->SetCoinCount(60);
    gc->State = GameState::VICTORY;
    gc->StoreVictory(1);  // as the level controller ends level 1
    GameEvents::Instance->GameOver();
    Seconds(6);  // fade, three counted labels and the offer's 3 s before the next button
    EXPECT_EQ(LabelText(score->totalText.Get()), "65<sprite=0>");
    EXPECT_EQ(PlayerPrefs::GetInt(PrefID::COIN_COUNT_ID, 0), coins + 65);
    ASSERT_TRUE(score->nextButton->ActiveInHierarchy());
    // A tap on the next button (over the touch-to-play zone) goes home without starting a level.
    Tap(CentreOf(score->nextButton.Get()));
    EXPECT_TRUE(ui->IsHomeShown());
    Seconds(1);
    EXPECT_NE(gc->State, GameState::PLAYING);
    EXPECT_TRUE(ui->homeMenu->ActiveInHierarchy());
    EXPECT_EQ(LabelText(ui->coinText.Get()), std::to_string(coins + 65) + "<sprite=0>");
}

// The "No internet connection" toast answers a tap on the home screen: it shows where it is read
// and covers no label or button of the home screen (not the title, not the counters).
TEST_F(PlaySceneUiTest, TheNoInternetToastCoversNothingOnTheHomeScreen) {
    auto* ui = UIController::Instance.Get();
    ASSERT_TRUE(ui && ToastMessage::Instance);
    PlayerPrefs::SetInt(SavedKeys::TUTO, 0);
    Seconds(1);
    Device::SetReachabilityOverride(NetworkReachability::NotReachable);
    Tap(ToScreen(Vector3(0, -3.7f, 0)));
    auto* toastRect = dynamic_cast<RectTransform*>(ToastMessage::Instance->gameObject()->transform());
    ASSERT_NE(toastRect, nullptr);
    auto* toastText = dynamic_cast<Text*>(ToastMessage::Instance->toastText.Get());
    ASSERT_NE(toastText, nullptr);
    EXPECT_EQ(toastText->text, "No internet connection");
    Rect toast = toastRect->WorldRect();
    // Read in the middle band of the screen, where the eye is after the tap.
    EXPECT_GT(toast.y, Screen::height * 0.25f);
    EXPECT_LT(toast.y + toast.height, Screen::height * 0.75f);
    auto overlaps = [](const Rect& a, const Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    int checked = 0;
    for (auto* text : ui->homeMenu->GetComponentsInChildren<Text>()) {
        if (text->text.empty() || !text->gameObject()->ActiveInHierarchy()) continue;
        auto* rt = dynamic_cast<RectTransform*>(text->gameObject()->transform());
        if (!rt) continue;
        ++checked;
        EXPECT_FALSE(overlaps(toast, rt->WorldRect())) << "covers the label '" << text->text << "'";
    }
    for (auto* button : ui->homeMenu->GetComponentsInChildren<Button>()) {
        if (!button->gameObject()->ActiveInHierarchy()) continue;
        auto* rt = dynamic_cast<RectTransform*>(button->gameObject()->transform());
        if (rt) EXPECT_FALSE(overlaps(toast, rt->WorldRect())) << "covers the button " << button->gameObject()->Name();
    }
    EXPECT_GT(checked, 2);
}

}  // namespace
}  // namespace sw

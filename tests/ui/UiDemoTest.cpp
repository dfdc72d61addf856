// The demo scene: every widget loads from the JSON scene and works.
#include "UiTestUtil.h"

#include "platform/Resources.h"
#include "platform/SceneManager.h"

using namespace sw;
using namespace sw::test;

namespace {

class UiDemo : public ::testing::Test {
protected:
    void SetUp() override {
        // The canvas scales to the screen, so the size is set before the load and the frames
        // below; the first test expects a factor of 0.5 at 540x960.
        World::Reset();
        Screen::width = 540;
        Screen::height = 960;
        ASSERT_TRUE(SceneManager::LoadScene("UiDemo"));
        // 40 steps of 1/60 s cover about 0.67 s; the checks for state Show and panel alpha 1 rely
        // on it.
        Frames(40);  // the panel's show clip has finished
    }
    void TearDown() override {
        // A test's painter is a local, already destroyed by now, so the pointer to it is dropped
        // first.
        Painter::SetCurrent(nullptr);
        World::Reset();
    }
    void Frames(int n) { for (int i = 0; i < n; ++i) World::Get().Step(1.0f / 60.0f); }
    // Null means either that the path matches no object or that the object lacks the component.
    template <class T> T* Find(const char* path) {
        GameObject* go = GameObject::Find(path);
        return go ? go->GetComponent<T>() : nullptr;
    }
    // Press and release each get their own frame, so the UI sees the pointer go down before it
    // comes up.
    void Tap(Vector2 p) {
        UiSystem::Get().Pointers().Feed({{0, p, true}});
        Frames(1);
        UiSystem::Get().Pointers().Feed({{0, p, false}});
        Frames(1);
    }
};

}  // namespace

TEST_F(UiDemo, LoadsEveryWidgetWired) {
    auto* canvas = Find<Canvas>("Canvas");
    ASSERT_TRUE(canvas);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
    auto* slider = Find<Slider>("Canvas/Panel/Volume");
    ASSERT_TRUE(slider);
    EXPECT_FLOAT_EQ(slider->Value(), 0.65f);
    EXPECT_FLOAT_EQ(slider->handleRect->AnchorMin().x, 0.65f);
    auto* scroll = Find<ScrollRect>("Canvas/Board");
    ASSERT_TRUE(scroll);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1, 1e-3f);
    auto* anim = Find<Animator>("Canvas/Panel");
    ASSERT_TRUE(anim);
    EXPECT_EQ(anim->CurrentState(), "Show");
    EXPECT_FLOAT_EQ(Find<CanvasGroup>("Canvas/Panel")->alpha, 1);
    EXPECT_FALSE(Find<Button>("Canvas/Panel/Disabled")->IsInteractable());
    EXPECT_EQ(Find<Text>("Canvas/Toast")->Layout().lines.size(), 1u);  // toasts are one line

    // The primary button clicks; a tap on the disabled one does nothing and is still on the UI.
    auto* primary = Find<Button>("Canvas/Panel/Primary");
    int clicks = 0;
    primary->onClick.Add([&] { ++clicks; });
    Vector2 at = primary->GetComponent<Image>()->rectTransform()->WorldRect().center();
    Tap(at);
    EXPECT_EQ(clicks, 1);
    // The first hit at its centre must be the disabled button itself: losing interaction does not
    // let touches through.
    Vector2 disabled = Find<Image>("Canvas/Panel/Disabled")->rectTransform()->WorldRect().center();
    EXPECT_EQ(EventSystem::RaycastAll(disabled).front().gameObject->Name(), "Disabled");

    // Scrolling the board moves its scroll bar.
    scroll->SetVerticalNormalizedPosition(0);
    Frames(1);
    EXPECT_NEAR(Find<Slider>("Canvas/Board/Scrollbar")->Value(), 0, 1e-3f);
}

TEST_F(UiDemo, EveryDrawnSpriteExists) {
    RecordingPainter painter;
    Painter::SetCurrent(&painter);
    Frames(1);
    EXPECT_GT(painter.calls.size(), 100u);
    // With no requested sprites the loop below would pass without checking anything.
    ASSERT_FALSE(painter.spritesRequested.empty());
    for (auto& s : painter.spritesRequested) EXPECT_TRUE(Resources::Exists(s)) << s;
}

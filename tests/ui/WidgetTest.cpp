// Pointer routing, canvas groups, buttons, sliders, scroll views, fills, the animator and the
// label caches.
#include "UiTestUtil.h"

using namespace sw;
using namespace sw::test;

namespace {

struct ButtonRig {
    Button* button;
    Image* image;
    int clicks = 0;
};

float PolygonArea(const std::vector<Vector2>& fan) {
    float a = 0;
    for (size_t i = 1; i + 1 < fan.size(); ++i) {
        Vector2 u = fan[i] - fan[0], v = fan[i + 1] - fan[0];
        a += std::fabs(u.x * v.y - u.y * v.x) * 0.5f;
    }
    return a;
}

class UiWidgets : public UiFixture {
protected:
    ButtonRig* MakeButton(const std::string& name, Transform* parent, Vector2 pos, Vector2 size) {
        rigs.push_back(std::make_unique<ButtonRig>());
        ButtonRig* rig = rigs.back().get();
        rig->image = ImageBox(name, parent, pos, size);
        rig->button = rig->image->gameObject()->AddComponent<Button>();
        rig->button->onClick.Add([rig] { ++rig->clicks; });
        return rig;
    }
    std::vector<std::unique_ptr<ButtonRig>> rigs;
    const Vector2 centre{540, 960};
};

}  // namespace

TEST_F(UiWidgets, ButtonClicksOnTapIncludingThroughItsLabel) {
    Frames();
    ButtonRig* b = MakeButton("Play", canvasGo->transform(), {0, 0}, {300, 120});
    Text* label = Box("Label", b->image->transform(), {0, 0}, {300, 120})->gameObject()->AddComponent<Text>();
    label->text = "PLAY";
    label->raycastTarget = true;  // the label is hit first; the click walks up to the button
    Tap(centre);
    EXPECT_EQ(b->clicks, 1);
    // Pressed, then released elsewhere: no click.
    Pointer(true, centre);
    Pointer(true, {10, 10});
    Pointer(false, {10, 10});
    EXPECT_EQ(b->clicks, 1);
    // A tap on empty canvas reaches nothing.
    Tap({10, 10});
    EXPECT_EQ(b->clicks, 1);
    // Not interactable: no click, and the whole button shows at 40 %.
    b->button->SetInteractable(false);
    Tap(centre);
    EXPECT_EQ(b->clicks, 1);
    EXPECT_EQ(b->button->CurrentState(), Selectable::State::Disabled);
    RecordingPainter painter;
    Painter::SetCurrent(&painter);
    Frames();
    ASSERT_FALSE(painter.calls.empty());
    EXPECT_NEAR(painter.calls[0].color.a, 0.4f, 1e-3f);
    for (auto& c : painter.calls) EXPECT_NEAR(c.color.a, 0.4f, 1e-3f) << c.kind;  // label included
}

TEST_F(UiWidgets, PressedStateTintsTheTargetGraphic) {
    Frames();
    ButtonRig* b = MakeButton("Tint", canvasGo->transform(), {0, 0}, {300, 120});
    b->button->fadeDuration = 0;
    Frames();
    Pointer(true, centre);
    EXPECT_EQ(b->button->CurrentState(), Selectable::State::Pressed);
    EXPECT_EQ(b->image->CurrentTint(), b->button->pressedColor);
    Pointer(false, centre);
    EXPECT_NE(b->button->CurrentState(), Selectable::State::Pressed);
    EXPECT_EQ(b->image->CurrentTint(), b->button->normalColor);
}

// A pop-up over a button: what its canvas group allows decides whether the button gets the tap.
TEST_F(UiWidgets, CanvasGroupsBlockOrPassTouches) {
    Frames();
    ButtonRig* under = MakeButton("Under", canvasGo->transform(), {0, 0}, {300, 120});
    RectTransform* popup = Box("Popup", canvasGo->transform(), {0, 0}, {800, 800});
    popup->gameObject()->AddComponent<Image>()->color = {0, 0, 0, 0};  // invisible, still a target
    CanvasGroup* group = popup->gameObject()->AddComponent<CanvasGroup>();
    ButtonRig* inside = MakeButton("Inside", popup, {0, 0}, {200, 80});

    struct Case { bool blocks; bool interactable; int underClicks; int insideClicks; };
    const Case cases[] = {
        {true, true, 0, 1},    // the pop-up's button takes it
        {true, false, 0, 0},   // a non-interactable pop-up swallows the tap: nothing clicks
        {false, true, 1, 0},   // a non-blocking pop-up lets the tap through to what is below
        {false, false, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "blocks " << c.blocks << " interactable " << c.interactable);
        group->blocksRaycasts = c.blocks;
        group->interactable = c.interactable;
        under->clicks = inside->clicks = 0;
        Tap(centre);
        EXPECT_EQ(under->clicks, c.underClicks);
        EXPECT_EQ(inside->clicks, c.insideClicks);
        EXPECT_EQ(inside->button->IsInteractable(), c.interactable);
        EXPECT_EQ(EventSystem::IsPointerOverUI(centre), true);  // the lower button is UI too
    }
    // Groups inherit: a group below a non-interactable one cannot switch interaction back on.
    group->interactable = false;
    group->blocksRaycasts = true;
    auto* innerGroup = inside->image->gameObject()->AddComponent<CanvasGroup>();
    innerGroup->interactable = true;
    EXPECT_FALSE(inside->button->IsInteractable());
    innerGroup->ignoreParentGroups = true;
    EXPECT_TRUE(inside->button->IsInteractable());
    // Fading: alpha multiplies down the hierarchy.
    innerGroup->ignoreParentGroups = false;
    group->alpha = 0.5f;
    innerGroup->alpha = 0.5f;
    EXPECT_FLOAT_EQ(GroupStateAt(inside->image->gameObject()).alpha, 0.25f);
}

namespace {

struct ScrollRig {
    ScrollRect* scroll;
    RectTransform* viewport;
    RectTransform* content;
};

}  // namespace

class UiScroll : public UiWidgets {
protected:
    // A 400-high viewport over 1000-high content whose top starts at the viewport's top.
    ScrollRig Make(ScrollRect::MovementType type) {
        Frames();
        RectTransform* view = Box("Scroll", canvasGo->transform(), {0, 0}, {400, 400});
        view->gameObject()->AddComponent<Image>()->color = {0.1f, 0.1f, 0.1f, 1};
        view->gameObject()->AddComponent<RectMask2D>();
        ScrollRect* sr = view->gameObject()->AddComponent<ScrollRect>();
        RectTransform* content = Box("Content", view, {0, 0}, {400, 1000});
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 1000});
        content->SetAnchoredPosition({0, 0});
        sr->content = content;
        sr->movementType = type;
        Frames();
        return {sr, view, content};
    }
};

TEST_F(UiScroll, NormalizedPositionMapsToContentOffsetAndBack) {
    ScrollRig r = Make(ScrollRect::MovementType::Clamped);
    EXPECT_NEAR(r.scroll->VerticalNormalizedPosition(), 1, 1e-4f);  // top
    struct Case { float value; float offset; };
    for (Case c : {Case{0, 600}, Case{0.5f, 300}, Case{0.25f, 450}, Case{1, 0}}) {
        r.scroll->SetVerticalNormalizedPosition(c.value);
        EXPECT_NEAR(r.content->AnchoredPosition().y, c.offset, 1e-3f) << c.value;
        EXPECT_NEAR(r.scroll->VerticalNormalizedPosition(), c.value, 1e-4f);
    }
    // Moving the content reads back as a value, and a bound scroll bar follows both ways.
    auto* barGo = Box("Bar", canvasGo->transform(), {300, 0}, {20, 400})->gameObject();
    Slider* bar = barGo->AddComponent<Slider>();
    bar->direction = Slider::Direction::BottomToTop;
    r.scroll->verticalScrollbar = bar;
    std::vector<Vector2> reported;
    r.scroll->onValueChanged.Add([&](Vector2 n) { reported.push_back(n); });
    r.content->SetAnchoredPosition({0, 150});
    Frames();
    ASSERT_FALSE(reported.empty());
    EXPECT_NEAR(reported.back().y, 0.75f, 1e-4f);
    EXPECT_NEAR(bar->Value(), 0.75f, 1e-4f);
    bar->SetValue(0.0f);
    EXPECT_NEAR(r.content->AnchoredPosition().y, 600, 1e-3f);
    // Content smaller than the view: the value is 0 or 1 and setting it moves nothing.
    r.content->SetSizeDelta({0, 100});
    r.content->SetAnchoredPosition({0, 0});
    r.scroll->SetVerticalNormalizedPosition(0.3f);
    EXPECT_NEAR(r.content->AnchoredPosition().y, 0, 1e-3f);
}

TEST_F(UiScroll, DragMovesWithInertiaAndClampsAtTheEnds) {
    ScrollRig r = Make(ScrollRect::MovementType::Clamped);
    // Drag up by 200 px over several frames, then let go: the content keeps gliding and slows.
    Pointer(true, centre);
    for (int i = 1; i <= 10; ++i) Pointer(true, centre + Vector2(0, 20.0f * i));
    EXPECT_TRUE(r.scroll->IsDragging());
    EXPECT_NEAR(r.content->AnchoredPosition().y, 200, 1e-3f);
    Pointer(false, centre + Vector2(0, 200));
    float atRelease = r.content->AnchoredPosition().y;
    float v0 = r.scroll->Velocity().y;
    EXPECT_GT(v0, 0);
    Frames(5);
    EXPECT_GT(r.content->AnchoredPosition().y, atRelease);
    EXPECT_LT(r.scroll->Velocity().y, v0);
    Frames(600);
    EXPECT_EQ(r.scroll->Velocity().y, 0);
    EXPECT_LE(r.content->AnchoredPosition().y, 600.001f);
    // Dragging past the end stops at the end when clamped.
    r.scroll->SetVerticalNormalizedPosition(0);
    Pointer(true, centre);
    for (int i = 1; i <= 5; ++i) Pointer(true, centre + Vector2(0, 60.0f * i));
    EXPECT_NEAR(r.content->AnchoredPosition().y, 600, 1e-3f);
    Pointer(false, centre + Vector2(0, 300));
}

TEST_F(UiScroll, UnrestrictedAndElasticMovement) {
    ScrollRig r = Make(ScrollRect::MovementType::Unrestricted);
    r.scroll->inertia = false;
    Pointer(true, centre);
    for (int i = 1; i <= 5; ++i) Pointer(true, centre - Vector2(0, 40.0f * i));
    EXPECT_NEAR(r.content->AnchoredPosition().y, -200, 1e-3f);  // beyond the top, allowed
    Pointer(false, centre - Vector2(0, 200));
    Frames(30);
    EXPECT_NEAR(r.content->AnchoredPosition().y, -200, 1e-3f);

    r.scroll->movementType = ScrollRect::MovementType::Elastic;
    Pointer(true, centre);
    for (int i = 1; i <= 5; ++i) Pointer(true, centre - Vector2(0, 40.0f * i));
    // Rubber band: pulled less than the finger moved.
    EXPECT_GT(r.content->AnchoredPosition().y, -400);
    Pointer(false, centre - Vector2(0, 200));
    Frames(120);
    EXPECT_NEAR(r.content->AnchoredPosition().y, 0, 0.5f);  // sprang back
}

TEST_F(UiScroll, DraggingAButtonInsideScrollsInsteadOfClicking) {
    ScrollRig r = Make(ScrollRect::MovementType::Clamped);
    ButtonRig* item = MakeButton("Item", r.content, {0, -100}, {300, 100});
    item->image->rectTransform()->SetAnchors({0.5f, 1}, {0.5f, 1});
    Frames();
    ASSERT_EQ(EventSystem::RaycastAll({540, 1060}).front().gameObject, item->image->gameObject());
    Vector2 onItem{540, 960 + 200 - 100};
    Pointer(true, onItem);
    for (int i = 1; i <= 5; ++i) Pointer(true, onItem + Vector2(0, 20.0f * i));
    Pointer(false, onItem + Vector2(0, 100));
    EXPECT_EQ(item->clicks, 0);
    EXPECT_GT(r.content->AnchoredPosition().y, 50);
    // A small wobble under the drag threshold still clicks.
    r.content->SetAnchoredPosition({0, 0});
    r.scroll->StopMovement();
    Frames();
    Vector2 now = item->image->rectTransform()->WorldRect().center();
    Pointer(true, now);
    Pointer(true, now + Vector2(3, 3));
    Pointer(false, now + Vector2(3, 3));
    EXPECT_EQ(item->clicks, 1);
    // The wheel scrolls too.
    float before = r.content->AnchoredPosition().y;
    EventSystem::Scroll(centre, {0, -1});
    Frames();
    EXPECT_NEAR(r.content->AnchoredPosition().y, std::min(600.0f, before + r.scroll->scrollSensitivity), 1e-3f);
}

TEST_F(UiWidgets, FillAmounts) {
    const Rect r{0, 0, 200, 100};
    struct Linear { FillMethod m; int origin; float amount; Rect expected; };
    const Linear linear[] = {
        {FillMethod::Horizontal, 0, 0.25f, {0, 0, 50, 100}},   {FillMethod::Horizontal, 1, 0.25f, {150, 0, 50, 100}},
        {FillMethod::Vertical, 0, 0.3f, {0, 0, 200, 30}},      {FillMethod::Vertical, 1, 0.3f, {0, 70, 200, 30}},
        {FillMethod::Horizontal, 0, 1.5f, {0, 0, 200, 100}},   {FillMethod::Horizontal, 0, -1, {0, 0, 0, 100}},
    };
    for (const auto& c : linear) {
        Rect got = LinearFillRect(r, c.m, c.origin, c.amount);
        EXPECT_NEAR(got.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(got.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(got.width, c.expected.width, 1e-3f);
        EXPECT_NEAR(got.height, c.expected.height, 1e-3f) << int(c.m) << " " << c.origin << " " << c.amount;
    }
    // Radial: the swept area of a square at the eighths (where the sweep meets corners or edge
    // midpoints) is exactly that fraction, for every origin and direction.
    const Rect sq{10, 20, 100, 100};
    for (int origin = 0; origin < 4; ++origin)
        for (bool cw : {true, false})
            for (float amount : {0.125f, 0.25f, 0.375f, 0.5f, 0.75f, 1.0f}) {
                auto fan = RadialFillPolygon(sq, origin, amount, cw);
                EXPECT_NEAR(PolygonArea(fan), amount * 10000, 0.5f) << origin << cw << amount;
            }
    EXPECT_TRUE(RadialFillPolygon(sq, 0, 0, true).empty());
    // Clockwise from the top starts towards the right.
    auto quarter = RadialFillPolygon(sq, 2, 0.25f, true);
    for (size_t i = 1; i < quarter.size(); ++i) EXPECT_GE(quarter[i].x, sq.center().x - 1e-3f);

    // Drawing: radial fills are geometry, empty fills draw nothing, linear fills clip.
    Frames();
    RecordingPainter painter;
    Painter::SetCurrent(&painter);
    Image* img = ImageBox("Timer", canvasGo->transform(), {0, 0}, {100, 100});
    img->type = Image::Type::Filled;
    img->fillMethod = FillMethod::Radial360;
    img->fillAmount = 0.5f;
    Frames();
    ASSERT_EQ(painter.calls.size(), 1u);
    EXPECT_EQ(painter.calls[0].kind, "geometry");
    img->fillAmount = 0;
    painter.calls.clear();
    Frames();
    EXPECT_TRUE(painter.calls.empty());
    img->fillMethod = FillMethod::Horizontal;
    img->fillAmount = 0.5f;
    painter.calls.clear();
    int clips = painter.clipChanges;
    Frames();
    EXPECT_EQ(painter.calls.size(), 1u);
    EXPECT_EQ(painter.clipChanges, clips + 2);  // set to the filled part, then restored
}

TEST_F(UiWidgets, SliderValueRangeWholeNumbersAndDrag) {
    Frames();
    RectTransform* sliderRt = Box("Slider", canvasGo->transform(), {0, 0}, {500, 40});
    sliderRt->gameObject()->AddComponent<Image>();
    RectTransform* area = Box("FillArea", sliderRt, {0, 0}, {0, 0});
    area->StretchToParent();
    RectTransform* fill = Box("Fill", area, {0, 0}, {0, 0});
    fill->gameObject()->AddComponent<Image>();
    Slider* s = sliderRt->gameObject()->AddComponent<Slider>();
    s->fillRect = fill;
    s->minValue = 0;
    s->maxValue = 10;
    std::vector<float> seen;
    s->onValueChanged.Add([&](float v) { seen.push_back(v); });
    s->SetValue(2.5f);
    EXPECT_FLOAT_EQ(s->NormalizedValue(), 0.25f);
    EXPECT_NEAR(fill->WorldRect().width, 125, 1e-3f);
    s->SetValue(2.5f);  // unchanged: no notification
    s->SetValue(99);
    EXPECT_FLOAT_EQ(s->Value(), 10);
    s->wholeNumbers = true;
    s->SetValue(3.6f);
    EXPECT_FLOAT_EQ(s->Value(), 4);
    s->SetValueWithoutNotify(1);
    EXPECT_EQ(seen, (std::vector<float>{2.5f, 10, 4}));
    // Pressing at 80 % of the bar sets the value there.
    Pointer(true, {540 - 250 + 400, 960});
    EXPECT_FLOAT_EQ(s->Value(), 8);
    Pointer(true, {540 - 250 + 100, 960});
    Pointer(true, {540 - 250 + 100, 960});
    EXPECT_FLOAT_EQ(s->Value(), 2);
    Pointer(false, {540 - 250 + 100, 960});
}

TEST_F(UiWidgets, AnimatorSwitchesClipsOnBoolParameters) {
    Frames();
    RectTransform* panel = Box("Panel", canvasGo->transform(), {0, -1200}, {600, 400});
    panel->gameObject()->AddComponent<CanvasGroup>();
    Animator* anim = panel->gameObject()->AddComponent<Animator>();
    anim->parameters = {{"isShow", false}};
    AnimClip hidden{"Hidden", false, {{"", "anchoredPosition", {{0, {0, -1200, 0, 0}, "Linear"}}}}};
    AnimClip show{"Show", false,
                  {{"", "anchoredPosition", {{0, {0, -1200, 0, 0}, "Linear"}, {0.5f, {0, 0, 0, 0}, "OutQuad"}}},
                   {"", "scale", {{0, {0, 0, 1, 0}, "Linear"}, {0.5f, {1, 1, 1, 0}, "OutBack"}}},
                   {"", "alpha", {{0, {0, 0, 0, 0}, "Linear"}, {0.25f, {1, 0, 0, 0}, "Linear"}}}}};
    AnimClip hide{"Hide", false, {{"", "anchoredPosition", {{0, {0, 0, 0, 0}, "Linear"}, {0.3f, {0, -1200, 0, 0}, "InQuad"}}}}};
    anim->clips = {hidden, show, hide};
    anim->transitions = {{"*", "Show", {{"isShow", true}}}, {"Show", "Hide", {{"isShow", false}}}};
    Frames();
    EXPECT_EQ(anim->CurrentState(), "Hidden");
    anim->SetBool("isShow", true);
    anim->Advance(0);
    EXPECT_EQ(anim->CurrentState(), "Show");
    anim->Advance(0.125f);
    auto* group = panel->gameObject()->GetComponent<CanvasGroup>();
    EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);
    float y = panel->AnchoredPosition().y;
    EXPECT_GT(y, -1200 * 0.75f);  // out-quad: past the linear point
    EXPECT_LT(y, 0);
    anim->Advance(0.25f);
    EXPECT_GT(panel->LocalScale().x, 1.0f);  // out-back overshoots before settling
    anim->Advance(1.0f);
    EXPECT_FLOAT_EQ(panel->LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(panel->AnchoredPosition().y, 0);
    EXPECT_FALSE(anim->IsPlaying());
    anim->SetBool("isShow", false);
    Frames(40);  // real-time clips run on frames too
    EXPECT_EQ(anim->CurrentState(), "Hide");
    EXPECT_FLOAT_EQ(panel->AnchoredPosition().y, -1200);
    // Paused games still animate their pop-ups.
    Time::timeScale = 0;
    anim->SetBool("isShow", true);
    Frames(40);
    EXPECT_FLOAT_EQ(panel->AnchoredPosition().y, 0);
    Time::timeScale = 1;
}

TEST_F(UiWidgets, LabelLaysOutAgainOnlyWhenSomethingChanged) {
    Frames();
    RectTransform* rt = Box("Coins", canvasGo->transform(), {0, 0}, {400, 80});
    Text* t = rt->gameObject()->AddComponent<Text>();
    t->text = "120<sprite=0>";
    t->Layout();
    t->Layout();
    EXPECT_EQ(t->LayoutCount(), 1);
    EXPECT_EQ(t->ParseCount(), 1);
    t->color = Color::Red();          // colour is applied at drawing
    t->Layout();
    EXPECT_EQ(t->LayoutCount(), 1);
    t->text = "121<sprite=0>";
    t->Layout();
    EXPECT_EQ(t->LayoutCount(), 2);
    EXPECT_EQ(t->ParseCount(), 2);
    rt->SetSizeDelta({500, 80});
    t->Layout();
    EXPECT_EQ(t->LayoutCount(), 3);
    EXPECT_EQ(t->ParseCount(), 2);
    Screen::width = 540;              // new canvas scale: new pixel sizes
    Screen::height = 960;
    Frames();
    t->Layout();
    EXPECT_EQ(t->LayoutCount(), 4);
    EXPECT_EQ(t->Layout().glyphs[0].face->PixelSize(), 18);
    // Best fit shrinks a long price into its box.
    t->text = "1234567890<sprite=1>";
    t->autoSize = true;
    t->fontSizeMax = 80;
    t->fontSizeMin = 10;
    t->wordWrap = false;
    t->Layout();
    EXPECT_LT(t->ResolvedFontSize(), 80);
    EXPECT_FALSE(t->Layout().overflows);
}

TEST_F(UiWidgets, LabelDrawsGlyphsIconsStrikesAndShadow) {
    Frames();
    RecordingPainter painter;
    Painter::SetCurrent(&painter);
    RectTransform* rt = Box("Price", canvasGo->transform(), {0, 0}, {600, 200});
    Text* t = rt->gameObject()->AddComponent<Text>();
    t->text = "<color=red><size=70%><s> 150  </s></size></color><sprite=0>\n450<sprite=0>";
    Frames();
    int glyphs = 0, icons = 0, fills = 0;
    for (auto& c : painter.calls) {
        if (c.kind == "texture") ++glyphs;
        if (c.kind == "sprite") { ++icons; EXPECT_EQ(c.sprite, "sprites/ui/icon_coin.svg"); }
        if (c.kind == "fill") { ++fills; EXPECT_EQ(c.color, Color::Red()); }
    }
    EXPECT_EQ(glyphs, 6);  // "150" and "450"
    EXPECT_EQ(icons, 2);
    EXPECT_EQ(fills, 1);   // the strike
    // A toast's soft shadow draws the glyphs again, dark and offset, before the text.
    painter.calls.clear();
    t->text = "Not enough Coin";
    t->shadow = true;
    Frames();
    ASSERT_GT(painter.calls.size(), 13u);
    EXPECT_LT(painter.calls.front().color.r, 0.01f);
    EXPECT_EQ(painter.calls.back().color, Color::White());
    EXPECT_EQ(painter.calls.size(), 13u * 10);  // 9 shadow samples + the text, 13 inked glyphs
}

// The real input path: touches fed to Input reach buttons, and game code can ask Input whether
// a touch is on the UI.
TEST_F(UiWidgets, TouchesFromInputReachTheUi) {
    Frames();
    ButtonRig* b = MakeButton("Play", canvasGo->transform(), {0, 0}, {300, 120});
    Input::SetPointer(true, centre);
    Frames();
    Input::SetPointer(false, centre);
    Frames();
    EXPECT_EQ(b->clicks, 1);
    EXPECT_EQ(Input::UIElementsUnder(centre), 1);
    EXPECT_EQ(Input::UIElementsUnder({5, 5}), 0);
    // A touch the system cancels releases the button without a click.
    Input::SetPointer(true, centre);
    Frames();
    Input::CancelPointer();
    Frames();
    Frames();
    EXPECT_EQ(b->clicks, 1);
    EXPECT_NE(b->button->CurrentState(), Selectable::State::Pressed);
    Input::Reset();
}

// UI tweens run on the tween engine and stop quietly when their component goes.
TEST_F(UiWidgets, UiTweensMoveFadeAndEndWithTheirTarget) {
    Frames();
    RectTransform* card = Box("Card", canvasGo->transform(), {0, -500}, {300, 400});
    Image* img = card->gameObject()->AddComponent<Image>();
    CanvasGroup* group = card->gameObject()->AddComponent<CanvasGroup>();
    group->alpha = 0;
    UiTween::AnchorPosY(card, 0, 0.5f).SetEase(Ease::Linear);
    UiTween::Fade(group, 1, 0.5f).SetEase(Ease::Linear);
    UiTween::Fade(img, 0.5f, 0.5f);
    UiTween::SizeDelta(card, {600, 400}, 0.5f);
    Frames(15);
    EXPECT_NEAR(card->AnchoredPosition().y, -250, 20);
    EXPECT_NEAR(group->alpha, 0.5f, 0.05f);
    Frames(30);
    EXPECT_FLOAT_EQ(card->AnchoredPosition().y, 0);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_FLOAT_EQ(img->color.a, 0.5f);
    EXPECT_FLOAT_EQ(card->Size().x, 600);
    Tween t = UiTween::FillAmount(img, 0, 1);
    Destroy(card->gameObject());
    Frames(2);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(UiWidgets, HoverHighlightsAndPreserveAspectFitsTheSprite) {
    Frames();
    ButtonRig* b = MakeButton("Hover", canvasGo->transform(), {0, 0}, {300, 120});
    b->button->fadeDuration = 0;
    Pointer(false, centre);  // a mouse over the button, not pressed
    EXPECT_EQ(b->button->CurrentState(), Selectable::State::Highlighted);
    EXPECT_EQ(b->image->CurrentTint(), b->button->highlightedColor);
    Pointer(false, {5, 5});
    EXPECT_EQ(b->button->CurrentState(), Selectable::State::Normal);

    // A 100 x 110 ship in a 400 x 200 box: full height, width by its aspect, centred.
    Image* ship = ImageBox("Ship", canvasGo->transform(), {0, 0}, {400, 200});
    ship->sprite = "sprites/player.svg";
    ship->preserveAspect = true;
    Rect r = ship->DrawRect();
    EXPECT_NEAR(r.height, 200, 1e-3f);
    EXPECT_NEAR(r.width, 200 * 100.0f / 110.0f, 1e-2f);
    EXPECT_NEAR(r.center().x, 540, 1e-3f);
}

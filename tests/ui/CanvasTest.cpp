// Canvas scaling, rect layout, draw order and ray casts.
#include "UiTestUtil.h"

using namespace sw;
using namespace sw::test;

namespace {

bool RectNear(const Rect& a, const Rect& b, float eps = 0.01f) {
    return std::fabs(a.x - b.x) < eps && std::fabs(a.y - b.y) < eps && std::fabs(a.width - b.width) < eps &&
           std::fabs(a.height - b.height) < eps;
}

}  // namespace

TEST_F(UiFixture, CanvasScalesToPhoneAspects) {
    struct Case { int w, h; float match; float scale; };
    const Case cases[] = {
        {1080, 1920, 0.0f, 1.0f}, {1080, 1920, 1.0f, 1.0f}, {540, 960, 0.5f, 0.5f},   // 9:16
        {1080, 2340, 0.0f, 1.0f}, {1080, 2340, 1.0f, 2340.0f / 1920.0f},               // 9:19.5
        {1080, 2340, 0.5f, std::sqrt(2340.0f / 1920.0f)}, {720, 1560, 0.0f, 720.0f / 1080.0f},
    };
    RectTransform* topRight = Box("TopRight", canvasGo->transform(), {-10, -10}, {100, 50});
    topRight->SetAnchors({1, 1}, {1, 1});
    topRight->SetPivot({1, 1});
    for (const auto& c : cases) {
        Screen::width = c.w;
        Screen::height = c.h;
        canvas->matchWidthOrHeight = c.match;
        Frames();
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " match " << c.match);
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f);
        // The canvas covers the screen exactly.
        EXPECT_TRUE(RectNear(canvas->rectTransform()->WorldRect(), {0, 0, float(c.w), float(c.h)}, 0.05f));
        Vector2 size = canvas->rectTransform()->Size();
        EXPECT_NEAR(size.x, c.w / c.scale, 0.05f);
        EXPECT_NEAR(size.y, c.h / c.scale, 0.05f);
        // A top-right badge keeps its margin in canvas units at every aspect.
        Rect r = topRight->WorldRect();
        EXPECT_NEAR(r.xMax(), c.w - 10 * c.scale, 0.05f);
        EXPECT_NEAR(r.yMax(), c.h - 10 * c.scale, 0.05f);
        EXPECT_NEAR(r.width, 100 * c.scale, 0.05f);
    }
}

TEST_F(UiFixture, RectTransformAnchorsPivotAndStretch) {
    Frames();
    RectTransform* panel = Box("Panel", canvasGo->transform(), {0, 0}, {600, 400});
    EXPECT_TRUE(RectNear(panel->WorldRect(), {240, 760, 600, 400}));
    RectTransform* fill = Box("Fill", panel, {0, 0}, {0, 0});
    fill->StretchToParent(10, 20, 30, 40);
    EXPECT_TRUE(RectNear(fill->WorldRect(), {250, 780, 560, 340}));
    // The parent resizes: stretched children follow, anchoredPosition stays.
    Vector2 before = fill->AnchoredPosition();
    panel->SetSizeDelta({800, 400});
    EXPECT_TRUE(RectNear(fill->WorldRect(), {150, 780, 760, 340}));
    EXPECT_EQ(fill->AnchoredPosition(), before);
    // Bottom-left anchored child with a bottom-left pivot.
    RectTransform* corner = Box("Corner", panel, {5, 5}, {50, 50});
    corner->SetAnchors({0, 0}, {0, 0});
    corner->SetPivot({0, 0});
    EXPECT_TRUE(RectNear(corner->WorldRect(), {145, 765, 50, 50}));
    // Moving the transform directly moves anchoredPosition with it (tweens on local position).
    corner->SetLocalPosition(corner->LocalPosition() + Vector3(0, 100, 0));
    EXPECT_FLOAT_EQ(corner->AnchoredPosition().y, 105);
    corner->SetPosition(Vector2(200, 800));
    EXPECT_TRUE(RectNear(corner->WorldRect(), {200, 800, 50, 50}));
    // Points on screen map into the rect's local space around the pivot.
    EXPECT_TRUE(corner->ContainsScreenPoint({210, 810}));
    EXPECT_FALSE(corner->ContainsScreenPoint({199, 810}));
    Vector2 local = corner->ScreenToLocal({225, 825});
    EXPECT_NEAR(local.x, 25, 1e-3f);
    EXPECT_NEAR(local.y, 25, 1e-3f);
    // Painter rects use a top-left origin.
    EXPECT_TRUE(RectNear(corner->PaintRect(), {200, 1920 - 850, 50, 50}));
}

TEST_F(UiFixture, CanvasesDrawInSortingOrderAndHierarchyOrder) {
    RecordingPainter painter;
    Painter::SetCurrent(&painter);
    canvas->sortingOrder = 5;
    Image* front = ImageBox("Front", canvasGo->transform(), {0, 0}, {200, 200});
    front->color = Color::FromHex(0x0000ff);
    Image* frontChild = ImageBox("FrontChild", front->transform(), {0, 0}, {50, 50});
    frontChild->color = Color::FromHex(0x00ffff);

    GameObject* backGo = GameObject::Create("BackCanvas");
    EnsureRectTransform(backGo);
    Canvas* back = backGo->AddComponent<Canvas>();
    back->sortingOrder = 1;
    Image* backImg = ImageBox("Back", backGo->transform(), {0, 0}, {400, 400});
    backImg->color = Color::FromHex(0xff0000);

    Frames();
    ASSERT_EQ(painter.calls.size(), 3u);
    EXPECT_EQ(painter.calls[0].color, backImg->color);  // order 1 first, though made last
    EXPECT_EQ(painter.calls[1].color, front->color);    // parent before child
    EXPECT_EQ(painter.calls[2].color, frontChild->color);

    // Ray casts list every target under the point, nearest first.
    auto hits = EventSystem::RaycastAll({540, 960});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject, frontChild->gameObject());
    EXPECT_EQ(hits[1].gameObject, front->gameObject());
    EXPECT_EQ(hits[2].gameObject, backImg->gameObject());
    EXPECT_EQ(hits[2].sortingOrder, 1);

    // Raising the back canvas puts it on top.
    back->sortingOrder = 9;
    painter.calls.clear();
    Frames();
    EXPECT_EQ(painter.calls.back().color, backImg->color);
    EXPECT_EQ(EventSystem::RaycastAll({540, 960}).front().gameObject, backImg->gameObject());

    // Sibling order decides within a canvas.
    front->transform()->SetAsFirstSibling();
    Image* late = ImageBox("Late", canvasGo->transform(), {0, 0}, {10, 10});
    late->transform()->SetAsFirstSibling();
    painter.calls.clear();
    Frames();
    EXPECT_EQ(painter.calls[0].dst.width, 10);
}

// The walk keeps what it found on each object; adding or removing a component is seen at once.
TEST_F(UiFixture, ComponentsAddedOrRemovedAfterAWalkAreSeenNextFrame) {
    RecordingPainter painter;
    Painter::SetCurrent(&painter);
    RectTransform* box = Box("Box", canvasGo->transform(), {0, 0}, {200, 200});
    Frames();
    EXPECT_TRUE(painter.calls.empty());

    Image* img = box->gameObject()->AddComponent<Image>();
    img->color = Color::FromHex(0x00ff00);
    painter.calls.clear();
    Frames();
    ASSERT_EQ(painter.calls.size(), 1u);
    EXPECT_EQ(painter.calls[0].color, img->color);

    auto* group = box->gameObject()->AddComponent<CanvasGroup>();
    group->alpha = 0;  // a group at zero alpha hides its subtree
    painter.calls.clear();
    Frames();
    EXPECT_TRUE(painter.calls.empty());

    Destroy(group);
    painter.calls.clear();
    Frames(2);
    EXPECT_FALSE(painter.calls.empty());
    Destroy(img);
    Frames();
    painter.calls.clear();
    Frames();
    EXPECT_TRUE(painter.calls.empty());
}

TEST_F(UiFixture, RaycastSkipsNonTargetsInactiveAndMaskedOut) {
    Frames();
    Image* a = ImageBox("A", canvasGo->transform(), {0, 0}, {300, 300});
    Image* label = ImageBox("NotATarget", a->transform(), {0, 0}, {300, 300});
    label->raycastTarget = false;
    Image* hidden = ImageBox("Hidden", canvasGo->transform(), {0, 0}, {300, 300});
    hidden->gameObject()->SetActive(false);
    // A mask 100 wide: its child sticks out to the right and is not hit there.
    RectTransform* mask = Box("Mask", canvasGo->transform(), {-300, 0}, {100, 100});
    mask->gameObject()->AddComponent<RectMask2D>();
    Image* inner = ImageBox("Inner", mask, {100, 0}, {300, 100});
    auto hits = EventSystem::RaycastAll({540, 960});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject, a->gameObject());
    EXPECT_TRUE(EventSystem::IsPointerOverUI({540, 960}));
    EXPECT_FALSE(EventSystem::IsPointerOverUI({10, 10}));
    // Inner covers x 190..490 but the mask shows only 190..290.
    EXPECT_EQ(EventSystem::RaycastAll({200, 960}).size(), 1u);
    EXPECT_TRUE(EventSystem::RaycastAll({350, 960}).empty());
    (void)inner;
}

// A pop-up canvas nested in a screen draws (and is hit) above everything when it overrides
// the sorting; without the override it belongs to its parent canvas.
TEST_F(UiFixture, NestedCanvasOverridesSorting) {
    RecordingPainter painter;
    Painter::SetCurrent(&painter);
    canvas->sortingOrder = 0;
    RectTransform* popupRt = Box("Popup", canvasGo->transform(), {0, 0}, {300, 300});
    Canvas* popup = popupRt->gameObject()->AddComponent<Canvas>();
    Image* popupImg = ImageBox("PopupImage", popupRt, {0, 0}, {300, 300});
    Image* sibling = ImageBox("Later", canvasGo->transform(), {0, 0}, {400, 400});
    EXPECT_FALSE(popup->IsRootCanvas());
    Frames();
    ASSERT_EQ(painter.calls.size(), 2u);
    EXPECT_EQ(painter.calls.back().dst.width, 400);  // hierarchy order: the later sibling on top
    EXPECT_EQ(EventSystem::RaycastAll({540, 960}).front().graphic, sibling);
    popup->overrideSorting = true;
    popup->sortingOrder = 20;
    painter.calls.clear();
    Frames();
    ASSERT_EQ(painter.calls.size(), 2u);
    EXPECT_EQ(painter.calls.back().dst.width, 300);
    EXPECT_EQ(EventSystem::RaycastAll({540, 960}).front().graphic, popupImg);
    EXPECT_FLOAT_EQ(popup->ScaleFactor(), canvas->ScaleFactor());
}

// Every screen shape from a 4:3 tablet to a 21:9 phone, with a notch, rounded corners and a
// gesture bar covering the edges: the home screen, its panels, the level's HUD and the pause
// panel stay inside the safe area and clear of each other, and so does the ship's play area.
#include "PhoneFixture.h"

#include <sstream>

#include "player/PlayerMoving.h"

namespace sw::test {
namespace {

struct Shape {
    const char* name;
    int width, height;
};
const Shape SHAPES[] = {
    {"4:3 tablet 768x1024", 768, 1024},  {"16:9 540x960", 540, 960},     {"17:9 540x1020", 540, 1020},
    {"20:9 540x1200", 540, 1200},        {"20:9 1080x2400", 1080, 2400}, {"20:9 1440x3200", 1440, 3200},
    {"21:9 1080x2520", 1080, 2520},      {"beyond 21:9 720x1800", 720, 1800},
};

void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }

// A camera notch and the status bar above, the gesture bar below, rounded corners at the sides:
// window points, in proportion to the screen as on today's phones.
ScreenInsets PhoneInsets(const Shape& s) {
    return {std::round(0.045f * float(s.height)), std::round(0.02f * float(s.width)),
            std::round(0.025f * float(s.height)), std::round(0.02f * float(s.width))};
}



bool Overlaps(const Rect& a, const Rect& b) {
    return a.x < b.xMax() - 0.5f && b.x < a.xMax() - 0.5f && a.y < b.yMax() - 0.5f && b.y < a.yMax() - 0.5f;
}
std::string Describe(const Rect& r) {
    std::ostringstream o;
    o << "(" << r.x << ", " << r.y << " " << r.width << "x" << r.height << ")";
    return o.str();
}

// Backdrops that reach under the covered edges on purpose, and what follows the world (damage
// numbers over enemies) rather than the screen.
bool Exempt(GameObject* go) {
    for (Transform* t = go->transform(); t; t = t->Parent()) {
        GameObject* o = t->gameObject();
        if (o->GetComponent<ScreenBleed>() || o->Name() == "DamagePopup") return true;
    }
    return false;
}

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// What of a rect is drawn: masks above it (a scrolling carousel's viewport) clip it.
Rect ClippedRect(RectTransform* rt) {
    Rect r = rt->WorldRect();
    for (Transform* t = rt->Parent(); t; t = t->Parent())
        if (auto* m = t->gameObject()->GetComponent<RectMask2D>(); m && m->IsEnabled())
            if (auto* mr = dynamic_cast<RectTransform*>(t)) r = Intersect(r, mr->WorldRect());
    return r;
}

class ScreenShapesTest : public PhoneFixture {
protected:
    // Every drawn interface element that shows on the screen and lies partly outside the safe
    // area, one per line; empty when there is none.
    std::string OutsideSafeArea() {
        Rect safe = Screen::SafeArea(), screen{0, 0, float(Screen::width), float(Screen::height)};
        std::string out;
        for (Canvas* canvas : UiSystem::Get().DrawOrder()) {
            for (Graphic* g : canvas->gameObject()->GetComponentsInChildren<Graphic>()) {
                GameObject* go = g->gameObject();
                if (!g->IsEnabled() || !go->ActiveInHierarchy() || Exempt(go)) continue;
                if (g->color.a <= 0 || GroupStateAt(go).alpha <= 0.01f) continue;
                if (auto* text = dynamic_cast<Text*>(g); text && text->text.empty()) continue;
                Rect r = ClippedRect(g->rectTransform());
                if (r.width <= 0 || r.height <= 0 || !Overlaps(r, screen)) continue;  // flown out or masked
                const float slack = 1.5f;
                if (r.x < safe.x - slack || r.y < safe.y - slack || r.xMax() > safe.xMax() + slack ||
                    r.yMax() > safe.yMax() + slack)
                    out += "  " + PathOf(go) + " " + Describe(r) + "\n";
            }
        }
        return out.empty() ? out : "outside the safe area " + Describe(safe) + ":\n" + out;
    }
    // Pairs of these elements that overlap, one per line.
    std::string Overlapping(const std::vector<std::string>& paths) {
        std::vector<std::pair<std::string, Rect>> rects;
        std::string out;
        for (auto& p : paths) {
            GameObject* go = FindByPath(p);
            if (!go) {
                out += "  " + p + " not found\n";
                continue;
            }
            rects.emplace_back(p, static_cast<RectTransform*>(go->transform())->WorldRect());
        }
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j)
                if (Overlaps(rects[i].second, rects[j].second))
                    out += "  " + rects[i].first + " " + Describe(rects[i].second) + " and " + rects[j].first + " " +
                           Describe(rects[j].second) + "\n";
        return out;
    }
    static void Press(const std::string& path) {
        GameObject* go = FindByPath(path);
        ASSERT_TRUE(go) << path;
        auto* b = go->GetComponent<Button>();
        ASSERT_TRUE(b) << path;
        b->Press();
    }
};

TEST_F(ScreenShapesTest, TheSafeAreaIsWhatTheInsetsLeaveOfTheLogicalScreen) {
    struct Case {
        const char* name;
        Rect logical;
        int tw, th;
        ScreenInsets target, want;
    };
    const Case cases[] = {
        {"no bars", {0, 0, 1080, 2400}, 1080, 2400, {110, 30, 60, 30}, {110, 30, 60, 30}},
        // A 4:3 tablet: 96-pixel bars at the sides already keep the rounded corners clear.
        {"side bars", {96, 0, 576, 1024}, 768, 1024, {46, 15, 26, 15}, {46, 0, 26, 0}},
        // Taller than 21:9: bars above and below swallow part of the notch.
        {"top and bottom bars", {0, 60, 720, 1680}, 720, 1800, {81, 14, 45, 14}, {21, 14, 0, 14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ScreenLayout::LogicalInsets(c.logical, c.tw, c.th, c.target), c.want);
    }
}

TEST_F(ScreenShapesTest, InsetsThatChangeWhileRunningAreFollowedAtOnce) {
    const Shape phone{"20:9", 1080, 2400};
    Boot b;
    b.width = phone.width;
    b.height = phone.height;
    Start(b);
    Seconds(1);
    App().SetSafeInsets(PhoneInsets(phone));  // the cut-out reported once the window is up
    Frames(1);
    EXPECT_GT(Screen::SafeArea().y, 0);
    EXPECT_EQ(OutsideSafeArea(), "");
    App().SetSafeInsets({});
    Frames(1);
    EXPECT_EQ(Screen::SafeArea().height, float(Screen::height));
    EXPECT_EQ(OutsideSafeArea(), "");
}

class EveryShape : public ScreenShapesTest, public ::testing::WithParamInterface<Shape> {};

TEST_P(EveryShape, KeepsTheInterfaceInsideTheSafeAreaAndApart) {
    const Shape& shape = GetParam();
    const std::vector<std::string> home = {
        "Home/TopBar/Coins",   "Home/TopBar/Gems",  "Home/Title",          "Home/TapToPlay",     "Home/BottomBar/Settings",
        "Upgrade/OpenButton", "Hangar/OpenButton", "Spin/OpenButton", "Shop/OpenButton"};
    const std::vector<std::string> hud = {"HUD/Health", "HUD/Score", "HUD/Gems", "HUD/Pause"};
    struct Panel {
        const char* name;
        const char* open;
        const char* close;
    };
    const Panel panels[] = {
        {"upgrade", "Upgrade/OpenButton", "Upgrade/Window/Card/Back"},
        {"hangar", "Hangar/OpenButton", "Hangar/Window/Card/Back"},
        {"spin", "Spin/OpenButton", "Spin/Window/Card/Garage/Back"},
        {"shop", "Shop/OpenButton", "Shop/Window/Card/Back"},
        {"settings", "Home/BottomBar/Settings", "Settings/Window/Card/Close"},
    };
    {
        for (bool notch : {false, true}) {
            SCOPED_TRACE(std::string(shape.name) + (notch ? " with a notch" : ""));
            Boot b;
            b.width = shape.width;
            b.height = shape.height;
            if (notch) b.insets = PhoneInsets(shape);
            Start(b);
            PlayerPrefs::SetInt(SavedKeys::TUTO, 0);  // every panel opens
            Seconds(2);
            EXPECT_EQ(OutsideSafeArea(), "") << "home screen";
            EXPECT_EQ(Overlapping(home), "") << "home screen";
            if (notch)
                for (const Panel& p : panels) {
                    Press(p.open);
                    Seconds(1.5f);
                    EXPECT_EQ(OutsideSafeArea(), "") << p.name << " panel";
                    Press(p.close);
                    Seconds(1.5f);
                }

            StartLevel();
            EXPECT_EQ(OutsideSafeArea(), "") << "a fight";
            EXPECT_EQ(Overlapping(hud), "") << "a fight";
            // The ship's play area: inside the screen's safe part, whatever the shape.
            auto* moving = Ship()->GetComponent<PlayerMoving>();
            Vector2 lo = ToScreen(Vector3(moving->borders.minX, moving->borders.minY, 0));
            Vector2 hi = ToScreen(Vector3(moving->borders.maxX, moving->borders.maxY, 0));
            Rect safe = Screen::SafeArea();
            EXPECT_GE(lo.x, safe.x - 0.5f);
            EXPECT_GE(lo.y, safe.y - 0.5f);
            EXPECT_LE(hi.x, safe.xMax() + 0.5f);
            EXPECT_LE(hi.y, safe.yMax() + 0.5f);
            Game().PauseGame();
            Seconds(0.5f);
            EXPECT_EQ(OutsideSafeArea(), "") << "pause panel";
            Game().PauseGame();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ScreenShapes, EveryShape, ::testing::ValuesIn(SHAPES),
                         [](const ::testing::TestParamInfo<Shape>& i) {
                             return std::to_string(i.param.width) + "x" + std::to_string(i.param.height);
                         });

}  // namespace
}  // namespace sw::test

// A field that holds a component by the interface it implements (the game controller's pause
// settings, an ISettingsPanel) is typed: a reference in content to a component of another kind is
// a load error naming the field, and a reference to the object alone finds the component that
// implements the interface.
#include "TestSupport.h"
#include "core/GameController.h"
#include "platform/Template.h"
#include "platform/ui/Graphic.h"

namespace sw {

class FakeSettingsPanel : public Behaviour, public ISettingsPanel {
    SW_COMPONENT(FakeSettingsPanel)
public:
    int inits = 0;
    void InitForInGame() override { ++inits; }
};
SW_REGISTER_COMPONENT(FakeSettingsPanel);

namespace {

std::string ControllerWithPause(const char* pauseRef) {
    return std::string(R"({"name": "Game", "components": [{"type": "GameController", "pause": ")") + pauseRef +
           R"("}], "children": [{"name": "Panel", "components": [{"type": "Image"}, {"type": "FakeSettingsPanel"}]},
                                {"name": "Plain", "components": [{"type": "Image"}]}]})";
}

class TypedRefTest : public test::WorldTest {};

TEST_F(TypedRefTest, PauseSettingsOfAnotherKindIsALoadErrorNamingTheField) {
    struct Case { const char* ref; const char* error; };
    const Case cases[] = {
        {"@Panel:Image", "field 'GameController.pause': dangling reference '@Panel:Image': Image is not a ISettingsPanel"},
        {"@Plain", "field 'GameController.pause': dangling reference '@Plain': object 'Plain' has no ISettingsPanel"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        LoadError err;
        auto t = Template::FromJson(ControllerWithPause(c.ref), "templates/Game.json", &err);
        EXPECT_FALSE(t) << c.ref;
        EXPECT_NE(err.ToString().find(c.error), std::string::npos) << c.ref << "\n  got: " << err.ToString();
    }
}

TEST_F(TypedRefTest, PauseSettingsFoundOnTheObjectAndKeptOnACopy) {
    for (const char* ref : {"@Panel", "@Panel:FakeSettingsPanel"}) {
        LoadError err;
        auto t = Template::FromJson(ControllerWithPause(ref), "templates/Game.json", &err);
        ASSERT_TRUE(t) << ref << ": " << err.ToString();
        GameObject* game = Instantiate(*t);
        ASSERT_TRUE(game);
        auto* gc = game->GetComponent<GameController>();
        auto* panel = game->transform()->Find("Panel")->gameObject()->GetComponent<FakeSettingsPanel>();
        ASSERT_TRUE(gc && panel);
        EXPECT_EQ(gc->pause.Get(), static_cast<ISettingsPanel*>(panel)) << ref;
        Destroy(game);
        Frames(1);
    }
}

}  // namespace
}  // namespace sw

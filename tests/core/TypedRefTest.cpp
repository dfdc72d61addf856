// A field that holds a component by the interface it implements (the game controller's pause
// settings, an ISettingsPanel) is typed: a reference in content to a component of another kind is
// a load error naming the field, and a reference to the object alone finds the component that
// implements the interface.
#include "TestSupport.h"
#include "platform/ContentFixture.h"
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

namespace sw {
namespace {

// Every reference field of the game is typed: content naming a component of another kind, an
// object without the kind, or a template file that does not exist fails the load with one error
// that names the file, the object and the field.
class TypedContentTest : public test::ContentFixture {};

TEST_F(TypedContentTest, AWrongKindOrAMisspeltTemplateIsOneLoadErrorNamingFileObjectAndField) {
    Write("templates/Bullet.json", R"({"name": "Bullet", "components": [{"type": "BulletController"}]})");
    struct Case { const char* component; const char* object; const char* field; const char* error; };
    const Case cases[] = {
        {R"({"type": "ScoreController", "text": "@Icon:Image"})", "Holder", "ScoreController.text",
         "dangling reference '@Icon:Image': Image is not a Text"},
        {R"({"type": "HealthBarInnerController", "fill": "@Label"})", "Holder", "HealthBarInnerController.fill",
         "dangling reference '@Label': object 'Label' has no Image"},
        {R"({"type": "GameController", "boundary": "@Label:Text"})", "Holder", "GameController.boundary",
         "dangling reference '@Label:Text': Text is not a IRectArea"},
        {R"({"type": "Meteorite", "spriteRenderer": "@Label:Text"})", "Holder", "Meteorite.spriteRenderer",
         "Text is not a SpriteRenderer"},
        {R"({"type": "Enemy", "bulletObject": "templates/Bulet.json"})", "Holder", "Enemy.bulletObject",
         "asset 'templates/Bulet.json'"},
        {R"({"type": "Meteorite", "destroyVFX": "templates/Boom.json"})", "Holder", "Meteorite.destroyVFX",
         "asset 'templates/Boom.json'"},
        {R"({"type": "MeteoriteZone", "meteorites": ["templates/Bullet.json", "templates/Meteor.json"]})", "Holder",
         "MeteoriteZone.meteorites[1]", "asset 'templates/Meteor.json'"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        std::string file = "templates/Holder" + std::to_string(n++) + ".json";
        Write(file, std::string(R"({"name": "Holder", "components": [)") + c.component +
                        R"(], "children": [{"name": "Label", "components": [{"type": "Text"}]},
                                           {"name": "Icon", "components": [{"type": "Image"}]}]})");
        LogCapture log;
        EXPECT_FALSE(Resources::Load<Template>(file));
        std::vector<std::string> errors;
        for (auto& line : log.Lines())
            if (line.level >= LogLevel::Error) errors.push_back(line.text);
        ASSERT_EQ(errors.size(), 1u);
        const std::string& e = errors[0];
        EXPECT_NE(e.find(file), std::string::npos) << e;
        EXPECT_NE(e.find(std::string("object '") + c.object + "'"), std::string::npos) << e;
        EXPECT_NE(e.find(std::string("field '") + c.field + "'"), std::string::npos) << e;
        EXPECT_NE(e.find(c.error), std::string::npos) << e;
    }
    // Spelt right, the same fields load.
    Write("templates/Good.json", R"({"name": "Holder", "components": [{"type": "ScoreController", "text": "@Label"},
        {"type": "Enemy", "bulletObject": "templates/Bullet.json"}],
        "children": [{"name": "Label", "components": [{"type": "Text"}]}]})");
    EXPECT_TRUE(Resources::Load<Template>("templates/Good.json"));
}

}  // namespace
}  // namespace sw

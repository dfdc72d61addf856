// Templates placed inside templates and scenes: overrides, added components, nested placements,
// references relative to their holder, and the load errors that pass through placements.
#include "ContentFixture.h"

using namespace sw;
using sw::test::ContentFixture;

namespace {

// A plain record nested in a component, not a component itself. Having its own Fields lets an
// override reach single keys inside it, as in "set.Foe.first.wait".
struct PathPoint {
    float wait = 0;
    Vector3 at{0, 0, 0};
    void Fields(FieldVisitor& v) {
        v("wait", wait);
        v("at", at);
    }
};

// Carries one field of each kind the placement tests need: numbers, text, a component reference,
// object references, a nested record and a list. The names given to the visitor are part of the
// expected error texts below, so renaming a key means changing those too.
class Foe : public Behaviour {
    SW_COMPONENT(Foe)
public:
    int health = 10;
    float speed = 1;
    std::string label = "foe";
    Ref<Transform> sprite;
    Ref<GameObject> self;
    // Used for references that leave the object, such as to a sibling or another root, while
    // sprite and self stay within the enemy's own copy.
    Ref<GameObject> buddy;
    PathPoint first;
    std::vector<Vector3> path;
    void Fields(FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("health", health);
        v("speed", speed);
        v("label", label);
        v("sprite", sprite);
        v("self", self);
        v("buddy", buddy);
        v("first", first);
        v("path", path);
    }
};
SW_REGISTER_COMPONENT(Foe);

// Sits on the enemy's sprite child or is added to its root. Its owner is a reference to a
// component, written with a colon and the type, as in "@:Foe".
class Glow : public Behaviour {
    SW_COMPONENT(Glow)
public:
    float strength = 1;
    Ref<Foe> owner;
    void Fields(FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("strength", strength);
        v("owner", owner);
    }
};
SW_REGISTER_COMPONENT(Glow);

// An enemy with a sprite child; its own references are written from its root.
const char* HUNTER = R"({"name": "Hunter", "components": [
    {"type": "Foe", "health": 100, "sprite": "@Sprite", "self": "@", "first": {"wait": 2, "at": [1, 2, 0]},
     "path": [[0, 1, 0], [0, 2, 0]]}],
  "children": [{"name": "Sprite", "components": [{"type": "Glow", "strength": 0.5, "owner": "@:Foe"}]}]})";

// A variant: a placement of the hunter with a few fields changed.
const char* FAST_HUNTER = R"({"place": "templates/Hunter.json", "name": "FastHunter",
  "set": {"Foe": {"speed": 3, "label": "fast"}}})";

// Gives each test the Hunter and FastHunter templates as content files, so a placement can name
// them by asset path.
class PlacementTest : public ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        Write("templates/Hunter.json", HUNTER);
        Write("templates/FastHunter.json", FAST_HUNTER);
    }
    // The path starts below root and leaves out root's own name. The result is null both when the
    // path leads nowhere and when the object there has no Foe.
    static Foe* FoeOf(GameObject* root, std::string_view path) {
        Transform* t = root->transform()->Find(path);
        return t ? t->gameObject()->GetComponent<Foe>() : nullptr;
    }
    // Every Foe in the tree points into its own copy.
    static void ExpectOwnReferences(Foe* foe) {
        // An ASSERT here returns from this helper only, and the calling test carries on with its
        // next line.
        ASSERT_TRUE(foe);
        GameObject* go = foe->gameObject();
        EXPECT_EQ(foe->self.Get(), go);
        // Compares against the Sprite found below this very object, so a reference left pointing
        // at the template or at another copy fails although the names are equal.
        EXPECT_EQ(foe->sprite.Get(), go->transform()->Find("Sprite"));
        auto* glow = go->transform()->Find("Sprite")->gameObject()->GetComponent<Glow>();
        ASSERT_TRUE(glow);
        EXPECT_EQ(glow->owner.Get(), foe);
    }
};

TEST_F(PlacementTest, OverridesAddedComponentsAndNestedPlacements) {
    // The three placements cover a plain copy, a copy with every kind of change, and a copy of a
    // variant. The second leaves ".json" off its path and must find the same template as the
    // first.
    auto wave = Template::FromJson(R"({"name": "Wave", "components": [{"type": "Foe", "buddy": "@./H2"}],
      "children": [
        {"place": "templates/Hunter.json", "name": "H1", "position": [-1.5, 6.5]},
        {"place": "templates/Hunter", "name": "H2", "position": [1.5, 6.5], "active": false,
         "set": {"Foe": {"health": 120, "first": {"wait": 5}, "path": [[9, 9, 9]]},
                 "Sprite:Glow": {"strength": 2}},
         "add": [{"type": "Glow", "strength": 7, "owner": "@:Foe"}]},
        {"place": "templates/FastHunter.json", "position": [0, 8], "set": {"Foe": {"health": 1}}}
      ]})", "templates/Wave.json");
    ASSERT_TRUE(wave);
    GameObject* w = Instantiate(*wave);
    ASSERT_TRUE(w);

    Foe* h1 = FoeOf(w, "H1");
    ExpectOwnReferences(h1);
    EXPECT_EQ(h1->health, 100);  // not overridden: the template's values
    EXPECT_FLOAT_EQ(h1->speed, 1);
    // The placement gives two numbers for its position, and the third coordinate reads back as 0.
    EXPECT_EQ(h1->transform()->LocalPosition(), Vector3(-1.5f, 6.5f, 0));

    Foe* h2 = FoeOf(w, "H2");
    ExpectOwnReferences(h2);
    EXPECT_EQ(h2->health, 120);
    EXPECT_FLOAT_EQ(h2->first.wait, 5);               // a record merges: the given key changes...
    EXPECT_EQ(h2->first.at, Vector3(1, 2, 0));         // ...the others keep the template's
    EXPECT_EQ(h2->path, (std::vector<Vector3>{{9, 9, 9}}));  // a list is replaced whole
    EXPECT_FALSE(h2->gameObject()->ActiveSelf());
    // The override key "Sprite:Glow" is a child path, a colon and a component type. It changes the
    // template's 0.5 to 2 without touching the Glow added to the root.
    EXPECT_FLOAT_EQ(h2->transform()->Find("Sprite")->gameObject()->GetComponent<Glow>()->strength, 2);
    // GetComponents is asked on the placed root alone, so the Glow on the Sprite child is not in
    // this list.
    auto glows = h2->gameObject()->GetComponents<Glow>();
    ASSERT_EQ(glows.size(), 1u);  // the added one, on the placed root
    EXPECT_FLOAT_EQ(glows[0]->strength, 7);
    EXPECT_EQ(glows[0]->owner.Get(), h2);  // "@" in an override is the placed copy's root

    // A placement of a placement: both layers of overrides apply; the name defaults to the
    // placed file's root.
    Foe* fast = FoeOf(w, "FastHunter");
    ExpectOwnReferences(fast);
    // Speed 3 and the label come from FastHunter's own overrides of Hunter. Health 1 comes from
    // the wave's override, which wins over Hunter's 100.
    EXPECT_FLOAT_EQ(fast->speed, 3);
    EXPECT_EQ(fast->label, "fast");
    EXPECT_EQ(fast->health, 1);

    // H2 is inactive, and the reference to it must resolve all the same.
    EXPECT_EQ(w->GetComponent<Foe>()->buddy.Get(), h2->gameObject());

    // The placed templates themselves are untouched.
    auto hunter = Resources::Load<Template>("templates/Hunter.json");
    ASSERT_TRUE(hunter);
    GameObject* plain = Instantiate(*hunter);
    EXPECT_EQ(plain->GetComponent<Foe>()->health, 100);
    EXPECT_EQ(plain->GetComponent<Foe>()->label, "foe");
    // The variant is known by the name in its placement, not by the name of the template it
    // places.
    EXPECT_EQ(Resources::Load<Template>("templates/FastHunter.json")->Name(), "FastHunter");

    // Copies of the wave are independent: every reference lands in its own copy.
    GameObject* w2 = Instantiate(*wave);
    ExpectOwnReferences(FoeOf(w2, "H2"));
    EXPECT_EQ(w2->GetComponent<Foe>()->buddy.Get(), w2->transform()->Find("H2")->gameObject());
}

// The same enemy written inline under two different parents: references relative to the holder
// keep working wherever it sits; "@path" from the file's root keeps loading as before.
TEST_F(PlacementTest, RelativeReferencesSurviveAMove) {
    // Each relative form appears once: "@./" looks below the holder, "@." is the holder, "@../"
    // goes through its parent, and "@..:Foe" is a component on the parent. None of them mentions
    // where the enemy sits.
    const char* enemy = R"({"name": "E", "components": [
        {"type": "Foe", "sprite": "@./Sprite", "self": "@.", "buddy": "@../Other"}],
      "children": [{"name": "Sprite", "components": [{"type": "Glow", "owner": "@..:Foe"}]}]})";
    for (const char* where : {"A", "A/B/C"}) {
        std::string parents;
        std::string closing;
        std::string w = where;
        // Splits the path at its slashes and opens one JSON object per step, collecting the
        // matching brackets in closing. For "A/B/C" it runs three times with A, B and C, then
        // breaks because no slash follows the last step.
        for (size_t start = 0; start <= w.size();) {
            size_t slash = w.find('/', start);
            std::string step = w.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            // Each level gets its own child called Other. With the same name at every depth,
            // climbing too far would still find an object, but the wrong one.
            parents += R"({"name": ")" + step + R"(", "children": [{"name": "Other"}, )";
            closing += "]}";
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        // The level's own reference is written from the file's root without the root's name, for
        // example "@A/B/C/E".
        std::string file = R"({"name": "Level", "components": [{"type": "Foe", "buddy": "@)" + w + R"(/E"}],
            "children": [)" + parents + enemy + closing + "]}";
        auto t = Template::FromJson(file, "templates/Level.json");
        ASSERT_TRUE(t) << where;
        GameObject* level = Instantiate(*t);
        Foe* foe = FoeOf(level, w + "/E");
        ASSERT_TRUE(foe) << where;
        EXPECT_EQ(foe->self.Get(), foe->gameObject());
        EXPECT_EQ(foe->sprite.Get(), foe->transform()->Find("Sprite"));
        // Only the Other next to the enemy is right: for "A/B/C" that is "A/B/C/Other", not
        // "A/Other" or "A/B/Other".
        EXPECT_EQ(foe->buddy.Get(), level->transform()->Find(w + "/Other")->gameObject());
        EXPECT_EQ(foe->transform()->Find("Sprite")->gameObject()->GetComponent<Glow>()->owner.Get(), foe);
        EXPECT_EQ(level->GetComponent<Foe>()->buddy.Get(), foe->gameObject());  // root-relative form
    }
}

TEST_F(PlacementTest, ScenesPlaceTemplatesToo) {
    // A scene has a list of top objects, so "@Wave/H1" begins with the name of one of them. From
    // H1, "@../../Boss" climbs past Wave to the scene level and down to Boss, a climb that is an
    // error in a template because nothing lies beside its root.
    Json scene = Json::parse(R"({"objects": [
        {"name": "Boss", "components": [{"type": "Foe", "buddy": "@Wave/H1"}]},
        {"name": "Wave", "children": [
          {"place": "templates/Hunter.json", "name": "H1",
           "set": {"Foe": {"buddy": "@../../Boss"}, "Sprite:Glow": {"owner": "@:Foe"}}}]}]})");
    ObjectTreeLoader loader(std::move(scene), "scenes/Test.json", nullptr);
    loader.Step();
    ASSERT_FALSE(loader.Failed()) << loader.Error().ToString();
    // The roots come in the order of the "objects" list, so Boss is at 0 and Wave at 1.
    auto roots = loader.Take();
    ASSERT_EQ(roots.size(), 2u);
    // Both roots are taken from the loader first and then finished one by one, since their
    // references cross from one to the other.
    for (auto* r : roots) World::Get().FinishConstruction(r);
    Foe* h1 = FoeOf(roots[1], "H1");
    // The scene overrides the Sprite's owner with "@:Foe". That must still mean the Foe on H1,
    // because override references start at the placed root and not at the child being changed.
    ExpectOwnReferences(h1);
    EXPECT_EQ(h1->buddy.Get(), roots[0]);
    EXPECT_EQ(roots[0]->GetComponent<Foe>()->buddy.Get(), h1->gameObject());
}

// Every way a placement can be wrong: one error line naming the placing file, the object and the
// field (with the inner file's own error when the placed template is broken); nothing left.
struct BadPlacement {
    const char* what;
    const char* json;
    const char* expected;  // the start of the one error line
};

// GoogleTest finds this by argument-dependent lookup and prints the description in place of the
// raw bytes of the struct.
void PrintTo(const BadPlacement& c, std::ostream* os) { *os << c.what; }

class PlacementErrors : public PlacementTest, public ::testing::WithParamInterface<BadPlacement> {};

// Loads one faulty document and checks three things together: exactly one error is logged, the
// returned LoadError matches it, and the world holds as many objects as before.
TEST_P(PlacementErrors, OneErrorAndNothingLeft) {
    const BadPlacement& c = GetParam();
    // The helper templates are written for every case, though only some cases place them. They
    // hold a field of the wrong type, two templates that place each other, and one that places
    // itself.
    Write("templates/Broken.json", R"({"name": "Broken", "children": [{"name": "Gun",
        "components": [{"type": "Foe", "health": "lots"}]}]})");
    Write("templates/PingA.json", R"({"name": "PingA", "children": [{"place": "templates/PingB.json"}]})");
    Write("templates/PingB.json", R"({"name": "PingB", "children": [{"place": "templates/PingA"}]})");
    Write("templates/Self.json", R"({"name": "Self", "children": [{"place": "templates/Self.json"}]})");
    // Hunter is loaded before the objects are counted, so anything its first load creates is
    // already in the count and is not taken for a leftover of the failed load.
    ASSERT_TRUE(Resources::Load<Template>("templates/Hunter.json"));
    // An unrelated object makes the count catch cleanup that removes too much, as well as cleanup
    // that removes too little.
    GameObject::Create("Bystander");
    size_t before = World::Get().AllObjects().size();
    // Capturing starts after the preparation, so only lines logged from here on are counted.
    LogCapture log;
    LoadError err;
    auto t = Template::FromJson(c.json, "templates/Level.json", &err);
    EXPECT_FALSE(t) << c.what;
    size_t errors = 0;
    std::string line;
    for (auto& l : log.Lines())
        if (l.level == LogLevel::Error) { ++errors; line = l.text; }
    // A failure in an inner template must be folded into the outer message. Logging it once at
    // each level would give two or more lines for the broken and circular cases.
    EXPECT_EQ(errors, 1u) << c.what;
    // With a start position of 0, rfind can match only at the beginning, so this tests for a
    // prefix. The expected text may therefore stop before the end of a long message.
    EXPECT_EQ(line.rfind(c.expected, 0), 0u) << c.what << "\n  got: " << line;
    EXPECT_EQ(err.ToString(), line);
    EXPECT_EQ(World::Get().AllObjects().size(), before) << c.what;
    // A good placement still loads afterwards.
    EXPECT_TRUE(Template::FromJson(R"({"place": "templates/Hunter.json"})", "templates/Ok.json"));
}

// In the expected texts an object without a name appears by its position, as in 'L/W/children[0]'.
// When the file's root is itself the failing placement, the object part is left out and the line
// goes straight to the field.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlacementErrors,
    ::testing::Values(
        BadPlacement{"missing template",
                     R"({"name": "L", "children": [{"name": "W", "children": [{"place": "templates/Huntr.json"}]}]})",
                     "templates/Level.json: object 'L/W/children[0]', field 'place': no template 'templates/Huntr.json': "
                     "no such file"},
        BadPlacement{"path not a string", R"({"name": "L", "children": [{"place": 3, "name": "H"}]})",
                     "templates/Level.json: object 'L/H', field 'place': expected the asset path of a template"},
        BadPlacement{"override of a field that does not exist",
                     R"({"name": "L", "children": [{"place": "templates/Hunter.json", "name": "H",
                         "set": {"Foe": {"helth": 5}}}]})",
                     "templates/Level.json: object 'L/H', field 'set.Foe.helth': no such field to override"},
        BadPlacement{"override of a field that does not exist, deep in a record",
                     R"({"name": "L", "children": [{"place": "templates/Hunter.json", "name": "H",
                         "set": {"Foe": {"first": {"wiat": 5}}}}]})",
                     "templates/Level.json: object 'L/H', field 'set.Foe.first.wiat': no such field to override"},
        BadPlacement{"override of a component the copy lacks",
                     R"({"name": "L", "children": [{"place": "templates/Hunter.json", "name": "H",
                         "set": {"Glow": {"strength": 5}}}]})",
                     "templates/Level.json: object 'L/H', field 'set.Glow': 'H' has no component Glow (it has "
                     "Transform, Foe)"},
        BadPlacement{"override on a child that does not exist",
                     R"({"name": "L", "children": [{"place": "templates/Hunter.json", "name": "H",
                         "set": {"Sprit:Glow": {"strength": 5}}}]})",
                     "templates/Level.json: object 'L/H', field 'set.Sprit:Glow': no child 'Sprit' in the placed "
                     "template 'templates/Hunter.json'"},
        BadPlacement{"override of the wrong type",
                     R"({"name": "L", "children": [{"place": "templates/Hunter.json", "name": "H",
                         "set": {"Foe": {"health": "many"}}}]})",
                     "templates/Level.json: object 'L/H', field 'set.Foe.health': expected an integer"},
        BadPlacement{"override not an object",
                     R"({"name": "L", "children": [{"place": "templates/Hunter.json", "name": "H", "set": {"Foe": 5}}]})",
                     "templates/Level.json: object 'L/H', field 'set.Foe': expected an object of field values"},
        BadPlacement{"components on a placement",
                     R"({"name": "L", "children": [{"place": "templates/Hunter.json", "name": "H",
                         "components": [{"type": "Glow"}]}]})",
                     "templates/Level.json: object 'L/H', field 'components': a placement changes"},
        BadPlacement{"unknown added component",
                     R"({"name": "L", "children": [{"place": "templates/Hunter.json", "name": "H",
                         "add": [{"type": "Glw"}]}]})",
                     "templates/Level.json: object 'L/H', field 'add[0].type': unknown component type 'Glw'"},
        BadPlacement{"broken placed template",
                     R"({"name": "L", "children": [{"place": "templates/Broken.json", "name": "B"}]})",
                     "templates/Level.json: object 'L/B', field 'place': the placed template 'templates/Broken.json' "
                     "does not load: templates/Broken.json: object 'Broken/Gun', field 'Foe.health': expected an integer"},
        BadPlacement{"templates placing each other",
                     R"({"name": "L", "children": [{"place": "templates/PingA.json"}]})",
                     "templates/Level.json: object 'L/children[0]', field 'place': the placed template 'templates/PingA.json' "
                     "does not load: templates/PingA.json: object 'PingA/children[0]', field 'place': the placed template "
                     "'templates/PingB.json' does not load: templates/PingB.json: object 'PingB/children[0]', field "
                     "'place': templates place each other: templates/PingA.json -> templates/PingB.json -> "
                     "templates/PingA"},
        BadPlacement{"a template placing itself", R"({"place": "templates/Self.json"})",
                     "templates/Level.json: field 'place': the placed template 'templates/Self.json' does "
                     "not load: templates/Self.json: object 'Self/children[0]', field 'place': templates place each "
                     "other: templates/Self.json -> templates/Self.json"},
        BadPlacement{"relative reference above the top",
                     R"({"name": "L", "components": [{"type": "Foe", "buddy": "@../X"}]})",
                     "templates/Level.json: object 'L', field 'Foe.buddy': dangling reference '@../X': '..' climbs "
                     "above the top object 'L'"},
        BadPlacement{"relative reference to a missing child",
                     R"({"name": "L", "children": [{"name": "W", "components": [{"type": "Foe", "sprite": "@./Sprite"}]}]})",
                     "templates/Level.json: object 'L/W', field 'Foe.sprite': dangling reference '@./Sprite': no child "
                     "'Sprite' below 'L/W'"},
        BadPlacement{"override reference outside the placed copy",
                     R"({"name": "L", "children": [{"place": "templates/Hunter.json", "name": "H",
                         "set": {"Foe": {"buddy": "@Nobody"}}}]})",
                     "templates/Level.json: object 'L/H', field 'set.Foe.buddy': dangling reference '@Nobody': no object "
                     "'Nobody' below the root 'H'"}),
    [](const ::testing::TestParamInfo<BadPlacement>& i) {
        // GoogleTest accepts only letters, digits and underscores here, so "path not a string"
        // becomes "path_not_a_string". The cast matters because isalnum is undefined for negative
        // char values.
        std::string n = i.param.what;
        for (auto& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

}  // namespace

namespace {
// A staged load counts a placed copy as the objects and components it makes, so a scene built
// over several frames takes as many frames as when every object is written out.
TEST_F(PlacementTest, StagedLoadKeepsThePaceOfTheFullForm) {
    // Returns how many Step calls a document needs with the given budget. The count starts at 1
    // because the final call, the one that returns true, never reaches the increment: false,
    // false, true gives 3.
    auto steps = [](Json doc, size_t budget) {
        // The document is taken by value and moved into the loader, so the caller can pass the
        // same Json again for the next budget.
        ObjectTreeLoader loader(std::move(doc), "templates/Test.json", TemplateScene());
        // Called before the first Step, since the document is a single template root and not a
        // scene with an "objects" list.
        loader.ExpectTemplate();
        int n = 1;
        while (!loader.Step(budget)) ++n;
        // Equal counts alone would not show success, because two loads could also stop early at
        // the same step.
        EXPECT_FALSE(loader.Failed()) << loader.Error().ToString();
        return n;
    };
    auto hunter = Resources::Load<Template>("templates/Hunter.json");
    ASSERT_TRUE(hunter);
    // Writing out the loaded prototype gives the same tree without any "place" key, which is the
    // form the placement is measured against. The cast is there because TreeToJson takes a
    // non-const object.
    Json full = TreeToJson(const_cast<GameObject*>(hunter->Prototype()));  // every component written
    Json placed = {{"place", "templates/Hunter.json"}};
    // The small budgets split Hunter's two objects and their components over several steps, where
    // a placement counted as one item would finish sooner than the full form. The budget of 64 is
    // larger than the whole tree and covers the case where nothing needs splitting.
    for (size_t budget : {1, 2, 3, 64}) EXPECT_EQ(steps(placed, budget), steps(full, budget)) << budget;
}
}  // namespace

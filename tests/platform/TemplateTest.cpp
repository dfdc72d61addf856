// Templates: loading from JSON, copying with remapped references, writing back, load errors.
#include "ContentFixture.h"
#include "platform/ui/RectTransform.h"

using namespace sw;
using sw::test::ContentFixture;

namespace {

// A plain record held in a list, not a component. A key missing from the JSON keeps the initial
// value given here, so {"count": 2} loads as count 2, delay 0.
struct Wave {
    int count = 1;
    float delay = 0;
    void Fields(FieldVisitor& v) {
        v("count", count);
        v("delay", delay);
    }
    // Lets whole vectors of waves be compared in one check.
    bool operator==(const Wave&) const = default;
};

// Gives TestGun a component to refer to, both for valid references and for ones that name the
// wrong type.
class TestMover : public Behaviour {
    SW_COMPONENT(TestMover)
public:
    float speed = 2;
    void Fields(FieldVisitor& v) override {
        // The base goes first so that the fields it declares are visited too; without this call
        // they would be neither loaded nor copied.
        Behaviour::Fields(v);
        v("speed", speed);
    }
};
// Makes the type known by name, which loading "type": "TestMover" and copying both depend on.
SW_REGISTER_COMPONENT(TestMover);

enum class Mode { Single = 0, Burst = 1 };

// Carries one member for each form a field can take, so that loading, copying and writing back can
// be checked on a single component. The initial values differ from most of those the tests load,
// so a field that was skipped shows.
class TestGun : public Behaviour {
    SW_COMPONENT(TestGun)
public:
    bool automatic = false;
    int ammo = 3;
    float rate = 1;
    std::string label = "gun";
    Vector2 spread{0, 0};
    Vector3 offset{0, 0, 0};
    Vector4 extra{0, 0, 0, 0};
    Color tint = Color::White();
    Mode mode = Mode::Single;
    // SHIP sets muzzle, mover and self to places inside its own tree. target stays empty there,
    // and a test later points it at an object outside the tree.
    Ref<Transform> muzzle;
    Ref<TestMover> mover;
    Ref<GameObject> self;
    Ref<GameObject> target;
    AssetRef<Template> bullet;
    std::vector<Wave> waves;
    std::vector<float> pattern;

    // What Awake saw: fields must be set before the first hook runs.
    int ammoAtAwake = -1;
    // Starts false, as ammoAtAwake starts at -1, so a hook that never ran or ran too early can be
    // told from a correct one.
    bool muzzleAtAwake = false;
    void Awake() override {
        ammoAtAwake = ammo;
        muzzleAtAwake = bool(muzzle);
    }
    // The names given here are the JSON keys, and they also appear in load errors after the type
    // name, as in 'TestGun.ammo'.
    void Fields(FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("automatic", automatic);
        v("ammo", ammo);
        v("rate", rate);
        v("label", label);
        v("spread", spread);
        v("offset", offset);
        v("extra", extra);
        v("tint", tint);
        v("mode", mode);
        v("muzzle", muzzle);
        v("mover", mover);
        v("self", self);
        v("target", target);
        v("bullet", bullet);
        v("waves", waves);
        v("pattern", pattern);
    }
};
SW_REGISTER_COMPONENT(TestGun);

// Not registered: cannot be copied by type name.
class Unregistered : public Behaviour {};

// References start at the root of the template: "@" is the root itself, "@Gun/Muzzle" a path below
// it, and "@:TestMover" a component on the root. The ship's position has two numbers, and z then
// stays 0. The second wave sets both keys, the first leaves delay out.
const char* SHIP = R"({
  "name": "Ship", "tag": "Player",
  "components": [
    {"type": "Transform", "position": [1, 2]},
    {"type": "TestMover", "speed": 5},
    {"type": "TestGun", "ammo": 7, "muzzle": "@Gun/Muzzle", "mover": "@:TestMover", "self": "@",
     "waves": [{"count": 2}, {"count": 3, "delay": 0.5}], "pattern": [1, 2.5]}
  ],
  "children": [
    {"name": "Gun", "children": [
      {"name": "Muzzle", "components": [{"type": "Transform", "position": [0, 0.5, 0]}]}
    ]}
  ]
})";

class TemplateTest : public ContentFixture {};

// Each reference is compared with an object looked up in the same copy. One that still pointed at
// the prototype or at the other copy would fail.
TEST_F(TemplateTest, CopyPointsIntoItselfAndKeepsOutsideReferences) {
    auto ship = Template::FromJson(SHIP, "templates/Ship.json");
    ASSERT_TRUE(ship);
    GameObject* a = Instantiate(*ship);
    // Position and rotation passed here replace the pose that the template gives its root.
    GameObject* b = Instantiate(*ship, Vector3(10, 0, 0), EulerToQuat({0, 0, 90}));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->Name(), "Ship(Clone)");
    EXPECT_EQ(a->Tag(), "Player");
    for (GameObject* copy : {a, b}) {
        auto* gun = copy->GetComponent<TestGun>();
        ASSERT_TRUE(gun);
        EXPECT_EQ(gun->muzzle.Get(), copy->transform()->Find("Gun/Muzzle"));
        EXPECT_EQ(gun->mover.Get(), copy->GetComponent<TestMover>());
        // "@" resolves to the root of the copy, not to the root of the template.
        EXPECT_EQ(gun->self.Get(), copy);
        EXPECT_EQ(gun->ammo, 7);
        // The first wave has no delay in the JSON, so it compares equal to {2, 0}.
        EXPECT_EQ(gun->waves, (std::vector<Wave>{{2, 0}, {3, 0.5f}}));
        EXPECT_EQ(gun->pattern, (std::vector<float>{1, 2.5f}));
        EXPECT_FLOAT_EQ(copy->GetComponent<TestMover>()->speed, 5);
        // Awake ran once every field (and reference) was in place.
        EXPECT_EQ(gun->ammoAtAwake, 7);
        EXPECT_TRUE(gun->muzzleAtAwake);
    }
    EXPECT_EQ(a->transform()->Position(), Vector3(1, 2, 0));  // the template's own pose
    EXPECT_NEAR(b->transform()->Position().x, 10, 1e-5);    // placed in world space
    EXPECT_NEAR(b->transform()->EulerAngles().z, 90, 1e-3);
    // The muzzle sits at (0, 0.5) on the ship. A turn of 90 degrees about z makes that (-0.5, 0),
    // and adding the ship's (10, 0) gives (9.5, 0).
    Vector3 muzzle = b->transform()->Find("Gun/Muzzle")->Position();
    EXPECT_NEAR(muzzle.x, 9.5f, 1e-4);  // (0, 0.5) turned by 90 degrees
    EXPECT_NEAR(muzzle.y, 0.0f, 1e-4);

    // Copies are independent of each other and of the prototype.
    a->GetComponent<TestGun>()->ammo = 1;
    // Made after a's ammo was set to 1. Getting 7 shows that the change did not reach the
    // prototype.
    GameObject* c = Instantiate(*ship);
    EXPECT_EQ(c->GetComponent<TestGun>()->ammo, 7);
    EXPECT_EQ(b->GetComponent<TestGun>()->ammo, 7);
    // The prototype stays inactive, so its own components do not run while it serves as the source
    // of copies.
    EXPECT_FALSE(ship->Prototype()->ActiveInHierarchy());
    // Three guns belong to a, b and c; a fourth would be the prototype's.
    EXPECT_EQ(FindObjectsOfType<TestGun>().size(), 3u);  // the prototype is never found

    // A live object: inside references move to the copy, outside ones stay.
    GameObject* outside = GameObject::Create("Outside");
    a->GetComponent<TestGun>()->target = outside;
    // Copies the live object as it is now, so ammo comes out as the changed 1 and not as the
    // template's 7.
    GameObject* d = Instantiate(a);
    auto* dg = d->GetComponent<TestGun>();
    EXPECT_EQ(dg->target.Get(), outside);
    EXPECT_EQ(dg->muzzle.Get(), d->transform()->Find("Gun/Muzzle"));
    EXPECT_EQ(dg->ammo, 1);
    // Every copy adds the suffix to the name of its source, which already had one.
    EXPECT_EQ(d->Name(), "Ship(Clone)(Clone)");
}

TEST_F(TemplateTest, InstantiateUnderParentAndByComponent) {
    auto ship = Template::FromJson(SHIP, "templates/Ship.json");
    GameObject* holder = GameObject::Create("Holder");
    holder->transform()->SetPosition(Vector3(0, 10, 0));
    // With a parent, the template's (1, 2, 0) is taken as the local pose. The holder at (0, 10, 0)
    // then puts the ship at (1, 12, 0) in the world.
    GameObject* a = Instantiate(*ship, holder->transform());
    EXPECT_EQ(a->transform()->Parent(), holder->transform());
    EXPECT_EQ(a->transform()->LocalPosition(), Vector3(1, 2, 0));  // local pose kept
    EXPECT_EQ(a->transform()->Position(), Vector3(1, 12, 0));

    auto* gun = a->GetComponent<TestGun>();
    // Given a component, Instantiate copies the whole object that owns it and returns the matching
    // component of the copy. The muzzle found below the copy shows that the children came along.
    TestGun* copy = Instantiate(gun);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, gun);
    EXPECT_EQ(copy->muzzle.Get(), copy->transform()->Find("Gun/Muzzle"));
}

// Awake runs inside Instantiate, while Start waits for the next frame, so code that follows a copy
// can still set it up before Start.
TEST_F(TemplateTest, LifecycleOfCopies) {
    auto ship = Template::FromJson(SHIP, "templates/Ship.json");
    GameObject* a = Instantiate(*ship);
    auto* gun = a->GetComponent<TestGun>();
    EXPECT_TRUE(gun->IsAwoken());
    EXPECT_FALSE(gun->IsStarted());
    Frames(1);
    EXPECT_TRUE(gun->IsStarted());

    // An inactive root stays asleep until activated; a disabled behaviour stays disabled.
    auto sleeping = Template::FromJson(R"({"name": "S", "active": false,
        "components": [{"type": "TestGun", "enabled": false}]})", "t.json");
    GameObject* s = Instantiate(*sleeping);
    EXPECT_FALSE(s->ActiveSelf());
    EXPECT_FALSE(s->GetComponent<TestGun>()->IsAwoken());
    // Activation wakes the behaviour even though it is disabled; enabled and awake are separate
    // states.
    s->SetActive(true);
    EXPECT_TRUE(s->GetComponent<TestGun>()->IsAwoken());
    EXPECT_FALSE(s->GetComponent<TestGun>()->enabled());
}

TEST_F(TemplateTest, UnregisteredComponentCannotBeCopied) {
    GameObject* go = GameObject::Create("Odd");
    go->AddComponent<Unregistered>();
    LogCapture log;
    // Counted after the odd object exists, so an equal count later means that the failed copy left
    // no partial object behind.
    size_t before = World::Get().AllObjects().size();
    EXPECT_EQ(Instantiate(go), nullptr);
    EXPECT_TRUE(log.Contains("not registered", LogLevel::Error));
    EXPECT_EQ(World::Get().AllObjects().size(), before);
}

// The first half loads one value of every plain form, the second writes a live tree out and loads
// it again.
TEST_F(TemplateTest, AllFieldFormsReadAndWriteBack) {
    auto t = Template::FromJson(R"({"name": "R", "layer": 5, "components": [{"type": "TestGun",
        "automatic": true, "ammo": 4, "rate": 2, "label": "hi", "spread": [1, 2], "offset": [1, 2, 3],
        "extra": [1, 2, 3, 4], "tint": "#FF000080", "mode": 1, "pattern": []}]})", "r.json");
    ASSERT_TRUE(t);
    GameObject* go = Instantiate(*t);
    auto* g = go->GetComponent<TestGun>();
    EXPECT_TRUE(g->automatic);
    EXPECT_EQ(g->ammo, 4);
    EXPECT_FLOAT_EQ(g->rate, 2);
    EXPECT_EQ(g->label, "hi");
    EXPECT_EQ(g->spread, Vector2(1, 2));
    EXPECT_EQ(g->offset, Vector3(1, 2, 3));
    EXPECT_EQ(g->extra, Vector4(1, 2, 3, 4));
    // The last two hex digits are the alpha: 0x80 is 128, so a is 128 / 255, about 0.502.
    EXPECT_NEAR(g->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(g->tint.r, 1);
    // An enum is written as its number in the JSON, here 1.
    EXPECT_EQ(g->mode, Mode::Burst);
    EXPECT_EQ(go->Layer(), 5);

    // Written out and read back, a live tree comes back the same, references included.
    auto ship = Template::FromJson(SHIP, "templates/Ship.json");
    GameObject* s = Instantiate(*ship);
    // Changed on the live object, so the text must come from its current state and not from the
    // template.
    s->GetComponent<TestGun>()->tint = Color(0.25f, 0.5f, 1, 1);
    Json written = TreeToJson(s);
    // Goes through text, not the Json value itself, so the float colours must survive printing and
    // parsing too.
    auto again = Template::FromJson(written.dump(), "written.json");
    ASSERT_TRUE(again);
    GameObject* s2 = Instantiate(*again);
    auto* g2 = s2->GetComponent<TestGun>();
    EXPECT_EQ(g2->muzzle.Get(), s2->transform()->Find("Gun/Muzzle"));
    EXPECT_EQ(g2->mover.Get(), s2->GetComponent<TestMover>());
    EXPECT_EQ(g2->self.Get(), s2);
    EXPECT_EQ(g2->tint, Color(0.25f, 0.5f, 1, 1));
    EXPECT_EQ(g2->waves, s->GetComponent<TestGun>()->waves);
    // Comparing the two trees as whole JSON values covers every written field, including those not
    // checked one by one above.
    Json rewritten = TreeToJson(s2);
    rewritten["name"] = written["name"];  // only the "(Clone)" suffix differs
    EXPECT_EQ(rewritten, written);
    // Components are written in the order they were given, so index 2 is the TestGun. The file
    // said "@Gun/Muzzle"; writing adds the component type to it.
    EXPECT_EQ(written["components"][2]["muzzle"], "@Gun/Muzzle:Transform");
}

// A misspelt key is no reason to refuse a file, but it is reported with its place: 'colour' on the
// object, 'TestGun.amo' on a component. A key with a leading underscore counts as a note and
// passes silently.
TEST_F(TemplateTest, UnknownFieldsWarnButLoad) {
    LogCapture log;
    auto t = Template::FromJson(R"({"name": "W", "colour": 1, "_note": "designer comment",
        "components": [{"type": "TestGun", "amo": 3}]})", "w.json");
    EXPECT_TRUE(t);
    EXPECT_TRUE(log.Contains("w.json: object 'W', field 'colour': unknown field", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("w.json: object 'W', field 'TestGun.amo': unknown field", LogLevel::Warning));
    EXPECT_FALSE(log.Contains("_note"));
    EXPECT_FALSE(log.Contains("error", LogLevel::Error));
}

// Every way a file can be wrong: one error naming file, object and field; nothing left behind.
struct BadCase {
    // Also turned into the name of the test, so it must stay unique once punctuation and spaces
    // have become underscores.
    const char* what;
    const char* json;
    const char* expected;  // the whole message, or its start
};

// GoogleTest finds this by overload and prints the short label in place of the raw contents of the
// struct.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.what; }

// ContentFixture already brings the test base class, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class TemplateErrors : public ContentFixture, public ::testing::WithParamInterface<BadCase> {};

TEST_P(TemplateErrors, OneErrorAndNothingLeft) {
    const BadCase& c = GetParam();
    // A bullet template really exists, so the case asking for 'templates/Bulet' fails on its
    // spelling and not on an empty folder.
    Write("templates/Bullet.json", R"({"name": "Bullet"})");
    // Keeps the world from being empty, so the count below would also notice if cleaning up
    // removed an object that is not part of the template.
    GameObject::Create("Bystander");
    size_t before = World::Get().AllObjects().size();
    LogCapture log;
    LoadError err;
    auto t = Template::FromJson(c.json, "templates/Bad.json", &err);
    EXPECT_FALSE(t) << c.what;
    // Just the last error text is kept, which is enough because the count must be exactly one.
    size_t errors = 0;
    std::string line;
    for (auto& l : log.Lines())
        if (l.level == LogLevel::Error) { ++errors; line = l.text; }
    EXPECT_EQ(errors, 1u) << c.what;
    EXPECT_EQ(line.rfind(c.expected, 0), 0u) << c.what << "\n  got: " << line;
    // The caller's LoadError and the log must tell the same story, word for word.
    EXPECT_EQ(err.ToString(), line);
    EXPECT_EQ(World::Get().AllObjects().size(), before) << c.what;
    // The world still works.
    Frames(2);
}

// The messages name an object by its path from the root and a field by its path inside that
// object, with indexes from 0. A bad count in the second wave of the child Gun is object
// 'Ship/Gun', field 'TestGun.waves[1].count'. An object whose name cannot be read is named by its
// place, as in 'Ship/children[0]'.
INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateErrors,
    ::testing::Values(
        BadCase{"malformed", R"({"name": "Ship", "components": [)",
                "templates/Bad.json: malformed JSON: parse error at line 1"},
        BadCase{"not an object", R"([1, 2])", "templates/Bad.json: a template must be one JSON object"},
        BadCase{"unknown component",
                R"({"name": "Ship", "children": [{"name": "Gun", "components": [{"type": "Lazer"}]}]})",
                "templates/Bad.json: object 'Ship/Gun', field 'components[0].type': unknown component type 'Lazer'"},
        BadCase{"component without type", R"({"name": "Ship", "components": [{"ammo": 1}]})",
                "templates/Bad.json: object 'Ship', field 'components[0]': expected an object with a string \"type\""},
        BadCase{"string for a number", R"({"name": "Ship", "components": [{"type": "TestGun", "rate": "fast"}]})",
                "templates/Bad.json: object 'Ship', field 'TestGun.rate': expected a number, got a string \"fast\""},
        BadCase{"fraction for an integer", R"({"name": "Ship", "components": [{"type": "TestGun", "ammo": 2.5}]})",
                "templates/Bad.json: object 'Ship', field 'TestGun.ammo': expected an integer, got a number 2.5"},
        BadCase{"number for a bool", R"({"name": "Ship", "components": [{"type": "TestGun", "automatic": 1}]})",
                "templates/Bad.json: object 'Ship', field 'TestGun.automatic': expected true or false"},
        BadCase{"short vector", R"({"name": "Ship", "components": [{"type": "TestGun", "extra": [1, 2]}]})",
                "templates/Bad.json: object 'Ship', field 'TestGun.extra': expected an array of 4 numbers"},
        BadCase{"bad colour", R"({"name": "Ship", "components": [{"type": "TestGun", "tint": "#12"}]})",
                "templates/Bad.json: object 'Ship', field 'TestGun.tint': expected a colour"},
        BadCase{"wrong type deep in a list",
                R"({"name": "Ship", "children": [{"name": "Gun", "components": [{"type": "TestGun",
                    "waves": [{"count": 1}, {"count": "many"}]}]}]})",
                "templates/Bad.json: object 'Ship/Gun', field 'TestGun.waves[1].count': expected an integer"},
        BadCase{"record where a list belongs", R"({"name": "Ship", "components": [{"type": "TestGun", "waves": {}}]})",
                "templates/Bad.json: object 'Ship', field 'TestGun.waves': expected an array"},
        BadCase{"dangling reference",
                R"({"name": "Ship", "components": [{"type": "TestGun", "muzzle": "@Gun/Nozzle"}],
                    "children": [{"name": "Gun"}]})",
                "templates/Bad.json: object 'Ship', field 'TestGun.muzzle': dangling reference '@Gun/Nozzle': "
                "no object 'Gun/Nozzle' below the root 'Ship'"},
        BadCase{"reference to a missing component",
                R"({"name": "Ship", "components": [{"type": "TestGun", "mover": "@Gun"}], "children": [{"name": "Gun"}]})",
                "templates/Bad.json: object 'Ship', field 'TestGun.mover': dangling reference '@Gun': object 'Gun' has "
                "no TestMover"},
        BadCase{"reference of the wrong type",
                R"({"name": "Ship", "components": [{"type": "TestGun", "mover": "@:TestGun"}]})",
                "templates/Bad.json: object 'Ship', field 'TestGun.mover': dangling reference '@:TestGun': TestGun is "
                "not a TestMover"},
        BadCase{"reference without @", R"({"name": "Ship", "components": [{"type": "TestGun", "self": "Ship"}]})",
                "templates/Bad.json: object 'Ship', field 'TestGun.self': expected a reference \"@path\""},
        BadCase{"missing asset", R"({"name": "Ship", "components": [{"type": "TestGun", "bullet": "templates/Bulet"}]})",
                "templates/Bad.json: object 'Ship', field 'TestGun.bullet': asset 'templates/Bulet': no such file"},
        BadCase{"asset outside the folder",
                R"({"name": "Ship", "components": [{"type": "TestGun", "bullet": "../../etc/passwd"}]})",
                "templates/Bad.json: object 'Ship', field 'TestGun.bullet': asset '../../etc/passwd': '..' is not "
                "allowed"},
        BadCase{"unknown layer", R"({"name": "Ship", "layer": "Enemyy"})",
                "templates/Bad.json: object 'Ship', field 'layer': unknown layer 'Enemyy'"},
        BadCase{"layer out of range", R"({"name": "Ship", "layer": 40})",
                "templates/Bad.json: object 'Ship', field 'layer': expected a layer name or a number 0..31"},
        BadCase{"name not a string", R"({"name": "Ship", "children": [{"name": 3}]})",
                "templates/Bad.json: object 'Ship/children[0]', field 'name': expected a string"},
        BadCase{"children not a list", R"({"name": "Ship", "children": {"name": "Gun"}})",
                "templates/Bad.json: object 'Ship', field 'children': expected an array"},
        BadCase{"active not a bool", R"({"name": "Ship", "children": [{"name": "Gun", "active": "yes"}]})",
                "templates/Bad.json: object 'Ship/Gun', field 'active': expected true or false"}),
    [](const ::testing::TestParamInfo<BadCase>& i) {
        // Test names may hold only letters, digits and underscores, so "reference without @"
        // becomes "reference_without__".
        std::string n = i.param.what;
        // Taken by reference so that the copy is changed in place. The cast matters because
        // isalnum is undefined for negative char values.
        for (auto& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(TemplateTest, ErrorAfterObjectsExistLeavesNoHalfBuiltTree) {
    // The bad value sits in the last object, after the whole tree was created.
    LogCapture log;
    // Taken before loading, so A, B and C must all be gone again when the load fails on C.
    size_t before = World::Get().AllObjects().size();
    auto t = Template::FromJson(R"({"name": "A", "components": [{"type": "TestGun"}], "children": [
        {"name": "B", "components": [{"type": "TestMover"}]},
        {"name": "C", "components": [{"type": "TestMover", "speed": [1]}]}]})", "a.json");
    EXPECT_FALSE(t);
    EXPECT_EQ(World::Get().AllObjects().size(), before);
    EXPECT_TRUE(log.Contains("a.json: object 'A/C', field 'TestMover.speed'"));
    // A failed tree must not stay behind as a root in the template scene either. This also relies
    // on no other template being alive at this point.
    EXPECT_EQ(TemplateScene()->Roots().size(), 0u);
}

}  // namespace

namespace {
// An object has one transform. Listing a RectTransform must swap out the plain one that the object
// would otherwise have, and a copy must keep the derived type.
TEST_F(TemplateTest, DerivedTransformReplacesThePlainOneAndSurvivesCopying) {
    auto t = Template::FromJson(R"({"name": "Panel", "components": [{"type": "RectTransform", "sizeDelta": [100, 50]}],
        "children": [{"name": "Label"}]})", "ui.json");
    ASSERT_TRUE(t);
    GameObject* a = Instantiate(*t);
    // transform() returns the base type, so the cast is what shows which kind the object really
    // has.
    auto* rt = dynamic_cast<RectTransform*>(a->transform());
    ASSERT_TRUE(rt);
    EXPECT_EQ(rt->SizeDelta(), Vector2(100, 50));
    EXPECT_EQ(a->Components().size(), 1u);  // replaced, not added
    // The child must hang on the new transform; a link to the one that was replaced would fail
    // here.
    EXPECT_EQ(a->transform()->GetChild(0)->Parent(), rt);
    // Copies the live object this time, not the template, so the type and its sizeDelta must
    // survive a second way of copying.
    GameObject* b = Instantiate(a);
    ASSERT_TRUE(dynamic_cast<RectTransform*>(b->transform()));
    EXPECT_EQ(dynamic_cast<RectTransform*>(b->transform())->SizeDelta(), Vector2(100, 50));
}
}  // namespace

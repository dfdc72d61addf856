// Content binding a moment to a component's operation: loading, copying, calling, load errors.
#include "ContentFixture.h"

#include "platform/Methods.h"

using namespace sw;
using sw::test::ContentFixture;

namespace {

// Counts calls so a test can tell which copy and which component an Invoke reached. ResetCount
// only adds to its own counter and leaves bumps alone, so the two numbers can be checked
// independently after the same Invoke.
class TestCounter : public Behaviour {
    SW_COMPONENT(TestCounter)
public:
    int bumps = 0, resets = 0;
    void Bump() { ++bumps; }
    void ResetCount() { ++resets; }
};
SW_REGISTER_COMPONENT(TestCounter);
// The registered names are what a binding's "method" string is matched against, and they also
// appear in the load error. The error test below expects "TestCounter.Bump,
// TestCounter.ResetCount" side by side, so renaming either operation breaks that test as well as
// the bindings.
SW_REGISTER_METHOD(TestCounter, Bump);
SW_REGISTER_METHOD(TestCounter, ResetCount);

// Offers Bump through its base class.
class TestLoudCounter : public TestCounter {
    SW_COMPONENT(TestLoudCounter)
};
// No method is registered for this type. The "@./Loud" binding to Bump resolves through the
// registration made for TestCounter.
SW_REGISTER_COMPONENT(TestLoudCounter);

class TestTrigger : public Behaviour {
    SW_COMPONENT(TestTrigger)
public:
    // An action holds a list of bindings from content and can also take listeners from code, while
    // a MethodRef holds a single binding.
    SceneAction onFire;
    MethodRef single;
    void Fields(FieldVisitor& v) override {
        Behaviour::Fields(v);
        // The string given to the visitor is the JSON key, and it comes back in error fields such
        // as "TestTrigger.onFire[0].method".
        v("onFire", onFire);
        v("single", single);
    }
};
SW_REGISTER_COMPONENT(TestTrigger);

class MethodRefTest : public ContentFixture {};

TEST_F(MethodRefTest, AnActionCallsItsOperationsInOrderOnTheCopyItBelongsTo) {
    // The first binding names the component after the colon; the others name just the object, so
    // the component offering the operation has to be found there.
    auto t = Template::FromJson(R"({"name": "Boss", "components": [{"type": "TestTrigger",
        "onFire": [{"target": "@./Arm:TestCounter", "method": "Bump"},
                   {"target": "@./Arm", "method": "ResetCount"},
                   {"target": "@./Loud", "method": "Bump"}],
        "single": {"target": "@./Arm", "method": "Bump"}}],
      "children": [{"name": "Arm", "components": [{"type": "TestCounter"}]},
                   {"name": "Loud", "components": [{"type": "TestLoudCounter"}]}]})",
                                "templates/Boss.json");
    ASSERT_NE(t, nullptr);
    // Both copies exist before anything is invoked, so a call that went to the wrong copy would
    // show up in b.
    GameObject* a = Instantiate(*t);
    GameObject* b = Instantiate(*t);
    auto* trigger = a->GetComponent<TestTrigger>();
    std::vector<std::string> order;
    trigger->onFire.AddListener([&] { order.push_back("code"); });
    trigger->onFire.Invoke();
    trigger->single.Invoke();
    auto* arm = a->transform()->Find("Arm")->gameObject()->GetComponent<TestCounter>();
    // One bump comes from the first onFire entry and one from single. The second onFire entry
    // accounts for the one reset.
    EXPECT_EQ(arm->bumps, 2);
    EXPECT_EQ(arm->resets, 1);
    EXPECT_EQ(a->transform()->Find("Loud")->gameObject()->GetComponent<TestLoudCounter>()->bumps, 1);
    EXPECT_EQ(order, std::vector<std::string>{"code"});   // after the content's calls
    // The other copy's parts were not touched: the bindings were remapped onto each copy.
    EXPECT_EQ(b->transform()->Find("Arm")->gameObject()->GetComponent<TestCounter>()->bumps, 0);
    // A copy of a live object keeps its bindings too, and a gone target is skipped quietly.
    GameObject* c = Instantiate(a);
    // Two of the three onFire entries point at Arm. The bump on Loud, bound last, shows that
    // skipped entries do not end the list early.
    Destroy(c->transform()->Find("Arm")->gameObject());
    Frames(1);
    c->GetComponent<TestTrigger>()->onFire.Invoke();
    EXPECT_EQ(c->transform()->Find("Loud")->gameObject()->GetComponent<TestLoudCounter>()->bumps, 1);
}

TEST_F(MethodRefTest, ABindingToAMissingOperationIsALoadErrorNamingFileObjectAndField) {
    // action is the raw JSON value for onFire, field must equal the reported field exactly, and
    // says only has to occur somewhere in the message.
    struct Case { const char* action; const char* field; const char* says; };
    // The index in field is the zero-based position of the failing binding. In the third case
    // entry 0 is valid and entry 1 names a missing Leg, so the error is at onFire[1].target.
    const Case cases[] = {
        {R"([{"target": "@./Arm:TestCounter", "method": "Bmp"}])", "TestTrigger.onFire[0].method",
         "TestCounter offers no operation 'Bmp' (it offers: "},
        {R"([{"target": "@./Arm", "method": "Fly"}])", "TestTrigger.onFire[0].method",
         "no component of object 'Arm' offers an operation 'Fly'"},
        {R"([{"target": "@./Arm", "method": "Bump"}, {"target": "@./Leg", "method": "Bump"}])", "TestTrigger.onFire[1].target",
         "dangling reference '@./Leg'"},
        {R"([{"method": "Bump"}])", "TestTrigger.onFire[0].target", "needs a target"},
        {R"([{"target": "@./Arm"}])", "TestTrigger.onFire[0].method", "names no operation"},
    };
    for (const Case& c : cases) {
        std::string json = std::string(R"({"name": "Boss", "components": [{"type": "TestTrigger", "onFire": )") + c.action +
                           R"(}], "children": [{"name": "Arm", "components": [{"type": "TestCounter"}]}]})";
        // A fresh error for each case keeps values from an earlier failure from satisfying these
        // checks.
        LoadError err;
        auto t = Template::FromJson(json, "templates/Boss.json", &err);
        EXPECT_EQ(t, nullptr) << c.action;
        EXPECT_EQ(err.file, "templates/Boss.json");
        // The path names the object holding the trigger, even when the faulty operation was looked
        // up on Arm.
        EXPECT_EQ(err.objectPath, "Boss");
        EXPECT_EQ(err.field, c.field) << c.action;
        EXPECT_NE(err.message.find(c.says), std::string::npos) << err.ToString();
    }
    // The message lists what the target does offer.
    LoadError err;
    Template::FromJson(R"({"name": "B", "components": [{"type": "TestTrigger", "onFire": [{"target": "@./Arm", "method": "Bmp"}]}],
        "children": [{"name": "Arm", "components": [{"type": "TestCounter"}]}]})", "templates/B.json", &err);
    EXPECT_NE(err.message.find("TestCounter.Bump, TestCounter.ResetCount"), std::string::npos) << err.message;
}

TEST_F(MethodRefTest, AnOverrideOfAPlacedTemplateIsCheckedToo) {
    Write("templates/Arm.json", R"({"name": "Arm", "components": [{"type": "TestCounter"}]})");
    Write("templates/Boss.json", R"({"name": "Boss", "components": [{"type": "TestTrigger"}],
        "children": [{"place": "templates/Arm.json", "name": "Arm"}]})");
    LoadError err;
    // Level places Boss, which itself places Arm. The "@./Arm" in the override has to resolve from
    // B, inside the placed copy, to an object that came from a second file.
    auto bad = Template::FromJson(R"({"name": "Level", "children": [{"place": "templates/Boss.json", "name": "B",
        "set": {"TestTrigger": {"onFire": [{"target": "@./Arm", "method": "Bumpp"}]}}}]})",
                                  "templates/Level.json", &err);
    EXPECT_EQ(bad, nullptr);
    EXPECT_EQ(err.objectPath, "Level/B");
    // An error inside an override keeps its "set." prefix, which tells the author to look in the
    // placing file and not in Boss.json.
    EXPECT_EQ(err.field, "set.TestTrigger.onFire[0].method") << err.ToString();
    auto good = Template::FromJson(R"({"name": "Level", "children": [{"place": "templates/Boss.json", "name": "B",
        "set": {"TestTrigger": {"onFire": [{"target": "@./Arm", "method": "Bump"}]}}}]})",
                                   "templates/Level.json", &err);
    ASSERT_NE(good, nullptr) << err.ToString();
    GameObject* level = Instantiate(*good);
    level->transform()->Find("B")->gameObject()->GetComponent<TestTrigger>()->onFire.Invoke();
    EXPECT_EQ(level->transform()->Find("B/Arm")->gameObject()->GetComponent<TestCounter>()->bumps, 1);
}

TEST_F(MethodRefTest, BoundActionsAreWrittenBackAsTheyWereRead) {
    auto t = Template::FromJson(R"({"name": "Boss", "components": [{"type": "TestTrigger",
        "onFire": [{"target": "@./Arm", "method": "Bump"}]}],
      "children": [{"name": "Arm", "components": [{"type": "TestCounter"}]}]})",
                                "templates/Boss.json");
    ASSERT_NE(t, nullptr);
    Json out = TreeToJson(Instantiate(*t));
    Json action;
    // The component is found by type, so the order in which components are written does not
    // matter. If none matches, action stays empty and the size check stops the test before it is
    // indexed.
    for (auto& c : out["components"])
        if (c["type"] == "TestTrigger") action = c["onFire"];
    ASSERT_EQ(action.size(), 1u);
    EXPECT_EQ(action[0]["method"], "Bump");
    // Loading the written text again and invoking it proves more than comparing strings: the
    // written target must still resolve to the Arm of the new copy.
    auto again = Template::FromJson(out.dump(), "written.json");
    ASSERT_NE(again, nullptr);
    GameObject* copy = Instantiate(*again);
    copy->GetComponent<TestTrigger>()->onFire.Invoke();
    EXPECT_EQ(copy->transform()->Find("Arm")->gameObject()->GetComponent<TestCounter>()->bumps, 1);
}

}  // namespace

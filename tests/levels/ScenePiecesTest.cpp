// Template slots of a scene loading in the background have their pieces parsed on the loading
// frames, one a frame, so the frame the scene becomes active parses none; a scene loaded at once
// (or a slot made by a copy) parses its piece when it wakes, as before.
#include "levels/SceneSlots.h"
#include "platform/ContentFixture.h"
#include "platform/Template.h"

#include <algorithm>

using namespace sw;

namespace {

class ScenePiecesTest : public test::ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        for (const char* name : {"A", "B", "C"})
            Write(fmt::format("templates/{}.json", name),
                  fmt::format(R"({{"name": "Piece{}", "children": [{{"name": "Part"}}]}})", name));
        Write("scenes/Slotted.json", R"({"objects": [
            {"name": "SlotA", "components": [{"type": "TemplateSlot", "template": "templates/A.json"}]},
            {"name": "SlotB", "components": [{"type": "TemplateSlot", "template": "templates/B.json"}]},
            {"name": "SlotC", "components": [{"type": "TemplateSlot", "template": "templates/Missing.json",
                "fallback": "templates/C.json"}]},
            {"name": "Empty", "components": [{"type": "TemplateSlot"}]}]})");
    }
    static bool Parsed(const char* path) { return bool(Resources::Cached(std::string("template|") + path)); }
    static GameObject* SpawnedBy(const char* slot) {
        GameObject* go = GameObject::Find(slot);
        auto* s = go ? go->GetComponent<TemplateSlot>() : nullptr;
        return s ? s->Spawned() : nullptr;
    }
};

TEST_F(ScenePiecesTest, PiecesOfABackgroundLoadAreParsedOnTheLoadingFramesOneAFrame) {
    auto op = SceneManager::LoadSceneAsync("Slotted");
    const char* paths[] = {"templates/A.json", "templates/B.json", "templates/C.json"};
    std::vector<std::shared_ptr<Asset>> held(3);  // kept, so the unload after activation leaves them
    int frames = 0, parsedBeforeActivation = -1;
    while (!op->isDone() && frames < 30) {
        int before = int(std::count_if(held.begin(), held.end(), [](auto& h) { return bool(h); }));
        Frames(1);
        ++frames;
        if (op->isDone()) {
            parsedBeforeActivation = before;
            break;
        }
        EXPECT_FALSE(GameObject::Find("SlotA"));  // not active yet
        for (int i = 0; i < 3; ++i)
            if (!held[size_t(i)]) held[size_t(i)] = Resources::Cached(std::string("template|") + paths[i]);
        int now = int(std::count_if(held.begin(), held.end(), [](auto& h) { return bool(h); }));
        EXPECT_LE(now - before, 1) << "frame " << frames;
    }
    ASSERT_TRUE(op->isDone());
    EXPECT_EQ(parsedBeforeActivation, 3);
    for (int i = 0; i < 3; ++i)  // the activation frame spawned from them, parsing nothing again
        EXPECT_EQ(Resources::Cached(std::string("template|") + paths[i]), held[size_t(i)]) << paths[i];
    ASSERT_TRUE(SpawnedBy("SlotA"));
    EXPECT_EQ(SpawnedBy("SlotA")->Name(), "PieceA(Clone)");
    EXPECT_EQ(SpawnedBy("SlotB")->Name(), "PieceB(Clone)");
    EXPECT_EQ(SpawnedBy("SlotC")->Name(), "PieceC(Clone)");  // the fallback, the template being missing
    EXPECT_FALSE(SpawnedBy("Empty"));
    EXPECT_TRUE(GameObject::Find("SlotA/PieceA(Clone)/Part"));
}

TEST_F(ScenePiecesTest, ASceneLoadedAtOnceParsesItsPiecesWhenItWakes) {
    ASSERT_TRUE(SceneManager::LoadScene("Slotted"));
    ASSERT_TRUE(SpawnedBy("SlotA"));
    EXPECT_EQ(SpawnedBy("SlotC")->Name(), "PieceC(Clone)");
    // A copy of a slot spawns its own piece.
    GameObject* copy = Instantiate(GameObject::Find("SlotB"));
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->GetComponent<TemplateSlot>()->Spawned());
}

TEST_F(ScenePiecesTest, AHeldBackLoadIsPreparedBeforeItIsAllowedIn) {
    auto op = SceneManager::LoadSceneAsync("Slotted");
    op->allowSceneActivation = false;
    Frames(20);
    EXPECT_FALSE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);  // built and prepared, held back
    EXPECT_TRUE(Parsed("templates/A.json"));
    op->allowSceneActivation = true;
    Frames(1);
    ASSERT_TRUE(op->isDone());
    EXPECT_TRUE(SpawnedBy("SlotB"));
}

}  // namespace

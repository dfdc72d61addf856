// Spawning a level: the placed form of level 1 (waves of placements of the enemy templates)
// against the same level written out in full (every enemy with all its fields, references from
// the file's root), timed alternately in one loop.
//
// The full form is made from the placed one at start-up (TreeToJson of the loaded level, fields
// equal to the component's defaults left out, as the hand-written full files did), so both
// describe the same objects field for field.
//   LoadAndSpawn: parse the file, build the template, copy it into the world, destroy both.
//                 The enemy templates stay cached, as they do in the game after the first level.
//   Spawn:        copy an already loaded level (what the level loader does on every play).
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>

#include "platform/Engine.h"
#include "platform/Resources.h"
#include "platform/Template.h"

using namespace sw;

namespace {

constexpr const char* LEVEL = "templates/levels/Level1.json";

struct Forms {
    std::string placed, full;
};

// Drops the fields a fresh component of the same type already has.
void StripDefaults(Json& object, std::map<std::string, Json>& defaults) {
    for (Json& c : object["components"]) {
        std::string type = c["type"];
        auto it = defaults.find(type);
        if (it == defaults.end()) {
            Json d = Json::object();
            if (const ComponentInfo* info = ComponentRegistry::Find(type)) {
                GameObject* scratch = World::Get().CreateGameObject("Scratch", nullptr, /*construct=*/true);
                JsonWriter w(d);
                info->add(*scratch)->Fields(w);
                World::Get().DestroyImmediate(scratch);
            }
            it = defaults.emplace(type, std::move(d)).first;
        }
        for (auto& [key, value] : it->second.items())
            if (c.contains(key) && c[key] == value) c.erase(key);
    }
    if (object.contains("children"))
        for (Json& child : object["children"]) StripDefaults(child, defaults);
}

Forms ReadForms() {
    Forms f;
    f.placed = Resources::ReadText(LEVEL).value_or("");
    auto level = Resources::Load<Template>(LEVEL);
    if (!level) return f;
    Json full = TreeToJson(const_cast<GameObject*>(level->Prototype()));
    std::map<std::string, Json> defaults;
    StripDefaults(full, defaults);
    f.full = full.dump(1);
    return f;
}

// Copies are made under an inactive holder: the level is built but nothing in it wakes up, so
// the figure is the construction alone (no game services are needed).
struct Holder {
    GameObject* go;
    Holder() : go(GameObject::Create("Holder")) { go->SetActive(false); }
};

double Micros(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

void BM_LevelSpawn_LoadAndSpawn(benchmark::State& state) {
    World::Reset();
    Forms forms = ReadForms();
    if (forms.placed.empty() || forms.full.empty()) {
        state.SkipWithError("level 1 does not load");
        return;
    }
    Holder holder;
    std::chrono::steady_clock::duration placed{}, full{};
    auto once = [&](const std::string& text, std::chrono::steady_clock::duration& total) {
        auto start = std::chrono::steady_clock::now();
        auto t = Template::FromJson(text, LEVEL);
        GameObject* copy = t ? Instantiate(*t, holder.go->transform()) : nullptr;
        if (copy) World::Get().DestroyImmediate(copy);
        t.reset();
        total += std::chrono::steady_clock::now() - start;
        benchmark::DoNotOptimize(copy);
    };
    for (auto _ : state) {
        once(forms.full, full);
        once(forms.placed, placed);
    }
    double n = double(state.iterations());
    state.counters["full_us"] = Micros(full) / n;
    state.counters["placed_us"] = Micros(placed) / n;
    state.counters["placed_x_full"] = Micros(placed) / Micros(full);
    state.counters["full_bytes"] = double(forms.full.size());
    state.counters["placed_bytes"] = double(forms.placed.size());
    World::Reset();
}
BENCHMARK(BM_LevelSpawn_LoadAndSpawn)->Unit(benchmark::kMicrosecond);

void BM_LevelSpawn_Spawn(benchmark::State& state) {
    World::Reset();
    Forms forms = ReadForms();
    auto placedT = Template::FromJson(forms.placed, LEVEL);
    auto fullT = Template::FromJson(forms.full, LEVEL);
    if (!placedT || !fullT) {
        state.SkipWithError("level 1 does not load");
        return;
    }
    Holder holder;
    std::chrono::steady_clock::duration placed{}, full{};
    auto once = [&](const Template& t, std::chrono::steady_clock::duration& total) {
        auto start = std::chrono::steady_clock::now();
        GameObject* copy = Instantiate(t, holder.go->transform());
        if (copy) World::Get().DestroyImmediate(copy);
        total += std::chrono::steady_clock::now() - start;
        benchmark::DoNotOptimize(copy);
    };
    for (auto _ : state) {
        once(*fullT, full);
        once(*placedT, placed);
    }
    double n = double(state.iterations());
    state.counters["full_us"] = Micros(full) / n;
    state.counters["placed_us"] = Micros(placed) / n;
    state.counters["placed_x_full"] = Micros(placed) / Micros(full);
    placedT.reset();
    fullT.reset();
    World::Reset();
}
BENCHMARK(BM_LevelSpawn_Spawn)->Unit(benchmark::kMicrosecond);

}  // namespace

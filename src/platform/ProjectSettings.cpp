/*
 * Keeps one process-wide settings record, created on first use and filled from JSON text. Data()
 * and Tags() call EnsureLoaded(), which reads the asset only when nothing is loaded yet or the
 * asset root differs from the remembered one. Parsing fills the record in order: whole document,
 * layer names, then tags, with the first error ending the work.
 */
#include "platform/ProjectSettings.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace sw {

namespace {
struct Settings {
    std::string loadedRoot;
    bool loaded = false;
    Json data = Json::object();
    std::vector<std::string> tags;
};
const std::vector<std::string>& BuiltInTags() {
    static const std::vector<std::string> t{"Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player",
                                            "GameController"};
    return t;
}
Settings& S() {
    // The initializer runs once, so the built-in tags are present even before a load.
    static Settings s = [] {
        Settings x;
        x.tags = BuiltInTags();
        return x;
    }();
    return s;
}
}  // namespace

void ProjectSettings::EnsureLoaded() {
    auto& s = S();
    if (s.loaded && s.loadedRoot == Resources::AssetRoot()) return;
    // Marked before reading, so a missing or bad file is not read and reported again on every call
    // while the root stays the same.
    s.loaded = true;
    s.loadedRoot = Resources::AssetRoot();
    if (auto text = Resources::ReadText(PATH, /*logMissing=*/false)) LoadFromText(*text, PATH);
}

bool ProjectSettings::LoadFromText(std::string_view text, const std::string& file) {
    auto& s = S();
    s.loaded = true;
    LoadError err;
    Json j = ParseJson(text, file, err);
    if (err.Empty() && !j.is_object()) err = {file, "", "", "expected a JSON object"};
    if (err.Empty()) {
        // Stored before the sections are checked: a bad layer entry makes the load return false,
        // yet Data() already gives the new document.
        s.data = j;
        s.tags = BuiltInTags();
        if (auto it = j.find("layers"); it != j.end()) {
            if (!it->is_object()) {
                err = {file, "", "layers", "expected an object of layer names to numbers 0..31"};
            } else {
                for (auto& [name, index] : it->items()) {
                    // The range is tested in 64 bits before narrowing to int; 4294967304 cast
                    // first would typically wrap to 8 and pass.
                    if (!index.is_number_integer() || index.get<int64_t>() < 0 || index.get<int64_t>() >= Layers::COUNT) {
                        err = {file, "", "layers." + name, "expected a layer number 0..31, got " + index.dump()};
                        break;
                    }
                    Layers::Define(int(index.get<int64_t>()), name);
                }
            }
        }
        // Skipped after a layer error, leaving just the built-in tags.
        if (auto it = j.find("tags"); err.Empty() && it != j.end()) {
            if (!it->is_array()) {
                err = {file, "", "tags", "expected an array of tag names"};
            } else {
                for (size_t i = 0; i < it->size(); ++i) {
                    const Json& t = (*it)[i];
                    if (!t.is_string()) {
                        err = {file, "", "tags[" + std::to_string(i) + "]", "expected a string, got " + t.dump()};
                        break;
                    }
                    // Repeats are dropped, so listing "Player" adds nothing to the built-in entry.
                    if (!IsTagDefined(t.get<std::string>())) s.tags.push_back(t.get<std::string>());
                }
            }
        }
    }
    if (!err.Empty()) {
        Log::Error("{}", err.ToString());
        return false;
    }
    return true;
}

const Json& ProjectSettings::Data() {
    EnsureLoaded();
    return S().data;
}

const std::vector<std::string>& ProjectSettings::Tags() {
    EnsureLoaded();
    return S().tags;
}

bool ProjectSettings::IsTagDefined(std::string_view tag) {
    auto& t = S().tags;
    return std::find(t.begin(), t.end(), tag) != t.end();
}

}  // namespace sw

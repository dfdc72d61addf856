#include "platform/SortingLayers.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/Log.h"

namespace sw {
namespace {
std::vector<std::string>& Current() {
    static std::vector<std::string> names = SortingLayers::Defaults();
    return names;
}
uint64_t gVersion = 1;
}  // namespace

uint64_t SortingLayers::Version() { return gVersion; }

const std::vector<std::string>& SortingLayers::Defaults() {
    static const std::vector<std::string> d{"Background", "Default", "Enemy", "Player", "Bullet", "Effect", "Foreground"};
    return d;
}

const std::vector<std::string>& SortingLayers::Names() { return Current(); }

void SortingLayers::Define(std::vector<std::string> names) {
    Current() = names.empty() ? Defaults() : std::move(names);
    ++gVersion;
}

int SortingLayers::IndexOf(std::string_view name) {
    auto& n = Current();
    for (size_t i = 0; i < n.size(); ++i)
        if (n[i] == name) return int(i);
    return -1;
}

bool SortingLayers::LoadProjectSettings(const std::string& filePath) {
    std::ifstream in(filePath);
    if (!in) return false;
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error("{}: not a JSON object; sorting layers keep their defaults", filePath);
        return false;
    }
    auto it = j.find("sortingLayers");
    if (it == j.end()) return false;
    std::vector<std::string> names;
    if (!it->is_array()) {
        Log::Error("{}: field 'sortingLayers' must be a list of names", filePath);
        return false;
    }
    for (auto& e : *it) {
        if (!e.is_string() || e.get<std::string>().empty()) {
            Log::Error("{}: field 'sortingLayers' must hold non-empty names", filePath);
            return false;
        }
        names.push_back(e.get<std::string>());
    }
    Define(std::move(names));
    return true;
}

}  // namespace sw

/*
 * Keeps one process-wide list of layer names, whose positions are the drawing order, and a version
 * number that rises with each replacement. Names and IndexOf call Sync first, which applies the
 * project settings again when the asset root has changed. A non-empty Define pins the list and
 * stops that until an empty Define releases it.
 */
#include "platform/SortingLayers.h"

#include "platform/Log.h"
#include "platform/ProjectSettings.h"
#include "platform/Resources.h"

namespace sw {
namespace {
struct State {
    std::vector<std::string> names = SortingLayers::Defaults();
    bool fromCode = false;      // Define'd: the settings file is not followed
    std::string syncedRoot;     // asset root whose settings were applied
    uint64_t version = 1;
};
State& S() {
    static State s;
    return s;
}
void Set(std::vector<std::string> names) {
    S().names = std::move(names);
    ++S().version;
}
}  // namespace

const std::vector<std::string>& SortingLayers::Defaults() {
    static const std::vector<std::string> d{"Background", "Default", "Enemy", "Player", "Bullet", "Effect", "Foreground"};
    return d;
}

// Does not sync, so a changed asset root shows here only after Sync has run, directly or through
// Names or IndexOf.
uint64_t SortingLayers::Version() { return S().version; }

const std::vector<std::string>& SortingLayers::Names() {
    Sync();
    return S().names;
}

void SortingLayers::Define(std::vector<std::string> names) {
    auto& s = S();
    s.fromCode = !names.empty();
    s.syncedRoot.clear();
    Set(names.empty() ? Defaults() : std::move(names));
}

int SortingLayers::IndexOf(std::string_view name) {
    Sync();
    auto& n = S().names;
    // If a name is listed twice, the first position wins.
    for (size_t i = 0; i < n.size(); ++i)
        if (n[i] == name) return int(i);
    return -1;
}

void SortingLayers::Sync() {
    auto& s = S();
    if (s.fromCode || s.syncedRoot == Resources::AssetRoot()) return;
    // Recorded before reading, so a bad list is reported once per root change and not on each
    // lookup.
    s.syncedRoot = Resources::AssetRoot();
    ProjectSettings::EnsureLoaded();
    // Names from the previous root must not linger; the comparison avoids raising the version when
    // the defaults already apply.
    if (!FromSettings(ProjectSettings::Data(), ProjectSettings::PATH) && s.names != Defaults()) Set(Defaults());
}

bool SortingLayers::FromSettings(const Json& settings, const std::string& file) {
    if (!settings.is_object()) return false;
    auto it = settings.find("sortingLayers");
    if (it == settings.end()) return false;
    std::vector<std::string> names;
    if (!it->is_array()) {
        Log::Error("{}: field 'sortingLayers' must be a list of names", file);
        return false;
    }
    for (auto& e : *it) {
        if (!e.is_string() || e.get<std::string>().empty()) {
            Log::Error("{}: field 'sortingLayers' must hold non-empty names, got {}", file, e.dump());
            return false;
        }
        // Collected in a local list, so a bad later entry leaves the current one intact.
        names.push_back(e.get<std::string>());
    }
    Set(std::move(names));
    return true;
}

}  // namespace sw

#pragma once
// Named sorting layers of world drawing, back to front. The list comes from the project settings
// ("sortingLayers" in settings/project.json) or defaults to
// Background, Default, Enemy, Player, Bullet, Effect, Foreground.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sw {

class SortingLayers {
public:
    static const std::vector<std::string>& Names();
    static void Define(std::vector<std::string> names);  // empty list restores the defaults
    // Index back to front; -1 for an unknown name.
    static int IndexOf(std::string_view name);
    // Reads "sortingLayers" from a project settings file. A missing file or key keeps the
    // current list; a malformed one logs an error naming the file and keeps it too.
    static bool LoadProjectSettings(const std::string& filePath);
    static const std::vector<std::string>& Defaults();
    // Changes on every Define, so holders of resolved indices know to resolve again.
    static uint64_t Version();
};

}  // namespace sw

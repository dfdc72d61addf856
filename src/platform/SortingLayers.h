#pragma once
// Named sorting layers of world drawing, back to front. The list comes from the project settings
// ("sortingLayers" in settings/project.json, an array of names) or defaults to
// Background, Default, Enemy, Player, Bullet, Effect, Foreground.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Serialize.h"

namespace sw {

class SortingLayers {
public:
    static const std::vector<std::string>& Names();
    // Sets the list from code (tests, tools); an empty list goes back to the project settings.
    static void Define(std::vector<std::string> names);
    // Index back to front; -1 for an unknown name.
    static int IndexOf(std::string_view name);
    // Takes "sortingLayers" from a parsed project settings object. A missing key keeps the
    // defaults; a malformed one logs an error naming the file and keeps the current list.
    static bool FromSettings(const Json& settings, const std::string& file);
    // Follows the project settings of the current asset root (cheap when nothing changed).
    static void Sync();
    static const std::vector<std::string>& Defaults();
    // Changes whenever the list changes, so holders of resolved indices know to resolve again.
    static uint64_t Version();
};

}  // namespace sw

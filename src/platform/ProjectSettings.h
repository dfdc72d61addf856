#pragma once
// The project settings asset (settings/project.json under the asset root): layer names, tags and
// whatever other engine parts keep there (the physics layer matrix reads Data()).
//
//   { "layers": { "Player": 8, "Enemy": 9 }, "tags": ["Bullet", "EnemyBullet"], ... }
//
// A missing file leaves the defaults (the built-in layers and tags); a bad one is reported once
// with file and field, and whatever was valid before the error is kept.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Serialize.h"

namespace sw {

class ProjectSettings {
public:
    static constexpr const char* PATH = "settings/project.json";
    // Loads the file from the current asset root (again, if the root changed since).
    static void EnsureLoaded();
    // Loads from JSON text (tests, tools); false on error (logged).
    static bool LoadFromText(std::string_view text, const std::string& file = PATH);
    // The whole parsed file (an empty object when there is none).
    static const Json& Data();
    static const std::vector<std::string>& Tags();   // built-in tags first
    static bool IsTagDefined(std::string_view tag);
};

}  // namespace sw

#pragma once
// The level list: template paths of the levels in order (level 1 first) and the tutorial level.
#include <string>
#include <vector>

#include "platform/Fields.h"

namespace sw {

struct LevelData {
    std::vector<std::string> Levels;  // template paths
    std::string tutoLevel;

    void Fields(FieldVisitor& v) {
        v("Levels", Levels);
        v("tutoLevel", tutoLevel);
    }
    int Count() const { return int(Levels.size()); }
    // The entry for level id (1-based), clamped into the list; empty for an empty list.
    const std::string& GetLevel(int id) const;
    const std::string& GetTutoLevel() const { return tutoLevel; }
};

}  // namespace sw

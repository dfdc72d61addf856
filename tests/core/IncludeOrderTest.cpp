// The game folders form one order, and each folder includes only the folders to its left (and
// the engine):
//
//   core → audio, services → projectiles → combat → enemies → player → bosses → powerups → levels
//        → bot → ui → home → app
//
// audio and services stand side by side and do not include each other; the engine includes no
// game folder; app, the composition root, may include any. A lower folder that must reach a
// higher one does so through an interface in core. A game header is included with quotes and its
// folder, never with angle brackets (which hide it among the system's headers) nor through ".."
// (which hides the folder it comes from). This test reads every file under src/.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int ENGINE = -1;
const std::map<std::string, int>& FolderRanks() {
    static const std::map<std::string, int> ranks = {
        {"platform", ENGINE}, {"core", 0},    {"audio", 1},  {"services", 1}, {"projectiles", 2},
        {"combat", 3},        {"enemies", 4}, {"player", 5}, {"bosses", 6},   {"powerups", 7},
        {"levels", 8},        {"bot", 9},     {"ui", 10},    {"home", 11},    {"app", 12},
    };
    return ranks;
}

std::optional<int> RankOf(const std::string& folder) {
    auto it = FolderRanks().find(folder);
    if (it == FolderRanks().end()) return std::nullopt;
    return it->second;
}

// Whether a file in folder `from` may include a header of folder `to` (both known folders).
bool MayInclude(const std::string& from, const std::string& to) {
    if (from == to || to == "platform") return true;
    int f = *RankOf(from), t = *RankOf(to);
    if (f == ENGINE) return false;
    if (from == "app") return true;
    return t < f;
}

std::string AllowedFor(const std::string& from) {
    if (from == "platform") return "platform";
    std::string list;
    for (auto& [name, rank] : FolderRanks())
        if (name != from && name != "platform" && MayInclude(from, name)) list += name + ", ";
    return list.empty() ? "its own folder and platform" : list + "its own folder and platform";
}

struct Include {
    int line;
    std::string target;  // as written: "folder/File.h"
    bool angle;          // written <...> rather than "..."
};

// `#include "..."` and `#include <...>` lines, with any spacing around '#' and 'include'.
std::vector<Include> IncludesOf(const fs::path& file) {
    std::vector<Include> out;
    std::ifstream in(file);
    std::string text;
    for (int n = 1; std::getline(in, text); ++n) {
        size_t i = text.find_first_not_of(" \t");
        if (i == std::string::npos || text[i] != '#') continue;
        i = text.find_first_not_of(" \t", i + 1);
        if (i == std::string::npos || text.compare(i, 7, "include") != 0) continue;
        i = text.find_first_not_of(" \t", i + 7);
        if (i == std::string::npos || (text[i] != '"' && text[i] != '<')) continue;
        bool angle = text[i] == '<';
        size_t end = text.find(angle ? '>' : '"', i + 1);
        if (end != std::string::npos) out.push_back({n, text.substr(i + 1, end - i - 1), angle});
    }
    return out;
}

bool GoesThroughParent(const std::string& path) {
    for (const auto& part : fs::path(path)) if (part == "..") return true;
    return false;
}

// Every include against the order under `srcRoot`, one line each, naming the file and include.
std::vector<std::string> IncludesAgainstTheOrder(const fs::path& srcRoot) {
    std::vector<std::string> faults;
    for (auto& entry : fs::recursive_directory_iterator(srcRoot)) {
        if (!entry.is_regular_file()) continue;
        std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".hpp" && ext != ".cpp" && ext != ".inl") continue;
        fs::path rel = fs::relative(entry.path(), srcRoot);
        std::string from = rel.begin()->string();
        if (from == rel.string()) continue;  // a file directly under src/
        std::string shown = "src/" + rel.generic_string();
        if (!RankOf(from)) {
            faults.push_back(shown + ": folder '" + from + "' has no place in the order of game folders");
            continue;
        }
        for (const Include& inc : IncludesOf(entry.path())) {
            std::string where = shown + ":" + std::to_string(inc.line) + " includes " + (inc.angle ? "<" : "\"") +
                                inc.target + (inc.angle ? ">" : "\"");
            if (GoesThroughParent(inc.target)) {
                faults.push_back(where + " through '..': name the header by its folder, \"folder/File.h\"");
                continue;
            }
            size_t slash = inc.target.find('/');
            if (slash == std::string::npos) continue;  // beside the including file, or a system header
            std::string to = inc.target.substr(0, slash);
            if (!RankOf(to)) continue;  // not a source folder (a library's path)
            if (inc.angle) {
                faults.push_back(where + " with angle brackets: a game header is included with quotes, \"" +
                                 inc.target + "\"");
                continue;
            }
            if (MayInclude(from, to)) continue;
            faults.push_back(where + " but " + from + " may include only " + AllowedFor(from));
        }
    }
    std::sort(faults.begin(), faults.end());
    return faults;
}

TEST(IncludeOrder, NoFileUnderSrcIncludesAgainstTheOrder) {
    fs::path src = fs::path(SW_SOURCE_DIR) / "src";
    ASSERT_TRUE(fs::is_directory(src)) << src;
    std::vector<std::string> faults = IncludesAgainstTheOrder(src);
    std::string report;
    for (auto& f : faults) report += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << "includes against the order of game folders:" << report;
}

TEST(IncludeOrder, RuleFollowsTheOrderOfFolders) {
    struct Case { const char* from; const char* to; bool allowed; };
    const Case cases[] = {
        {"core", "platform", true},      {"core", "audio", false},       {"core", "services", false},
        {"audio", "core", true},         {"audio", "services", false},   {"services", "audio", false},
        {"projectiles", "audio", true},  {"enemies", "projectiles", true}, {"enemies", "player", false},
        {"player", "enemies", true},     {"player", "ui", false},        {"bosses", "player", true},
        {"powerups", "levels", false},   {"levels", "powerups", true},   {"levels", "ui", false},
        {"ui", "levels", true},          {"home", "ui", true},           {"ui", "home", false},
        {"app", "home", true},           {"home", "app", false},         {"platform", "core", false},
        {"combat", "projectiles", true}, {"combat", "enemies", false},   {"enemies", "combat", true},
        {"projectiles", "combat", false}, {"bot", "levels", true},       {"levels", "bot", false},
        {"ui", "bot", true},             {"bot", "ui", false},
    };
    for (const Case& c : cases) EXPECT_EQ(MayInclude(c.from, c.to), c.allowed) << c.from << " -> " << c.to;
}

// A tree with one include against the order and one allowed: the report names the file, the line
// and the include.
TEST(IncludeOrder, ReportNamesFileLineAndInclude) {
    fs::path root = fs::temp_directory_path() / ("sw_include_order_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "enemies");
    fs::create_directories(root / "player");
    std::ofstream(root / "enemies" / "Enemy.cpp") << "#include \"enemies/Enemy.h\"\n"
                                                     "#include \"core/GameLinks.h\"\n"
                                                     "  #  include \"player/Player.h\"\n";
    std::ofstream(root / "player" / "Player.cpp") << "#include \"combat/KillableObject.h\"\n"
                                                     "#include <vector>\n"
                                                     "#include <nlohmann/json.hpp>\n";
    std::vector<std::string> faults = IncludesAgainstTheOrder(root);
    fs::remove_all(root);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("src/enemies/Enemy.cpp:3 includes \"player/Player.h\""), std::string::npos) << faults[0];
}

// Angle brackets and ".." hide where a game header comes from: each is a fault even when the
// folder it reaches would be allowed.
TEST(IncludeOrder, AngleBracketsAndParentPathsAreFaults) {
    fs::path root = fs::temp_directory_path() / ("sw_include_forms_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "player");
    std::ofstream(root / "player" / "Ship.cpp") << "#include <combat/KillableObject.h>\n"
                                                   "#include \"../ui/Widgets.h\"\n"
                                                   "#include \"core/../player/Player.h\"\n"
                                                   "#include <platform/Engine.h>\n";
    std::vector<std::string> faults = IncludesAgainstTheOrder(root);
    fs::remove_all(root);
    ASSERT_EQ(faults.size(), 4u);
    EXPECT_NE(faults[0].find("Ship.cpp:1 includes <combat/KillableObject.h> with angle brackets"), std::string::npos) << faults[0];
    EXPECT_NE(faults[1].find("Ship.cpp:2 includes \"../ui/Widgets.h\" through '..'"), std::string::npos) << faults[1];
    EXPECT_NE(faults[2].find("Ship.cpp:3 includes \"core/../player/Player.h\" through '..'"), std::string::npos) << faults[2];
    EXPECT_NE(faults[3].find("Ship.cpp:4 includes <platform/Engine.h> with angle brackets"), std::string::npos) << faults[3];
}

}  // namespace

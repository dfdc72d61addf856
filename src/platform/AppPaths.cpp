/*
 * Picks the data directory: a non-empty one that was set wins at each call, otherwise a fallback
 * worked out from the environment at the first DataDir call and kept.
 */
#include "platform/AppPaths.h"

#include <cstdlib>

namespace sw {

namespace {
std::string& Override() {
    static std::string d;
    return d;
}
}  // namespace

void AppPaths::SetDataDir(std::string dir) { Override() = std::move(dir); }

const std::string& AppPaths::DataDir() {
    static const std::string fallback = [] {
        // A variable set to an empty string counts as unset.
        if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/starwarden";
        if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/starwarden";
        return std::string("starwarden-data");
    }();
    return Override().empty() ? fallback : Override();
}

}  // namespace sw

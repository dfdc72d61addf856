/*
 * Keeps the asset root in one static string and joins relative paths onto it after a check of the
 * text alone; the disk is not consulted, so a resolved path need not exist.
 */
#include "platform/AssetPaths.h"

namespace sw {
namespace {
std::string& RootRef() {
#ifdef SW_ASSET_DIR
    static std::string root = SW_ASSET_DIR;
#else
    static std::string root = "assets";
#endif
    return root;
}
}  // namespace

const std::string& AssetPaths::Root() { return RootRef(); }

void AssetPaths::SetRoot(std::string root) {
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    RootRef() = std::move(root);
}

std::string AssetPaths::Resolve(std::string_view rel) {
    if (rel.empty() || rel.front() == '/' || rel.find('\\') != std::string_view::npos ||
        rel.find('\0') != std::string_view::npos)
        return {};
    // Refuse any ".." segment.
    size_t start = 0;
    // Whole segments are compared: "a/../b" is refused, while "a..b" passes.
    while (start <= rel.size()) {
        size_t end = rel.find('/', start);
        if (end == std::string_view::npos) end = rel.size();
        if (rel.substr(start, end - start) == "..") return {};
        start = end + 1;
    }
    return RootRef() + "/" + std::string(rel);
}

}  // namespace sw

#pragma once
// Where content files live. Paths in content (sprites, settings) are relative to the asset root
// and may not leave it: absolute paths and ".." segments are refused, so a template cannot make
// the game read arbitrary files.
#include <string>
#include <string_view>

namespace sw {

class AssetPaths {
public:
    static const std::string& Root();          // SW_ASSET_DIR unless set
    static void SetRoot(std::string root);
    // Full file path for a relative asset path; empty when the path is refused.
    static std::string Resolve(std::string_view relative);
};

}  // namespace sw

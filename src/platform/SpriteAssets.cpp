/*
 * Works out how large an SVG drawing is from the opening svg tag of its file alone.
 * NaturalPixelSize looks the path up in a shared map and on a miss reads the head of the file and
 * hands it to ParseSize, which prefers width and height and falls back on the viewBox. Failures
 * are stored as {0, 0} too, so a file that appears later is noticed only after ClearCache.
 */
#include "platform/SpriteAssets.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "platform/Resources.h"

namespace sw {
namespace {

std::unordered_map<std::string, Vector2>& Cache() {
    static std::unordered_map<std::string, Vector2> c;
    return c;
}

// Value of attribute `name` inside the tag text, or empty.
std::string Attribute(const std::string& tag, const char* name) {
    // The leading space keeps "width" from matching inside "stroke-width", and is why ParseSize
    // turns line breaks and tabs into spaces first.
    std::string key = std::string(" ") + name + "=";
    size_t at = 0;
    while ((at = tag.find(key, at)) != std::string::npos) {
        size_t q = at + key.size();
        if (q < tag.size() && (tag[q] == '"' || tag[q] == '\'')) {
            size_t end = tag.find(tag[q], q + 1);
            if (end == std::string::npos) return {};
            return tag.substr(q + 1, end - q - 1);
        }
        at = q;
    }
    return {};
}

// A length in px (plain number or "px"); 0 for percentages or other units we do not map.
float Length(const std::string& s) {
    if (s.empty()) return 0;
    char* end = nullptr;
    float v = std::strtof(s.c_str(), &end);
    std::string unit(end ? end : "");
    // "64" and "64px" both give 64, while "50%" leaves the unit "%" and gives 0, which ParseSize
    // treats like an absent attribute.
    if (unit.empty() || unit == "px") return v > 0 ? v : 0;
    return 0;
}

}  // namespace

Vector2 SpriteAssets::ParseSize(const std::string& text) {
    // Accept whitespace of any kind between attributes by normalising it to spaces.
    size_t open = text.find("<svg");
    if (open == std::string::npos) return {0, 0};
    size_t close = text.find('>', open);
    if (close == std::string::npos) return {0, 0};
    std::string tag = text.substr(open, close - open);
    for (char& c : tag)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    float w = Length(Attribute(tag, "width"));
    float h = Length(Attribute(tag, "height"));
    if (w > 0 && h > 0) return {w, h};
    std::istringstream vb(Attribute(tag, "viewBox"));
    float x = 0, y = 0, vw = 0, vh = 0;
    std::string token;
    std::vector<float> nums;
    while (vb >> token) {
        for (char& c : token)
            if (c == ',') c = ' ';
        std::istringstream t(token);
        float f;
        while (t >> f) nums.push_back(f);
    }
    if (nums.size() == 4) { x = nums[0]; y = nums[1]; vw = nums[2]; vh = nums[3]; }
    (void)x; (void)y;
    if (vw > 0 && vh > 0) {
        // With width 50 and viewBox "0 0 200 100" the height becomes 50 * 100 / 200 = 25, which
        // keeps the drawing's proportions.
        if (w > 0) return {w, w * vh / vw};
        if (h > 0) return {h * vw / vh, h};
        return {vw, vh};
    }
    return {0, 0};
}

Vector2 SpriteAssets::NaturalPixelSize(const std::string& assetPath) {
    auto& c = Cache();
    if (auto it = c.find(assetPath); it != c.end()) return it->second;
    Vector2 size{0, 0};
    std::string file = Resources::Resolve(assetPath);
    if (!file.empty()) {
        std::ifstream in(file, std::ios::binary);
        if (in) {
            std::string head(4096, '\0');
            in.read(head.data(), std::streamsize(head.size()));
            // Cut to what was really read, so no padding zeros reach ParseSize. A tag that ends
            // beyond these 4096 bytes has no '>' here and gives {0, 0}.
            head.resize(size_t(in.gcount()));
            size = ParseSize(head);
        }
    }
    c.emplace(assetPath, size);
    return size;
}

void SpriteAssets::ClearCache() { Cache().clear(); }

}  // namespace sw

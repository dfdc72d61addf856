#pragma once
// Facts about SVG sprite files that world code needs without a renderer (sizes for bounds).
// An SVG's own width and height are in SVG pixels; SVG_PIXELS_PER_UNIT of them make one world
// unit, so a 100 × 100 drawing is a 1 × 1 sprite.
#include <string>

#include "platform/Math.h"

namespace sw {

class SpriteAssets {
public:
    static constexpr float SVG_PIXELS_PER_UNIT = 100.0f;
    // Width and height in SVG pixels from the root element (width/height, else the viewBox);
    // {0, 0} for a missing or unreadable file. Cached by path.
    static Vector2 NaturalPixelSize(const std::string& assetPath);
    static Vector2 NaturalWorldSize(const std::string& assetPath) { return NaturalPixelSize(assetPath) / SVG_PIXELS_PER_UNIT; }
    // Parses the root element of SVG text (exposed for tests).
    static Vector2 ParseSize(const std::string& svgText);
    static void ClearCache();
};

}  // namespace sw

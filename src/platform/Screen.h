#pragma once
// The drawable area in pixels, set by the window or headless backend (portrait 540x960 by default).
#include <algorithm>

#include "platform/Math.h"

namespace sw {

// How far each edge of the screen is covered by a notch, a camera cut-out, rounded corners or
// the system's gesture bar, in pixels. Interface elements that must be seen or touched stay
// inside; backdrops may run under.
struct ScreenInsets {
    float top = 0, right = 0, bottom = 0, left = 0;
    bool operator==(const ScreenInsets&) const = default;
};

struct Screen {
    static inline int width = 540;
    static inline int height = 960;
    static inline float dpi = 160;
    // Of the logical screen (what the letterbox bars already keep clear is not counted again).
    static inline ScreenInsets safeInsets;

    // The part of the screen outside every inset: pixels, bottom-left origin (as touches).
    static Rect SafeArea() {
        float w = float(width), h = float(height);
        float l = std::clamp(safeInsets.left, 0.0f, w), r = std::clamp(safeInsets.right, 0.0f, w - l);
        float b = std::clamp(safeInsets.bottom, 0.0f, h), t = std::clamp(safeInsets.top, 0.0f, h - b);
        return {l, b, w - l - r, h - b - t};
    }
};

}  // namespace sw

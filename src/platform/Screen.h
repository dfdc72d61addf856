#pragma once
// The drawable area in pixels, set by the window or headless backend (portrait 540x960 by default).
namespace sw {
struct Screen {
    static inline int width = 540;
    static inline int height = 960;
    static inline float dpi = 160;
};
}  // namespace sw

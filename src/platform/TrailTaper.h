#pragma once
// A trail that runs straight (a bullet flying in a line) is a tapered quad: its width and colour
// change evenly from the head to the tail. Such a trail is drawn as one blit of a baked picture
// of that quad instead of a ribbon of blended triangles, which the software renderer draws
// slowly (a temporary surface and per-pixel divisions for every triangle). The pictures are
// cached by their pixel geometry and colours and dropped when they go unused for a while.
#include <cstdint>
#include <vector>

#include "platform/Math.h"
#include "platform/Painter.h"

namespace sw {

struct TrailTaper {
    Vector2 head, tail;          // target pixels
    float headWidth = 0, tailWidth = 0;   // pixels
    Color headColor, tailColor;

    // The taper a ribbon's points (target pixels, head first) lie on, when every point sits on
    // the line from the head to the tail and its width and colour are those of the taper there;
    // false for a trail that bends or changes unevenly (it is drawn as a ribbon).
    static bool Fit(const std::vector<Vector2>& points, const std::vector<float>& widths,
                    const std::vector<Color>& colors, TrailTaper& out);
    // Draws it through the painter; false when no picture could be made.
    bool Draw(Painter& painter) const;
};

// The cache of taper pictures (tests).
struct TrailTaperCache {
    static size_t Size();
    static void Clear();
    static constexpr int IDLE_FRAMES = 120;   // a picture unused this long is dropped
    static constexpr size_t MAX_PICTURES = 4096;
};

}  // namespace sw

#include "platform/Painter.h"

#include <chrono>

namespace sw {
namespace {
using Clock = std::chrono::steady_clock;
Painter* gPainter = nullptr;
bool gFrameDrawn = true;
struct Preparation {
    bool active = false;      // a scene's first picture is being made
    bool whole = false;       // this frame's picture must be complete
    bool refused = false;     // a making was put off this frame
    int frames = 0;           // preparing frames so far
    int made = 0;             // makings allowed this frame
    Clock::time_point frameStart = Clock::now();
};
Preparation gPrep;
}  // namespace

Painter* Painter::Current() { return gPainter; }
void Painter::SetCurrent(Painter* p) { gPainter = p; }
bool Painter::FrameDrawn() { return gFrameDrawn; }
void Painter::SetFrameDrawn(bool drawn) { gFrameDrawn = drawn; }

void Painter::BeginPreparing() {
    if (gPrep.whole) return;  // a screenshot of this very frame: drawn as it stands
    gPrep.active = true;
    gPrep.frames = 0;
    gPrep.made = 0;
    gFrameDrawn = false;  // nothing of this frame is drawn
}

bool Painter::Preparing() { return gPrep.active; }

void Painter::ResetPreparation() {
    gPrep = Preparation{};
    gFrameDrawn = true;
}

bool Painter::ShareLeft() {
    if (!gPrep.active || gPrep.made == 0) return true;
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - gPrep.frameStart).count();
    if (ms < prepareShareMs) return true;
    gPrep.refused = true;
    return false;
}

bool Painter::WholeFrame() { return gPrep.whole; }

bool Painter::MayMake() {
    if (!gPrep.active) return true;
    if (!ShareLeft()) return false;
    ++gPrep.made;
    return true;
}

void Painter::StartFrame(bool whole) {
    gPrep.whole = whole;
    if (whole) gPrep.active = false;  // drawn whole: everything it needs is made now
    gPrep.refused = false;
    gPrep.made = 0;
    gPrep.frameStart = Clock::now();
}

bool Painter::EndFrame() {
    bool drawn = gFrameDrawn && !gPrep.active;
    // A preparing frame that was drawn (dry: nothing reached the target) and put nothing off has
    // made all the picture needs; the next frame draws it.
    if (gPrep.active && gFrameDrawn && (!gPrep.refused || ++gPrep.frames >= maxPreparingFrames)) gPrep.active = false;
    gPrep.whole = false;
    return drawn;
}

}  // namespace sw

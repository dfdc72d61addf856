#include "platform/Painter.h"

namespace sw {
namespace {
Painter* gPainter = nullptr;
bool gFrameDrawn = true;
}
Painter* Painter::Current() { return gPainter; }
void Painter::SetCurrent(Painter* p) { gPainter = p; }
bool Painter::FrameDrawn() { return gFrameDrawn; }
void Painter::SetFrameDrawn(bool drawn) { gFrameDrawn = drawn; }
}  // namespace sw

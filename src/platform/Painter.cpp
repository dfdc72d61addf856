#include "platform/Painter.h"

namespace sw {
namespace {
Painter* gPainter = nullptr;
}
Painter* Painter::Current() { return gPainter; }
void Painter::SetCurrent(Painter* p) { gPainter = p; }
}  // namespace sw

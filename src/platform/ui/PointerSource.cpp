#include "platform/ui/PointerSource.h"

namespace sw::ui {

// The engine's touch input is not wired in yet: without fed samples the UI sees no pointer.
std::vector<PointerSample> ReadPointerSamples() { return {}; }

}  // namespace sw::ui

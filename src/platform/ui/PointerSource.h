#pragma once
// Where the UI's pointers come from when nothing feeds them directly.
#include <vector>

#include "platform/ui/EventSystem.h"

namespace sw::ui {
std::vector<PointerSample> ReadPointerSamples();
}

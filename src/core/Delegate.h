#pragma once
#include <functional>

namespace sw {

// Callback types passed through the event hub.
struct Delegate {
    // Run by the one subscriber that performs a transition (the camera zoom) once it has ended;
    // may be empty.
    using CallbackCustom = std::function<void()>;
};

}  // namespace sw

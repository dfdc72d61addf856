#include "platform/ui/PointerSource.h"

#include "platform/Input.h"

namespace sw::ui {

namespace {
// Game code asks Input how many UI elements lie under a touch (the ship ignores touches on
// buttons); the answer comes from the UI's ray cast.
[[maybe_unused]] const bool castHookInstalled = [] {
    Input::SetUICastHook([](Vector2 p) { return int(EventSystem::RaycastAll(p).size()); });
    return true;
}();
}  // namespace

// Touch 0 (the mouse on desktop) as the UI's pointer 0. A touch that ended this frame is reported
// released at its last position, so the UI sees the up before the pointer goes away.
std::vector<PointerSample> ReadPointerSamples() {
    if (Input::TouchCount() == 0) return {};
    Touch t = Input::GetTouch(0);
    bool down = t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary;
    return {PointerSample{0, t.position, down}};
}

}  // namespace sw::ui

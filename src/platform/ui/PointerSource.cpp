/*
 * Gives one pointer sample for each current touch, or a single one at the mouse position, not
 * down, when there are none.
 */
#include "platform/ui/PointerSource.h"

#include "platform/Input.h"

namespace sw::ui {

std::vector<PointerSample> ReadPointerSamples() {
    std::vector<PointerSample> out;
    for (int i = 0; i < Input::TouchCount(); ++i) {
        Touch t = Input::GetTouch(i);
        PointerSample s;
        s.id = t.fingerId;
        s.position = t.position;
        // A canceled touch is not down either; the separate flag tells it from a normal release.
        s.down = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
        s.canceled = t.phase == TouchPhase::Canceled;
        out.push_back(s);
    }
    // Without a touch the mouse still hovers (desktop highlight states).
    if (out.empty()) out.push_back({0, Input::MousePosition(), false, false});
    return out;
}

}  // namespace sw::ui

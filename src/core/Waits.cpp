/*
 * Keeps waits in a map keyed by exact float duration, filled from PRESET before Awake publishes
 * the first instance.
 */
#include "core/Waits.h"

namespace sw {

SW_REGISTER_COMPONENT(Waits);

Waits::Waits() {
    for (float t : PRESET) waits.emplace(t, Wait(t));
}

void Waits::Awake() {
    if (!Instance) Instance = this;
}

detail::WaitAwaiter Waits::GetWait(float time) {
    auto it = waits.find(time);
    if (it == waits.end()) it = waits.emplace(time, Wait(time)).first;
    return it->second;
}

}  // namespace sw

/*
 * Registers the hub, which claims Instance on waking.
 */
#include "core/GameEvents.h"

namespace sw {

SW_REGISTER_COMPONENT(GameEvents);

void GameEvents::Awake() {
    // Replacing a live hub would strand its subscribers.
    if (!Instance) Instance = this;
}

}  // namespace sw

#pragma once
#include "platform/Engine.h"

namespace sw {
// A copy of a live prototype object (inactive prototypes serve as templates in scenes).
GameObject* SpawnCopy(GameObject* prototype, Transform* parent = nullptr);
}  // namespace sw

#pragma once
// Spawning content templates by asset path: the one place game code meets the template loader.
#include <string>

#include "platform/Engine.h"

namespace sw {

// A copy of the template at `path` at position with the given Euler z, under parent (null: scene
// root). Null (with the loader's error logged) when the template cannot be loaded.
GameObject* SpawnTemplate(const std::string& path, Vector3 position, float eulerZ = 0, Transform* parent = nullptr);

// The object a trigger contact came from.
GameObject* ContactObject(Collider2D* other);

}  // namespace sw

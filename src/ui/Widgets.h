#pragma once
// Writing to the interface's labels, images and groups. Null-safe: a missing widget, or one of
// another kind, is left alone.
#include <string>

#include "platform/Engine.h"

namespace sw {

void SetLabelText(Component* label, const std::string& text);
void SetLabelColor(Component* label, Color color);
void SetFill(Component* image, float amount);
void SetVisible(GameObject* go, bool on);

// "{0}" replaced by the value, the format the game's labels use.
std::string Format0(const std::string& format, const std::string& value);

}  // namespace sw

#pragma once
// Writing to the interface's labels, images, buttons and groups. Every helper is null-safe, so a
// template missing a piece only loses that piece (a piece of the wrong kind is a load error).
#include <functional>
#include <string>

#include "platform/Engine.h"

namespace sw {

class Graphic;
class Image;
class RectTransform;
class Text;

void SetLabelText(Text* label, const std::string& text);
std::string LabelText(Text* label);
void SetLabelColor(Graphic* label, Color color);
// Fill amount 0..1.
void SetFill(Image* image, float amount);
float FillOf(Image* image);
void SetVisible(GameObject* go, bool on);

// Calls fn when the Button on go (or on one of its children) is clicked, while owner lives.
// False when go has no button.
bool OnClick(GameObject* go, std::function<void()> fn, Object* owner);
// The Button on go or below it (null when none).
class Button;
Button* FindButton(GameObject* go);
// Clicks the button on go as a tap would (when it is active and interactable); false otherwise.
bool PressButton(GameObject* go);

// CanvasGroup alpha on go (added when missing); interactable and ray casts follow visibility.
void SetGroupAlpha(GameObject* go, float alpha);
// Fades the group to alpha over duration real seconds; onDone runs at the end (also when the
// object has no group and the fade is immediate).
void FadeGroup(GameObject* go, float alpha, float duration, std::function<void()> onDone = nullptr);
// Scales go from 0 to 1 with the out-back ease (pop-ins), in real seconds.
void PopIn(GameObject* go, float duration);

// "{0}" replaced by the value, the format the game's labels use.
std::string Format0(const std::string& format, const std::string& value);

}  // namespace sw

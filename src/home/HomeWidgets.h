#pragma once
// Small pieces the progression panels share: interactable buttons, an animator's "isShow", the
// general shortest number form.
#include <string>

#include "platform/Engine.h"

namespace sw::home {

void SetInteractable(GameObject* buttonObject, bool on);
bool IsInteractable(GameObject* buttonObject);
// Sets a bool on the object's animator when it has one.
void SetAnimBool(GameObject* go, const std::string& name, bool value);
// 300, 4.5, 0.25: the general shortest form.
std::string Num(float v);
// "{0}", "{1}", ... replaced in order.
std::string Format(std::string format, std::initializer_list<std::string> values);

}  // namespace sw::home

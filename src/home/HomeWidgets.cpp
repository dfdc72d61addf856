#include "home/HomeWidgets.h"

#include <fmt/format.h>

#include "platform/ui/Ui.h"
#include "ui/Widgets.h"

namespace sw::home {

void SetInteractable(GameObject* buttonObject, bool on) {
    if (auto* b = FindButton(buttonObject)) b->SetInteractable(on);
}

bool IsInteractable(GameObject* buttonObject) {
    auto* b = FindButton(buttonObject);
    return b && b->interactable;
}

void SetAnimBool(GameObject* go, const std::string& name, bool value) {
    if (!go) return;
    if (auto* a = go->GetComponent<Animator>()) a->SetBool(name, value);
}

std::string Num(float v) { return fmt::format("{}", v); }

std::string Format(std::string format, std::initializer_list<std::string> values) {
    int i = 0;
    for (const auto& value : values) {
        std::string key = "{" + std::to_string(i++) + "}";
        for (size_t at = format.find(key); at != std::string::npos; at = format.find(key, at + value.size()))
            format.replace(at, key.size(), value);
    }
    return format;
}

}  // namespace sw::home

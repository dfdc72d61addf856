#include "ui/Widgets.h"

namespace sw {

void SetLabelText(Component*, const std::string&) {}
void SetLabelColor(Component*, Color) {}
void SetFill(Component*, float) {}
void SetVisible(GameObject* go, bool on) { if (go) go->SetActive(on); }

std::string Format0(const std::string& format, const std::string& value) {
    std::string out = format;
    for (size_t at = out.find("{0}"); at != std::string::npos; at = out.find("{0}", at + value.size()))
        out.replace(at, 3, value);
    return out;
}

}  // namespace sw

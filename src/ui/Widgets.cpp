#include "ui/Widgets.h"

#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace sw {

void SetLabelText(Component* label, const std::string& text) {
    if (auto* t = dynamic_cast<Text*>(label)) t->SetText(text);
}
void SetLabelColor(Component* label, Color color) {
    if (auto* g = dynamic_cast<Graphic*>(label)) g->color = color;
}
void SetFill(Component* image, float amount) {
    if (auto* i = dynamic_cast<Image*>(image)) i->SetFillAmount(amount);
}
void SetVisible(GameObject* go, bool on) { if (go) go->SetActive(on); }

std::string Format0(const std::string& format, const std::string& value) {
    std::string out = format;
    for (size_t at = out.find("{0}"); at != std::string::npos; at = out.find("{0}", at + value.size()))
        out.replace(at, 3, value);
    return out;
}

}  // namespace sw

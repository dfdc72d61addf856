#pragma once
// Small pieces the progression panels share: interactable buttons, an animator's "isShow", the
// general shortest number form.
#include <functional>
#include <string>

#include "platform/Engine.h"

namespace sw {
enum class ShowResult : int32_t;
}

namespace sw::home {

// One rewarded view at a time for a panel. The answer runs onAnswer once, for the request still
// pending and while owner lives: a repeated or late answer, or one for a request given up, pays
// nothing.
class RewardedGate {
public:
    bool Pending() const { return pending_ != 0; }
    void GiveUp() { pending_ = 0; }
    // Hides the loading indicator on the answer; an absent ad client answers Failed at once.
    void Ask(const std::string& placement, Object* owner, std::function<void(ShowResult)> onAnswer);

private:
    int last_ = 0, pending_ = 0;
};

// The toasts of an unfinished view: "ADS SKIPPED" in yellow, "ADS FAILED" in red.
void ToastUnfinished(ShowResult r);

void SetInteractable(GameObject* buttonObject, bool on);
bool IsInteractable(GameObject* buttonObject);
// Sets a bool on the object's animator when it has one.
void SetAnimBool(GameObject* go, const std::string& name, bool value);
// 300, 4.5, 0.25: the general shortest form.
std::string Num(float v);
// "{0}", "{1}", ... replaced in order.
std::string Format(std::string format, std::initializer_list<std::string> values);

}  // namespace sw::home

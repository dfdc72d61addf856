/*
 * Gives the panels null-tolerant button and animator helpers, text formatting and a gate around
 * rewarded ads. Ask numbers a request and stores it in pending_; the answer must match that number
 * to reach the caller, and GiveUp clears it.
 */
#include "home/HomeWidgets.h"

#include <fmt/format.h>

#include "core/GameEvents.h"
#include "home/HomePanel.h"
#include "platform/ui/Ui.h"
#include "services/MaxAdsClient.h"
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

void RewardedGate::Ask(const std::string& placement, Object* owner, std::function<void(ShowResult)> onAnswer) {
    if (pending_ != 0) return;
    int request = ++last_;
    pending_ = request;
    RefBase alive;
    alive.Set(owner);
    RewardedGate* self = this;  // lives as long as its owner
    // With request 1 given up and request 2 asked, a late answer to 1 hides the loading indicator
    // but fails the number test, leaving 2 pending.
    auto done = [self, alive, request, onAnswer](ShowResult r) {
        if (auto* ev = Hub()) ev->ShowAdsLoading(false);
        if (!alive.GetObject() || self->pending_ != request) return;
        // Cleared before the callback so that onAnswer may call Ask again.
        self->pending_ = 0;
        onAnswer(r);
    };
    if (auto* ads = Ads()) ads->ShowRewardedVideo(placement, done);
    else done(ShowResult::Failed);
}

void ToastUnfinished(ShowResult r) {
    if (r == ShowResult::Skipped) Toast("ADS SKIPPED", TOAST_YELLOW);
    else if (r == ShowResult::Failed) Toast("ADS FAILED", TOAST_RED);
}

std::string Num(float v) { return fmt::format("{}", v); }

std::string Format(std::string format, std::initializer_list<std::string> values) {
    int i = 0;
    for (const auto& value : values) {
        std::string key = "{" + std::to_string(i++) + "}";
        // The search resumes after the inserted value, so a value that contains its own key cannot
        // loop. "{0}/{1}" with 3 and 5 gives "3/5".
        for (size_t at = format.find(key); at != std::string::npos; at = format.find(key, at + value.size()))
            format.replace(at, key.size(), value);
    }
    return format;
}

}  // namespace sw::home

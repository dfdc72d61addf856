/*
 * Runs the loading scene: Start captures the label formats and launches the Load routine, which
 * waits out the logo, reveals the progress group and polls the scene operation once a frame. A
 * load that cannot start and one that fails end in the same message.
 */
#include "ui/LoadingController.h"

#include "platform/Device.h"
#include "platform/SceneManager.h"
#include "platform/ui/Ui.h"
#include "ui/Widgets.h"

namespace sw {

SW_REGISTER_COMPONENT(LoadingController);

void LoadingController::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("loading", loading);
    v("loadingText", loadingText);
    v("tipsText", tipsText);
    v("progressGroup", progressGroup);
    v("anim", anim);
    v("tips", tips);
    v("tipsAsset", tipsAsset);
    v("sceneName", sceneName);
    v("failedText", failedText);
    v("logoTime", logoTime);
}

void LoadingController::Awake() {
    Device::SetSleepTimeout(Device::SLEEP_NEVER);
    Device::SetTargetFrameRate(60);
    Device::SetVSyncCount(1);
}

void LoadingController::Start() {
    if (loading) loading->SetValueWithoutNotify(0);
    // The label texts double as formats, so they are captured before the labels are blanked below;
    // afterwards they would be read as empty.
    if (loadingText) loadingFormat_ = loadingText->text;
    if (tipsText) tipsFormat_ = tipsText->text;
    SetLabelText(loadingText.Get(), "");
    SetLabelText(tipsText.Get(), "");
    SetVisible(progressGroup.Get(), false);
    if (tips.empty() && !tipsAsset.empty())
        if (auto asset = Resources::Load<DataAsset<LoadingTips>>(tipsAsset)) tips = asset->data.tips;
    StartRoutine(Load());
}

std::string LoadingController::ProgressLabel(const std::string& format, float progress) {
    // Clamping keeps the label within 0 and 100: 0.5 gives 50, 1.2 gives 100.
    int percent = int(mathf::Clamp01(progress) * 100.0f);
    return Format0(format, std::to_string(percent));
}

void LoadingController::ShowProgress(float progress) {
    shownProgress = progress;
    if (loading) loading->SetValueWithoutNotify(progress);
    SetLabelText(loadingText.Get(), ProgressLabel(loadingFormat_, progress));
}

Routine LoadingController::Load() {
    co_await Wait(logoTime);
    SetVisible(progressGroup.Get(), true);
    if (progressGroup) {
        SetGroupAlpha(progressGroup.Get(), 0);
        FadeGroup(progressGroup.Get(), 1, 0.3f);
    }
    if (!tips.empty()) {
        shownTip = tips[size_t(Random::Range(0, int(tips.size())))];
        SetLabelText(tipsText.Get(), Format0(tipsFormat_, shownTip));
    }
    ShowProgress(0);
    isLoading = true;
    op_ = SceneManager::LoadSceneAsync(sceneName);
    // A null operation skips the loop and lands in the failure branch, leaving the bar at 0.
    while (op_ && !op_->isDone()) {
        ShowProgress(op_->progress());
        co_await NextFrame();
    }
    isLoading = false;
    if (!op_ || op_->Failed()) {
        // The manager has logged the reason; the player sees that the game did not start.
        loadFailed = true;
        SetLabelText(loadingText.Get(), failedText);
        co_return;
    }
    // The last polled value may lie below 1, so the full bar is set explicitly.
    ShowProgress(1);
}

}  // namespace sw

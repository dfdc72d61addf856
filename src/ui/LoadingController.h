#pragma once
// The loading scene: the logo for logoTime seconds, then a progress bar and a random tip while
// the play scene loads in the background. The engine switches scenes when the load completes.
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"

namespace sw {

class AsyncOperation;
class Slider;
class Text;

// Tips shown under the progress bar (a data asset: {"tips": ["...", ...]}).
struct LoadingTips {
    std::vector<std::string> tips;
    void Fields(FieldVisitor& v) { v("tips", tips); }
};

class LoadingController : public Behaviour {
    SW_COMPONENT(LoadingController)
public:
    static constexpr const char* PLAY_SCENE = "GamePlayScene";

    Ref<Slider> loading;
    Ref<Text> loadingText, tipsText;  // their texts are formats with one {0}
    Ref<GameObject> progressGroup;    // the slider and labels, hidden during the logo
    Ref<GameObject> anim;             // the logo
    std::vector<std::string> tips;    // used as they are; else read from tipsAsset
    std::string tipsAsset = "data/LoadingTips";
    std::string sceneName = PLAY_SCENE;
    std::string failedText = "<color=#ff3d7f>Could not load the game</color>";
    float logoTime = 3;               // s (scaled)

    // What the labels show now (tests).
    float shownProgress = 0;
    std::string shownTip;
    bool isLoading = false, loadFailed = false;

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;

    // The progress label for a load progress 0..1: the format with {0} = progress × 100, truncated.
    static std::string ProgressLabel(const std::string& format, float progress);

private:
    Routine Load();
    void ShowProgress(float progress);
    std::string loadingFormat_ = "{0}%", tipsFormat_ = "{0}";
    std::shared_ptr<AsyncOperation> op_;
};

}  // namespace sw

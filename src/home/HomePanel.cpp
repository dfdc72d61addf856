/*
 * Runs the life of a home-screen panel: Start wires its buttons once, OpenPanel and ClosePanel
 * switch the window, and derived panels add their behaviour through the virtual hooks. The panels
 * share GameController's IsDisplayUIPanel flag, which OpenPanel sets and ClosePanel clears, so an
 * open panel blocks the others and hides the home buttons. The helpers in home wrap saved data and
 * singletons and tolerate a missing singleton. SetCoins and SetGems write the store without
 * touching the screen, so a counter refresh has to follow them.
 */
#include "home/HomePanel.h"

#include "core/GameController.h"
#include "core/GameEvents.h"
#include "core/SavedKeys.h"
#include "home/HomePreview.h"
#include "platform/KeyValueStore.h"
#include "services/MaxAdsClient.h"
#include "ui/UIController.h"
#include "ui/Widgets.h"

namespace sw {

namespace home {
const Color TOAST_RED{1, 0, 0, 1};
const Color TOAST_YELLOW{1, 235.0f / 255, 4.0f / 255, 1};

GameEvents* Hub() { return GameEvents::Instance.Get(); }
IAdsClient* Ads() { return UIController::Ads(); }
void Toast(const std::string& text, Color color) {
    if (auto* ev = Hub()) ev->ShowToast(text, color);
}
// The live controller decides when it exists; otherwise the saved flag does, with 1 meaning the
// tutorial is on.
bool IsTutorial() {
    auto* gc = GameController::Instance.Get();
    return gc ? gc->IsShowTutorial() : PlayerPrefs::GetInt(SavedKeys::TUTO, SavedDefaults::TUTO) == 1;
}
bool IsPremium() { return PlayerPrefs::GetInt(SavedKeys::PREMIUM, SavedDefaults::PREMIUM) != 0; }
int Coins() { return PlayerPrefs::GetInt(PrefID::COIN_COUNT_ID, SavedDefaults::COIN); }
int Gems() { return PlayerPrefs::GetInt(PrefID::DIAMOND_COUNT_ID, SavedDefaults::DIAMOND); }
void SetCoins(int value) { PlayerPrefs::SetInt(PrefID::COIN_COUNT_ID, value); }
void SetGems(int value) { PlayerPrefs::SetInt(PrefID::DIAMOND_COUNT_ID, value); }
void RefreshHomeCounters() {
    if (auto* ui = UIController::Instance.Get()) ui->UpdateCoinGems();
}
}  // namespace home

void HomePanel::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("panel", panel);
    v("openButton", openButton);
    v("backButton", backButton);
    v("openInTutorial", openInTutorial);
}

void HomePanel::Start() {
    // wired_ keeps a second Start from registering the click and event handlers twice.
    if (!wired_) {
        wired_ = true;
        Ref<HomePanel> self = this;
        OnClick(openButton.Get(), [self] { if (self) self->OpenPanel(); }, this);
        OnClick(backButton.Get(), [self] { if (self) self->ClosePanel(); }, this);
        if (auto* ev = home::Hub()) ev->OnCloseUIPanel.Add(this, &HomePanel::HandleCloseUIPanel);
    }
    // The hook runs before the preview starts, so a derived panel has set its buttons and
    // openInTutorial by the time it may open.
    OnPanelStart();
    if (!isOpen) SetVisible(panel.Get(), false);
    if (HomePreview::Panel() == PreviewName()) StartRoutine(RunPreview());
}

Routine HomePanel::RunPreview() {
    co_await WaitRealtime(0.3f);  // the first launch seeds the saved data first
    // The preview writes real saved data: the tutorial flag goes to 0 and gems rise to 600 if
    // below, while 900 stays 900.
    PlayerPrefs::SetInt(SavedKeys::TUTO, 0);
    if (home::Gems() < 600) home::SetGems(600);
    home::RefreshHomeCounters();
    if (!OpenPanel()) {
        Log::Error("--panel {}: the panel cannot open now", HomePreview::Requested());
        co_return;
    }
    OnPreview(HomePreview::State());
}

void HomePanel::Update() {
    // The home-screen button follows the menu: gone while a level runs or any panel is up.
    auto* ui = UIController::Instance.Get();
    auto* gc = GameController::Instance.Get();
    bool shown = ui && ui->IsHomeShown() && !(gc && gc->IsDisplayUIPanel);
    if (openButton && openButton->ActiveSelf() != shown) SetVisible(openButton.Get(), shown);
}

bool HomePanel::HomeAtRest() {
    auto* ui = UIController::Instance.Get();
    if (!ui || !ui->IsHomeShown()) return false;
    auto* gc = GameController::Instance.Get();
    if (gc && (gc->State == GameState::PLAYING || gc->IsDisplayUIPanel)) return false;
    return true;
}

bool HomePanel::OpenPanel() {
    if (isOpen || !HomeAtRest()) return false;
    if (!openInTutorial && home::IsTutorial()) return false;
    isOpen = true;
    if (auto* gc = GameController::Instance.Get()) gc->IsDisplayUIPanel = true;
    if (auto* ui = UIController::Instance.Get()) ui->ActiveTouchZone(false);
    if (auto* ads = home::Ads()) ads->ToggleBanner(false);
    SetVisible(panel.Get(), true);
    PopIn(panel.Get(), 0.3f);
    OnOpened();
    return true;
}

void HomePanel::ClosePanel() {
    if (!isOpen) return;
    isOpen = false;
    // OnClosed runs while the window is still visible and the shared flag still set. isOpen is
    // already false, so a ClosePanel call from within the hook returns at once.
    OnClosed();
    SetVisible(panel.Get(), false);
    if (auto* gc = GameController::Instance.Get()) gc->IsDisplayUIPanel = false;
    if (auto* ui = UIController::Instance.Get()) ui->ActiveTouchZone(true);
    // No banner during the tutorial.
    if (!home::IsTutorial())
        if (auto* ads = home::Ads()) ads->ToggleBanner(true);
    home::RefreshHomeCounters();
}

void HomePanel::HandleCloseUIPanel() {
    if (isOpen) ClosePanel();
}

}  // namespace sw

#pragma once
// What every progression panel of the home screen shares: its button on the home screen (hidden
// while a level runs), its window, its back button and the close-all-panels event. A panel opens
// only from the home screen at rest: never while a level is played or another panel is up.
#include <string>

#include "platform/Engine.h"

namespace sw {

class IAdsClient;
class GameEvents;

namespace home {
extern const Color TOAST_RED;
extern const Color TOAST_YELLOW;
GameEvents* Hub();
IAdsClient* Ads();
void Toast(const std::string& text, Color color);
bool IsTutorial();
bool IsPremium();
int Coins();
int Gems();
void SetCoins(int value);
void SetGems(int value);
// The home screen's coin and gem counters.
void RefreshHomeCounters();
}  // namespace home

class HomePanel : public Behaviour {
public:
    Ref<GameObject> panel;       // the window; inactive while closed
    Ref<GameObject> openButton;  // its button on the home screen
    Ref<GameObject> backButton;
    bool openInTutorial = true;  // false: the button does nothing during the tutorial
    bool isOpen = false;

    void Fields(FieldVisitor& v) override;
    void Start() override;
    void Update() override;

    // False (and nothing changes) when a level is played, another panel is open, or the tutorial
    // forbids it.
    bool OpenPanel();
    void ClosePanel();
    // The home screen at rest: no level, no level-end panel, no other panel.
    static bool HomeAtRest();

protected:
    // The name the --panel flag opens this panel by ("upgrade").
    virtual const char* PreviewName() const = 0;
    // Puts the open panel into a previewed state ("about" for "upgrade-about").
    virtual void OnPreview(const std::string& /*state*/) {}
    virtual void OnPanelStart() {}
    virtual void OnOpened() {}
    virtual void OnClosed() {}

private:
    void HandleCloseUIPanel();
    Routine RunPreview();
    bool wired_ = false;
};

}  // namespace sw

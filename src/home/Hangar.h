#pragma once
// The hangar: the player's ships one at a time in a circular carousel (drag with inertia, snap to
// a ship, arrows). For the centred ship: name, rank, tier stars, description and its special
// effects; unlock or rank it up with gems (one price per tier), select an owned ship for play, or
// try a locked one for one level after a rewarded advertisement (free without advertisements and
// in the tutorial).
#include <string>
#include <vector>

#include "home/HomePanel.h"
#include "home/HomeWidgets.h"
#include "platform/Audio.h"
#include "platform/Resources.h"
#include "platform/ui/EventSystem.h"
#include "player/MainShipData.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace sw {

enum class ShowResult : int32_t;
class MainshipPanelController;

// The catalogue every progression panel reads (data/MainShipData).
const MainShipData* ShipCatalogue();
// Unlocks a ship the player does not own, else ranks it up by one; reports the ship level-up to
// analytics with the currency paid (Analytics::VirtualCurrency). "Unlocked" or "Ranked up to N".
std::string GrantShip(int ship, int currency);

// Lights stars 0..tier (tier 0 shows one), in the tier's colour.
class TierShower : public Behaviour {
    SW_COMPONENT(TierShower)
public:
    std::vector<Ref<GameObject>> stars;
    bool followHub = true;  // shows the tier the hub announces (the hangar's centred ship)
    float spacing = 0;      // > 0: the lit stars are centred, this far apart (canvas units)
    int shownTier = -1;

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void ShowStars(int tier);
    static Color TierColor(int tier);
};

// One slot of the carousel.
struct ItemShip {
    int index_ = 0;              // catalogue index of the ship in this slot
    Ref<GameObject> ship;        // the slot's object
    Ref<Image> lockImage;    // padlock
    Ref<Image> shipImage;    // the ship picture (tinted while locked)
    Ref<Graphic> frame;        // the card frame (tier colour)
    Ref<Text> nameText;
    void Fields(FieldVisitor& v);
};

// The special-effects pop-up of a ship.
class MainShipInfoPopup : public Behaviour {
    SW_COMPONENT(MainShipInfoPopup)
public:
    Ref<Text> header, aboutText;
    Ref<Transform> mainPanelTrans;
    Ref<GameObject> closeButton;
    std::string InfoPattern = "<b><color=#ff00ff><size=120%>Special Effects</size></color></b>\n{1}";

    void Fields(FieldVisitor& v) override;
    void Start() override;
    void ShowAboutPanel(int id);
    void CloseAboutPanel();
    bool IsShown() const { return gameObject()->ActiveSelf(); }
    // The effect lines of ship id with the values of its player component.
    static std::string EffectText(int id);

private:
    void Wire();
    bool wired_ = false;
};

class SwipeController : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
    SW_COMPONENT(SwipeController)
public:
    static constexpr const char* TRY_PLACEMENT = "TryLockedShip";

    Ref<Text> shipName, shipLevel, shipDescription, buttonText, selectButtonText;
    Ref<MainShipInfoPopup> popup;
    Ref<GameObject> selectButton, infoButton, nextButton, prevButton;
    Ref<Image> selectBtnImage;
    std::string selectSprite = "sprites/ui/button_primary.svg", trySprite = "sprites/ui/button_gold.svg";
    int tutoShipIndex = 7;
    Ref<Image> rankupPopupIcon;
    Ref<Text> rankupPopupText;
    Ref<RectTransform> content;  // the slots' parent; slot k sits at k * slotStep
    float slotStep = 460;        // canvas units between slot centres
    float decelerationRate = 0.02f;  // share of the fling speed left after a second
    std::vector<ItemShip> items;
    Color lockedColor{0.25f, 0.28f, 0.35f, 1};
    Ref<GameObject> guideHandObject, guideTryHandObject;

    // State.
    const PlayerShipInfo* curShipInfo = nullptr;
    std::string info;
    float scrollbar = 0;  // 0..1 over the slots in use
    float scrollPos = 0;  // snap target
    std::vector<float> pos;
    int oldIndex = 0;
    float distance = 1;
    int shipCount = 0;
    bool horizontalScroll = true;
    std::function<void()> resetAnim;

    void Fields(FieldVisitor& v) override;
    void Start() override;
    void Update() override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

    // Reads the slots and centres the selected ship; once (the window may open before Start).
    void EnsureSetUp();
    void SetUpCarousel();
    int CurIndex() const { return curIndex; }
    void SetCurIndex(int v);
    void Next();
    void Prev();
    void TryOrSelect();
    void ShowPopup();
    void ShowGuideHand();
    void SettingPanel();
    void SetupUI();
    // Unlocks the centred ship or ranks it up (the gems are the caller's).
    void GetShip();
    void ShowTutoShip();
    // The catalogue index of the centred ship.
    int CenteredShip() const;
    // Moves one element, shifting the ones between.
    template <class T> static void ShiftElement(std::vector<T>& array, int oldIndex, int newIndex) {
        if (oldIndex == newIndex || oldIndex < 0 || newIndex < 0 || oldIndex >= int(array.size()) ||
            newIndex >= int(array.size()))
            return;
        T tmp = std::move(array[oldIndex]);
        array.erase(array.begin() + oldIndex);
        array.insert(array.begin() + newIndex, std::move(tmp));
    }

private:
    void Layout();
    void StartTrial(int ship);
    Routine StartTry();
    int curIndex = 0;
    bool dragging_ = false, setUp_ = false, wired_ = false;
    float velocity_ = 0;  // scroll bar units per second after a fling
    float pixelsPerUnit_ = 1;
    home::RewardedGate tryGate_;
};

class MainshipPanelController : public HomePanel {
    SW_COMPONENT(MainshipPanelController)
public:
    static inline Ref<MainshipPanelController> Instance;

    AudioClipRef rankupSound;
    Ref<Text> coinText, gemsText, priceText;
    Ref<GameObject> priceButton;
    Ref<SwipeController> swipeController;
    Ref<GameObject> anim, animTextPopup;  // the rank-up effect and its text, shown while "rankup"
    std::vector<int> TierPrices{100, 150, 300, 600, 1200};
    bool isDisableUnlockButton = false;

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    int CurTier() const { return curTier; }
    void SetCurTier(int tier);
    int Price() const;
    void PayForUnlockOrRankup();
    void UpdateCoinGems();
    void SetupUI(int tier);

protected:
    const char* PreviewName() const override { return "hangar"; }
    void OnPreview(const std::string& state) override;
    void OnPanelStart() override;
    void OnOpened() override;
    void OnClosed() override;

private:
    Routine DelayButton();
    void ResetAnim();
    int curTier = 0;
    RoutineHandle delay_;
};

}  // namespace sw

#pragma once
// The lucky spin: a slot-machine reel of ship pictures. One spin draws one ship by tier weights,
// a five-spin five; each drawn ship is unlocked, or ranked up when already owned. A spin is paid
// by the free spin on its timer (12 h, 4 h without advertisements), a rewarded advertisement (a
// few a day), 60 gems, or 240 gems for five. The result panel then presents each drawn ship.
//
// The draws are decided and granted the moment the spin is paid: the reel only presents them, so
// closing the game mid-reel loses nothing and a skip shows exactly what was granted.
#include <string>
#include <vector>

#include "home/HomePanel.h"
#include "home/HomeWidgets.h"
#include "platform/Audio.h"
#include "platform/DateTime.h"
#include "platform/Random.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace sw {

enum class ShowResult : int32_t;
class MainShipData;
class TierShower;

// Lays the reel's items out in a column (children of its object), childHeight apart.
class ScrollContent : public Behaviour {
    SW_COMPONENT(ScrollContent)
public:
    float width = 560, height = 900, childWidth = 520, childHeight = 300, itemSpacing = 0;
    float horizontalMargin = 0, verticalMargin = 0;
    bool horizontal = false, vertical = true;

    void Fields(FieldVisitor& v) override;
    void Start() override { Layout(); }
    void Layout();
    float Step() const { return childHeight - itemSpacing; }
};

// The result panel: each drawn ship in turn with its name, tier stars and what it earned.
class SpinResultPanel : public Behaviour {
    SW_COMPONENT(SpinResultPanel)
public:
    std::vector<Ref<GameObject>> ships;   // one picture per catalogue ship (index = sibling index)
    std::vector<Color> shipColors;        // name colour per ship (empty: the tier colour)
    Ref<Text> shipsNameText, shipsStatusText, buttonLabel;
    Ref<GameObject> buttonNext;
    Ref<TierShower> tierShower;
    Ref<RectTransform> nameHolder, starsHolder;
    AudioClipRef congratulationSound;
    Vector2 oldPos1{0, -200}, oldPos2{0, -200}, pos1{0, 0}, pos2{0, 0};

    std::vector<int> selecteds;
    std::vector<std::string> infos;

    void Fields(FieldVisitor& v) override;
    void Start() override;
    void ShowResult(const std::vector<int>& items, const std::vector<std::string>& statuses);
    void NextResult();
    int CurId() const { return curId_; }
    void SetCurId(int id);
    void SetShipInfo(int shipIndex, const std::string& status);
    bool IsShown() const { return gameObject()->ActiveSelf(); }

private:
    Routine EnableNext(float delay);
    Routine DisableButtonDelay(std::string text, int delay);
    int curId_ = 0;
    RoutineHandle button_;
    bool wired_ = false;
};

// The reel.
class InfiniteScroll : public Behaviour {
    SW_COMPONENT(InfiniteScroll)
public:
    Ref<ScrollContent> scrollContent;
    Ref<RectTransform> checkerPoint, threshPos;
    Ref<GameObject> blockScrollObj, skipButton;
    Ref<GameObject> reelView;  // the reel and its window, hidden while the result shows
    Ref<SpinResultPanel> resultPanel;
    float max = 2600;      // canvas units per second at the start of each draw
    float delta = 40;      // speed lost per 0.05 s
    int MinSpeed = 1300, MaxSpeed = 1430;  // range of the speed at which the drawn ship comes up
    int rarityNearlyProb = 100;            // percent: a common result shown between two rare ships
    float introSeconds = 3;                // real seconds before the reel turns
    AudioClipRef gachaOpenSFX, spinAudioBg, spinSound, homeMusic;
    float gachaOpenVolume = 1;

    // State.
    float speed = 0, speedThreshold = 0;
    int spinCount = 1;
    bool isEnd = true, isRarityNearly = false, isSpinning = false;
    std::vector<int> selecteds;            // drawn ships, in order
    std::vector<std::string> selectedsInfo;
    int selected = -1;                      // the draw under way
    std::vector<int> oldSpinIndexes;        // the last ships put on the reel (at most 4)
    int ship1 = -1, ship2 = -1;
    std::string oldRes;                     // the item last seen under the window
    int ticks = 0;                          // items that passed the window (tick sounds)

    void Fields(FieldVisitor& v) override;
    void Start() override;
    void EnsureSetUp();

    // Draws and grants count ships at once, then presents them on the reel.
    void StartSpin() { Begin(1); }
    void Start5Spin() { Begin(5); }
    void SkipSpin();
    // Unlocks or ranks up ship id; the status line of the result.
    std::string GetShip(int id);
    static int GetShip(const std::string& itemName);  // "ship 3" -> 3 (-1 when not that form)
    bool CheckDuplicate(int ship) const;
    void SetRarityNearlyShip(int ship);
    // The draws of one paid spin, granted; statuses in order.
    void DrawAndGrant(int count);
    Rng& Generator() { return rng_; }

private:
    void Begin(int count);
    Routine Run();
    void StoreSpinResults();
    void Move(float dy);
    void Recycle(GameObject* item, float y);
    void ShowOnItem(GameObject* item, int ship);
    GameObject* ItemUnderWindow() const;
    float CheckerY() const;
    std::vector<GameObject*> Items() const;
    Rng rng_{0x5a17};
    bool setUp_ = false;
    RoutineHandle run_;
    GameObject* selectedItem_ = nullptr;
};

class LuckySpinController : public HomePanel {
    SW_COMPONENT(LuckySpinController)
public:
    static inline Ref<LuckySpinController> Instance;
    static constexpr const char* ADS_PLACEMENT = "FreeGacha";
    static constexpr int SPIN_PRICE = 60, FIVE_SPIN_PRICE = 240;
    static constexpr double FREE_HOURS = 12, PREMIUM_FREE_HOURS = 4;

    Ref<GameObject> spinPanel, garagePanel, adsButton, garageAds, freeButton, fiveButton, gateAnim;
    Ref<Text> freeSpinLabel, freeBtnText, dailyText, coinText, gemsText, oddsText;
    Ref<InfiniteScroll> scroll;
    bool IsFreeTurn = false;

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    void OpenGarage() { OpenPanel(); }
    void CloseGarage() { ClosePanel(); }
    void FreeSpin();
    void AdsSpin();
    void Start5Spin();
    void StartSpin(bool five = false);
    void SetDailyText(int count);
    void SetNextTime();
    // The stored due time of the free spin, brought back to at most one interval from now (a
    // clock moved back must not hold it longer than that).
    static DateTime DueTime();
    static double IntervalHours();
    static std::string CountdownText(double secondsLeft);
    void UpdateCoinGems();
    // Called by the result panel: back to the spin menu.
    void ShowMenu();

protected:
    const char* PreviewName() const override { return "spin"; }
    void OnPreview(const std::string& state) override;
    void OnPanelStart() override;
    void OnOpened() override;
    void OnClosed() override;

private:
    Routine CountdownTime(DateTime due);
    void RefreshFreeTurn();
    void HandleAdsResult(int count, ShowResult r);
    RoutineHandle countdown_;
    home::RewardedGate adsGate_;
};

}  // namespace sw

/*
 * Runs the lucky spin: payment, draw, reel animation and result screens. LuckySpinController takes
 * a free turn, gems or a finished ad view and starts the InfiniteScroll, whose Begin draws and
 * grants the ships before anything moves. Run then scrolls a ring of recycled items and brakes so
 * that each drawn ship stops at the checker point, after which StoreSpinResults hands the ships
 * and their status texts to SpinResultPanel. Its last button press returns to the controller's
 * ShowMenu. Since granting comes first, skipping or closing cuts short the presentation, not the
 * reward.
 */
#include "home/LuckySpin.h"

#include <charconv>
#include <cmath>

#include "audio/MusicsManager.h"
#include "core/GameEvents.h"
#include "core/SavedKeys.h"
#include "core/TimeController.h"
#include "home/Hangar.h"
#include "home/HomeWidgets.h"
#include "platform/Device.h"
#include "platform/KeyValueStore.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/ui/Ui.h"
#include "services/Analytics.h"
#include "services/MaxAdsClient.h"
#include "ui/Widgets.h"

namespace sw {

SW_REGISTER_COMPONENT(ScrollContent);
SW_REGISTER_COMPONENT(SpinResultPanel);
SW_REGISTER_COMPONENT(InfiniteScroll);
SW_REGISTER_COMPONENT(LuckySpinController);

namespace {
RectTransform* RectOf(GameObject* go) { return go ? dynamic_cast<RectTransform*>(go->transform()) : nullptr; }
// Gives 0 for a null object or one without a RectTransform, so such an item counts as sitting at
// the origin.
float YOf(GameObject* go) {
    auto* rt = RectOf(go);
    return rt ? rt->AnchoredPosition().y : 0;
}
void SetY(GameObject* go, float y) {
    if (auto* rt = RectOf(go)) rt->SetAnchoredPosition(Vector2(rt->AnchoredPosition().x, y));
}
void PlaySound(const AudioClipRef& clip, float volume = 1) {
    if (clip.Empty()) return;
    if (auto* m = MusicsManager::Instance.Get()) m->PlayOneShot(clip, SourceAudio::Sound, volume);
}
void SetMusic(const AudioClipRef& clip) {
    if (clip.Empty()) return;
    if (auto* m = MusicsManager::Instance.Get()) m->SetMusic(clip);
}
// The daily limits come from the TimeController when it exists and from its compile-time defaults
// otherwise, so labels and counters work without it.
int SpinAdsPerDay() {
    auto* t = TimeController::Instance.Get();
    return t ? t->NumberOfSpinAds : TimeController::DEFAULT_SPIN_ADS;
}
int FreeSpinsPerDay() {
    auto* t = TimeController::Instance.Get();
    return t ? t->NumberOfFreeSpin : TimeController::DEFAULT_FREE_SPIN;
}
}  // namespace

// --- layout ---

void ScrollContent::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("width", width);
    v("height", height);
    v("childWidth", childWidth);
    v("childHeight", childHeight);
    v("itemSpacing", itemSpacing);
    v("horizontalMargin", horizontalMargin);
    v("verticalMargin", verticalMargin);
    v("horizontal", horizontal);
    v("vertical", vertical);
}

// Positions follow the child order. With a step of 300 and no vertical margin, children 0, 1 and 2
// land at y = 300, 0 and -300.
void ScrollContent::Layout() {
    // The second child sits in the window, the first above it, the rest below.
    auto& children = transform()->Children();
    for (size_t k = 0; k < children.size(); ++k) {
        auto* rt = dynamic_cast<RectTransform*>(children[k]);
        if (rt) rt->SetAnchoredPosition(Vector2(horizontalMargin, (1.0f - float(k)) * Step() - verticalMargin));
    }
}

// --- result panel ---

void SpinResultPanel::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("ships", ships);
    v("shipColors", shipColors);
    v("shipsNameText", shipsNameText);
    v("shipsStatusText", shipsStatusText);
    v("buttonLabel", buttonLabel);
    v("buttonNext", buttonNext);
    v("tierShower", tierShower);
    v("nameHolder", nameHolder);
    v("starsHolder", starsHolder);
    v("congratulationSound", congratulationSound);
    v("oldPos1", oldPos1);
    v("oldPos2", oldPos2);
    v("pos1", pos1);
    v("pos2", pos2);
}

// Runs from ShowResult as well as from the engine, hence the guard against wiring the button
// twice.
void SpinResultPanel::Start() {
    if (wired_) return;
    wired_ = true;
    Ref<SpinResultPanel> self = this;
    OnClick(buttonNext.Get(), [self] { if (self) self->NextResult(); }, this);
}

void SpinResultPanel::ShowResult(const std::vector<int>& items, const std::vector<std::string>& statuses) {
    // Wires the button here in case the panel has been inactive so far and its own Start has not
    // run yet.
    Start();
    gameObject()->SetActive(true);
    PlaySound(congratulationSound);
    selecteds = items;
    infos = statuses;
    // Makes infos as long as selecteds, so SetCurId can index both with one id; a missing status
    // becomes an empty string.
    infos.resize(selecteds.size());
    if (selecteds.empty()) return;
    SetCurId(0);
    // A lone ship is also the last one, so the button becomes BACK here. For longer lists
    // NextResult does this on reaching the last ship.
    if (selecteds.size() == 1) {
        home::SetInteractable(buttonNext.Get(), false);
        StopRoutine(button_);
        button_ = StartRoutine(DisableButtonDelay("BACK", 1));
    }
}

void SpinResultPanel::SetCurId(int id) {
    if (id < 0 || id >= int(selecteds.size())) return;
    // curId_ has to be set before SetShipInfo, which reads it to tell whether more ships follow.
    curId_ = id;
    SetShipInfo(selecteds[id], infos[id]);
}

void SpinResultPanel::SetShipInfo(int shipIndex, const std::string& status) {
    for (int i = 0; i < int(ships.size()); ++i) {
        SetVisible(ships[i].Get(), i == shipIndex);
        if (i == shipIndex) PopIn(ships[i].Get(), 0.5f);
    }
    // More ships follow: the button is locked for a second so that a quick tap cannot pass over
    // this one. With five results this covers ids 0 to 3; id 4 gets the BACK button instead.
    if (selecteds.size() > 1 && curId_ < int(selecteds.size()) - 1) {
        home::SetInteractable(buttonNext.Get(), false);
        SetLabelText(buttonLabel.Get(), "NEXT");
        StopRoutine(button_);
        button_ = StartRoutine(EnableNext(1));
    }
    for (auto [holder, from, to] : {std::tuple{nameHolder.Get(), oldPos1, pos1}, std::tuple{starsHolder.Get(), oldPos2, pos2}}) {
        if (!holder) continue;
        // Ends a slide still running from the previous ship; otherwise two tweens would write the
        // same position.
        Tween::KillTarget(holder);
        holder->SetAnchoredPosition(from);
        // The tween outlives this call, so it holds a Ref and checks it in case the holder is
        // destroyed during the slide.
        Ref<RectTransform> ref = holder;
        Tween::To([ref] { return ref ? ref->AnchoredPosition() : Vector2(0, 0); },
                  [ref](Vector2 p) { if (ref) ref->SetAnchoredPosition(p); }, to, 0.5f)
            .SetTarget(holder)
            .SetIgnoreTimeScale();
    }
    const auto* catalogue = ShipCatalogue();
    const PlayerShipInfo* ship = catalogue ? catalogue->GetShipInfo(shipIndex) : nullptr;
    SetLabelText(shipsNameText.Get(), ship ? ship->name : "");
    // A colour listed for this ship wins; past the end of the list the tier colour is used, with
    // tier 0 for a ship the catalogue does not know.
    Color c = shipIndex >= 0 && shipIndex < int(shipColors.size()) ? shipColors[shipIndex]
                                                                    : TierShower::TierColor(ship ? ship->Tier : 0);
    SetLabelColor(shipsNameText.Get(), c);
    if (tierShower && ship) tierShower->ShowStars(ship->Tier);
    SetLabelText(shipsStatusText.Get(), status);
}

Routine SpinResultPanel::EnableNext(float delay) {
    co_await Wait(delay);
    SetLabelText(buttonLabel.Get(), "NEXT");
    home::SetInteractable(buttonNext.Get(), true);
}

// Counts down in whole seconds on the label and then unlocks the button. "BACK" with a delay of 1
// shows "BACK (1)" for one second, then "BACK".
Routine SpinResultPanel::DisableButtonDelay(std::string text, int delay) {
    while (delay > 0) {
        SetLabelText(buttonLabel.Get(), home::Format("{0} ({1})", {text, std::to_string(delay)}));
        --delay;
        co_await Wait(1);
    }
    SetLabelText(buttonLabel.Get(), text);
    home::SetInteractable(buttonNext.Get(), true);
}

void SpinResultPanel::NextResult() {
    // The cast to int matters for an empty list: size() - 1 would wrap to a huge unsigned number,
    // while here it gives -1 and the panel closes.
    if (curId_ >= int(selecteds.size()) - 1) {
        gameObject()->SetActive(false);
        if (auto* spin = LuckySpinController::Instance.Get()) spin->ShowMenu();
        return;
    }
    // SetCurId comes first because the BACK countdown below must have the final say on the label
    // and the button state.
    SetCurId(curId_ + 1);
    if (curId_ == int(selecteds.size()) - 1) {
        home::SetInteractable(buttonNext.Get(), false);
        StopRoutine(button_);
        button_ = StartRoutine(DisableButtonDelay("BACK", 1));
    }
}

// --- the reel ---

void InfiniteScroll::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("scrollContent", scrollContent);
    v("checkerPoint", checkerPoint);
    v("threshPos", threshPos);
    v("blockScrollObj", blockScrollObj);
    v("skipButton", skipButton);
    v("reelView", reelView);
    v("resultPanel", resultPanel);
    v("max", max);
    v("delta", delta);
    v("MinSpeed", MinSpeed);
    v("MaxSpeed", MaxSpeed);
    v("rarityNearlyProb", rarityNearlyProb);
    v("introSeconds", introSeconds);
    v("gachaOpenSFX", gachaOpenSFX);
    v("gachaOpenVolume", gachaOpenVolume);
    v("spinAudioBg", spinAudioBg);
    v("spinSound", spinSound);
    v("homeMusic", homeMusic);
}

void InfiniteScroll::Start() { EnsureSetUp(); }

// Called by both Start and Begin; setUp_ makes whichever comes second do nothing.
void InfiniteScroll::EnsureSetUp() {
    if (setUp_) return;
    setUp_ = true;
    rng_ = Random::Fork();
    Ref<InfiniteScroll> self = this;
    OnClick(skipButton.Get(), [self] { if (self) self->SkipSpin(); }, this);
    SetVisible(skipButton.Get(), false);
    SetVisible(blockScrollObj.Get(), false);
    // Something on every item from the start.
    if (const auto* catalogue = ShipCatalogue(); catalogue && catalogue->Count() > 0)
        for (auto* item : Items()) ShowOnItem(item, catalogue->GetRandomInfo(rng_)->Index);
}

std::vector<GameObject*> InfiniteScroll::Items() const {
    std::vector<GameObject*> out;
    if (!scrollContent) return out;
    for (auto& child : scrollContent->transform()->Children())
        if (child) out.push_back(child->gameObject());
    return out;
}

// Reads the number back out of an item name as written by ShowOnItem: "ship 12" gives 12. A name
// without a blank or without a number after it gives -1.
int InfiniteScroll::GetShip(const std::string& itemName) {
    size_t blank = itemName.find(' ');
    if (blank == std::string::npos) return -1;
    int id = -1;
    auto r = std::from_chars(itemName.data() + blank + 1, itemName.data() + itemName.size(), id);
    return r.ec == std::errc() ? id : -1;
}

// Unlike the overload that parses a name, this one grants the ship; the returned text becomes its
// status line on the result panel.
std::string InfiniteScroll::GetShip(int id) { return GrantShip(id, int(Analytics::VirtualCurrency::Gem)); }

// A ship counts as a duplicate when it is the one being drawn for or among the last four put on
// the reel.
bool InfiniteScroll::CheckDuplicate(int ship) const {
    if (ship == selected) return true;
    return std::find(oldSpinIndexes.begin(), oldSpinIndexes.end(), ship) != oldSpinIndexes.end();
}

void InfiniteScroll::ShowOnItem(GameObject* item, int ship) {
    const auto* catalogue = ShipCatalogue();
    const PlayerShipInfo* info = catalogue ? catalogue->GetShipInfo(ship) : nullptr;
    if (!item || !info) return;
    // The name is more than a label: Move compares the names of items under the window to decide
    // when to play a tick.
    item->SetName("ship " + std::to_string(info->Index));
    for (auto& child : item->transform()->Children()) {
        if (!child || child->gameObject()->Name() != "Pic") continue;
        if (auto* img = child->gameObject()->GetComponent<Image>()) img->sprite = info->itemImg;
    }
    if (auto* frame = item->GetComponent<Image>()) frame->borderColor = TierShower::TierColor(info->Tier);
    oldSpinIndexes.push_back(info->Index);
    // Drops the oldest entry so that the list holds at most four ships. A longer memory would make
    // a free ship harder to find in a small catalogue.
    if (oldSpinIndexes.size() > 4) oldSpinIndexes.erase(oldSpinIndexes.begin());
}

void InfiniteScroll::SetRarityNearlyShip(int ship) {
    // On the item right above the drawn one: it comes to rest just over the window.
    if (selectedItem_) {
        // selectedItem_ was just placed one step under the lowest item, so the former lowest item
        // is the one that matches, within a tolerance of 1 for float error.
        float above = YOf(selectedItem_) + (scrollContent ? scrollContent->Step() : 300);
        for (auto* item : Items())
            if (std::fabs(YOf(item) - above) < 1) ShowOnItem(item, ship);
    }
    // Tells Recycle to put ship2 on the next item that wraps, which lands directly below the drawn
    // ship.
    isRarityNearly = true;
}

// Fills selecteds and selectedsInfo in step, one status per ship. Repeats are kept, so one ship
// can come up twice in a five-spin. A null draw ends the loop with the ships drawn so far.
void InfiniteScroll::DrawAndGrant(int count) {
    selecteds.clear();
    selectedsInfo.clear();
    const auto* catalogue = ShipCatalogue();
    for (int i = 0; i < count && catalogue; ++i) {
        const PlayerShipInfo* ship = catalogue->GetRandomInfoProb(rng_);
        if (!ship) break;
        selecteds.push_back(ship->Index);
        selectedsInfo.push_back(GetShip(ship->Index));
    }
}

void InfiniteScroll::Begin(int count) {
    EnsureSetUp();  // the reel's view may have just been switched on
    // Must stay ahead of DrawAndGrant: a call during a spin would otherwise grant more ships and
    // replace the lists being shown.
    if (isSpinning) return;
    DrawAndGrant(count);
    if (selecteds.empty()) {
        Log::Error("lucky spin: the ship catalogue has no ship to draw");
        return;
    }
    spinCount = count;
    // Set before the routine starts, since SkipSpin and the controller's buttons rely on it to
    // know that a spin is under way.
    isSpinning = true;
    SetVisible(reelView.Get(), true);
    SetVisible(blockScrollObj.Get(), true);
    StopRoutine(run_);
    run_ = StartRoutine(Run());
}

float InfiniteScroll::CheckerY() const { return checkerPoint ? checkerPoint->AnchoredPosition().y : 0; }

// Items sit one step apart, so the strict half-step test matches at most one. With a step of 300,
// an item at 140 from the checker point counts and one at 150 does not.
GameObject* InfiniteScroll::ItemUnderWindow() const {
    float half = (scrollContent ? scrollContent->Step() : 300) / 2;
    for (auto* item : Items())
        if (std::fabs(YOf(item) - CheckerY()) < half) return item;
    return nullptr;
}

// Gives an item that left the top its new place at the bottom and its next ship. There are three
// cases in order: the drawn ship once the reel is slow enough, then the pending ship2, then a
// random filler.
void InfiniteScroll::Recycle(GameObject* item, float y) {
    SetY(item, y);
    const auto* catalogue = ShipCatalogue();
    if (!catalogue || catalogue->Count() == 0) return;
    // Both conditions are needed: the change of ship happens out of sight while an item wraps, and
    // isEnd limits it to one item per draw.
    if (speed < speedThreshold && !isEnd) {
        // The drawn ship comes up now, and the reel slows down onto it.
        speed = speedThreshold;
        isEnd = true;
        selectedItem_ = item;
        ShowOnItem(item, selected);
        // On a successful roll the drawn ship may get neighbours: ship1 above it now and ship2
        // below it later. This is skipped when the drawn ship is itself rare or there is no ship1.
        if (rng_.Range(0, 100) < rarityNearlyProb) {
            RarityCheck rare = catalogue->CheckRarityShip(selected, rng_);
            ship1 = rare.shipA ? rare.shipA->Index : -1;
            ship2 = rare.shipB ? rare.shipB->Index : -1;
            if (!rare.isRare && ship1 >= 0) SetRarityNearlyShip(ship1);
        }
        return;
    }
    // Used once per draw; the flag is cleared so that later items go back to random ships.
    if (isRarityNearly && ship2 >= 0) {
        ShowOnItem(item, ship2);
        isRarityNearly = false;
        return;
    }
    // A uniform ship, not the drawn one nor one of the last few (given up after a few tries on a
    // small catalogue).
    int ship = catalogue->GetRandomInfo(rng_)->Index;
    for (int tries = 0; tries < 16 && CheckDuplicate(ship); ++tries) ship = catalogue->GetRandomInfo(rng_)->Index;
    ShowOnItem(item, ship);
}

void InfiniteScroll::Move(float dy) {
    auto items = Items();
    if (items.empty()) return;
    float step = scrollContent ? scrollContent->Step() : 300;
    // Without a marker the limit is one and a half steps, 450 for a step of 300.
    float top = threshPos ? threshPos->AnchoredPosition().y : 1.5f * step;
    // Moves the whole strip before recycling, so the lowest position below is measured on settled
    // coordinates.
    for (auto* item : items) SetY(item, YOf(item) + dy);
    for (auto* item : items) {
        if (YOf(item) <= top) continue;
        // Measured afresh for each wrapped item, so two wrapping in one frame queue up one below
        // the other. For example, items at 300, 0 and -300 moved by 200 stand at 500, 200 and
        // -100; the first is over 450 and goes to -400, which keeps the spacing of 300.
        float lowest = YOf(items.front());
        for (auto* other : items) lowest = std::min(lowest, YOf(other));
        Recycle(item, lowest - step);
    }
    if (auto* under = ItemUnderWindow(); under && under->Name().find("ship") != std::string::npos) {
        // A tick sounds when a different ship name enters the window. The first item after Run
        // clears oldRes is silent, and so are two neighbours showing the same ship.
        if (!oldRes.empty() && oldRes != under->Name()) {
            PlaySound(spinSound);
            ++ticks;
        }
        oldRes = under->Name();
    }
}

Routine InfiniteScroll::Run() {
    SetVisible(skipButton.Get(), false);
    SetMusic(spinAudioBg);
    PlaySound(gachaOpenSFX, gachaOpenVolume);
    co_await WaitRealtime(introSeconds);
    SetVisible(skipButton.Get(), true);
    oldRes.clear();
    // Iterates over a copy, so the loop stays valid across the suspensions even if selecteds
    // changes meanwhile.
    for (int draw : std::vector<int>(selecteds)) {
        selected = draw;
        selectedItem_ = nullptr;
        speed = max;
        // The upper bound is raised to at least MinSpeed + 1, so the range is not empty when
        // MaxSpeed is set too low.
        speedThreshold = float(rng_.Range(MinSpeed, std::max(MinSpeed + 1, MaxSpeed)));
        isEnd = false;
        isRarityNearly = false;
        while (true) {
            co_await NextFrame();
            float dt = Time::deltaTime;
            // First phase: the reel coasts until Recycle puts the drawn ship on an item. Speed
            // falls by delta per 0.05 s but not below 1, so the strip keeps moving and an item
            // eventually wraps.
            if (!isEnd || !selectedItem_) {
                Move(speed * dt);
                speed = std::max(speed - delta * dt / 0.05f, 1.0f);
                continue;
            }
            // Constant deceleration that brings the drawn ship to rest exactly in the window.
            float left = CheckerY() - YOf(selectedItem_);
            // The last half unit is covered in one move, which puts the item exactly on the
            // checker point.
            if (left <= 0.5f) {
                Move(left);
                break;
            }
            float v = std::sqrt(std::max(speed * speed, 1.0f));
            // From v² = 2·a·left, the deceleration that uses up the speed over the remaining
            // distance. With v = 600 and left = 900, a is 200; after a frame of 0.05 s the item
            // has moved 30 - 0.25 = 29.75 and the speed is 590.
            float a = v * v / (2 * left);
            float dy = std::min(left, v * dt - 0.5f * a * dt * dt);
            speed = std::max(v - a * dt, 0.0f);
            // Moves at least half a unit per frame, so the loop ends even when the computed speed
            // reaches zero early.
            Move(std::max(dy, 0.5f));
        }
        speed = 0;
        // Holds the ship in the window for a moment before the next draw of a five-spin starts.
        co_await Wait(0.4f);
    }
    co_await Wait(0.5f);
    StoreSpinResults();
}

// Stops the routine before storing; otherwise it would go on moving the reel and present the
// results a second time.
void InfiniteScroll::SkipSpin() {
    if (!isSpinning) return;
    StopRoutine(run_);
    StoreSpinResults();
}

void InfiniteScroll::StoreSpinResults() {
    // The ships were granted when the spin was paid; here they are presented.
    isSpinning = false;
    SetVisible(skipButton.Get(), false);
    SetVisible(blockScrollObj.Get(), false);
    SetVisible(reelView.Get(), false);
    if (resultPanel) resultPanel->ShowResult(selecteds, selectedsInfo);
}

// --- the spin panel ---

void LuckySpinController::Fields(FieldVisitor& v) {
    HomePanel::Fields(v);
    v("spinPanel", spinPanel);
    v("garagePanel", garagePanel);
    v("adsButton", adsButton);
    v("garageAds", garageAds);
    v("freeButton", freeButton);
    v("fiveButton", fiveButton);
    v("gateAnim", gateAnim);
    v("freeSpinLabel", freeSpinLabel);
    v("freeBtnText", freeBtnText);
    v("dailyText", dailyText);
    v("coinText", coinText);
    v("gemsText", gemsText);
    v("oddsText", oddsText);
    v("scroll", scroll);
}

void LuckySpinController::Awake() {
    // The first controller to wake keeps the slot, and OnDestroy empties it just for that one, so
    // destroying a second controller leaves the first registered.
    if (!Instance) Instance = this;
}

void LuckySpinController::OnDestroy() {
    if (Instance.Get() == this) Instance.Reset();
}

void LuckySpinController::OnPanelStart() {
    // Overrides the value read through Fields, so this panel stays shut during the tutorial
    // whatever the scene says.
    openInTutorial = false;
    Ref<LuckySpinController> self = this;
    OnClick(freeButton.Get(), [self] { if (self) self->FreeSpin(); }, this);
    OnClick(garageAds.Get(), [self] { if (self) self->AdsSpin(); }, this);
    OnClick(fiveButton.Get(), [self] { if (self) self->Start5Spin(); }, this);
    if (const auto* catalogue = ShipCatalogue()) {
        static const char* const NAMES[] = {"Common", "Uncommon", "Rare", "Epic", "Legendary"};
        static const char* const COLORS[] = {"#9ca3af", "#22c55e", "#3b82f6", "#a855f7", "#f97316"};
        int total = 0;
        // Negative weights count as zero here and in the shares below. Weights of 3 and 1 give a
        // total of 4 and show 75% and 25%. A total of zero skips the loop, which avoids dividing
        // by it.
        for (int p : catalogue->DataProb) total += std::max(p, 0);
        std::string odds;
        for (size_t t = 0; t < catalogue->DataProb.size() && t < 5 && total > 0; ++t) {
            if (!odds.empty()) odds += "   ";
            odds += fmt::format("<color={}>{}</color> {}%", COLORS[t], NAMES[t],
                                home::Num(100.0f * float(std::max(catalogue->DataProb[t], 0)) / float(total)));
        }
        SetLabelText(oddsText.Get(), odds);
    }
}

double LuckySpinController::IntervalHours() { return home::IsPremium() ? PREMIUM_FREE_HOURS : FREE_HOURS; }

// The due time is saved as a decimal tick count. An empty entry means the timer has never been set
// and the spin is due now; text with anything after the digits is logged and treated the same way.
DateTime LuckySpinController::DueTime() {
    DateTime now = Device::Now();
    std::string text = PlayerPrefs::GetString(TimePref::NEXT_SPIN_TIME, "");
    int64_t ticks = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), ticks);
    if (text.empty()) return now;
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) {
        Log::Error("lucky spin: \"{}\" holds '{}', not a time; the free spin is due now", TimePref::NEXT_SPIN_TIME, text);
        return now;
    }
    DateTime due(ticks, false);
    // A clock set back (or a due time from the 12 h interval after buying the 4 h one) waits at
    // most one interval from now.
    DateTime latest = now.AddHours(IntervalHours());
    if (due > latest) {
        due = latest;
        // Saved as well as returned: otherwise later calls would clamp against a later "now" and
        // the wait would not shrink. With a 12 h interval, an entry 36 h ahead becomes 12 h ahead
        // and counts down from there.
        PlayerPrefs::SetString(TimePref::NEXT_SPIN_TIME, std::to_string(due.ticks));
    }
    return due;
}

std::string LuckySpinController::CountdownText(double secondsLeft) {
    // Rounds up, so 0.2 s left still reads 00:00:01 and zero appears just when the wait is over.
    // 3725 s gives 01:02:05.
    int64_t s = std::max<int64_t>(0, int64_t(std::ceil(secondsLeft)));
    // The 60 is literal text here and in the other button labels, so it does not follow
    // SPIN_PRICE.
    return fmt::format("<sprite=1>60\n<size=50%><color=#ffff00>{:02d}:{:02d}:{:02d}</color></size>", s / 3600,
                       (s / 60) % 60, s % 60);
}

void LuckySpinController::SetDailyText(int count) {
    SetLabelText(dailyText.Get(), home::Format("<color=#00ffff>Daily <size=150%>{0}/{1}</size></color>",
                                               {std::to_string(count), std::to_string(SpinAdsPerDay())}));
}

// Puts the due time five seconds in the past, which ends the wait; the daily free count still
// decides whether the turn is free.
void LuckySpinController::SetNextTime() {
    PlayerPrefs::SetString(TimePref::NEXT_SPIN_TIME, std::to_string(Device::Now().AddSeconds(-5).ticks));
    RefreshFreeTurn();
}

void LuckySpinController::UpdateCoinGems() {
    SetLabelText(coinText.Get(), std::to_string(home::Coins()) + "<sprite=0>");
    SetLabelText(gemsText.Get(), std::to_string(home::Gems()) + " <sprite=1>");
    home::RefreshHomeCounters();
}

void LuckySpinController::RefreshFreeTurn() {
    // Stops the old countdown before deciding, since two running at once would both write the
    // label and IsFreeTurn.
    StopRoutine(countdown_);
    DateTime due = DueTime();
    if (due > Device::Now()) {
        IsFreeTurn = false;
        countdown_ = StartRoutine(CountdownTime(due));
        return;
    }
    // The day's free spins bound what moving the clock forward can give.
    IsFreeTurn = PlayerPrefs::GetInt(TimePref::SPIN_FREE_COUNT, FreeSpinsPerDay()) > 0;
    SetLabelText(freeBtnText.Get(), IsFreeTurn ? "FREE" : "<sprite=1>60");
}

Routine LuckySpinController::CountdownTime(DateTime due) {
    // Compares with the clock on each pass instead of counting its own waits, so pauses and slow
    // frames do not make it drift.
    while (due > Device::Now()) {
        SetLabelText(freeBtnText.Get(), CountdownText(due.SecondsSince(Device::Now())));
        co_await Wait(0.1f);
    }
    SetLabelText(freeBtnText.Get(), "FREE");
    // The end of the wait is not enough: with no free spins left today, the button returns to the
    // gem price.
    IsFreeTurn = PlayerPrefs::GetInt(TimePref::SPIN_FREE_COUNT, FreeSpinsPerDay()) > 0;
    if (!IsFreeTurn) SetLabelText(freeBtnText.Get(), "<sprite=1>60");
}

void LuckySpinController::OnOpened() {
    home::SetAnimBool(gateAnim.Get(), "isOpen", false);
    ShowMenu();
}

// Rebuilds the whole menu from saved data. It runs on opening and again when the result panel is
// dismissed, so counters and timers changed by a spin are picked up.
void LuckySpinController::ShowMenu() {
    SetVisible(garagePanel.Get(), true);
    SetVisible(spinPanel.Get(), false);
    if (scroll && scroll->resultPanel) SetVisible(scroll->resultPanel->gameObject(), false);
    if (auto* m = MusicsManager::Instance.Get(); m && scroll && !scroll->homeMusic.Empty()) m->SetMusic(scroll->homeMusic);
    UpdateCoinGems();
    bool premium = home::IsPremium();
    // Premium players get no ad spin, so the ad count is read and shown just for the others.
    SetVisible(adsButton.Get(), !premium);
    SetLabelText(freeSpinLabel.Get(), premium ? "Free every 4 hrs" : "Free every 12 hrs");
    if (!premium) {
        int count = PlayerPrefs::GetInt(TimePref::SPIN_ADS_COUNT, SavedDefaults::COUNTER);
        home::SetInteractable(garageAds.Get(), count > 0);
        SetDailyText(count);
    }
    RefreshFreeTurn();
}

void LuckySpinController::OnClosed() {
    StopRoutine(countdown_);
    // Closed mid-reel (the back key): the ships are already granted; the reel just stops.
    if (scroll && scroll->isSpinning) scroll->SkipSpin();
    // Has to come after SkipSpin, which ends by showing the result panel; in the other order it
    // would stay visible.
    if (scroll && scroll->resultPanel) SetVisible(scroll->resultPanel->gameObject(), false);
    if (auto* m = MusicsManager::Instance.Get(); m && scroll && !scroll->homeMusic.Empty()) m->SetMusic(scroll->homeMusic);
    if (auto* hangar = MainshipPanelController::Instance.Get(); hangar && hangar->swipeController)
        if (hangar->swipeController->shipCount > 0) hangar->swipeController->SetupUI();
}

void LuckySpinController::FreeSpin() {
    if (!scroll || scroll->isSpinning || !isOpen) return;
    // The turn is paid before StartSpin: a free turn saves its next due time and count, so
    // quitting during the reel does not bring it back.
    if (IsFreeTurn) {
        DateTime due = Device::Now().AddHours(IntervalHours());
        PlayerPrefs::SetString(TimePref::NEXT_SPIN_TIME, std::to_string(due.ticks));
        // Clamped at zero. A missing entry stands for a full day's allowance, so with 3 per day
        // the first free spin stores 2.
        PlayerPrefs::SetInt(TimePref::SPIN_FREE_COUNT,
                            std::max(0, PlayerPrefs::GetInt(TimePref::SPIN_FREE_COUNT, FreeSpinsPerDay()) - 1));
        IsFreeTurn = false;
        StopRoutine(countdown_);
        countdown_ = StartRoutine(CountdownTime(due));
    } else {
        int gems = home::Gems();
        // Having exactly the price is enough. The check comes before any write, so a refusal
        // changes nothing but the toast.
        if (gems < SPIN_PRICE) {
            home::Toast("Not Enough Gems", home::TOAST_RED);
            return;
        }
        home::SetGems(gems - SPIN_PRICE);
        Analytics::LogSpentGem("lucky_spin", SPIN_PRICE);
        UpdateCoinGems();
    }
    StartSpin();
}

void LuckySpinController::AdsSpin() {
    // The pending test keeps a second tap from asking again while an ad view is still unanswered.
    if (!scroll || scroll->isSpinning || !isOpen || adsGate_.Pending()) return;
    int count = PlayerPrefs::GetInt(TimePref::SPIN_ADS_COUNT, SavedDefaults::COUNTER);
    if (count <= 0) return;
    Ref<LuckySpinController> self = this;
    // The count goes along with the request, so the answer writes a value based on the moment of
    // asking: 3 at the tap leads to 2.
    adsGate_.Ask(ADS_PLACEMENT, this, [self, count](ShowResult r) {
        if (self) self->HandleAdsResult(count, r);  // one spin per finished view
    });
}

void LuckySpinController::HandleAdsResult(int count, ShowResult r) {
    if (r == ShowResult::Finished) {
        // If the panel was closed before the answer, no ad turn is used and no spin starts.
        if (!isOpen) return;
        PlayerPrefs::SetInt(TimePref::SPIN_ADS_COUNT, count - 1);
        SetDailyText(count - 1);
        // This view used the last turn, so the button is locked without waiting for ShowMenu.
        if (count == 1) home::SetInteractable(garageAds.Get(), false);
        StartSpin();
        return;
    }
    home::ToastUnfinished(r);
}

void LuckySpinController::Start5Spin() {
    if (!scroll || scroll->isSpinning || !isOpen) return;
    int gems = home::Gems();
    if (gems < FIVE_SPIN_PRICE) {
        home::Toast("Not Enough Gems", home::TOAST_RED);
        return;
    }
    // One payment covers all five draws, taken before the reel starts because the ships are
    // granted at its start.
    home::SetGems(gems - FIVE_SPIN_PRICE);
    Analytics::LogSpentGem("lucky_spin_5", FIVE_SPIN_PRICE);
    UpdateCoinGems();
    StartSpin(true);
}

void LuckySpinController::StartSpin(bool five) {
    // The spin view is switched on before the reel is started, so the scroll may not have had its
    // Start yet; Begin handles that through EnsureSetUp.
    SetVisible(spinPanel.Get(), true);
    SetVisible(garagePanel.Get(), false);
    home::SetAnimBool(gateAnim.Get(), "isOpen", true);
    if (!scroll) return;
    if (five) scroll->Start5Spin();
    else scroll->StartSpin();
}

void LuckySpinController::OnPreview(const std::string& state) {
    if (!scroll) return;
    if (state == "reel" || state == "result") {
        scroll->introSeconds = 0.2f;
        // Goes through the ordinary purchase, so the preview spends gems and grants ships. With
        // too few gems no spin starts, and SkipSpin below does nothing.
        Start5Spin();
        if (state == "result") scroll->SkipSpin();
    }
}

}  // namespace sw

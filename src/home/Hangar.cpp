/*
 * Shows a row of ship slots, lets the player pay gems for the centred one, and takes an owned or
 * trial ship into play. Input moves the scroll position, Update turns that into a centred slot,
 * and SetCurIndex reorders the row and refreshes the texts through SetupUI. That refresh also
 * announces the ship's tier, which sets the stars and the panel's price. Ownership, rank and the
 * selected ship are read back from the saved keys on each refresh, so a payment writes the keys
 * first and redraws afterwards. The carousel must be set up before it is centred, which the panel
 * ensures on opening.
 */
#include "home/Hangar.h"

#include <cmath>

#include "audio/MusicsManager.h"
#include "core/GameEvents.h"
#include "core/SavedKeys.h"
#include "home/HomeWidgets.h"
#include "platform/Input.h"
#include "platform/KeyValueStore.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/ui/Ui.h"
#include "player/Player.h"
#include "player/PlayerShipLoader.h"
#include "services/Analytics.h"
#include "services/MaxAdsClient.h"
#include "ui/UIController.h"
#include "ui/Widgets.h"

namespace sw {

SW_REGISTER_COMPONENT(TierShower);
SW_REGISTER_COMPONENT(MainShipInfoPopup);
SW_REGISTER_COMPONENT(SwipeController);
SW_REGISTER_COMPONENT(MainshipPanelController);

// The pointer refers to data inside the loaded asset, so callers do not own it. It is null when
// the asset cannot be loaded, and callers have to check for that.
const MainShipData* ShipCatalogue() {
    auto asset = Resources::Load<DataAsset<MainShipData>>("data/MainShipData");
    return asset ? &asset->data : nullptr;
}

namespace {
bool Owns(int ship) { return PlayerPrefs::GetInt(SavedKeys::OwnShip(ship), SavedDefaults::OWN_SHIP) != 0; }
// The saved rank counts from zero, while texts and analytics count from one: a stored 0 is shown
// as "Rank 1".
int Rank(int ship) { return PlayerPrefs::GetInt(SavedKeys::ShipLevel(ship), SavedDefaults::SHIP_LEVEL); }
}  // namespace

// Takes no payment and does not look at the price; the caller has settled that. For an owned ship
// with a stored rank of 2, it saves 3, logs level 4 and returns "Ranked up to 4". An unlock logs
// level 1 and leaves the stored rank untouched.
std::string GrantShip(int ship, int currency) {
    // A ship the player does not own is unlocked, whatever an old save left under its key.
    if (!Owns(ship)) {
        PlayerPrefs::SetInt(SavedKeys::OwnShip(ship), 1);
        Analytics::LogShipLevelUp(ship, 1, Analytics::VirtualCurrency(currency));
        return "Unlocked";
    }
    int rank = Rank(ship) + 1;
    PlayerPrefs::SetInt(SavedKeys::ShipLevel(ship), rank);
    Analytics::LogShipLevelUp(ship, rank + 1, Analytics::VirtualCurrency(currency));
    return "Ranked up to " + std::to_string(rank + 1);
}

// --- tier stars ---

void TierShower::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("stars", stars);
    v("followHub", followHub);
    v("spacing", spacing);
}

void TierShower::Awake() {
    // In Awake: the stars may sit in a window that opens (and announces a tier) before Start.
    if (followHub)
        if (auto* ev = home::Hub()) ev->OnShowTierStars.Add(this, &TierShower::ShowStars);
}

// Tiers outside 0 to 4 take the nearest end's colour, so tier 7 is drawn like tier 4 and tier -1
// like tier 0.
Color TierShower::TierColor(int tier) {
    static const Color COLORS[] = {Color::FromHex(0x9ca3af), Color::FromHex(0x22c55e), Color::FromHex(0x3b82f6),
                                   Color::FromHex(0xa855f7), Color::FromHex(0xf97316)};
    return COLORS[std::clamp(tier, 0, 4)];
}

// A tier with no star of its own is ignored, and the row keeps showing the previous tier.
void TierShower::ShowStars(int tier) {
    if (tier < 0 || tier >= int(stars.size())) return;
    shownTier = tier;
    // With tier 2 and a spacing of 40, stars 0, 1 and 2 land at x = -40, 0 and 40. With tier 1,
    // the two lit stars land at -20 and 20. Only x changes, and a spacing of 0 keeps the positions
    // laid out in the scene.
    for (int i = 0; i < int(stars.size()); ++i) {
        SetVisible(stars[i].Get(), i <= tier);
        // The lit stars stay centred on the row.
        if (auto* rt = stars[i] ? dynamic_cast<RectTransform*>(stars[i]->transform()) : nullptr; rt && spacing > 0)
            rt->SetAnchoredPosition(Vector2((float(i) - float(tier) / 2) * spacing, rt->AnchoredPosition().y));
        if (stars[i]) SetLabelColor(stars[i]->GetComponent<Image>(), TierColor(tier));
    }
}

// --- slots ---

void ItemShip::Fields(FieldVisitor& v) {
    v("index_", index_);
    v("ship", ship);
    v("lockImage", lockImage);
    v("shipImage", shipImage);
    v("frame", frame);
    v("nameText", nameText);
}

// --- special effects ---

void MainShipInfoPopup::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("header", header);
    v("aboutText", aboutText);
    v("mainPanelTrans", mainPanelTrans);
    v("closeButton", closeButton);
    v("InfoPattern", InfoPattern);
}

// Called from both Start and ShowAboutPanel, since the pop-up can be asked to show before its
// Start has run. The flag keeps the close handler from being attached twice.
void MainShipInfoPopup::Wire() {
    if (wired_) return;
    wired_ = true;
    Ref<MainShipInfoPopup> self = this;
    OnClick(closeButton.Get(), [self] { if (self) self->CloseAboutPanel(); }, this);
}

void MainShipInfoPopup::Start() { Wire(); }

// Joins the catalogue's effect lines into one bulleted text, then fills in the ship's numbers. An
// unknown ship gives an empty string.
std::string MainShipInfoPopup::EffectText(int id) {
    const auto* catalogue = ShipCatalogue();
    const PlayerShipInfo* ship = catalogue ? catalogue->GetShipInfo(id) : nullptr;
    if (!ship) return "";
    std::string lines;
    for (const auto& line : ship->effectDescription) {
        if (!lines.empty()) lines += "\n";
        lines += "\xE2\x80\xA2 <indent=25>" + line + "</indent>";
    }
    // Without a loader or a player component for this ship, the neutral values stand: 100 for the
    // three multipliers and 0 for critical rate and coin gain. A health multiplier of 1.25 becomes
    // 125.
    Player* p = nullptr;
    if (auto* loader = PlayerShipLoader::Instance.Get()) p = loader->GetPlayer(id);
    float health = p ? p->HealthMultipler() * 100 : 100, damage = p ? p->DamageMultipler() * 100 : 100,
          fire = p ? p->FireSpeedMultiplier() * 100 : 100, crit = p ? p->CriticalRateExtend() : 0,
          coin = p ? p->CoinGainPercents() : 0;
    // The order of these values is a contract with the catalogue texts, whose placeholders pick
    // them by position: health, damage, fire speed, critical rate, coin gain.
    return home::Format(lines, {home::Num(std::round(health)), home::Num(std::round(damage)), home::Num(std::round(fire)),
                                home::Num(crit), home::Num(coin)});
}

void MainShipInfoPopup::ShowAboutPanel(int id) {
    Wire();
    const auto* catalogue = ShipCatalogue();
    const PlayerShipInfo* ship = catalogue ? catalogue->GetShipInfo(id) : nullptr;
    if (!ship) return;
    gameObject()->SetActive(true);
    SetLabelText(header.Get(), ship->name);
    // The pattern receives the description as value 0 and the effect lines as value 1. The default
    // pattern uses only the latter.
    SetLabelText(aboutText.Get(), home::Format(InfoPattern, {ship->description, EffectText(id)}));
    if (auto* t = mainPanelTrans.Get()) {
        // A scale animation left from an earlier opening is stopped first, otherwise two would
        // drive the same transform. The new one ignores the time scale, so it also plays while
        // game time is stopped.
        Tween::KillTarget(t);
        t->SetLocalScale(Vector3(0, 0, 0));
        Tween::Scale(t, 1.0f, 0.5f).SetEase(Ease::OutBack).SetIgnoreTimeScale();
    }
}

void MainShipInfoPopup::CloseAboutPanel() { gameObject()->SetActive(false); }

// --- the carousel ---

void SwipeController::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("shipName", shipName);
    v("shipLevel", shipLevel);
    v("shipDescription", shipDescription);
    v("buttonText", buttonText);
    v("selectButtonText", selectButtonText);
    v("popup", popup);
    v("selectButton", selectButton);
    v("infoButton", infoButton);
    v("nextButton", nextButton);
    v("prevButton", prevButton);
    v("selectBtnImage", selectBtnImage);
    v("selectSprite", selectSprite);
    v("trySprite", trySprite);
    v("tutoShipIndex", tutoShipIndex);
    v("rankupPopupIcon", rankupPopupIcon);
    v("rankupPopupText", rankupPopupText);
    v("content", content);
    v("slotStep", slotStep);
    v("decelerationRate", decelerationRate);
    v("items", items);
    v("lockedColor", lockedColor);
    v("guideHandObject", guideHandObject);
    v("guideTryHandObject", guideTryHandObject);
}

void SwipeController::Start() { EnsureSetUp(); }

// Both Start and the panel's OnOpened come through here; whichever runs first does the work and
// the other finds it done.
void SwipeController::EnsureSetUp() {
    if (!setUp_) SetUpCarousel();
}

void SwipeController::SetUpCarousel() {
    if (!wired_) {
        wired_ = true;
        Ref<SwipeController> self = this;
        OnClick(selectButton.Get(), [self] { if (self) self->TryOrSelect(); }, this);
        OnClick(infoButton.Get(), [self] { if (self) self->ShowPopup(); }, this);
        OnClick(nextButton.Get(), [self] { if (self) self->Next(); }, this);
        OnClick(prevButton.Get(), [self] { if (self) self->Prev(); }, this);
    }
    if (popup) popup->CloseAboutPanel();
    const auto* catalogue = ShipCatalogue();
    int count = catalogue ? catalogue->Count() : 0;
    // Slots must show distinct ships of the catalogue; the others are dropped with an error.
    std::vector<ItemShip> valid;
    // The first slot naming a ship wins and later duplicates are hidden. If the catalogue failed
    // to load, count is 0 and every slot is dropped, which is why the loop further down can use
    // the catalogue without a null check.
    for (auto& item : items) {
        bool dup = false;
        for (auto& v : valid) dup |= v.index_ == item.index_;
        if (item.index_ < 0 || item.index_ >= count || dup || !item.ship) {
            Log::Error("hangar: slot for ship {} dropped (catalogue of {} ships)", item.index_, count);
            SetVisible(item.ship.Get(), false);
            continue;
        }
        valid.push_back(item);
    }
    items = std::move(valid);
    shipCount = int(items.size());
    // Snap positions divide 0..1 evenly: five slots give a distance of 0.25 and positions 0, 0.25,
    // 0.5, 0.75 and 1. A single slot uses 1 to avoid dividing by zero.
    distance = shipCount > 1 ? 1.0f / float(shipCount - 1) : 1.0f;
    pos.assign(shipCount, 0);
    for (int i = 0; i < shipCount; ++i) pos[i] = distance * float(i);
    for (auto& item : items) {
        const PlayerShipInfo* ship = catalogue->GetShipInfo(item.index_);
        SetLabelText(item.nameText.Get(), ship->name);
        SetLabelColor(item.frame.Get(), TierShower::TierColor(ship->Tier));
    }
    // Set before the early return, so an empty carousel counts as set up too; Update and Layout
    // check shipCount themselves.
    setUp_ = true;
    if (shipCount == 0) return;
    int saved = PlayerPrefs::GetInt(PrefID::SHIP_ID, SavedDefaults::SHIP);
    if (saved < 0 || saved >= count) Log::Error("hangar: saved ship {} is not in the catalogue of {} ships", saved, count);
    SettingPanel();
    // SettingPanel leaves curShipInfo null when no slot holds the saved ship. Slot 1 is then
    // centred, which needs no wrap, or slot 0 when it is the only one.
    if (curShipInfo == nullptr) SetCurIndex(std::min(1, shipCount - 1));
    scrollbar = scrollPos;
    Layout();
}

// Wrapping reorders the slots, so a position in the row is not a ship number. Saved keys and
// catalogue lookups need the number returned here, or -1 when nothing is centred.
int SwipeController::CenteredShip() const {
    if (curIndex < 0 || curIndex >= shipCount) return -1;
    return items[curIndex].index_;
}

void SwipeController::Layout() {
    if (!content || shipCount == 0) return;
    // Slot k (by sibling order) at k * slotStep; the scroll bar slides the row under the window.
    for (auto& item : items) {
        auto* rt = item.ship ? dynamic_cast<RectTransform*>(item.ship->transform()) : nullptr;
        if (rt) rt->SetAnchoredPosition(Vector2(float(item.ship->transform()->GetSiblingIndex()) * slotStep, 0));
    }
    // With five slots 460 apart and the scroll bar at 0.5, the row moves to -920, which puts slot
    // 2, itself at 920, in the middle.
    content->SetAnchoredPosition(Vector2(-scrollbar * float(shipCount - 1) * slotStep, 0));
}

// Touching the row stops a running fling. The ratio of world width to local width converts pointer
// pixels into canvas units: 1080 over 540 gives 2 pixels per unit.
void SwipeController::OnBeginDrag(PointerEventData&) {
    dragging_ = true;
    velocity_ = 0;
    if (auto* rt = dynamic_cast<RectTransform*>(transform())) {
        float w = rt->WorldRect().width, units = rt->GetRect().width;
        pixelsPerUnit_ = units > 0 ? w / units : 1;
    }
}

// The pointer distance becomes a share of the whole row. With five slots 460 apart at one pixel
// per unit, the span is 1840, so dragging 184 pixels left adds 0.1. Fewer than two ships would
// make the span zero, hence the early return.
void SwipeController::OnDrag(PointerEventData& e) {
    if (!horizontalScroll || shipCount < 2) return;
    float span = float(shipCount - 1) * slotStep * pixelsPerUnit_;
    float dv = -e.delta.x / span;
    scrollbar = std::clamp(scrollbar + dv, 0.0f, 1.0f);
    // The floor on the frame time keeps the division finite. Blending 60% of the old speed with
    // 40% of the new evens out jerky pointer steps before the fling uses the value.
    float dt = std::max(Time::unscaledDeltaTime, 1e-3f);
    velocity_ = 0.6f * velocity_ + 0.4f * (dv / dt);
}

// The speed is kept on release, and Update carries on from it as the fling.
void SwipeController::OnEndDrag(PointerEventData&) { dragging_ = false; }

// Has three modes: follow the finger, coast after a fling, or settle on the nearest slot. The wrap
// check comes after them and before Layout, so a reordered row and its shifted scroll bar are
// drawn in the same frame.
void SwipeController::Update() {
    if (!setUp_ || shipCount == 0) return;
    // A finger on the carousel (a tap on a button beside it is no hold: it would undo the arrow).
    bool held = dragging_;
    float dt = Time::unscaledDeltaTime;
    if (held) {
        scrollPos = scrollbar;
    } else if (std::fabs(velocity_) > 0.05f) {
        // Inertia: the fling slows down, then the carousel snaps to the ship it reached.
        scrollbar = std::clamp(scrollbar + velocity_ * dt, 0.0f, 1.0f);
        // Raising the rate to the power of the frame time makes the slowdown independent of frame
        // rate: at 0.02, a second of frames leaves 2% of the speed, however many there were.
        velocity_ *= std::pow(decelerationRate, dt);
        if (scrollbar <= 0 || scrollbar >= 1) velocity_ = 0;
        scrollPos = scrollbar;
    } else {
        velocity_ = 0;
        for (int i = 0; i < shipCount; ++i) {
            if (scrollPos > pos[i] - distance / 2 && scrollPos < pos[i] + distance / 2) {
                // Each frame covers 15% of the remaining way to the snap position.
                scrollbar += (pos[i] - scrollbar) * 0.15f;
                // Comparing with oldIndex limits the refresh to a change of slot instead of one
                // per frame. It is then read back from curIndex, because a wrap may have
                // renumbered the slot.
                if (i != oldIndex) {
                    SetCurIndex(i);
                    oldIndex = curIndex;
                    if (resetAnim) resetAnim();
                }
                break;
            }
        }
    }
    // Reaching either end while dragging wraps as well, so the row never runs out.
    if (held && shipCount >= 3) {
        // With a distance of 0.25, a scroll bar at 0.9 rounds to slot 4, the last of five. The
        // wrap makes that slot 3 and moves the scroll bar back to 0.65, so the finger can keep
        // pulling.
        int nearest = int(std::lround(scrollbar / distance));
        if (nearest <= 0 || nearest >= shipCount - 1) {
            SetCurIndex(nearest);
            oldIndex = curIndex;
        }
    }
    Layout();
}

// Centres slot v, clamped into the row, and keeps the same ship centred if the row has to wrap.
// Going to slot 4 of five moves the first ship to the end, so the wanted ship becomes slot 3.
// Sibling order, items and both scroll values must change together, or the picture would jump or
// show a different ship from the texts.
void SwipeController::SetCurIndex(int v) {
    if (shipCount == 0) return;
    v = std::clamp(v, 0, shipCount - 1);
    curIndex = v;
    if (shipCount >= 3 && v <= 0) {
        // The first slot was reached: the last ship comes round to the front, and the row shifts
        // by one slot so that nothing moves on screen.
        items.back().ship->transform()->SetAsFirstSibling();
        ShiftElement(items, shipCount - 1, 0);
        scrollbar = std::clamp(scrollbar + distance, 0.0f, 1.0f);
        scrollPos = std::clamp(scrollPos + distance, 0.0f, 1.0f);
        curIndex = 1;
    } else if (shipCount >= 3 && v >= shipCount - 1) {
        items.front().ship->transform()->SetAsLastSibling();
        ShiftElement(items, 0, shipCount - 1);
        scrollbar = std::clamp(scrollbar - distance, 0.0f, 1.0f);
        scrollPos = std::clamp(scrollPos - distance, 0.0f, 1.0f);
        curIndex = shipCount - 2;
    }
    SetupUI();
}

// Only the snap target jumps; Update then eases the row towards it. From slot 3 of five to slot 4,
// the wrap takes the scroll bar from 0.75 to 0.5 and the target is 0.75, so the row still travels
// one slot to the right ship.
void SwipeController::Next() {
    if (home::IsTutorial() || curIndex >= shipCount - 1) return;
    SetCurIndex(curIndex + 1);
    scrollPos = pos[curIndex];
    oldIndex = curIndex;
    if (resetAnim) resetAnim();
}

void SwipeController::Prev() {
    if (home::IsTutorial() || curIndex <= 0) return;
    SetCurIndex(curIndex - 1);
    scrollPos = pos[curIndex];
    oldIndex = curIndex;
    if (resetAnim) resetAnim();
}

// Redraws everything that depends on the centred ship, and the lock state of all slots. It is
// called after each change of slot and again after a payment, because ownership and rank are read
// from the saved keys here.
void SwipeController::SetupUI() {
    int n = CenteredShip();
    const auto* catalogue = ShipCatalogue();
    curShipInfo = catalogue ? catalogue->GetShipInfo(n) : nullptr;
    if (!curShipInfo) return;
    scrollPos = pos[curIndex];
    SetLabelText(shipName.Get(), curShipInfo->name);
    SetLabelColor(shipName.Get(), TierShower::TierColor(curShipInfo->Tier));
    bool owned = Owns(n);
    int rank = Rank(n);
    // The hint appears only from the second rank on; a ship that was just unlocked with a stored
    // rank of 0 shows none.
    bool hint = owned && rank > 0;
    if (rankupPopupIcon) {
        SetVisible(rankupPopupIcon->gameObject(), hint && !curShipInfo->iconRankup.empty());
        if (auto* img = rankupPopupIcon.Get(); img && hint) img->sprite = curShipInfo->iconRankup;
    }
    SetLabelText(rankupPopupText.Get(), hint ? curShipInfo->textRankup : "");
    SetLabelText(shipLevel.Get(), owned ? "Rank " + std::to_string(rank + 1) : "Locked");
    SetLabelText(buttonText.Get(), owned ? "RANK UP" : "UNLOCK");
    bool tutorial = home::IsTutorial();
    std::string select = owned ? "SELECT" : tutorial ? "FREE TRY" : home::IsPremium() ? "TRY NOW" : "<sprite=2> TRY NOW";
    SetLabelText(selectButtonText.Get(), select);
    if (auto* img = selectBtnImage.Get()) img->sprite = owned ? selectSprite : trySprite;
    // In the tutorial, dragging is switched off on any ship but tutoShipIndex, where the hand
    // moves to the try button. Outside it, each refresh restores dragging and the select button,
    // so nothing stays blocked once the tutorial ends.
    if (!tutorial) {
        home::SetInteractable(selectButton.Get(), true);
        horizontalScroll = true;
        SetVisible(guideTryHandObject.Get(), false);
    } else if (n == tutoShipIndex) {
        SetVisible(guideHandObject.Get(), false);
        SetVisible(guideTryHandObject.Get(), true);
    } else {
        horizontalScroll = false;
        SetVisible(guideTryHandObject.Get(), false);
    }
    auto& slot = items[curIndex];
    SetVisible(slot.lockImage ? slot.lockImage->gameObject() : nullptr, !owned);
    SetLabelColor(slot.shipImage.Get(), owned ? Color(1, 1, 1, 1) : lockedColor);
    for (auto& item : items) {
        if (&item == &slot) continue;
        bool o = Owns(item.index_);
        SetVisible(item.lockImage ? item.lockImage->gameObject() : nullptr, !o);
        SetLabelColor(item.shipImage.Get(), o ? Color(1, 1, 1, 1) : lockedColor);
    }
    if (auto* ev = home::Hub()) ev->ShowTierStars(curShipInfo->Tier);
    // Passing the tier on makes the panel recompute the price and whether the gems cover it.
    if (auto* panel = MainshipPanelController::Instance.Get()) panel->SetCurTier(curShipInfo->Tier);
    info = curShipInfo->description;
    SetLabelText(shipDescription.Get(), info);
}

void SwipeController::GetShip() {
    int n = CenteredShip();
    if (n >= 0) GrantShip(n, int(Analytics::VirtualCurrency::Gem));
}

// The limit of two rounds ends the search when no slot holds the tutorial ship. The scroll bar is
// set along with the target, so the row jumps there without easing.
void SwipeController::ShowTutoShip() {
    for (int guard = 0; guard < 2 * shipCount && CenteredShip() != tutoShipIndex; ++guard) {
        // Advance by one, the wrap-around keeping the row circular.
        SetCurIndex(curIndex + 1);
        scrollPos = pos[curIndex];
        scrollbar = scrollPos;
        oldIndex = curIndex;
    }
}

// Centres the ship saved as selected and drops whatever was being browsed. If no slot holds it,
// nothing changes.
void SwipeController::SettingPanel() {
    int saved = PlayerPrefs::GetInt(PrefID::SHIP_ID, SavedDefaults::SHIP);
    for (int i = 0; i < shipCount; ++i) {
        if (items[i].index_ != saved) continue;
        // Centre it away from the ends, so that the first swipe either way needs no wrap.
        while (shipCount >= 3 && (i == 0 || i == shipCount - 1)) {
            if (i == 0) {
                items.back().ship->transform()->SetAsFirstSibling();
                ShiftElement(items, shipCount - 1, 0);
                ++i;
            } else {
                items.front().ship->transform()->SetAsLastSibling();
                ShiftElement(items, 0, shipCount - 1);
                --i;
            }
        }
        curIndex = i;
        oldIndex = i;
        // Setting both values makes the row appear in place at once; with the target alone it
        // would slide there.
        scrollPos = scrollbar = pos[i];
        SetupUI();
        Layout();
        return;
    }
}

void SwipeController::ShowPopup() {
    if (popup) popup->ShowAboutPanel(CenteredShip());
}

void SwipeController::ShowGuideHand() { SetVisible(guideHandObject.Get(), home::IsTutorial()); }

// An owned ship is selected, a locked one is tried. While an advertisement request is pending,
// further presses do nothing, so one press cannot lead to two trials.
void SwipeController::TryOrSelect() {
    int n = CenteredShip();
    if (n < 0 || tryGate_.Pending()) return;
    auto* loader = PlayerShipLoader::Instance.Get();
    auto* panel = MainshipPanelController::Instance.Get();
    if (Owns(n)) {
        if (loader && !loader->ChangeShip(n)) Log::Error("hangar: ship {} has no ship object in the scene", n);
        if (panel) panel->ClosePanel();
        return;
    }
    if (home::IsTutorial() || home::IsPremium()) {
        PlayerPrefs::SetInt(SavedKeys::TUTO, 0);
        StartTrial(n);
        return;
    }
    Ref<SwipeController> self = this;
    // The answer comes later, when the carousel may be gone, hence the check on self. The ship
    // number is captured at the press, so the trial is for that ship even if the row has moved
    // since.
    tryGate_.Ask(TRY_PLACEMENT, this, [self, n](ShowResult r) {
        if (!self) return;
        if (r == ShowResult::Finished) self->StartTrial(n);  // one trial per finished view
        else home::ToastUnfinished(r);
    });
}

void SwipeController::StartTrial(int ship) {
    auto* panel = MainshipPanelController::Instance.Get();
    if (panel && !panel->isOpen) return;  // the player left the hangar meanwhile
    // The trial ship is set before the panel closes; closing recentres the carousel on the saved
    // ship, so the number has to come from the parameter and not from the centred slot.
    if (auto* loader = PlayerShipLoader::Instance.Get()) loader->TryShip(ship);
    if (panel) panel->ClosePanel();
    // The panel's own object may go inactive; the routine runs on the always-live panel root.
    if (panel) panel->StartRoutine(StartTry());
    else StartRoutine(StartTry());
}

Routine SwipeController::StartTry() {
    co_await Wait(0.5f);
    if (auto* ui = UIController::Instance.Get()) ui->StartGame();
}

// --- price and pay button ---

void MainshipPanelController::Fields(FieldVisitor& v) {
    HomePanel::Fields(v);
    v("rankupSound", rankupSound);
    v("coinText", coinText);
    v("gemsText", gemsText);
    v("priceText", priceText);
    v("priceButton", priceButton);
    v("swipeController", swipeController);
    v("anim", anim);
    v("animTextPopup", animTextPopup);
    v("TierPrices", TierPrices);
}

// The first panel to wake becomes the shared instance, and OnDestroy clears it only for that one,
// so a second panel going away cannot unset it.
void MainshipPanelController::Awake() {
    if (!Instance) Instance = this;
}

void MainshipPanelController::OnDestroy() {
    if (Instance.Get() == this) Instance.Reset();
}

void MainshipPanelController::OnPanelStart() {
    Ref<MainshipPanelController> self = this;
    OnClick(priceButton.Get(), [self] { if (self) self->PayForUnlockOrRankup(); }, this);
    // Lets the carousel hide the rank-up effect when another ship is centred, without knowing the
    // panel's animation objects.
    if (swipeController) swipeController->resetAnim = [self] { if (self) self->ResetAnim(); };
    if (auto* ev = home::Hub()) {
        ev->OnOpenMainShipPanel.Add(this, &MainshipPanelController::UpdateCoinGems);
        // One event serves two cases: a closed panel opens, an open one refreshes its price.
        // OnOpened raises the same event, so isOpen must already be true by then, or the panel
        // would be told to open again.
        ev->OnOpenMainShipPanel.Add([self] {
            if (!self) return;
            // The UI controller's OpenMainShipPanel raises this too: it opens the hangar.
            if (!self->isOpen) {
                self->OpenPanel();
                return;
            }
            self->SetupUI(self->curTier);
            if (home::IsTutorial() && self->swipeController) self->swipeController->ShowTutoShip();
        }, this);
    }
    ResetAnim();
}

// The order matters: slots are read first, then the saved ship is centred, and the event goes out
// last so that its handlers see the final tier.
void MainshipPanelController::OnOpened() {
    if (swipeController) {
        // The carousel sits in the window, which was inactive until now.
        swipeController->EnsureSetUp();
        swipeController->SettingPanel();
        swipeController->ShowGuideHand();
    }
    if (auto* ev = home::Hub()) ev->OpenMainShipPanel();
}

// Recentring on the saved ship means that a ship which was only looked at does not stay centred.
void MainshipPanelController::OnClosed() {
    if (swipeController) {
        if (swipeController->popup) swipeController->popup->CloseAboutPanel();
        swipeController->SettingPanel();
    }
}

void MainshipPanelController::OnPreview(const std::string& state) {
    if (state == "info" && swipeController) swipeController->ShowPopup();
    if (state == "locked" && swipeController) swipeController->Next();
    if (state == "rankup") PayForUnlockOrRankup();
}

void MainshipPanelController::ResetAnim() {
    SetVisible(anim.Get(), false);
    home::SetAnimBool(anim.Get(), "rankup", false);
    SetVisible(animTextPopup.Get(), false);
    home::SetAnimBool(animTextPopup.Get(), "isShow", false);
}

void MainshipPanelController::SetCurTier(int tier) {
    curTier = tier;
    SetupUI(tier);
}

// A tier beyond the list costs as much as its last entry, and an empty list makes the price 0.
// With the default list, tier 2 costs 300.
int MainshipPanelController::Price() const {
    if (TierPrices.empty()) return 0;
    return TierPrices[std::clamp(curTier, 0, int(TierPrices.size()) - 1)];
}

void MainshipPanelController::SetupUI(int tier) {
    curTier = tier;
    SetLabelText(priceText.Get(), std::to_string(Price()) + "<sprite=1>");
    // While the rank-up effect runs, the button is left alone; otherwise the refresh inside
    // DelayButton would enable it again too early.
    if (!isDisableUnlockButton) home::SetInteractable(priceButton.Get(), home::Gems() >= Price());
}

void MainshipPanelController::UpdateCoinGems() {
    SetLabelText(coinText.Get(), std::to_string(home::Coins()) + "<sprite=0>");
    SetLabelText(gemsText.Get(), std::to_string(home::Gems()) + " <sprite=1>");
}

// All conditions are checked before any gems are taken, including that a ship is centred, since
// GetShip does nothing without one. With 350 gems and a price of 300, 50 are saved, then the ship
// is granted and the counters are redrawn.
void MainshipPanelController::PayForUnlockOrRankup() {
    if (home::IsTutorial() || isDisableUnlockButton || !isOpen) return;
    int price = Price();
    int gems = home::Gems();
    if (gems < price || !swipeController || swipeController->CenteredShip() < 0) return;
    home::SetGems(gems - price);
    Analytics::LogSpentGem(Analytics::UPGRADE_MAIN_SHIP_GEM, price);
    swipeController->GetShip();
    UpdateCoinGems();
    home::RefreshHomeCounters();
    if (!rankupSound.Empty())
        if (auto* m = MusicsManager::Instance.Get()) m->PlayOneShot(rankupSound, SourceAudio::Sound);
    if (auto* ev = home::Hub()) ev->MainShipRankup();
    // The previous run may still be in its last half second, when a swipe can already have enabled
    // the button. Stopping it keeps two runs from overlapping.
    StopRoutine(delay_);
    delay_ = StartRoutine(DelayButton());
}

// Blocks paying while the effect plays. The ship texts change after 0.1 s, the block and the
// effect end at 2.1 s, and at 2.6 s the button is set again according to the gems left.
Routine MainshipPanelController::DelayButton() {
    home::SetInteractable(priceButton.Get(), false);
    isDisableUnlockButton = true;
    SetVisible(anim.Get(), true);
    home::SetAnimBool(anim.Get(), "rankup", true);
    SetVisible(animTextPopup.Get(), true);
    PopIn(animTextPopup.Get(), 0.3f);
    home::SetAnimBool(animTextPopup.Get(), "isShow", true);
    co_await Wait(0.1f);
    if (swipeController) swipeController->SetupUI();
    co_await Wait(2.0f);
    isDisableUnlockButton = false;
    ResetAnim();
    co_await Wait(0.5f);
    SetupUI(curTier);
}

}  // namespace sw


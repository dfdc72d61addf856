/*
 * Runs one power-up choice from the request to the next wave: it draws rows from a weighted list,
 * spins a card for each, applies the tapped row and hands control back to the sub-level. Levels
 * and cumulative weights are kept per row index, so the list must be loaded first, then the levels
 * sized, then the weights built. A card gets a row and a level from the controller, animates on
 * its own and reports a tap back with its row. The open and closing flags admit one choice at a
 * time and one pick per choice.
 */
#include "powerups/PowerupController.h"

#include "core/GameController.h"
#include "core/GameEvents.h"
#include "platform/Template.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "player/PlayerShipLoader.h"
#include "services/MaxAdsClient.h"

namespace sw {

SW_REGISTER_COMPONENT(PowerupSelectionController);
SW_REGISTER_COMPONENT(PowerupController);

namespace {
Player* CurrentShip() {
    auto* loader = PlayerShipLoader::Instance.Get();
    return loader ? loader->GetPlayer() : nullptr;
}
}  // namespace

// --- one card ---

void PowerupSelectionController::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("controller", controller);
    v("image", image);
    v("endImage", endImage);
    v("iconImage", iconImage);
    v("levelText", levelText);
    v("highLevelAnim", highLevelAnim);
    v("button", button);
    v("pscIndex", pscIndex);
    v("namePU", namePU);
    v("descriptionPU", descriptionPU);
}

void PowerupSelectionController::Awake() {
    rng_ = Random::Fork();
    // The rest position is taken once, before a tween has moved the picture; the spin steps return
    // to it.
    if (image) initPos = image->transform()->LocalPosition();
    if (!button) button = GetComponent<Button>();
    if (auto* b = button.Get()) b->onClick.Add([self = Ref<PowerupSelectionController>(this)] {
        if (self) self->HandleOnClick();
    }, this);
}

// Must run before a card is set up again, since StartSelection overwrites the spin handle without
// stopping an earlier spin. It also ends the bob, which loops without end, and drops the finished
// flag so that taps are ignored again.
void PowerupSelectionController::Clear() {
    if (highLevelAnim) highLevelAnim->SetActive(false);
    if (namePU) namePU->SetText("");
    if (descriptionPU) descriptionPU->SetText("");
    if (levelText) levelText->SetText("");
    StopRoutine(spin_);
    spin_ = {};
    move_.Kill();
    bob_.Kill();
    isRandomSelectFinish = false;
}

void PowerupSelectionController::SetPictureVisible(bool on) {
    if (image) image->gameObject()->SetActive(on);
}

void PowerupSelectionController::Setup(const PUData* list, int row, int level, float endDuration) {
    // The list and row are stored before the spin starts because Spin and ShowResult look the row
    // up through them.
    data = list;
    selectedIndex = row;
    StartSelection(level, endDuration);
}

void PowerupSelectionController::StartSelection(int level, float endDuration) {
    isRandomSelectFinish = false;
    shownLevel = level;
    spin_ = StartRoutine(Spin(level, endDuration));
}

// Gives null for a missing list, a row outside it or a row without a kind, so callers need just
// one check. The lookup may load the row's template on first use.
const BasePowerUp* PowerupSelectionController::PowerUpOf(int row) const {
    const PowerUpInfo* info = data && row >= 0 && row < data->Count() ? &data->Data[size_t(row)] : nullptr;
    return info ? info->LazyPowerUp() : nullptr;
}

// Counts from 1, so SPIN_STEPS of 5 gives four random faces of 0.25 s and then the settling step:
// with an endDuration of 0.5 s the card takes 1.5 s. The random faces are for show; the result was
// fixed by the controller before the spin began.
Routine PowerupSelectionController::Spin(int level, float endDuration) {
    Image* picture = image.Get();
    if (!picture) co_return;
    Transform* t = picture->transform();
    float endY = endImage ? endImage->LocalPosition().y : initPos.y;
    for (int step = 1; step < SPIN_STEPS; ++step) {
        t->SetLocalPosition(initPos);
        int rows = data ? data->Count() : 0;
        // The upper bound is kept at 1 or more so the range is not empty without a list; PowerUpOf
        // then yields null and the icon stays as it was.
        randIndex = rng_.Range(0, std::max(rows, 1));
        if (controller) picture->sprite = controller->LevelSprite(rng_.Range(0, PowerupController::SPIN_FACES));
        if (const BasePowerUp* pu = PowerUpOf(randIndex); pu && iconImage) iconImage->sprite = pu->IconSprite;
        move_ = Tween::LocalMoveY(t, endY, STEP_DURATION);
        move_.SetEase(Ease::Linear);
        co_await Wait(STEP_DURATION);
    }
    // Back to the start once more, so the drawn picture travels in from the same place as the
    // random faces did.
    t->SetLocalPosition(initPos);
    const BasePowerUp* chosen = PowerUpOf(selectedIndex);
    if (chosen) {
        picture->sprite = chosen->Sprite;
        if (iconImage) iconImage->sprite = chosen->IconSprite;
    }
    Ref<PowerupSelectionController> self = this;
    move_ = Tween::LocalMoveY(t, 0, endDuration);
    // The result appears when the tween completes, not when the routine ends. The Ref covers a
    // card destroyed in the meantime.
    move_.SetEase(Ease::OutBack).OnComplete([self, level] {
        if (self) self->ShowResult(level);
    });
}

void PowerupSelectionController::ShowResult(int level) {
    // Set before the kind is looked up, so the card counts as settled even when there is no kind
    // to describe.
    isRandomSelectFinish = true;
    const BasePowerUp* pu = PowerUpOf(selectedIndex);
    if (!pu) return;
    if (levelText) {
        levelText->SetText(FormatIndexed("{0}", {float(level + 1)}));
        levelText->color = pu->TypeColor;
    }
    if (namePU) {
        namePU->SetText(pu->Name + "\n<size=90%><color=white>Level " + PlainNumber(float(level + 1)) + "</color></size>");
        namePU->color = pu->TypeColor;
    }
    if (descriptionPU) descriptionPU->SetText(pu->FormatDescription(level));
    // Levels are 0-based here, so the mark appears from the level shown to the player as 3.
    if (highLevelAnim) highLevelAnim->SetActive(level > 1);
    if (image) {
        // Starts only after the settling tween is done, as both drive the picture's y. The move is
        // relative: 20 units down in 1 s, 1 s back, repeated until Clear kills it.
        bob_ = Tween::LocalMoveY(image->transform(), -BOB_DISTANCE, BOB_DURATION);
        bob_.SetRelative().SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    }
}

void PowerupSelectionController::HandleOnClick() {
    // The canvas group accepts taps as soon as the spins start, so each card has to refuse them
    // itself until it has settled.
    if (!isRandomSelectFinish) return;
    if (auto* c = controller.Get()) c->ShowPUInfo(selectedIndex, pscIndex);
}

// --- the controller ---

void PowerupController::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("TutoPUData", TutoPUData);
    v("guideHand", guideHand);
    v("canvasGroup", canvasGroup);
    v("psc", psc);
    v("tutorialPsc", tutorialPsc);
    v("levelSprites", levelSprites);
    v("anim", anim);
}

void PowerupController::Awake() {
    if (!Instance) Instance = this;
    rng_ = Random::Fork();
    // The back link and index are set here for both lists, replacing whatever the template's
    // fields held. Each list counts from 0, so an index is unique only within its list.
    for (auto* list : {&psc, &tutorialPsc}) {
        for (size_t i = 0; i < list->size(); ++i)
            if (auto* card = (*list)[i].Get()) {
                card->controller = this;
                card->pscIndex = int(i);
            }
    }
    if (auto* g = canvasGroup.Get()) {
        g->interactable = false;
        g->blocksRaycasts = false;
    }
}

void PowerupController::Start() {
    if (auto* ev = GameEvents::Instance.Get()) {
        ev->OnGameStart.Add(this, &PowerupController::HandleGameStart);
        ev->OnLoadShip.Add(this, &PowerupController::HandleLoadShip);
    }
    // The ship may have been loaded before this panel came to life.
    HandleLoadShip();
    // During the tutorial HandleLoadShip returns at once, and this call is what loads the list and
    // builds the weights.
    if (!data) Setup();
}

void PowerupController::OnDestroy() {
    if (Instance.Get() == this) Instance.Reset();
}

bool PowerupController::IsShowingTutorial() const {
    auto* gc = GameController::Instance.Get();
    return gc && gc->IsShowTutorial();
}

// The order matters: the list decides how many levels there are, and Setup derives the weights
// from the levels just reset to 0.
void PowerupController::TakeShipList() {
    player = CurrentShip();
    UpdatePUData();
    ResetPowerUp();
    Setup();
}

void PowerupController::HandleLoadShip() {
    if (IsShowingTutorial()) return;
    TakeShipList();
}

void PowerupController::HandleGameStart() {
    // A level starts: a panel left open by a level that was abandoned closes for good.
    if (open_) {
        // Stopping the routines also drops a pending Open or Close, so HandBack will not run; the
        // flags and the sub-level link are therefore reset by hand below. The cards started their
        // own spins, which Clear stops.
        StopAllRoutines();
        for (auto* list : {&psc, &tutorialPsc})
            for (auto& c : *list)
                if (c) c->Clear();
        if (anim) anim->SetBool("showPU", false);
        if (canvasGroup) canvasGroup->interactable = canvasGroup->blocksRaycasts = false;
        if (guideHand) guideHand->SetActive(false);
        open_ = closing_ = false;
        currentubLevelController.Set(nullptr);
    }
    // Outside the tutorial the level plays the ship's own list, also right after the tutorial
    // (which left its own list in place).
    if (!IsShowingTutorial()) TakeShipList();
    else ResetPowerUp();
}

void PowerupController::UpdatePUData() {
    std::string path = TutoPUData;
    if (!IsShowingTutorial()) {
        Player* p = CurrentShip();
        path = p ? p->PowerUps : std::string();
    }
    // An unchanged path keeps the loaded list. After a failed load data is null, so the next call
    // tries again even with the same path.
    if (path == dataPath_ && data) return;
    dataPath_ = path;
    data = LoadPUData(path);
    if (!data && !path.empty()) Log::Error("power-up list '{}' could not be loaded; no cards will show", path);
}

void PowerupController::ResetPowerUp() {
    appliedPowerUps.clear();
    // Without a list there are no levels, which makes IsEligible refuse every row.
    levels.assign(size_t(data ? data->data.Count() : 0), 0);
}

// Builds the running sum of weights that the draws search. It is a snapshot of the levels at this
// moment: a later level change affects eligibility at once, but the weights only when Setup runs
// again.
void PowerupController::Setup() {
    points.clear();
    sumOfPopularity = 0;
    UpdatePUData();
    const PUData* d = Data();
    if (!d) return;
    for (int i = 0; i < d->Count(); ++i) {
        const PowerUpInfo& row = d->Data[size_t(i)];
        int lv = i < int(levels.size()) ? levels[size_t(i)] : 0;
        // The weight falls as the level rises. With Rarity 1 and DeltaRarity 2, level 0 gives 100
        // / 1 = 100, level 1 gives 100 / 3 = 33.3 and level 2 gives 100 / 5 = 20.
        int divisor = row.Rarity + row.DeltaRarity * lv;
        // A row without a positive rarity is never drawn (it would divide by zero or weigh less
        // than nothing).
        if (divisor > 0) sumOfPopularity += 100.0f / float(divisor);
        // Pushed even for a row without weight, so that points keeps the same indices as the list;
        // such a row repeats the sum before it.
        points.push_back(sumOfPopularity);
    }
}

void PowerupController::BackupTutoLevels() { backupLevel = levels; }

void PowerupController::RecoveryBackupLevels() {
    // Copies only the rows both lists share; further rows keep their present level.
    size_t n = std::min(levels.size(), backupLevel.size());
    for (size_t i = 0; i < n; ++i) levels[i] = backupLevel[i];
}

std::vector<Ref<PowerupSelectionController>> PowerupController::SetSelectionButtons() {
    // The tutorial's cards are used only when there are some and the full selection is not asked
    // for; otherwise the normal cards serve the tutorial too.
    if (IsShowingTutorial() && !IsShowFullSelection && !tutorialPsc.empty()) return tutorialPsc;
    return psc;
}

const std::string& PowerupController::LevelSprite(int k) const {
    static const std::string none;
    if (levelSprites.empty()) return none;
    // An index outside the faces takes the nearest one, so fewer sprites than SPIN_FACES still
    // work.
    return levelSprites[size_t(std::clamp(k, 0, int(levelSprites.size()) - 1))];
}

// Keeps the top 53 bits, as many as a double holds exactly, and scales them by 2^-53; the result
// can be 0 but never reaches 1.
double PowerupController::Uniform() { return double(rng_.NextU64() >> 11) * 0x1.0p-53; }

// Finds the first running sum above the scaled draw. With points 100, 150, 200 and u = 0.6, r is
// 120 and row 1 is returned. A row without weight is passed over because its sum equals the
// previous one.
int PowerupController::RowForDraw(double u) const {
    double r = u * double(sumOfPopularity);
    for (size_t i = 0; i < points.size(); ++i)
        if (r < double(points[i])) return int(i);
    return 0;
}

bool PowerupController::IsEligible(int row) const {
    const PUData* d = Data();
    if (!d || row < 0 || row >= d->Count() || row >= int(levels.size())) return false;
    const PowerUpInfo& info = d->Data[size_t(row)];
    const BasePowerUp* pu = info.LazyPowerUp();
    // The level is compared before the pick raises it: MaxLevel 3 allows picks at levels 0, 1 and
    // 2, and MaxLevel 0 keeps a row from being offered.
    if (!pu || !pu->GetReady() || levels[size_t(row)] >= info.MaxLevel) return false;
    // The row's own weight is the step between neighbouring sums; no step means no chance of being
    // drawn.
    float before = row > 0 && size_t(row - 1) < points.size() ? points[size_t(row - 1)] : 0;
    return size_t(row) < points.size() && points[size_t(row)] > before;
}

int PowerupController::EligibleCount() const {
    const PUData* d = Data();
    int n = 0;
    for (int i = 0; d && i < d->Count(); ++i) n += IsEligible(i) ? 1 : 0;
    return n;
}

int PowerupController::GenerateRandomIndex() {
    int row = RowForDraw(Uniform());
    return IsEligible(row) ? row : -1;
}

int PowerupController::DrawRow(const std::vector<int>& taken) {
    // Repeating the single draw until it lands on a new eligible row picks each such row with
    // its weight over the weights of all such rows; drawing among them directly gives the same
    // chances and always ends.
    std::vector<std::pair<int, float>> open;
    float total = 0;
    for (int i = 0; i < int(points.size()); ++i) {
        if (!IsEligible(i) || std::find(taken.begin(), taken.end(), i) != taken.end()) continue;
        // Weights are summed anew over the remaining rows. With points 100, 150, 200 and row 1
        // taken, the weights 100 and 50 give bounds 100 and 150, so r = 120 picks row 2.
        float w = points[size_t(i)] - (i > 0 ? points[size_t(i - 1)] : 0);
        total += w;
        open.push_back({i, total});
    }
    if (open.empty()) return -1;
    double r = Uniform() * double(total);
    for (auto& [row, upTo] : open)
        if (r < double(upTo)) return row;
    return open.back().first;
}

bool PowerupController::IsSpinFinished() const {
    if (!open_ || selectionButtons.empty()) return false;
    // Inactive cards are skipped, since one that got no row never spins and would hold this at
    // false.
    for (auto& c : selectionButtons)
        if (c && c->gameObject()->ActiveInHierarchy() && !c->isRandomSelectFinish) return false;
    return true;
}

IAdsClient* PowerupController::Ads() {
    if (adsOverride) return adsOverride;
    return MaxAdsClient::Instance();
}

void PowerupController::ShowPowerupPanel(ISubLevel* subLevel) {
    if (open_) return;  // one choice at a time
    currentubLevelController.Set(subLevel);
    if (!data) UpdatePUData();
    // Checked before the panel is marked open, so a skipped choice shows no cards and asks for no
    // ad. The sub-level's next wave is then loaded inside this very call.
    if (EligibleCount() == 0) {
        // Nothing may be offered (every row at its top level or not ready): play goes on.
        Log::Warning("no power-up can be offered now; the choice is skipped");
        if (Player* p = CurrentShip()) p->DisablePlayer(true, true, true, true);
        if (auto* gc = GameController::Instance.Get()) gc->SetIsPlaying(true);
        HandBack();
        return;
    }
    // Set before Open starts, so a second request during the opening delay is turned away.
    open_ = true;
    closing_ = false;
    StartRoutine(Open());
}

Routine PowerupController::Open() {
    if (auto* a = anim.Get()) a->SetBool("showPU", true);
    co_await Wait(OPEN_DELAY);
    selectionButtons = SetSelectionButtons();
    // Both sets are hidden first, because the previous choice may have used the other one.
    for (auto* list : {&psc, &tutorialPsc})
        for (auto& c : *list)
            if (c) c->gameObject()->SetActive(false);
    for (auto& c : selectionButtons)
        if (c) {
            c->gameObject()->SetActive(true);
            c->SetPictureVisible(true);
        }
    if (auto* ev = GameEvents::Instance.Get()) ev->PUShow();
    std::vector<int> taken;
    for (auto& ref : selectionButtons) {
        PowerupSelectionController* card = ref.Get();
        if (!card) continue;
        card->Clear();
        int row = DrawRow(taken);
        if (row < 0) {
            // Fewer rows may be offered than there are cards: the card stays away.
            card->gameObject()->SetActive(false);
            continue;
        }
        // Remembered so that two cards of one choice cannot offer the same row.
        taken.push_back(row);
        card->Setup(Data(), row, levels[size_t(row)], END_DURATION);
    }
    if (auto* g = canvasGroup.Get()) g->interactable = g->blocksRaycasts = true;
    if (IsShowingTutorial() && guideHand && isShowTutoHand) StartRoutine(ShowGuideLater());
}

Routine PowerupController::ShowGuideLater() {
    co_await Wait(GUIDE_DELAY);
    // Checked again after the wait, as the player may have picked by then. ShowPUInfo clears
    // isShowTutoHand, so the hand is not brought up again after a pick.
    if (open_ && !closing_ && isShowTutoHand && guideHand) guideHand->SetActive(true);
}

void PowerupController::ShowPUInfo(int index, int) {
    const PUData* d = Data();
    if (!open_ || closing_ || !d || index < 0 || index >= d->Count() || index >= int(levels.size())) return;
    // Closes the door to a second tap before anything is applied, so one choice yields one
    // power-up.
    closing_ = true;
    if (auto* ev = GameEvents::Instance.Get()) ev->PUShow();
    isShowTutoHand = false;
    const PowerUpInfo& row = d->Data[size_t(index)];
    // Holds row indices in the order picked; a row picked twice appears twice.
    appliedPowerUps.push_back(index);
    if (const BasePowerUp* pu = row.LazyPowerUp()) {
        Log::Info("power-up picked: {} at level {}", pu->Name, levels[size_t(index)] + 1);
        // Applied at the level before the raise: a row at level 0 is applied with 0, logged as
        // level 1 and stands at 1 for the next offer.
        pu->ApplyPowerUp(levels[size_t(index)], row.Mutiplier);
    }
    if (guideHand) guideHand->SetActive(false);
    if (row.MaxLevel > 0 && levels[size_t(index)] < row.MaxLevel) levels[size_t(index)] += 1;
    if (auto* g = canvasGroup.Get()) g->interactable = g->blocksRaycasts = false;
    StartRoutine(Close());
}

Routine PowerupController::Close() {
    if (!IsShowingTutorial()) {
        Log::Info("interstitial asked: {}", AD_PLACEMENT);
        if (IAdsClient* ads = Ads()) ads->ShowInterstitial(AD_PLACEMENT);
    }
    for (auto& c : selectionButtons)
        if (c) {
            c->Clear();
            c->SetPictureVisible(false);
        }
    if (auto* a = anim.Get()) a->SetBool("showPU", false);
    // The level's play resumes only after this wait, which gives the panel time to close.
    co_await Wait(CLOSE_DELAY);
    if (Player* p = CurrentShip()) p->DisablePlayer(true, true, true, true);
    if (auto* gc = GameController::Instance.Get()) gc->SetIsPlaying(true);
    if (auto* ev = GameEvents::Instance.Get()) ev->PUClose();
    // Cleared before HandBack, because the next wave may itself ask for a choice and
    // ShowPowerupPanel refuses while open_ is set.
    open_ = closing_ = false;
    HandBack();
}

void PowerupController::HandBack() {
    ISubLevel* sub = currentubLevelController.Get();
    // The link is emptied before the call: loading the wave can lead back to ShowPowerupPanel,
    // which stores a new sub-level that clearing afterwards would erase.
    currentubLevelController.Set(nullptr);
    if (sub) sub->LoadWaveFromSubLevel();
}

}  // namespace sw

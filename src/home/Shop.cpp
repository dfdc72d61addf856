/*
 * Sells the shop's offers and grants what was paid for, along three paths that meet in GetProduct.
 * A gem offer is charged and granted at once in Payment; a rewarded view is granted when
 * HandleAdsResult hears that it finished. A money offer goes from BuyWithMoney through
 * InAppController::Buy to the store and comes back through ProcessPurchase and UnlockContent,
 * which runs the waiting buyAction or, without one, GrantStorePurchase. Balances, view counters
 * and granted transactions are kept in PlayerPrefs, so a grant does not need an open panel.
 */
#include "home/Shop.h"

#include <nlohmann/json.hpp>

#include "audio/MusicsManager.h"
#include "core/GameController.h"
#include "core/GameEvents.h"
#include "core/SavedKeys.h"
#include "home/HomeWidgets.h"
#include "platform/Device.h"
#include "platform/KeyValueStore.h"
#include "platform/ui/Ui.h"
#include "platform/vendor/Vendors.h"
#include "services/Analytics.h"
#include "services/MaxAdsClient.h"
#include "ui/Widgets.h"

namespace sw {

SW_REGISTER_COMPONENT(ShopController);

namespace {
// The day the shop last refilled its advertisement offers (day-of-year + 1000 × year).
constexpr const char* SHOP_ADS_DAY = "shop-ads-day";
// The factor 1000 leaves three digits for the day of the year, so two dates never share a number:
// 5 February 2025 gives 2025036.
int Today() {
    DateTime now = Device::Now();
    return now.Year() * 1000 + now.DayOfYear();
}
int AdsUsed(const std::string& id) { return PlayerPrefs::GetInt(SavedKeys::ShopAds(id), SavedDefaults::COUNTER); }
}  // namespace

void IAPInfo::Fields(FieldVisitor& v) {
    v("id", id);
    // The enums pass through the visitor as plain ints. On reading they are clamped before the
    // cast, so a payType of 7 becomes 2 (ADS) instead of a value that no switch handles.
    int pay = int(payType), product = int(productType);
    v("payType", pay);
    v("productType", product);
    if (v.IsReading()) {
        payType = IAPPayType(std::clamp(pay, 0, 2));
        productType = IAPProduct(std::clamp(product, 0, 3));
    }
    v("productName", productName);
    v("productValue", productValue);
    v("price", price);
    v("sprite", sprite);
    v("priceText", priceText);
}

// The first offer with the id wins if the data holds it twice. The pointer leads into Data and
// holds only as long as that vector is not changed.
const IAPInfo* ShopData::GetIAP(const std::string& id) const {
    for (auto& d : Data)
        if (d.id == id) return &d;
    return nullptr;
}

void ButtonAdsShop::Fields(FieldVisitor& v) {
    v("button", button);
    v("adsText", adsText);
    v("id", id);
}

void ButtonShopOffer::Fields(FieldVisitor& v) {
    v("button", button);
    v("priceText", priceText);
    v("id", id);
}

// --- the store connection ---

namespace {
std::unique_ptr<InAppController>& InAppInstance() {
    static std::unique_ptr<InAppController> instance;
    return instance;
}
}  // namespace

// Creates the controller on first use and again after Reset, so a reference taken before a Reset
// must not be kept.
InAppController& InAppController::Get() {
    auto& p = InAppInstance();
    if (!p) p = std::make_unique<InAppController>();
    return *p;
}

void InAppController::Reset() {
    // Handlers still subscribed to the store see the old controller as gone.
    if (auto& p = InAppInstance()) *p->alive_ = false;
    InAppInstance().reset();
}

bool InAppController::IsInitialized() const { return Vendors::Store().IsInitialized(); }

void InAppController::InitializePurchasing(const std::vector<std::string>& consumables) {
    // A second subscription would run ProcessPurchase twice for one purchase. Every later call
    // therefore returns here, even one with a different product list.
    if (requested_) return;
    requested_ = true;
    auto& store = Vendors::Store();
    // The handlers capture this, which they may outlive. They hold the flag weakly, so destroying
    // the controller expires it, and they test it before they touch this.
    std::weak_ptr<bool> alive = alive_;
    store.OnInitialized.Add([this, alive] { if (alive.lock() && *alive.lock()) OnInitialized(); });
    store.OnInitializeFailed.Add([this, alive](InitializationFailureReason r) {
        if (alive.lock() && *alive.lock()) OnInitializeFailed(r);
    });
    store.OnPurchaseSucceeded.Add([this, alive](const Product& p) { if (alive.lock() && *alive.lock()) ProcessPurchase(p); });
    store.OnPurchaseFailed.Add([this, alive](const std::string& id, PurchaseFailureReason r) {
        if (alive.lock() && *alive.lock()) OnPurchaseFailed(id, r);
    });
    // The removal of advertisements is registered even if no offer lists it. The loop skips its id
    // because the offers may name it too, and it would then be registered a second time as a
    // consumable.
    std::vector<ProductDefinition> products{{NoAdsId, ProductType::NonConsumable}};
    for (auto& id : consumables)
        if (id != NoAdsId) products.push_back({id, ProductType::Consumable});
    store.Initialize(products);
}

void InAppController::OnInitialized() {
    // Restores the removal of advertisements on a new install from the store's receipts.
    for (const auto& p : Vendors::Store().Products()) {
        // The id need only contain NoAdsId, so a product id with a prefix or suffix around it also
        // counts.
        if (!p.hasReceipt || p.definition.id.find(NoAdsId) == std::string::npos) continue;
        // The receipt is there again at later launches; once PREMIUM is stored, nothing is written
        // or switched a second time.
        if (PlayerPrefs::GetInt(SavedKeys::PREMIUM, SavedDefaults::PREMIUM) == 0) {
            PlayerPrefs::SetInt(SavedKeys::PREMIUM, 1);
            Log::Info("store: advertisements removed (restored from the store's receipt)");
            if (auto* ads = home::Ads()) ads->ToggleBanner(false);
            if (auto* shop = ShopController::Instance.Get()) shop->UpdateUI();
        }
    }
}

void InAppController::OnInitializeFailed(InitializationFailureReason reason) {
    Log::Warning("store: initialisation failed ({}); money offers are unavailable", int(reason));
}

// While a purchase is under way a further call is dropped without a message. currentId is the
// lock: OnPurchaseFailed and UnlockContent must clear it on each way out, or no later purchase
// could start.
void InAppController::Buy(const std::string& id, std::function<void()> buyAction) {
    if (!currentId.empty()) return;  // one purchase at a time
    // The action and the id are set before the store is asked, so that an answer arriving during
    // Purchase itself would already find its buyer.
    BuyAction = std::move(buyAction);
    currentId = id;
    Vendors::Store().Purchase(id);
}

void InAppController::OnPurchaseFailed(const std::string& id, PurchaseFailureReason reason) {
    Log::Info("store: purchase of {} failed ({})", id, PurchaseFailureReasonName(reason));
    lastFailure = PurchaseFailureReasonName(reason);
    // A failure reported for another id leaves the waiting purchase alone. A cancelled purchase is
    // released like a failed one but shows no toast, since the player chose it.
    if (id == currentId) {
        currentId.clear();
        BuyAction = nullptr;
        if (reason != PurchaseFailureReason::UserCancelled) home::Toast("PURCHASE FAILED", home::TOAST_RED);
    }
}

void InAppController::ProcessPurchase(const Product& product) {
    Log::Info("Processing Purchase: {}", product.definition.id);
    UnlockContent(product);
    // Complete with the store only after the grant is written: a crash in between brings the
    // purchase back at the next start instead of losing it.
    Vendors::Store().ConfirmPurchase(product.definition.id);
}

// An empty id never counts as granted. The text is parsed without exceptions: damaged JSON gives a
// value that is no array and is read as an empty list.
bool InAppController::AlreadyGranted(const std::string& transaction) {
    if (transaction.empty()) return false;
    auto list = nlohmann::json::parse(PlayerPrefs::GetString(GRANTED_KEY, "[]"), nullptr, false);
    if (!list.is_array()) return false;
    for (auto& t : list)
        if (t.is_string() && t.get<std::string>() == transaction) return true;
    return false;
}

void InAppController::RememberGranted(const std::string& transaction) {
    if (transaction.empty()) return;
    auto list = nlohmann::json::parse(PlayerPrefs::GetString(GRANTED_KEY, "[]"), nullptr, false);
    if (!list.is_array()) list = nlohmann::json::array();
    // New ids go to the end, so the front is the oldest. With 64 stored, the 65th pushes out the
    // first, which keeps the saved text short.
    list.push_back(transaction);
    while (list.size() > 64) list.erase(list.begin());
    PlayerPrefs::SetString(GRANTED_KEY, list.dump());
}

void InAppController::UnlockContent(const Product& product) {
    const std::string& id = product.definition.id;
    Log::Info("Unlock Content: {}", id);
    // True when this delivery answers the Buy under way. It is false for a purchase paid in an
    // earlier run, whose buyAction no longer exists.
    bool pending = id == currentId && BuyAction;
    // A transaction delivered twice (a repeated callback, a purchase confirmed too late) pays once;
    // the removal of advertisements is granted once whatever the store says.
    bool premiumAgain = id == NoAdsId && PlayerPrefs::GetInt(SavedKeys::PREMIUM, SavedDefaults::PREMIUM) != 0;
    if (AlreadyGranted(product.transactionId) || premiumAgain) {
        // The buyer is released even though nothing is granted; otherwise currentId would stay set
        // and block Buy.
        if (pending) {
            currentId.clear();
            BuyAction = nullptr;
        }
        return;
    }
    RememberGranted(product.transactionId);
    if (pending) {
        // The action is moved out and the lock cleared before the call, so the action may itself
        // start a new purchase. A moved-from std::function has no defined content, hence the
        // explicit nullptr.
        auto action = std::move(BuyAction);
        BuyAction = nullptr;
        currentId.clear();
        action();
    } else if (!ShopController::GrantStorePurchase(id)) {
        Log::Error("store: purchase of unknown product '{}' grants nothing", id);
        return;
    }
    // Money purchases are logged here for both ways of granting. Payment logs gem offers itself
    // and leaves money offers out, so a sale is not counted twice.
    ShopController::LogFirebase(id);
}

// --- the panel ---

void ShopController::Fields(FieldVisitor& v) {
    HomePanel::Fields(v);
    v("coinText", coinText);
    v("gemsText", gemsText);
    v("data", data);
    v("adsButtons", adsButtons);
    v("offerButtons", offerButtons);
    v("premiumButton", premiumButton);
    v("premiumLabel", premiumLabel);
    v("showResultSFX", showResultSFX);
    v("anim", anim);
    v("resultClose", resultClose);
    v("img", img);
    v("productName", productName);
}

void ShopController::Awake() {
    // The first panel keeps the place. OnDestroy clears it only for its own object, so the end of
    // a second panel does not unregister the first.
    if (!Instance) Instance = this;
}

void ShopController::OnDestroy() {
    if (Instance.Get() == this) Instance.Reset();
}

const ShopData* ShopController::Offers() {
    auto asset = Resources::Load<DataAsset<ShopData>>("data/ShopData");
    return asset ? &asset->data : nullptr;
}

void ShopController::OnPanelStart() {
    openInTutorial = false;
    const ShopData* offers = data.Get() ? &data.Get()->data : nullptr;
    std::vector<std::string> money;
    if (offers)
        for (auto& o : offers->Data)
            if (o.payType == IAPPayType::MONEY) money.push_back(o.id);
    InAppController::Get().InitializePurchasing(money);
    Ref<ShopController> self = this;
    for (auto& b : adsButtons) {
        // The handler outlives this loop, so it takes a copy of the id and not a reference to the
        // button entry.
        std::string id = b.id;
        OnClick(b.button.Get(), [self, id] { if (self) self->Payment(id); }, this);
    }
    for (auto& b : offerButtons) {
        std::string id = b.id;
        const IAPInfo* o = offers ? offers->GetIAP(id) : nullptr;
        bool isMoney = o && o->payType == IAPPayType::MONEY;
        OnClick(b.button.Get(), [self, id, isMoney] {
            if (!self) return;
            if (isMoney) self->BuyWithMoney(id);
            else self->Payment(id);
        }, this);
        // A text from the data goes before the number. A gem offer without one shows its price,
        // such as "80<sprite=1>" for 80.
        if (o && !o->priceText.empty()) SetLabelText(b.priceText.Get(), o->priceText);
        else if (o && o->payType == IAPPayType::GEMS) SetLabelText(b.priceText.Get(), std::to_string(o->price) + "<sprite=1>");
    }
    OnClick(resultClose.Get(), [self] { if (self) self->EndAnim(); }, this);
    SetVisible(anim.Get(), false);
}

void ShopController::OnOpened() { SetShopVisible(true); }

void ShopController::OnClosed() {
    // The result pop-up is put away as well, so the next opening does not start with an old
    // result.
    EndAnim();
    SetShopVisible(false);
}

void ShopController::SetShopVisible(bool isShow) {
    // Alpha alone would leave an invisible panel that still catches taps, so interaction and
    // raycasts are switched together with it.
    if (auto* g = panel ? panel->GetComponent<CanvasGroup>() : nullptr) {
        g->alpha = isShow ? 1 : 0;
        g->interactable = g->blocksRaycasts = isShow;
    }
    if (!isShow) return;
    UpdateCoinGems();
    // The refill comes before UpdateUI, which reads the counters; the other way round, offers used
    // up yesterday would stay disabled.
    ResetAdsNewDay();
    UpdateUI();
}

void ShopController::UpdateCoinGems() {
    SetLabelText(coinText.Get(), std::to_string(home::Coins()) + "<sprite=0>");
    SetLabelText(gemsText.Get(), std::to_string(home::Gems()) + " <sprite=1>");
    home::RefreshHomeCounters();
}

void ShopController::ResetAdsNewDay() {
    // The shop keeps the day it last refilled: the start-up's own new-day check has already
    // recorded today by the time the shop opens.
    int today = Today();
    // A day that was never stored reads as 0, which no real date gives, so the first opening
    // refills as well.
    if (PlayerPrefs::GetInt(SHOP_ADS_DAY, 0) == today) return;
    PlayerPrefs::SetInt(SHOP_ADS_DAY, today);
    if (const ShopData* offers = data.Get() ? &data.Get()->data : nullptr)
        for (auto& o : offers->Data)
            if (o.payType == IAPPayType::ADS) PlayerPrefs::SetInt(SavedKeys::ShopAds(o.id), 0);
}

void ShopController::UpdateUI() {
    const ShopData* offers = data.Get() ? &data.Get()->data : nullptr;
    for (auto& b : adsButtons) {
        const IAPInfo* o = offers ? offers->GetIAP(b.id) : nullptr;
        int n = AdsUsed(b.id);
        // For these offers price is the number of views a day. With a price of 5, the button works
        // at 0 to 4 used views and is disabled at "5/5".
        home::SetInteractable(b.button.Get(), o && n < o->price);
        SetLabelText(b.adsText.Get(), home::Format("<sprite=2> {0}/{1}", {std::to_string(n), std::to_string(o ? o->price : 0)}));
    }
    for (auto& b : offerButtons) {
        const IAPInfo* o = offers ? offers->GetIAP(b.id) : nullptr;
        // Only gem offers are held against the balance; a money offer stays enabled because the
        // store does the charging. A button whose id is not in the data is disabled.
        bool can = o && (o->payType != IAPPayType::GEMS || home::Gems() >= o->price);
        home::SetInteractable(b.button.Get(), can);
        // A money offer shows the price the store will charge, once the store has told it.
        if (o && o->payType == IAPPayType::MONEY && Vendors::Store().IsInitialized())
            if (const Product* p = Vendors::Store().FindProduct(o->id); p && !p->localizedPrice.empty())
                SetLabelText(b.priceText.Get(), p->localizedPrice);
    }
    bool premium = home::IsPremium();
    SetVisible(premiumButton.Get(), !premium);
    SetVisible(premiumLabel.Get(), premium);
}

void ShopController::BuyWithMoney(const std::string& id) {
    if (!isOpen) return;
    const ShopData* offers = data.Get() ? &data.Get()->data : nullptr;
    const IAPInfo* iap = offers ? offers->GetIAP(id) : nullptr;
    if (!iap) {
        Payment(id);  // reports the unknown offer
        return;
    }
    // The removal of advertisements is a lasting purchase, so an owner is stopped before the store
    // is asked.
    if (iap->productType == IAPProduct::REMOVE_ADS && home::IsPremium()) return;
    Ref<ShopController> self = this;
    // The store may answer after the panel is gone. The grant is then made without the panel, and
    // only the result pop-up is left out.
    InAppController::Get().Buy(id, [self, id] {
        if (self) self->Payment(id);
        else GrantStorePurchase(id);
    });
}

void ShopController::Payment(const std::string& InAppId) {
    const ShopData* offers = data.Get() ? &data.Get()->data : nullptr;
    const IAPInfo* iap = offers ? offers->GetIAP(InAppId) : nullptr;
    if (!iap) {
        Log::Error("shop: no offer '{}' in {}", InAppId, data.path);
        home::Toast("ERROR", home::TOAST_RED);
        return;
    }
    switch (iap->payType) {
        case IAPPayType::ADS: {
            int n = AdsUsed(iap->id);
            // The limit is tested again because the button may show an older state, and a view
            // already asked for must end before the next.
            if (n >= iap->price || adsGate_.Pending()) return;
            Ref<ShopController> self = this;
            std::string id = iap->id;
            adsGate_.Ask(ADS_PLACEMENT, this, [self, id](ShowResult r) {
                if (self) self->HandleAdsResult(id, r);  // one grant per finished view
            });
            return;
        }
        case IAPPayType::GEMS: {
            int gems = home::Gems();
            if (gems < iap->price) return;
            // The charge is stored before GetProduct reads the balances afresh: 100 gems at a
            // price of 80 leave 20, and the grant builds on what is stored then.
            home::SetGems(gems - iap->price);
            Analytics::LogSpentGem(Analytics::IN_APP_PURCHASE_GEM, iap->price);
            GetProduct(*iap);
            LogFirebase(iap->id);
            ShowPaymentResult(*iap);
            UpdateUI();
            return;
        }
        case IAPPayType::MONEY:
            // Reached once the store has completed the purchase, so there is no balance to test
            // here.
            GetProduct(*iap);
            ShowPaymentResult(*iap);
            return;
    }
}

void ShopController::HandleAdsResult(const std::string& id, ShowResult r) {
    const ShopData* offers = data.Get() ? &data.Get()->data : nullptr;
    const IAPInfo* iap = offers ? offers->GetIAP(id) : nullptr;
    if (!iap) return;
    if (r == ShowResult::Finished) {
        int n = AdsUsed(id);
        // The counter is read afresh after the view, and an offer already at its limit grants
        // nothing more.
        if (n >= iap->price) return;
        GetProduct(*iap);
        PlayerPrefs::SetInt(SavedKeys::ShopAds(id), n + 1);
        // Each finished view grants the product, but the pop-up appears just for the last of the
        // day: with a price of 3, after the third view.
        if (n + 1 == iap->price) ShowPaymentResult(*iap);
        UpdateUI();
        return;
    }
    home::ToastUnfinished(r);
}

void ShopController::GetProduct(const IAPInfo& iap) {
    switch (iap.productType) {
        case IAPProduct::COIN:
            home::SetCoins(home::Coins() + iap.productValue);
            Analytics::LogEarnCredit(iap.id, iap.productValue);
            break;
        case IAPProduct::GEMS:
            home::SetGems(home::Gems() + iap.productValue);
            Analytics::LogEarnGem(iap.id, iap.productValue);
            break;
        case IAPProduct::REMOVE_ADS:
            PlayerPrefs::SetInt(SavedKeys::PREMIUM, 1);
            if (auto* ads = home::Ads()) ads->ToggleBanner(false);
            // The exchange of premium button and label follows half a second later. It runs as a
            // routine of the panel, so without a panel it is skipped.
            if (auto* shop = Instance.Get()) shop->StartRoutine(shop->UpdateUILater(0.5f));
            break;
        default:
            break;  // a ship offer grants nothing
    }
    // UpdateCoinGems refreshes the home counters itself, so the other branch serves grants made
    // without a panel.
    if (auto* shop = Instance.Get()) shop->UpdateCoinGems();
    else home::RefreshHomeCounters();
}

bool ShopController::GrantStorePurchase(const std::string& productId) {
    const ShopData* offers = Instance && Instance->data.Get() ? &Instance->data.Get()->data : Offers();
    const IAPInfo* iap = offers ? offers->GetIAP(productId) : nullptr;
    // Gem and advertisement offers are refused here, so a store delivery can grant nothing but a
    // money offer.
    if (!iap || iap->payType != IAPPayType::MONEY) return false;
    GetProduct(*iap);
    return true;
}

Routine ShopController::UpdateUILater(float seconds) {
    co_await Wait(seconds);
    UpdateUI();
}

void ShopController::ShowPaymentResult(const IAPInfo& info) {
    if (auto* image = img.Get()) image->sprite = info.sprite;
    SetLabelText(productName.Get(), info.productName);
    if (!showResultSFX.Empty())
        if (auto* m = MusicsManager::Instance.Get()) m->PlayOneShot(showResultSFX, SourceAudio::Sound);
    PlayAnim();
}

void ShopController::PlayAnim() {
    SetVisible(anim.Get(), true);
    PopIn(anim.Get(), 0.4f);
    home::SetAnimBool(anim.Get(), "isShow", true);
}

void ShopController::EndAnim() {
    home::SetAnimBool(anim.Get(), "isShow", false);
    SetVisible(anim.Get(), false);
}

// Asks for the whole hierarchy, so a pop-up under a hidden parent does not count as shown.
bool ShopController::IsResultShown() const { return anim && anim->ActiveInHierarchy(); }

void ShopController::LogFirebase(const std::string& packName) { Analytics::LogInappPerLevel(packName); }

void ShopController::OnPreview(const std::string& state) {
    // Takes the real payment path: an offer paid in gems spends them, and without enough of them
    // no result appears.
    if (state == "result") Payment("gems_to_coins");
    if (state == "buy") BuyWithMoney("com.tarnovel.gems.small");  // the store's own panel
}

}  // namespace sw

#pragma once
// The shop: coins, gems and the removal of advertisements, paid with money through the store,
// with gems, or by a few rewarded views a day per offer. InAppController is the one link to the
// store: it registers the products, restores the remove-advertisements purchase from the store's
// receipts and hands each completed purchase over to the grant exactly once.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "home/HomePanel.h"
#include "home/HomeWidgets.h"
#include "platform/Audio.h"
#include "platform/Resources.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace sw {

enum class ShowResult : int32_t;
struct Product;
enum class PurchaseFailureReason;
enum class InitializationFailureReason;

enum class IAPProduct : int32_t { COIN = 0, GEMS = 1, SHIP = 2, REMOVE_ADS = 3 };
enum class IAPPayType : int32_t { MONEY = 0, GEMS = 1, ADS = 2 };

struct IAPInfo {
    std::string id;
    IAPPayType payType = IAPPayType::MONEY;
    IAPProduct productType = IAPProduct::COIN;
    std::string productName;
    int productValue = 0;  // coins or gems granted
    int price = 0;         // gems for a gem offer; views a day for an advertisement offer
    std::string sprite;
    std::string priceText; // shown on a money offer's button ("$0.99")
    void Fields(FieldVisitor& v);
};

struct ShopData {
    std::vector<IAPInfo> Data;
    void Fields(FieldVisitor& v) { v("Data", Data); }
    int Count() const { return int(Data.size()); }
    const IAPInfo* GetIAP(const std::string& id) const;
};

// The store connection; lives for the whole run.
class InAppController {
public:
    static constexpr const char* DEFAULT_NO_ADS_ID = "com.tarnovel.noads";
    // Saved transactions already granted (a purchase the store delivers again pays nothing).
    static constexpr const char* GRANTED_KEY = "iap-granted";
    static InAppController& Get();
    static void Reset();  // tests: forget the connection (a new launch)

    std::string NoAdsId = DEFAULT_NO_ADS_ID;
    std::function<void()> BuyAction;
    std::string currentId;

    // Registers the remove-advertisements product (non-consumable) and the money offers
    // (consumables) with the store. Again with the same products does nothing.
    void InitializePurchasing(const std::vector<std::string>& consumables);
    bool IsInitialized() const;
    // Starts the store purchase of id; buyAction runs once the store completed it.
    void Buy(const std::string& id, std::function<void()> buyAction);
    std::string lastFailure;

private:
    void OnInitialized();
    void OnInitializeFailed(InitializationFailureReason reason);
    void ProcessPurchase(const Product& product);
    void OnPurchaseFailed(const std::string& id, PurchaseFailureReason reason);
    void UnlockContent(const Product& product);
    static bool AlreadyGranted(const std::string& transaction);
    static void RememberGranted(const std::string& transaction);
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool requested_ = false;
};

struct ButtonAdsShop {
    Ref<GameObject> button;
    Ref<Text> adsText;
    std::string id;
    void Fields(FieldVisitor& v);
};

// A money or gem offer's button.
struct ButtonShopOffer {
    Ref<GameObject> button;
    Ref<Text> priceText;
    std::string id;
    void Fields(FieldVisitor& v);
};

class ShopController : public HomePanel {
    SW_COMPONENT(ShopController)
public:
    static inline Ref<ShopController> Instance;
    static constexpr const char* ADS_PLACEMENT = "ShopReward";

    Ref<Text> coinText, gemsText;
    AssetRef<DataAsset<ShopData>> data{"data/ShopData"};
    std::vector<ButtonAdsShop> adsButtons;
    std::vector<ButtonShopOffer> offerButtons;
    Ref<GameObject> premiumButton, premiumLabel;
    AudioClipRef showResultSFX;
    Ref<GameObject> anim, resultClose;  // the result pop-up, shown while "isShow"
    Ref<Image> img;
    Ref<Text> productName;

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    void SetShopVisible(bool isShow);
    void UpdateUI();
    void UpdateCoinGems();
    void ResetAdsNewDay();
    // Bound to the offer buttons: gem and advertisement offers pay here; a money offer is the
    // grant after the store completed its purchase.
    void Payment(const std::string& InAppId);
    // A money offer's button: the store purchase, then Payment.
    void BuyWithMoney(const std::string& id);
    // Writes what the offer grants (no interface).
    static void GetProduct(const IAPInfo& iap);
    // The grant of a store purchase that came back without a pending buyer (a purchase paid
    // before the game was closed); false when the id is no money offer.
    static bool GrantStorePurchase(const std::string& productId);
    void ShowPaymentResult(const IAPInfo& info);
    void PlayAnim();
    void EndAnim();
    static void LogFirebase(const std::string& packName);
    static const ShopData* Offers();
    bool IsResultShown() const;

protected:
    const char* PreviewName() const override { return "shop"; }
    void OnPreview(const std::string& state) override;
    void OnPanelStart() override;
    void OnOpened() override;
    void OnClosed() override;

private:
    void HandleAdsResult(const std::string& id, ShowResult r);
    Routine UpdateUILater(float seconds);
    home::RewardedGate adsGate_;
};

}  // namespace sw

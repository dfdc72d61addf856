#pragma once
// Facade of the store purchase service.
//
// Flow: Initialize(catalogue) → OnInitialized (products with their receipts; a non-consumable
// bought before, even on another install, has a receipt) or OnInitializeFailed. Purchase(id) →
// OnPurchaseSucceeded or OnPurchaseFailed. A succeeded purchase stays pending with the store until
// ConfirmPurchase(id): an unconfirmed one is delivered again at the next Initialize, so a crash
// between payment and grant loses nothing.
//
// Threads: the store delivers its events on the main thread (through the MainThreadDispatcher,
// never inside the call that caused them).
#include <string>
#include <vector>

#include "platform/SdkEvent.h"

namespace sw {

enum class ProductType { Consumable, NonConsumable, Subscription };

struct ProductDefinition {
    std::string id;
    ProductType type = ProductType::Consumable;
};

struct Product {
    ProductDefinition definition;
    std::string title;
    std::string localizedPrice;   // "$1.99"
    bool hasReceipt = false;
    std::string receipt;          // opaque store receipt (JSON text on desktop)
    std::string transactionId;
};

enum class PurchaseFailureReason {
    PurchasingUnavailable, ExistingPurchasePending, ProductUnavailable, SignatureInvalid,
    UserCancelled, PaymentDeclined, DuplicateTransaction, Unknown,
};
const char* PurchaseFailureReasonName(PurchaseFailureReason r);

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };

class IStorePurchases {
public:
    virtual ~IStorePurchases() = default;
    virtual void Initialize(const std::vector<ProductDefinition>& catalogue) = 0;
    virtual bool IsInitialized() const = 0;
    virtual std::vector<Product> Products() const = 0;
    // Null when the id is not in the catalogue.
    virtual const Product* FindProduct(const std::string& productId) const = 0;
    virtual void Purchase(const std::string& productId) = 0;
    virtual void ConfirmPurchase(const std::string& productId) = 0;
    // Delivers OnPurchaseSucceeded again for every owned non-consumable; OnRestoreFinished after.
    virtual void RestorePurchases() = 0;

    SdkEvent<> OnInitialized;
    SdkEvent<InitializationFailureReason> OnInitializeFailed;
    SdkEvent<const Product&> OnPurchaseSucceeded;
    SdkEvent<const std::string&, PurchaseFailureReason> OnPurchaseFailed;
    SdkEvent<bool> OnRestoreFinished;
};

}  // namespace sw

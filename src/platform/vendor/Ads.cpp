/*
 * Maps ad formats and purchase failure reasons to fixed names, returned as string literals that
 * stay valid for the whole run and must not be freed.
 */
#include "platform/vendor/Ads.h"

#include "platform/vendor/Store.h"

namespace sw {

const char* AdFormatName(AdFormat f) {
    switch (f) {
        case AdFormat::Interstitial: return "INTER";
        case AdFormat::Rewarded: return "REWARDED";
        case AdFormat::RewardedInterstitial: return "REWARDED_INTER";
        case AdFormat::Banner: return "BANNER";
        case AdFormat::MRec: return "MREC";
        case AdFormat::AppOpen: return "APPOPEN";
    }
    // Reached only by a value outside the listed cases, such as one cast from an integer. Leaving
    // out a default case lets compilers warn when a new enumerator has no name.
    return "UNKNOWN";
}

const char* PurchaseFailureReasonName(PurchaseFailureReason r) {
    switch (r) {
        case PurchaseFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending: return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable: return "ProductUnavailable";
        case PurchaseFailureReason::SignatureInvalid: return "SignatureInvalid";
        case PurchaseFailureReason::UserCancelled: return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined: return "PaymentDeclined";
        case PurchaseFailureReason::DuplicateTransaction: return "DuplicateTransaction";
        case PurchaseFailureReason::Unknown: return "Unknown";
    }
    // Gives the same text as the Unknown case, so callers can't tell the two apart.
    return "Unknown";
}

}  // namespace sw

#pragma once
// Which implementation of each vendor facade runs. Install replaces one (tests install fakes);
// the first read without an install creates the desktop implementation. Main thread only.
#include <memory>

#include "platform/vendor/Ads.h"
#include "platform/vendor/Analytics.h"
#include "platform/vendor/Store.h"

namespace sw {

class Vendors {
public:
    static IAdMediation& Ads();
    static IAppOpenAds& AppOpen();
    static IStorePurchases& Store();
    static IAnalytics& Analytics();
    static IMessaging& Messaging();
    static IAttribution& Attribution();

    static void Install(std::shared_ptr<IAdMediation> impl);
    static void Install(std::shared_ptr<IAppOpenAds> impl);
    static void Install(std::shared_ptr<IStorePurchases> impl);
    static void Install(std::shared_ptr<IAnalytics> impl);
    static void Install(std::shared_ptr<IMessaging> impl);
    static void Install(std::shared_ptr<IAttribution> impl);

    // Drops every implementation (the next read creates desktop ones again).
    static void Reset();
};

}  // namespace sw

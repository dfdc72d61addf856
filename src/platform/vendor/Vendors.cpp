#include "platform/vendor/Vendors.h"

#include "platform/Device.h"
#include "platform/vendor/DesktopOverlay.h"
#include "platform/vendor/DesktopVendors.h"

namespace sw {

namespace {
// Owns the facades. The desktop ones hold handlers on the device's notifications and entries in
// the overlay list until they are destroyed, so those statics are made first: statics end in the
// reverse order of their making, and the facades then always leave them before they are gone.
// The app ends the facades earlier still, at shutdown (Vendors::Reset).
struct Registry {
    Registry() {
        Device::OnApplicationPause();
        Device::OnQuit();
        Device::OnLowMemory();
        DesktopOverlay::KeepListAlive();
    }
    std::shared_ptr<IAdMediation> ads;
    std::shared_ptr<IAppOpenAds> appOpen;
    std::shared_ptr<IStorePurchases> store;
    std::shared_ptr<IAnalytics> analytics;
    std::shared_ptr<IMessaging> messaging;
    std::shared_ptr<IAttribution> attribution;
    std::shared_ptr<DesktopAnalytics> desktopAnalytics;  // serves both analytics and messaging
};
Registry& R() { static Registry r; return r; }

std::shared_ptr<DesktopAnalytics> SharedDesktopAnalytics() {
    auto& r = R();
    if (!r.desktopAnalytics) r.desktopAnalytics = std::make_shared<DesktopAnalytics>();
    return r.desktopAnalytics;
}
}  // namespace

IAdMediation& Vendors::Ads() {
    auto& p = R().ads;
    if (!p) p = std::make_shared<DesktopAdMediation>();
    return *p;
}
IAppOpenAds& Vendors::AppOpen() {
    auto& p = R().appOpen;
    if (!p) p = std::make_shared<DesktopAppOpenAds>();
    return *p;
}
IStorePurchases& Vendors::Store() {
    auto& p = R().store;
    if (!p) p = std::make_shared<DesktopStorePurchases>();
    return *p;
}
IAnalytics& Vendors::Analytics() {
    auto& p = R().analytics;
    if (!p) p = SharedDesktopAnalytics();
    return *p;
}
IMessaging& Vendors::Messaging() {
    auto& p = R().messaging;
    if (!p) p = SharedDesktopAnalytics();
    return *p;
}
IAttribution& Vendors::Attribution() {
    auto& p = R().attribution;
    if (!p) p = std::make_shared<DesktopAttribution>();
    return *p;
}

void Vendors::Install(std::shared_ptr<IAdMediation> impl) { R().ads = std::move(impl); }
void Vendors::Install(std::shared_ptr<IAppOpenAds> impl) { R().appOpen = std::move(impl); }
void Vendors::Install(std::shared_ptr<IStorePurchases> impl) { R().store = std::move(impl); }
void Vendors::Install(std::shared_ptr<IAnalytics> impl) { R().analytics = std::move(impl); }
void Vendors::Install(std::shared_ptr<IMessaging> impl) { R().messaging = std::move(impl); }
void Vendors::Install(std::shared_ptr<IAttribution> impl) { R().attribution = std::move(impl); }

void Vendors::Reset() { R() = Registry{}; }

}  // namespace sw

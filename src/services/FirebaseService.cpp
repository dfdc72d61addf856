/*
 * Brings up two vendor SDKs and passes data between them. One component waits for a network, has
 * the analytics SDK check its dependencies, reports the result to the log server and, on success,
 * requests a messaging token for the attribution SDK. The other starts attribution and forwards
 * its conversion data to analytics. SDK callbacks copy their data and queue the work through
 * MainThreadDispatcher, which both Start methods attach first.
 */
#include "services/FirebaseService.h"

#include "platform/Device.h"
#include "platform/MainThread.h"
#include "platform/vendor/Vendors.h"
#include "services/Analytics.h"
#include "services/UserLogServer.h"

namespace sw {

SW_REGISTER_COMPONENT(FirebaseService);
SW_REGISTER_COMPONENT(AttributionService);

bool FirebaseService::InternetAvailable() {
    return Device::InternetReachability() != NetworkReachability::NotReachable;
}

void FirebaseService::Start() {
    MainThreadDispatcher::Attach();
    StartRoutine(Initialise(this));
}

Routine FirebaseService::Initialise(FirebaseService* self) {
    while (!InternetAvailable()) co_await WaitRealtime(CHECK_INTERVAL);
    // Shared by the callback and this routine, so the flags live as long as either still needs
    // them.
    auto check = std::make_shared<Check>();
    Vendors::Analytics().CheckAndFixDependencies([check](DependencyStatus status) {
        // Stored before done: the routine reads available as soon as it sees done, and the reverse
        // order could give it a stale false.
        check->available = status == DependencyStatus::Available;
        check->done = true;
    });
    // A named awaiter: g++ 12 destroys a co_await operand's temporaries twice.
    auto answered = WaitUntil([check] { return check->done.load(); });
    co_await answered;
    bool result = check->available.load();
    self->ready_ = result;
    // Set on failure too, so finished without ready means the dependency check failed.
    self->finished_ = true;
    UserLogServer::LogServer().InitComplete(result);
    Log::Info("analytics ready: {}", result ? "true" : "false");
    if (!result) co_return;
    Ref<FirebaseService> ref = self;
    self->tokenHandler_ = Vendors::Messaging().OnTokenReceived.Add([ref](const std::string& token) {
        std::string copy = token;
        MainThreadDispatcher::Enqueue([ref, copy] {
            if (ref) Vendors::Attribution().SetUninstallToken(copy);
        });
    }, self);
    Vendors::Messaging().RequestToken();
}

void FirebaseService::OnDestroy() {
    if (tokenHandler_) Vendors::Messaging().OnTokenReceived.Remove(tokenHandler_);
}

void AttributionService::Start() {
    MainThreadDispatcher::Attach();
    auto& sdk = Vendors::Attribution();
    if (getConversionData) {
        Ref<AttributionService> ref = this;
        conversionToken_ = sdk.OnConversionDataSuccess.Add([ref](const std::map<std::string, std::string>& data) {
            auto get = [&data](const char* k) {
                // A missing key gives an empty string, so absent af_status counts as not
                // "Non-organic".
                auto it = data.find(k);
                return it == data.end() ? std::string() : it->second;
            };
            std::string status = get("af_status"), source = get("media_source"), campaign = get("campaign");
            MainThreadDispatcher::Enqueue([ref, status, source, campaign] {
                if (ref) Analytics::LogConversionData(status, source, campaign, status == "Non-organic");
            });
        }, this);
    }
    if (devKey.empty() || appId.empty()) {
        Log::Error("attribution: no developer key or app id in the build settings; attribution is off");
        return;
    }
    sdk.Start(devKey, appId, getConversionData);
}

void AttributionService::OnDestroy() {
    if (conversionToken_) Vendors::Attribution().OnConversionDataSuccess.Remove(conversionToken_);
}

}  // namespace sw

#pragma once
// Facades of the analytics SDK, the messaging SDK and the install-attribution SDK.
//
// Threads: calls come from the main thread. Callbacks (dependency check, token, conversion data)
// arrive on an SDK thread; game code hands them to the main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "platform/SdkEvent.h"

namespace sw {

// One typed event parameter.
struct AnalyticsParameter {
    std::string name;
    std::variant<int64_t, std::string, double> value;

    AnalyticsParameter(std::string n, int64_t v) : name(std::move(n)), value(v) {}
    AnalyticsParameter(std::string n, int v) : name(std::move(n)), value(int64_t(v)) {}
    AnalyticsParameter(std::string n, double v) : name(std::move(n)), value(v) {}
    AnalyticsParameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
    AnalyticsParameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
};

enum class DependencyStatus { Available, UnavailableDisabled, UnavailableInvalid, UnavailableMissing, UnavailableUpdating, UnavailableOther };

// Standard event and parameter names of the analytics SDK.
namespace AnalyticsNames {
inline constexpr const char* EventLevelUp = "level_up";
inline constexpr const char* EventLevelStart = "level_start";
inline constexpr const char* EventLevelEnd = "level_end";
inline constexpr const char* EventSpendVirtualCurrency = "spend_virtual_currency";
inline constexpr const char* EventEarnVirtualCurrency = "earn_virtual_currency";
inline constexpr const char* EventTutorialBegin = "tutorial_begin";
inline constexpr const char* EventTutorialComplete = "tutorial_complete";
inline constexpr const char* EventSelectContent = "select_content";
inline constexpr const char* EventPurchase = "purchase";
inline constexpr const char* ParameterLevel = "level";
inline constexpr const char* ParameterLevelName = "level_name";
inline constexpr const char* ParameterCharacter = "character";
inline constexpr const char* ParameterValue = "value";
inline constexpr const char* ParameterCurrency = "currency";
inline constexpr const char* ParameterVirtualCurrencyName = "virtual_currency_name";
inline constexpr const char* ParameterItemName = "item_name";
inline constexpr const char* ParameterContentType = "content_type";
inline constexpr const char* ParameterItemId = "item_id";
inline constexpr const char* ParameterSuccess = "success";
}  // namespace AnalyticsNames

class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    // Asynchronous: done(status) arrives on an SDK thread. Events may be logged before it ends;
    // the SDK keeps them.
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters = {}) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
};

class IMessaging {
public:
    virtual ~IMessaging() = default;
    // Asks for the registration token; OnTokenReceived follows (and again whenever it changes).
    virtual void RequestToken() = 0;
    SdkEvent<const std::string&> OnTokenReceived;
};

class IAttribution {
public:
    virtual ~IAttribution() = default;
    // devKey and appId are deployment configuration; never logged.
    virtual void Start(const std::string& devKey, const std::string& appId, bool collectConversionData = true) = 0;
    virtual bool IsStarted() const = 0;
    // In-app event with text values ("af_revenue" = "0.012000", "af_currency" = "USD" ...).
    virtual void LogEvent(const std::string& name, const std::map<std::string, std::string>& values) = 0;
    virtual void SetUninstallToken(const std::string& token) = 0;

    // Conversion data of the install ("af_status" = "Organic"/"Non-organic", "media_source" ...).
    SdkEvent<const std::map<std::string, std::string>&> OnConversionDataSuccess;
    SdkEvent<const std::string&> OnConversionDataFail;
};

}  // namespace sw

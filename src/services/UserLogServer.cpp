/*
 * Sends log events to analytics, to the console, or to both, as the bits of serverType choose. The
 * analytics server holds events as stored calls until InitComplete(true) arrives, then replays
 * them in order and passes later ones straight through. The console server writes each event as a
 * line of text at once. LogServer builds the chosen servers on first use and keeps them until
 * Reset.
 */
#include "services/UserLogServer.h"

#include <fmt/format.h>

#include "platform/Log.h"
#include "platform/vendor/Vendors.h"

namespace sw {

// --- LogParameter ----------------------------------------------------------------

const char* LogParameter::TypeName(LogType t) {
    switch (t) {
        case LogType::Long: return "Long";
        case LogType::String: return "String";
        case LogType::Double: return "Double";
    }
    // Reached for a value outside the enum; GetFirebaseParameter likewise falls back to Long.
    return "Long";
}

// Gives name, type and value, so a Long named level holding 5 reads "level Long 5". An unknown
// type gives the name alone.
std::string LogParameter::ToString() const {
    switch (Type) {
        case LogType::Long: return fmt::format("{} {} {}", ParameterName, TypeName(Type), LongValue);
        case LogType::String: return fmt::format("{} {} {}", ParameterName, TypeName(Type), StringValue);
        case LogType::Double: return fmt::format("{} {} {}", ParameterName, TypeName(Type), DoubleValue);
    }
    return ParameterName;
}

AnalyticsParameter LogParameter::GetFirebaseParameter() const {
    switch (Type) {
        case LogType::String: return AnalyticsParameter(ParameterName, StringValue);
        case LogType::Double: return AnalyticsParameter(ParameterName, DoubleValue);
        case LogType::Long: break;
    }
    return AnalyticsParameter(ParameterName, LongValue);
}

// --- FirebaseLogServer -------------------------------------------------------------

FirebaseLogServer::FirebaseLogServer() : subject(std::make_shared<OneShotSignal<bool>>()) {
    // Weakly held: a server dropped before readiness (tests resetting) must not be flushed.
    std::weak_ptr<OneShotSignal<bool>> alive = subject;
    subject->Subscribe([this, alive](const bool&) {
        if (alive.lock()) Flush();
    }, /*onMainThread=*/true);
}

// A false result is recorded but fires nothing, so events go on queueing up to the limit. A true
// result triggers Flush through the signal, which is subscribed for the main thread.
void FirebaseLogServer::InitComplete(bool isComplete) {
    IsCompleted_ = isComplete;
    if (isComplete) subject->Fire(true);
}

// Every logging method goes through here. The test is on flushed_, not IsCompleted_, because
// readiness can be known before the queue has been emptied, and a direct call then would overtake
// older events.
void FirebaseLogServer::Send(std::function<void(IAnalytics&)> call) {
    if (flushed_) {
        call(Vendors::Analytics());
        return;
    }
    // At the limit the oldest event makes room for the new one. The warning is logged on the first
    // drop alone, while dropped_ keeps counting.
    if (queueEvent.size() >= MAX_QUEUED) {
        queueEvent.pop_front();
        if (dropped_++ == 0) Log::Warning("analytics not ready: dropping the oldest queued events");
    }
    queueEvent.push_back(std::move(call));
}

void FirebaseLogServer::Flush() {
    auto& sdk = Vendors::Analytics();
    while (!queueEvent.empty()) {
        // Moved out and popped before the call, so the queue is consistent if the call logs
        // something itself.
        auto call = std::move(queueEvent.front());
        queueEvent.pop_front();
        call(sdk);
    }
    // Set after the loop: an event sent during the replay joins the end of the queue and is still
    // sent in turn by this loop.
    flushed_ = true;
}

void FirebaseLogServer::SetUserProperty(const std::string& name, const std::string& val) {
    Send([name, val](IAnalytics& a) { a.SetUserProperty(name, val); });
}

void FirebaseLogServer::LogEvent(const std::string& key) {
    Send([key](IAnalytics& a) { a.LogEvent(key); });
}

void FirebaseLogServer::LogEvent(const std::string& name, const std::vector<LogParameter>& parameters) {
    std::vector<AnalyticsParameter> converted;
    converted.reserve(parameters.size());
    // Converted now and not at replay, so the stored call owns its parameters and does not depend
    // on the caller's vector.
    for (auto& p : parameters) converted.push_back(p.GetFirebaseParameter());
    Send([name, converted = std::move(converted)](IAnalytics& a) { a.LogEvent(name, converted); });
}

void FirebaseLogServer::LogEvent(const std::string& name, const std::string& parameterName, int64_t parameterValue) {
    // Captures by value because the call may run long after the arguments are gone.
    Send([=](IAnalytics& a) { a.LogEvent(name, {AnalyticsParameter(parameterName, parameterValue)}); });
}

void FirebaseLogServer::LogEvent(const std::string& name, const std::string& parameterName, const std::string& parameterValue) {
    Send([=](IAnalytics& a) { a.LogEvent(name, {AnalyticsParameter(parameterName, parameterValue)}); });
}

void FirebaseLogServer::LogEvent(const std::string& name, const std::string& param1, const std::string& value1,
                                 const std::string& param2, const std::string& value2) {
    Send([=](IAnalytics& a) {
        a.LogEvent(name, {AnalyticsParameter(param1, value1), AnalyticsParameter(param2, value2)});
    });
}

// --- MockLogServer -------------------------------------------------------------------

std::string MockLogServer::Line(const std::string& message) {
    return "<color=#00FFA3>Mock log: " + message + "</color>";
}

// The text is passed as an argument and not as the format, so braces in an event name or value are
// printed as they are.
void MockLogServer::Write(const std::string& message) { sw::Log::Info("{}", Line(message)); }

void MockLogServer::SetUserProperty(const std::string& name, const std::string& val) { Write("SetProperty " + name + val); }
void MockLogServer::LogEvent(const std::string& key) { Write(key); }

void MockLogServer::LogEvent(const std::string& name, const std::vector<LogParameter>& parameters) {
    std::string message = name;
    // Each parameter goes on its own line below the event name, in the form LogParameter::ToString
    // gives.
    for (auto& p : parameters) message += "\n" + p.ToString();
    Write(message);
}

void MockLogServer::LogEvent(const std::string& name, const std::string& parameterName, int64_t parameterValue) {
    Write(fmt::format("{} param: {} {}", name, parameterName, parameterValue));
}

void MockLogServer::LogEvent(const std::string& name, const std::string& parameterName, const std::string& parameterValue) {
    Write(fmt::format("{} param: {} {}", name, parameterName, parameterValue));
}

void MockLogServer::LogEvent(const std::string& name, const std::string& param1, const std::string& value1,
                             const std::string& param2, const std::string& value2) {
    Write(name + " param: (" + param1 + "-" + value1 + ") , (" + param2 + "-" + value2 + ")");
}

void MockLogServer::LogSelectContent(const std::string& content, const std::string& paramName, const std::string& paramValue) {
    Write("Select content " + content + " - " + paramName + " - " + paramValue);
}

void MockLogServer::LogSelectContent(const std::string& content) { Write("Select content " + content); }
void MockLogServer::LogScene(const std::string& sceneName) { Write("Scene " + sceneName); }
void MockLogServer::Log(const std::string& message) { Write(message); }

// --- UserLogServer ---------------------------------------------------------------------

IUserLog& UserLogServer::LogServer() {
    if (!logServer) {
        serverList.clear();
        // The bits are tested separately, so both servers can be active together, and with neither
        // set the list stays empty.
        if (serverType & Debug) serverList.push_back(std::make_shared<MockLogServer>());
        if (serverType & Firebase) serverList.push_back(std::make_shared<FirebaseLogServer>());
        logServer = std::make_shared<MultiLogServer>(serverList);
    }
    return *logServer;
}

// Makes the next LogServer call build new servers from the current serverType. References obtained
// earlier should not be used after this, and events still queued in a released server are lost
// with it.
void UserLogServer::Reset() {
    logServer.reset();
    serverList.clear();
}

}  // namespace sw

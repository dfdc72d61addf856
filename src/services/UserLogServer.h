#pragma once
// Where analytics events go. IUserLog is the interface; FirebaseLogServer forwards to the
// analytics SDK and holds calls back until the SDK is ready; MockLogServer writes readable
// console lines; MultiLogServer fans every call out; UserLogServer builds the active server once,
// on first use, from its server-type flags.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/MainThread.h"
#include "platform/vendor/Analytics.h"

namespace sw {

struct LogParameter {
    enum class LogType { Long = 0, String = 1, Double = 2 };

    std::string ParameterName;
    LogType Type = LogType::Long;
    int64_t LongValue = 0;
    std::string StringValue;
    double DoubleValue = 0;

    LogParameter(std::string name, int64_t value) : ParameterName(std::move(name)), Type(LogType::Long), LongValue(value) {}
    LogParameter(std::string name, int value) : LogParameter(std::move(name), int64_t(value)) {}
    LogParameter(std::string name, std::string value)
        : ParameterName(std::move(name)), Type(LogType::String), StringValue(std::move(value)) {}
    LogParameter(std::string name, const char* value) : LogParameter(std::move(name), std::string(value)) {}
    LogParameter(std::string name, double value) : ParameterName(std::move(name)), Type(LogType::Double), DoubleValue(value) {}

    static const char* TypeName(LogType t);
    // "{name} {type} {value}".
    std::string ToString() const;
    AnalyticsParameter GetFirebaseParameter() const;
};

class IUserLog {
public:
    virtual ~IUserLog() = default;
    virtual void InitComplete(bool isComplete) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& val) = 0;
    virtual void LogEvent(const std::string& key) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<LogParameter>& parameters) = 0;
    virtual void LogEvent(const std::string& name, const std::string& parameterName, int64_t parameterValue) = 0;
    virtual void LogEvent(const std::string& name, const std::string& parameterName, const std::string& parameterValue) = 0;
    virtual void LogEvent(const std::string& name, const std::string& param1, const std::string& value1,
                          const std::string& param2, const std::string& value2) = 0;
    virtual void LogSelectContent(const std::string& content, const std::string& paramName, const std::string& paramValue) = 0;
    virtual void LogSelectContent(const std::string& content) = 0;
    virtual void LogScene(const std::string& sceneName) = 0;
    virtual void Log(const std::string& message) = 0;
};

// Forwards to the analytics SDK (Vendors::Analytics()). Until the SDK has reported ready, event
// and user-property calls are queued in call order; they are sent, in that order, on the main
// thread once it is ready, and never if it is not. Calls made while the queue is being handed
// over join the queue, so the order always holds.
class FirebaseLogServer : public IUserLog {
public:
    // Calls kept while waiting; beyond this the oldest are dropped (with a warning), so a device
    // that never reaches the SDK does not grow without end.
    static constexpr size_t MAX_QUEUED = 2000;

    FirebaseLogServer();
    bool IsCompleted() const { return IsCompleted_; }
    size_t QueuedCount() const { return queueEvent.size(); }

    void InitComplete(bool isComplete) override;
    void SetUserProperty(const std::string& name, const std::string& val) override;
    void LogEvent(const std::string& key) override;
    void LogEvent(const std::string& name, const std::vector<LogParameter>& parameters) override;
    void LogEvent(const std::string& name, const std::string& parameterName, int64_t parameterValue) override;
    void LogEvent(const std::string& name, const std::string& parameterName, const std::string& parameterValue) override;
    void LogEvent(const std::string& name, const std::string& param1, const std::string& value1,
                  const std::string& param2, const std::string& value2) override;
    void LogSelectContent(const std::string&, const std::string&, const std::string&) override {}
    void LogSelectContent(const std::string&) override {}
    void LogScene(const std::string&) override {}
    void Log(const std::string&) override {}

private:
    void Send(std::function<void(IAnalytics&)> call);
    void Flush();

    std::atomic<bool> IsCompleted_{false};
    bool flushed_ = false;
    std::deque<std::function<void(IAnalytics&)>> queueEvent;
    std::shared_ptr<OneShotSignal<bool>> subject;
    size_t dropped_ = 0;
};

// Console lines "<color=#00FFA3>Mock log: " + message + "</color>".
class MockLogServer : public IUserLog {
public:
    static std::string Line(const std::string& message);
    void InitComplete(bool) override {}
    void SetUserProperty(const std::string& name, const std::string& val) override;
    void LogEvent(const std::string& key) override;
    void LogEvent(const std::string& name, const std::vector<LogParameter>& parameters) override;
    void LogEvent(const std::string& name, const std::string& parameterName, int64_t parameterValue) override;
    void LogEvent(const std::string& name, const std::string& parameterName, const std::string& parameterValue) override;
    void LogEvent(const std::string& name, const std::string& param1, const std::string& value1,
                  const std::string& param2, const std::string& value2) override;
    void LogSelectContent(const std::string& content, const std::string& paramName, const std::string& paramValue) override;
    void LogSelectContent(const std::string& content) override;
    void LogScene(const std::string& sceneName) override;
    void Log(const std::string& message) override;

private:
    static void Write(const std::string& message);
};

class MultiLogServer : public IUserLog {
public:
    explicit MultiLogServer(std::vector<std::shared_ptr<IUserLog>> servers) : servers_(std::move(servers)) {}
    const std::vector<std::shared_ptr<IUserLog>>& Servers() const { return servers_; }

    void InitComplete(bool isComplete) override { for (auto& s : servers_) s->InitComplete(isComplete); }
    void SetUserProperty(const std::string& name, const std::string& val) override { for (auto& s : servers_) s->SetUserProperty(name, val); }
    void LogEvent(const std::string& key) override { for (auto& s : servers_) s->LogEvent(key); }
    void LogEvent(const std::string& name, const std::vector<LogParameter>& parameters) override {
        for (auto& s : servers_) s->LogEvent(name, parameters);
    }
    void LogEvent(const std::string& name, const std::string& parameterName, int64_t parameterValue) override {
        for (auto& s : servers_) s->LogEvent(name, parameterName, parameterValue);
    }
    void LogEvent(const std::string& name, const std::string& parameterName, const std::string& parameterValue) override {
        for (auto& s : servers_) s->LogEvent(name, parameterName, parameterValue);
    }
    void LogEvent(const std::string& name, const std::string& param1, const std::string& value1,
                  const std::string& param2, const std::string& value2) override {
        for (auto& s : servers_) s->LogEvent(name, param1, value1, param2, value2);
    }
    void LogSelectContent(const std::string& content, const std::string& paramName, const std::string& paramValue) override {
        for (auto& s : servers_) s->LogSelectContent(content, paramName, paramValue);
    }
    void LogSelectContent(const std::string& content) override { for (auto& s : servers_) s->LogSelectContent(content); }
    void LogScene(const std::string& sceneName) override { for (auto& s : servers_) s->LogScene(sceneName); }
    void Log(const std::string& message) override { for (auto& s : servers_) s->Log(message); }

private:
    std::vector<std::shared_ptr<IUserLog>> servers_;
};

class UserLogServer {
public:
    enum ServerType : int { Debug = 1, Firebase = 2 };

    static inline int serverType = Firebase;
    static inline std::vector<std::shared_ptr<IUserLog>> serverList;

    // The active server, built on first use from serverType.
    static IUserLog& LogServer();
    // Forgets the active server (tests; the next use builds it again from serverType).
    static void Reset();
    // Makes server the active one until the next Reset (tests record the events).
    static void Use(std::shared_ptr<IUserLog> server) { logServer = std::move(server); }

private:
    static inline std::shared_ptr<IUserLog> logServer;
};

}  // namespace sw

#pragma once
// Starts the analytics SDK once the device is online, tells the log server when it is ready, and
// hands the messaging SDK's token to the attribution SDK.
#include <atomic>
#include <memory>

#include "platform/Engine.h"

namespace sw {

class FirebaseService : public Behaviour {
    SW_COMPONENT(FirebaseService)
public:
    static constexpr float CHECK_INTERVAL = 1.0f;  // real seconds between reachability checks

    void Start() override;
    void OnDestroy() override;

    static bool InternetAvailable();
    bool IsReady() const { return ready_; }
    bool IsFinished() const { return finished_; }

private:
    static Routine Initialise(FirebaseService* self);
    struct Check { std::atomic<bool> done{false}; std::atomic<bool> available{false}; };
    bool ready_ = false;
    bool finished_ = false;
    uint64_t tokenHandler_ = 0;
};

// The attribution SDK's component: starts the SDK from its fields.
class AttributionService : public Behaviour {
    SW_COMPONENT(AttributionService)
public:
    std::string appId;
    std::string devKey;
    bool getConversionData = false;

    void Start() override;
    void OnDestroy() override;

private:
    uint64_t conversionToken_ = 0;
};

}  // namespace sw

#pragma once
// Shared scaled-time waits by duration, so timed routines do not each build their own:
//   co_await Waits::Get(0.5f);
#include <map>

#include "platform/Engine.h"

namespace sw {

class Waits : public Behaviour {
    SW_COMPONENT(Waits)
public:
    static inline Ref<Waits> Instance;
    static constexpr float PRESET[] = {0.002f, 0.005f, 0.01f, 0.02f, 0.03f, 0.4f, 0.05f, 0.1f, 0.15f,
                                       0.2f, 0.25f, 0.3f, 0.5f, 0.75f, 1, 1.2f, 1.5f, 1.75f, 2, 2.5f,
                                       3, 3.5f, 4, 5, 6};

    Waits();
    void Awake() override;

    // The shared wait of `time` seconds (scaled); an uncached duration is cached on first use.
    detail::WaitAwaiter GetWait(float time);
    // Through the scene's cache when there is one.
    static detail::WaitAwaiter Get(float time) { return Instance ? Instance->GetWait(time) : Wait(time); }

    std::map<float, detail::WaitAwaiter> waits;
};

}  // namespace sw

#pragma once
// Global time, set by World each frame. Seconds throughout.
#include <cstdint>

namespace sw {

struct Time {
    static inline float time = 0;                 // scaled seconds since start (fixedTime inside FixedUpdate)
    static inline float deltaTime = 0;            // scaled frame time (fixedDeltaTime inside FixedUpdate)
    static inline float unscaledTime = 0;
    static inline float unscaledDeltaTime = 0;
    static inline float realtimeSinceStartup = 0;
    static inline float timeScale = 1;            // 0 pauses scaled time
    static inline float fixedDeltaTime = 0.02f;
    static inline float fixedTime = 0;
    static inline float maximumDeltaTime = 1.0f / 3.0f;  // caps catch-up after a stall
    static inline uint64_t frameCount = 0;
    static inline bool inFixedTimeStep = false;

    static void Reset() {
        time = deltaTime = unscaledTime = unscaledDeltaTime = realtimeSinceStartup = fixedTime = 0;
        timeScale = 1; fixedDeltaTime = 0.02f; maximumDeltaTime = 1.0f / 3.0f;
        frameCount = 0; inFixedTimeStep = false;
    }
};

}  // namespace sw

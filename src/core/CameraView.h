#pragma once
// The main orthographic camera as the game core needs it: its size and the world point of a
// screen pixel. The engine's main camera when one exists; otherwise a camera at the origin with
// the size kept here (tests without a scene).
#include <functional>

#include "platform/Event.h"
#include "platform/Math.h"

namespace sw {

class CameraView {
public:
    static float OrthographicSize();
    static void SetOrthographicSize(float size);
    // Pixels with the origin at the bottom-left; z is kept.
    static Vector3 ScreenToWorldPoint(Vector3 screen);
    // (X, Y): world point of the screen's top-right corner.
    static Vector2 TopRightWorld();
    // World point of the screen's bottom-left corner.
    static Vector2 BottomLeftWorld();

    // Raised after every change of the size made here (each step of the boss zoom).
    static inline Event<> OnViewChanged;

    // Lets the renderer's camera answer instead of the built-in one.
    struct Backend {
        std::function<float()> getSize;
        std::function<void(float)> setSize;
        std::function<Vector3(Vector3)> screenToWorld;
    };
    static void SetBackend(Backend backend);
    static void ResetBuiltIn(float size = 5.5f);
};

}  // namespace sw

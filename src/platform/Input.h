#pragma once
// Touch and key input. Screen positions are pixels with the origin at the bottom-left, y up
// (the convention of touch APIs and of Camera::ScreenToWorldPoint). The backend (SDL window,
// headless runs, tests, the autoplay bot) feeds the raw pointer; on desktop the mouse is touch 0.
#include <functional>
#include <vector>

#include "platform/Math.h"

namespace sw {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0, 0};       // pixels, bottom-left origin
    Vector2 deltaPosition{0, 0};  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode { None, Escape, Space, Return, Left, Right, Up, Down, P, R, N, F1, F2, F3 };

class Input {
public:
    static int TouchCount();
    static Touch GetTouch(int index);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 MousePosition();
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);    // the Android back key is Escape
    static bool GetKeyUp(KeyCode key);

    // --- fed by backends, the bot and tests ---
    // The pointer's state for the coming frame (down, position in bottom-left pixels).
    static void SetPointer(bool down, Vector2 position);
    static void CancelPointer();
    static void SetKey(KeyCode key, bool down);
    // Called once per frame before scripts run: turns the fed state into phases and edges.
    // World::Step runs it at Phase::Input once anything was fed into that world (or the backend
    // started); call it by hand only when driving Input without stepping a world.
    static void BeginFrame();
    static void Reset();
    // Makes the current world call BeginFrame at Phase::Input (idempotent per world).
    static void InstallFrameHook();

    // --- pointer casts against the user interface ---
    // The UI event system installs a function counting the UI elements under a screen point
    // (bottom-left pixels); game code asks through UIElementsUnder. Without one the count is 0.
    using UICastHook = std::function<int(Vector2 screenPosition)>;
    static void SetUICastHook(UICastHook hook);
    static int UIElementsUnder(Vector2 screenPosition);
};

}  // namespace sw

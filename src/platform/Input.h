#pragma once
// Touch and key input. Screen positions are pixels with the origin at the bottom-left, y up
// (the convention of touch APIs and of Camera::ScreenToWorldPoint). The backend (SDL window,
// headless runs, tests, the autoplay bot) feeds the raw pointer; on desktop the mouse is touch 0.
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
    static void BeginFrame();
    static void Reset();
};

}  // namespace sw

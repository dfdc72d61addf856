/*
 * Turns the pointer and key states fed between frames into one steady view per frame. The setters
 * record the latest state and the changes in a single shared InputState; BeginFrame consumes those
 * records and writes the touch and key arrays that the queries read. A fed change therefore shows
 * only after the next BeginFrame, except that MousePosition follows the fed position directly
 * while no touch is listed.
 */
#include "platform/Input.h"

#include <array>
#include <deque>

#include "platform/World.h"

namespace sw {
namespace {

// Relies on F3 being the last KeyCode: a key added after it would fall outside the arrays and be
// treated as None.
constexpr size_t KEY_COUNT = size_t(KeyCode::F3) + 1;

// A press or release of the pointer seen since the last frame, where it happened.
struct PointerEdge {
    bool down;
    Vector2 position;
};

struct InputState {
    // Fed by the backend between frames.
    bool fedDown = false;
    Vector2 fedPosition{0, 0};
    std::deque<PointerEdge> edges;
    bool cancelRequested = false;

    // The touch of the current frame.
    bool touchListed = false;
    Touch touch;

    std::array<bool, KEY_COUNT> keyFed{};
    std::array<bool, KEY_COUNT> keyPressedSince{};
    std::array<bool, KEY_COUNT> keyReleasedSince{};
    std::array<bool, KEY_COUNT> keyHeld{};
    std::array<bool, KEY_COUNT> keyDown{};
    std::array<bool, KEY_COUNT> keyUp{};

    Input::UICastHook uiCast;
};

InputState& S() {
    static InputState s;
    return s;
}

// A touch in phase Ended or Canceled is still listed for its frame but no longer counts as
// touching, which lets the next BeginFrame drop it or begin a new one.
bool Touching(const InputState& s) {
    return s.touchListed && (s.touch.phase == TouchPhase::Began || s.touch.phase == TouchPhase::Moved ||
                             s.touch.phase == TouchPhase::Stationary);
}

// Runs Input::BeginFrame first thing in every frame of the world that owns it.
struct InputFrameHook : WorldService {
    InputFrameHook() { id = World::Get().AddSystem(Phase::Input, [] { Input::BeginFrame(); }, -1000); }
    int id = 0;
};

// Maps an out-of-range key to slot 0, the slot of None, which callers treat as "no key".
size_t KeyIndex(KeyCode k) {
    size_t i = size_t(k);
    return i < KEY_COUNT ? i : 0;
}

}  // namespace

void Input::InstallFrameHook() { World::Get().Service<InputFrameHook>(); }

void Input::SetPointer(bool down, Vector2 position) {
    InstallFrameHook();
    auto& s = S();
    // Only a change of state queues an edge, so the comparison must come before fedDown is
    // overwritten. Repeated calls while held just move fedPosition.
    if (down != s.fedDown) s.edges.push_back({down, position});
    s.fedDown = down;
    s.fedPosition = position;
}

void Input::CancelPointer() {
    InstallFrameHook();
    auto& s = S();
    s.cancelRequested = true;
    // Cleared without queuing an edge, so a later SetPointer(false) adds no release on top of the
    // cancel.
    s.fedDown = false;
    s.edges.clear();
}

void Input::SetKey(KeyCode key, bool down) {
    InstallFrameHook();
    auto& s = S();
    size_t i = KeyIndex(key);
    if (i == 0) return;
    // Comparing with keyFed filters out key repeat: a second "down" without an "up" between is no
    // new press.
    if (down && !s.keyFed[i]) s.keyPressedSince[i] = true;
    if (!down && s.keyFed[i]) s.keyReleasedSince[i] = true;
    s.keyFed[i] = down;
}

void Input::BeginFrame() {
    auto& s = S();
    // Both values describe the last frame and must be taken before the touch is changed below.
    const bool wasTouching = Touching(s);
    const Vector2 previous = s.touch.position;

    if (s.cancelRequested) {
        s.cancelRequested = false;
        s.edges.clear();
        // A cancel with no touch in progress lists nothing, so no Canceled phase appears without a
        // Began before it.
        s.touchListed = wasTouching;
        if (wasTouching) {
            s.touch.phase = TouchPhase::Canceled;
            s.touch.deltaPosition = {0, 0};
        }
    } else if (wasTouching) {
        // At most one transition per frame, so a release and a new press between two frames
        // still show as Ended, then Began.
        while (!s.edges.empty() && s.edges.front().down) s.edges.pop_front();
        if (!s.edges.empty()) {
            // A touch ends where the release happened, not at fedPosition, which may already
            // belong to a following press.
            Vector2 at = s.edges.front().position;
            s.edges.pop_front();
            s.touch.phase = TouchPhase::Ended;
            s.touch.position = at;
        } else {
            s.touch.position = s.fedPosition;
            s.touch.phase = s.fedPosition == previous ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        s.touch.deltaPosition = s.touch.position - previous;
        s.touchListed = true;
    } else {
        while (!s.edges.empty() && !s.edges.front().down) s.edges.pop_front();
        if (!s.edges.empty()) {
            Vector2 at = s.edges.front().position;
            s.edges.pop_front();
            // Pressed and still held: start where the pointer is now, so no move is lost.
            if (s.edges.empty() && s.fedDown) at = s.fedPosition;
            s.touch = Touch{0, at, {0, 0}, TouchPhase::Began};
            s.touchListed = true;
        } else {
            s.touchListed = false;
        }
    }

    // Slot 0 (None) is skipped and stays false. Several presses of a key between two frames merge
    // into one keyDown.
    for (size_t i = 1; i < KEY_COUNT; ++i) {
        s.keyDown[i] = s.keyPressedSince[i];
        s.keyUp[i] = s.keyReleasedSince[i];
        // A tap between two frames still reads as held for the frame of its down edge.
        s.keyHeld[i] = s.keyFed[i] || s.keyPressedSince[i];
        s.keyPressedSince[i] = s.keyReleasedSince[i] = false;
    }
}

void Input::Reset() {
    // The hook is taken out first because replacing the state would destroy it; all other input
    // state is lost.
    auto hook = std::move(S().uiCast);
    S() = InputState{};
    S().uiCast = std::move(hook);
}

int Input::TouchCount() { return S().touchListed ? 1 : 0; }

Touch Input::GetTouch(int index) {
    // The default Touch has phase Began, so callers need TouchCount to tell it from a real touch.
    if (index != 0 || !S().touchListed) return Touch{};
    return S().touch;
}

bool Input::GetMouseButton(int button) { return button == 0 && Touching(S()); }

bool Input::GetMouseButtonDown(int button) {
    return button == 0 && S().touchListed && S().touch.phase == TouchPhase::Began;
}

bool Input::GetMouseButtonUp(int button) {
    auto& s = S();
    // A canceled touch also reads as button up, so code that waits for the release is not left
    // hanging.
    return button == 0 && s.touchListed && (s.touch.phase == TouchPhase::Ended || s.touch.phase == TouchPhase::Canceled);
}

Vector2 Input::MousePosition() {
    auto& s = S();
    return s.touchListed ? s.touch.position : s.fedPosition;
}

// Index 0 makes the test false before the array is read, so None and out-of-range keys are never
// held.
bool Input::GetKey(KeyCode key) { size_t i = KeyIndex(key); return i && S().keyHeld[i]; }
bool Input::GetKeyDown(KeyCode key) { size_t i = KeyIndex(key); return i && S().keyDown[i]; }
bool Input::GetKeyUp(KeyCode key) { size_t i = KeyIndex(key); return i && S().keyUp[i]; }

void Input::SetUICastHook(UICastHook hook) { S().uiCast = std::move(hook); }

int Input::UIElementsUnder(Vector2 screenPosition) {
    auto& s = S();
    return s.uiCast ? s.uiCast(screenPosition) : 0;
}

}  // namespace sw

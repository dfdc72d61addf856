#pragma once
// Pointer events for the UI. Each frame the pointers (touches; the mouse is touch 0) are ray cast
// against the canvases; the topmost element under a pointer receives the event, or the nearest
// of its ancestors that handles it (a label on a button clicks the button). Whatever lies under
// the topmost element receives nothing.
//
//   down    on press                            up      on release, to the pressed receiver
//   click   on release over the pressed receiver, unless a drag began elsewhere
//   begin drag / drag / end drag   once the pointer moved dragThreshold pixels
//   scroll  wheel input fed by the backend (EventSystem::Scroll)
//   enter / exit   as a pointer moves over and off receivers
#include <vector>

#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"

namespace sw {

struct PointerEventData {
    int pointerId = 0;
    Vector2 position{0, 0};        // screen pixels, bottom-left origin
    Vector2 delta{0, 0};           // since the last event
    Vector2 pressPosition{0, 0};
    Vector2 scrollDelta{0, 0};     // wheel notches (y up positive)
    Ref<GameObject> pointerEnter;  // hovered receiver
    Ref<GameObject> pointerPress;  // receiver of down/up/click
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> pointerDrag;   // receiver of the drag events
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    bool dragging = false;
    bool eligibleForClick = false;
    bool used = false;             // a handler may mark the event as consumed
    int clickCount = 0;
    float clickTime = 0;
};

struct IPointerEnterHandler { virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData&) = 0; };
struct IPointerExitHandler { virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(PointerEventData&) = 0; };
struct IPointerDownHandler { virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData&) = 0; };
struct IPointerUpHandler { virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData&) = 0; };
struct IPointerClickHandler { virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData&) = 0; };
// Sent on press to the object that would receive a drag (a scroll view stops its inertia).
struct IInitializePotentialDragHandler { virtual ~IInitializePotentialDragHandler() = default; virtual void OnInitializePotentialDrag(PointerEventData&) = 0; };
struct IBeginDragHandler { virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData&) = 0; };
struct IDragHandler { virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData&) = 0; };
struct IEndDragHandler { virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData&) = 0; };
struct IScrollHandler { virtual ~IScrollHandler() = default; virtual void OnScroll(PointerEventData&) = 0; };

namespace ui {
// Calls fn on every active and enabled component of go that implements H.
template <class H, class Fn>
bool ExecuteOn(GameObject* go, Fn&& fn) {
    if (!go || go->IsDestroying() || !go->ActiveInHierarchy()) return false;
    bool any = false;
    auto comps = go->GetComponents<Component>();
    for (Component* c : comps) {
        if (!c->IsActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<H*>(c)) { fn(*h); any = true; }
    }
    return any;
}
// The object that handles H: go or its nearest ancestor with a handler (null when none).
template <class H>
GameObject* HandlerOf(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->Parent()) {
        GameObject* o = t->gameObject();
        if (!o->ActiveInHierarchy()) continue;
        for (Component* c : o->GetComponents<Component>())
            if (c->IsActiveAndEnabled() && dynamic_cast<H*>(c)) return o;
    }
    return nullptr;
}
template <class H, class Fn>
GameObject* ExecuteHierarchy(GameObject* go, Fn&& fn) {
    GameObject* target = HandlerOf<H>(go);
    if (target) ExecuteOn<H>(target, fn);
    return target;
}
}  // namespace ui

// A pointer as the UI sees it in one frame.
struct PointerSample {
    int id = 0;
    Vector2 position{0, 0};
    bool down = false;
    bool canceled = false;  // the system took the touch away: released without a click
};

// Turns pointer samples into UI events. Reads the engine's touches each frame unless samples are
// fed directly (tests, the bot).
class PointerInput {
public:
    // Replaces the touch input for the next processed frame (tests and the bot).
    void Feed(std::vector<PointerSample> samples) { fed_ = std::move(samples); hasFed_ = true; }
    void Process(UiSystem& ui);
    void Scroll(Vector2 position, Vector2 delta) { scrolls_.push_back({position, delta}); }
    float dragThreshold = 10;      // pixels at 160 dpi
    bool enabled = true;
    // Whether any pointer currently presses or drags a UI element.
    bool AnyPointerOnUi() const;

private:
    struct State {
        PointerEventData data;
        bool down = false;
        bool seen = false;
    };
    void Press(UiSystem& ui, State& st, Vector2 pos);
    void Move(State& st, Vector2 pos);
    void Release(UiSystem& ui, State& st, Vector2 pos, bool allowClick = true);
    void Hover(State& st, GameObject* over);
    State& StateFor(int id);

    std::vector<State> states_;
    std::vector<PointerSample> fed_;
    bool hasFed_ = false;
    std::vector<std::pair<Vector2, Vector2>> scrolls_;
};

// Scene handle of the UI event routing: tunables and the ray cast the game uses to know whether a
// touch is on the UI. Processing runs with or without one in the scene; disabling it stops it.
class EventSystem : public Behaviour {
    SW_COMPONENT(EventSystem)
public:
    float dragThreshold = 10;      // pixels at 160 dpi

    static EventSystem* Current();
    // Every UI ray-cast target under a screen point (bottom-left pixels), topmost first.
    static std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);
    static bool IsPointerOverUI(Vector2 screenPoint) { return !RaycastAll(screenPoint).empty(); }
    // Mouse wheel (or two-finger scroll) from the backend, in notches.
    static void Scroll(Vector2 screenPoint, Vector2 delta);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Fields(FieldVisitor& v) override;
};

}  // namespace sw

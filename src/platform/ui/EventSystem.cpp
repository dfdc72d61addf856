/*
 * Turns pointer samples into enter, exit, down, up, click, drag and scroll calls on UI objects.
 * PointerInput::Process keeps one State per pointer id and compares its stored down flag with each
 * sample to choose between Press, Move, Release and plain hovering. Those steps share the State's
 * PointerEventData, so what Press records (press position, receivers, click eligibility) decides
 * what Move and Release send later. EventSystem is a thin component that passes its threshold and
 * enabled state to the PointerInput owned by UiSystem.
 */
#include "platform/ui/EventSystem.h"

#include "platform/Screen.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "platform/ui/PointerSource.h"

namespace sw {

SW_REGISTER_COMPONENT(EventSystem);

namespace {
GameObject* Top(const std::vector<RaycastResult>& hits) { return hits.empty() ? nullptr : hits.front().gameObject; }
}  // namespace

// Finds the state by linear search and appends one for an unknown id. Appending may reallocate
// states_, so a returned reference holds only until the next call that adds a pointer.
PointerInput::State& PointerInput::StateFor(int id) {
    for (auto& s : states_)
        if (s.data.pointerId == id) return s;
    states_.emplace_back();
    states_.back().data.pointerId = id;
    return states_.back();
}

// A press on an element without any handler still counts, because Press stores its ray cast hit in
// pointerPressRaycast even when no receiver is found.
bool PointerInput::AnyPointerOnUi() const {
    for (auto& s : states_)
        if (s.down && (s.data.pointerPress || s.data.pointerDrag || s.data.pointerPressRaycast.gameObject)) return true;
    return false;
}

// Compares receivers, not raw hits, so moving between two children of one handling parent sends
// nothing. The exit call runs while pointerEnter still names the old object, and before the new
// one is entered.
void PointerInput::Hover(State& st, GameObject* over) {
    GameObject* target = ui::HandlerOf<IPointerEnterHandler>(over);
    GameObject* old = st.data.pointerEnter.Get();
    if (target == old) return;
    if (GameObject* exitTarget = ui::HandlerOf<IPointerExitHandler>(old))
        ui::ExecuteOn<IPointerExitHandler>(exitTarget, [&](IPointerExitHandler& h) { h.OnPointerExit(st.data); });
    st.data.pointerEnter = target;
    if (target) ui::ExecuteOn<IPointerEnterHandler>(target, [&](IPointerEnterHandler& h) { h.OnPointerEnter(st.data); });
}

void PointerInput::Press(UiSystem& ui, State& st, Vector2 pos) {
    auto& d = st.data;
    d.position = d.pressPosition = pos;
    d.delta = {0, 0};
    d.used = false;
    d.dragging = false;
    d.eligibleForClick = true;
    auto hits = ui.RaycastAll(pos);
    GameObject* top = Top(hits);
    d.pointerCurrentRaycast = d.pointerPressRaycast = hits.empty() ? RaycastResult{} : hits.front();
    // Hovering first means a touch that appears already down gets its enter event before its down
    // event.
    Hover(st, top);
    GameObject* pressed = ui::ExecuteHierarchy<IPointerDownHandler>(top, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    // An object that handles clicks but not presses still has to be remembered here, or Release
    // would have nothing to click.
    if (!pressed) pressed = ui::HandlerOf<IPointerClickHandler>(top);
    if (pressed && pressed == d.pointerPress.Get() && Time::unscaledTime - d.clickTime < 0.3f) ++d.clickCount;
    else d.clickCount = 1;
    d.clickTime = Time::unscaledTime;
    d.pointerPress = pressed;
    d.rawPointerPress = top;
    GameObject* drag = ui::HandlerOf<IDragHandler>(top);
    d.pointerDrag = drag;
    if (drag) ui::ExecuteOn<IInitializePotentialDragHandler>(drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void PointerInput::Move(State& st, Vector2 pos) {
    auto& d = st.data;
    d.delta = pos - d.position;
    d.position = pos;
    GameObject* drag = d.pointerDrag.Get();
    if (drag && !d.dragging) {
        // The threshold scales with screen density: 10 becomes 20 pixels at 320 dpi, and stays 10
        // when the dpi is unknown (0).
        float threshold = dragThreshold * (Screen::dpi > 0 ? Screen::dpi / 160.0f : 1.0f);
        if (glm::length(pos - d.pressPosition) >= threshold) {
            ui::ExecuteOn<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
            d.dragging = true;
            // Dragging something else than what was pressed (a scroll view under a button)
            // releases the press without a click.
            if (d.pointerPress.Get() != drag) {
                if (GameObject* p = d.pointerPress.Get())
                    ui::ExecuteOn<IPointerUpHandler>(p, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
                // When the drag receiver is the pressed object itself this branch is skipped, so
                // the object keeps its press and can still be clicked on release.
                d.eligibleForClick = false;
                d.pointerPress = nullptr;
                d.rawPointerPress = nullptr;
            }
        }
    }
    // The receiver is read again because OnBeginDrag gets the event data by reference and may have
    // changed it. A pointer that is held still has a zero delta and sends no drag event.
    if (d.dragging && d.delta != Vector2(0, 0) && (drag = d.pointerDrag.Get()))
        ui::ExecuteOn<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(d); });
}

void PointerInput::Release(UiSystem& ui, State& st, Vector2 pos, bool allowClick) {
    auto& d = st.data;
    d.position = pos;
    auto hits = ui.RaycastAll(pos);
    GameObject* top = Top(hits);
    d.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    if (GameObject* p = d.pointerPress.Get()) {
        ui::ExecuteOn<IPointerUpHandler>(p, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        // The click handler found under the release point must be the very object that took the
        // press. Sliding off a button before lifting therefore sends up but no click.
        if (allowClick && d.eligibleForClick && ui::HandlerOf<IPointerClickHandler>(top) == p)
            ui::ExecuteOn<IPointerClickHandler>(p, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    }
    if (d.dragging)
        if (GameObject* drag = d.pointerDrag.Get())
            ui::ExecuteOn<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    d.dragging = false;
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    d.pointerDrag = nullptr;
    d.pointerPressRaycast = {};
    Hover(st, nullptr);  // touches leave what they lifted from
}

void PointerInput::Process(UiSystem& ui) {
    if (!enabled) {
        // Pending input is dropped while disabled, so wheel movement queued in the meantime is not
        // delivered on enabling.
        fed_.clear();
        scrolls_.clear();
        return;
    }
    std::vector<PointerSample> samples = hasFed_ ? fed_ : ui::ReadPointerSamples();
    // Marks each known pointer as unseen; the samples set the flag again, and whatever stays
    // unseen while down is released after the loop.
    for (auto& s : states_) s.seen = false;
    for (const auto& sample : samples) {
        State& st = StateFor(sample.id);
        st.seen = true;
        if (sample.down && !st.down) {
            Press(ui, st, sample.position);
            st.down = true;
        } else if (sample.down) {
            Move(st, sample.position);
        } else if (st.down) {
            // The last movement is applied before the release, so a jump past the threshold in the
            // final sample can still begin a drag and cancel the click.
            Move(st, sample.position);
            Release(ui, st, sample.position, !sample.canceled);
            st.down = false;
        } else {
            st.data.position = sample.position;
            Hover(st, Top(ui.RaycastAll(sample.position)));
        }
    }
    // A pointer that vanished while down is released where it was last seen, without a click.
    for (auto& st : states_)
        if (!st.seen && st.down) {
            Release(ui, st, st.data.position, false);
            st.down = false;
        }
    // The queue is moved out before any handler runs, so a Scroll call made from OnScroll is kept
    // for the next Process instead of changing the list being iterated.
    auto scrolls = std::move(scrolls_);
    scrolls_.clear();
    for (auto& [pos, delta] : scrolls) {
        PointerEventData d;
        d.position = pos;
        d.scrollDelta = delta;
        ui::ExecuteHierarchy<IScrollHandler>(Top(ui.RaycastAll(pos)), [&](IScrollHandler& h) { h.OnScroll(d); });
    }
}

// --- EventSystem ----------------------------------------------------------------------

EventSystem* EventSystem::Current() { return World::Get().FindObjectOfType<EventSystem>(); }

// Updates the canvases before casting, since callers may ask at any point of the frame, outside
// Process.
std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 p) {
    auto& ui = UiSystem::Get();
    ui.UpdateCanvases();
    return ui.RaycastAll(p);
}

void EventSystem::Scroll(Vector2 p, Vector2 delta) { UiSystem::Get().Pointers().Scroll(p, delta); }

void EventSystem::OnEnable() {
    auto& p = UiSystem::Get().Pointers();
    p.enabled = true;
    p.dragThreshold = dragThreshold;
}

void EventSystem::OnDisable() {
    // Looks the service up and accepts null, so the component can be disabled when no UiSystem is
    // present.
    if (auto* ui = World::Get().FindService<UiSystem>()) ui->Pointers().enabled = false;
}

// Copied every frame so a change to the field at run time takes effect. It also overwrites any
// threshold set directly on PointerInput while this component updates.
void EventSystem::Update() { UiSystem::Get().Pointers().dragThreshold = dragThreshold; }

void EventSystem::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("dragThreshold", dragThreshold);
}

}  // namespace sw

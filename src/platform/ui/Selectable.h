#pragma once
// Interactive widgets: Selectable (interaction state and colour tint), Button and Slider.
#include "platform/Event.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"

namespace sw {

class Selectable : public Behaviour,
                   public SubtreeFade,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    static constexpr const char* StaticTypeName = "Selectable";
    enum class Transition { None = 0, ColorTint = 1 };
    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    Ref<Graphic> targetGraphic;      // default: the graphic on this object
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 1};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;       // real seconds
    float disabledAlpha = 0.4f;      // the whole widget (label included) while not interactable

    // Interactable itself and allowed by every canvas group above it.
    bool IsInteractable() const;
    void SetInteractable(bool on) { interactable = on; RefreshState(false); }
    State CurrentState() const { return state_; }

    float SubtreeAlpha() const override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Fields(FieldVisitor& v) override;

protected:
    void RefreshState(bool instant);
    bool pointerInside_ = false;
    bool pointerDown_ = false;

private:
    State state_ = State::Normal;
    bool stateApplied_ = false;
};

class Button : public Selectable, public IPointerClickHandler {
    SW_COMPONENT(Button)
public:
    Event<> onClick;
    void OnPointerClick(PointerEventData& e) override;
    // What a tap does, without a pointer (the bot, keyboard shortcuts): clicks when interactable.
    void Press();
};

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
    SW_COMPONENT(Slider)
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    Ref<RectTransform> fillRect;     // stretched from the start to the value
    Ref<RectTransform> handleRect;   // placed at the value
    Direction direction = Direction::LeftToRight;
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    Event<float> onValueChanged;

    float Value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float NormalizedValue() const;
    void SetNormalizedValue(float n);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override { e.used = false; }
    void OnEnable() override;
    void Fields(FieldVisitor& v) override;

private:
    void Set(float v, bool notify);
    float ClampValue(float v) const;
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& e);
    float value_ = 0;
};

}  // namespace sw

#pragma once
// The zoom around boss fights: the camera widens while a boss fights (InitCanvasWidth keeps the
// world-space canvas fitted to it) and the play area grows with it (BoundaryController).
#include "core/Delegate.h"
#include "core/GameLinks.h"
#include "core/IActiveable.h"
#include "platform/Engine.h"

namespace sw {

class InitCanvasWidth : public Behaviour {
    SW_COMPONENT(InitCanvasWidth)
public:
    static constexpr float ZOOM_OUT_SIZE = 8.0f;   // camera size during a boss fight
    static constexpr float ZOOM_IN_SIZE = 5.5f;    // camera size otherwise
    static constexpr float STEP = 0.1f;
    static constexpr float ZOOM_OUT_WAIT = 0.05f;  // s between steps (scaled)
    static constexpr float ZOOM_IN_WAIT = 0.01f;

    Ref<IRectArea> _trans;  // the rectangle it fits; the one on its own object when unset

    void Fields(FieldVisitor& v) override;
    void Start() override;

    // Fits the rectangle to the camera: size (2X, 2Y) for the screen's top-right world point (X, Y).
    void ChangeWidth();
    // Stops the running zoom, then steps the camera out to size 8 (in to 5.5) and runs the callback.
    void CameraZoomOut(Delegate::CallbackCustom callback);
    void CameraZoomIn(Delegate::CallbackCustom callback);

private:
    static Routine ZoomOut(InitCanvasWidth* self, Delegate::CallbackCustom callback);
    static Routine ZoomIn(InitCanvasWidth* self, Delegate::CallbackCustom callback);
    void HandleGameOver() { CameraZoomIn(nullptr); }
};

class BoundaryController : public Behaviour {
    SW_COMPONENT(BoundaryController)
public:
    static constexpr int STEPS = 10;
    static constexpr float STEP_WAIT = 0.05f;  // s (scaled)

    Ref<IRectArea> rect;          // the play-area rectangle
    Vector2 initSize{0, 0};       // its size at start
    Vector2 ZoomInSize{0, 0};     // its size during a boss fight (scene-set)
    // The bullet area (optional): it grows and shrinks with the play area, in proportion, so
    // bullets live everywhere the zoomed-out camera shows instead of vanishing mid-screen.
    Ref<IRectArea> bulletRect;
    Vector2 bulletInitSize{0, 0};

    // Raised after each zoom, once the controller's bounds are recomputed: the ship's moving
    // borders follow it.
    static inline Event<> OnBoundaryChanged;

    void Fields(FieldVisitor& v) override;
    void Start() override;
    Vector2 Size() const;

    void ZoomIn();   // grows to ZoomInSize (boss start)
    void ZoomOut();  // back to initSize (boss finish)

private:
    static Routine ZoomInRoutine(BoundaryController* self);
    static Routine ZoomOutRoutine(BoundaryController* self);
    void SetSize(Vector2 s);
    void AfterZoom();
    void HandleBossStart(Delegate::CallbackCustom) { ZoomIn(); }
    void HandleBossFinish(Delegate::CallbackCustom) { ZoomOut(); }
};

// On each background planet: back to the planet pool once below the screen.
class planetPooling : public Behaviour {
    SW_COMPONENT(planetPooling)
public:
    static constexpr float DISABLE_Y = -15.0f;
    void Update() override;
};

// A wave entry that needs no start.
class Activation : public Behaviour, public IActiveable {
    SW_COMPONENT(Activation)
public:
    void ActiveObject() override {}
};

}  // namespace sw

/*
 * Moves the camera size and the play-area rectangles between their normal and boss-fight sizes in
 * small timed steps. On start both controllers subscribe to the boss start and finish events:
 * InitCanvasWidth steps the camera and refits its rectangle, while BoundaryController resizes the
 * play area and, when set, the bullet area. The two run independently and need not end together.
 * The camera zoom runs the callback that came with the event; the boundary zoom ends by refreshing
 * GameController's limits and raising OnBoundaryChanged.
 */
#include "core/BossZoom.h"

#include <algorithm>

#include "core/CameraView.h"
#include "core/GameController.h"
#include "core/GameEvents.h"
#include "core/RectArea.h"

namespace sw {

SW_REGISTER_COMPONENT(InitCanvasWidth);
SW_REGISTER_COMPONENT(BoundaryController);
SW_REGISTER_COMPONENT(planetPooling);
SW_REGISTER_COMPONENT(Activation);

namespace {
// The referenced rectangle, else the one on its own object.
IRectArea* AreaOf(Behaviour* self, Ref<IRectArea>& ref) {
    if (!ref) ref = self->GetComponent<IRectArea>();
    return ref.Get();
}
}  // namespace

// --- InitCanvasWidth -----------------------------------------------------------------

void InitCanvasWidth::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("_trans", _trans);
}

void InitCanvasWidth::Start() {
    ChangeWidth();
    if (auto* ev = Events()) {
        ev->OnBossStart.Add(this, &InitCanvasWidth::CameraZoomOut);
        ev->OnBossFinish.Add(this, &InitCanvasWidth::CameraZoomIn);
        ev->OnGameOver.Add(this, &InitCanvasWidth::HandleGameOver);
    }
}

void InitCanvasWidth::ChangeWidth() {
    Vector2 tr = CameraView::TopRightWorld();
    // Doubling the corner gives the full size for a view centred on the origin, where the
    // rectangle is also placed: a corner at (3, 5.5) gives 6 by 11.
    if (auto* area = AreaOf(this, _trans)) RectArea::SetSize(area, {2 * tr.x, 2 * tr.y});
    transform()->SetPosition(Vector3(0, 0, 0));
}

void InitCanvasWidth::CameraZoomOut(Delegate::CallbackCustom callback) {
    // A zoom stopped here does not reach its end, so its callback is not run.
    StopAllRoutines();
    StartRoutine(ZoomOut(this, std::move(callback)));
}

void InitCanvasWidth::CameraZoomIn(Delegate::CallbackCustom callback) {
    StopAllRoutines();
    StartRoutine(ZoomIn(this, std::move(callback)));
}

// From 5.5 to 8 this takes about 25 steps of 0.05 s, some 1.25 s of scaled time. A camera already
// at the size skips the loop and the callback runs at once.
Routine InitCanvasWidth::ZoomOut(InitCanvasWidth* self, Delegate::CallbackCustom callback) {
    // Steps of 0.1 added in floats drift: each step is clamped so the zoom ends on the size itself.
    while (CameraView::OrthographicSize() < ZOOM_OUT_SIZE) {
        CameraView::SetOrthographicSize(std::min(CameraView::OrthographicSize() + STEP, ZOOM_OUT_SIZE));
        self->ChangeWidth();
        co_await Wait(ZOOM_OUT_WAIT);
    }
    if (callback) callback();
}

Routine InitCanvasWidth::ZoomIn(InitCanvasWidth* self, Delegate::CallbackCustom callback) {
    while (CameraView::OrthographicSize() > ZOOM_IN_SIZE) {
        CameraView::SetOrthographicSize(std::max(CameraView::OrthographicSize() - STEP, ZOOM_IN_SIZE));
        self->ChangeWidth();
        co_await Wait(ZOOM_IN_WAIT);
    }
    // HandleGameOver passes an empty callback, which would throw if called.
    if (callback) callback();
}

// --- BoundaryController --------------------------------------------------------------

void BoundaryController::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("rect", rect);
    v("ZoomInSize", ZoomInSize);
    v("bulletRect", bulletRect);
}

void BoundaryController::Start() {
    // Must be taken before the first zoom: it is the target of ZoomOut and the base of the bullet
    // area's proportion.
    initSize = Size();
    if (bulletRect) bulletInitSize = RectArea::Size(bulletRect.Get());
    if (auto* ev = Events()) {
        ev->OnBossStart.Add(this, &BoundaryController::HandleBossStart);
        ev->OnBossFinish.Add(this, &BoundaryController::HandleBossFinish);
    }
}

Vector2 BoundaryController::Size() const { return RectArea::Size(rect.Get()); }

void BoundaryController::SetSize(Vector2 s) {
    RectArea::SetSize(rect.Get(), s);
    // Scaled from the start sizes, not the current ones, so rounding does not build up over steps:
    // a play area going from 10 to 15 takes a bullet area of 12 to 18. The test keeps a zero start
    // size out of the division.
    if (bulletRect && initSize.x > 0 && initSize.y > 0)
        RectArea::SetSize(bulletRect.Get(), {bulletInitSize.x * s.x / initSize.x, bulletInitSize.y * s.y / initSize.y});
}

// A new zoom replaces a running one, so the two never fight over the size.
void BoundaryController::ZoomIn() {
    StopAllRoutines();
    StartRoutine(ZoomInRoutine(this));
}

void BoundaryController::ZoomOut() {
    StopAllRoutines();
    StartRoutine(ZoomOutRoutine(this));
}

Routine BoundaryController::ZoomInRoutine(BoundaryController* self) {
    Vector2 target = self->ZoomInSize;
    // A tenth of the distance from the current size, so a zoom that replaces a half-finished one
    // also starts where that one stopped. Height alone ends the loop; a target no higher than the
    // present size skips it and goes straight to AfterZoom.
    Vector2 step = (target - self->Size()) / float(STEPS);
    while (self->Size().y < target.y && step.y > 0) {
        Vector2 next = self->Size() + step;
        // The last step lands exactly on the target instead of a rounding error short of it.
        if (next.y >= target.y - 1e-4f) next = target;
        self->SetSize(next);
        co_await Wait(STEP_WAIT);
    }
    self->AfterZoom();
}

Routine BoundaryController::ZoomOutRoutine(BoundaryController* self) {
    Vector2 target = self->initSize;
    Vector2 step = (self->Size() - target) / float(STEPS);
    while (self->Size().y > target.y && step.y > 0) {
        Vector2 next = self->Size() - step;
        if (next.y <= target.y + 1e-4f) next = target;
        self->SetSize(next);
        co_await Wait(STEP_WAIT);
    }
    self->AfterZoom();
}

void BoundaryController::AfterZoom() {
    // The steps change just the rectangles; the limits GameController tests against keep their old
    // values until this call.
    if (auto* gc = GameController::Instance.Get()) gc->SetupBoundary();
    OnBoundaryChanged.Raise();
}

// --- planetPooling -------------------------------------------------------------------

void planetPooling::Update() {
    // The object stays in GameController's planetObjects, from where PlanetRoutine can activate it
    // again at the top.
    if (transform()->Position().y < DISABLE_Y) gameObject()->SetActive(false);
}

}  // namespace sw

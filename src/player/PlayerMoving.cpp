/*
 * Steers the ship by touch, keeps its targets inside the visible area and pushes it away from
 * obstacles. Each Update turns the first finger into a tween towards a clamped point, then checks
 * for an overlap, then reports whether a finger is down. isCollision suspends touch and overlap
 * checks while a push runs. Two smaller components start the game on a tap and fire a single
 * bullet.
 */
#include "player/PlayerMoving.h"

#include "core/BossZoom.h"
#include "core/CameraView.h"
#include "core/GameController.h"
#include "core/GameEvents.h"
#include "core/Movers.h"
#include "projectiles/Contacts.h"
#include "projectiles/Effects.h"
#include "platform/Device.h"
#include "platform/Input.h"
#include "platform/Screen.h"
#include "player/Player.h"
#include "player/PlayerShipLoader.h"
#include "player/PlayerShooting.h"

namespace sw {

SW_REGISTER_COMPONENT(PlayerMoving);
SW_REGISTER_COMPONENT(StartMouseDown);
SW_REGISTER_COMPONENT(SwipeShooting);

void PlayerMoving::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("borders", borders);
    v("overlapMask", overlapMask);
    v("yOffset", yOffset);
    v("radiusOffset", radiusOffset);
    v("spriteHeight", spriteHeight);
}

void PlayerMoving::Awake() {
    // The first ship to wake stays the Instance; later ones do not replace it.
    if (!Instance) Instance = this;
}

void PlayerMoving::Start() {
    SettingMovingBorders();
    // The obstacle check uses a circle slightly different from half the sprite: height 2 with
    // offset 0.25 gives 0.75.
    radius = spriteHeight / 2 - radiusOffset;
    startPos_ = transform()->Position();
    // The borders follow the view: every step of the boss zoom, and the play area's zoom.
    CameraView::OnViewChanged.Add(this, &PlayerMoving::SettingMovingBorders);
    BoundaryController::OnBoundaryChanged.Add(this, &PlayerMoving::SettingMovingBorders);
}

void PlayerMoving::OnDestroy() {
    CameraView::OnViewChanged.Remove(this, &PlayerMoving::SettingMovingBorders);
    BoundaryController::OnBoundaryChanged.Remove(this, &PlayerMoving::SettingMovingBorders);
}

void PlayerMoving::SettingMovingBorders() {
    // The corners of what the camera shows inside the screen's safe area (so the ship and the
    // finger on it stay clear of a notch or the gesture bar), wherever the camera sits and
    // however far it is zoomed out.
    Rect safe = Screen::SafeArea();
    Vector3 bl = CameraView::ScreenToWorldPoint({safe.x, safe.y, 0});
    Vector3 tr = CameraView::ScreenToWorldPoint({safe.xMax(), safe.yMax(), 0});
    // Offsets move each edge inwards: a left corner at -5 with an offset of 0.5 gives -4.5.
    borders.minX = bl.x + borders.minXOffset;
    borders.maxX = tr.x - borders.maxXOffset;
    borders.minY = bl.y + borders.minYOffset;
    borders.maxY = tr.y - borders.maxYOffset;
}

// Each move replaces the last: a finger's move every frame leaves one tween running, so a long
// one started from far away cannot finish after the finger has stopped and pull the ship back.
void PlayerMoving::MakeMove(float x, float y, float z, float speed) {
    KillTweens(transform());
    Vector3 target(x, y, z);
    float d = glm::length(target - transform()->Position());
    // The duration follows the distance to hold the speed constant: 3 units at speed 30 take 0.1
    // s. A speed of 0 gives a zero duration instead of a division by zero.
    TweenMove(transform(), target, speed > 0 ? d / speed : 0);
}

void PlayerMoving::MakeMove(float x, float y, float z) {
    KillTweens(transform());
    TweenMove(transform(), Vector3(x, y, z), 0.05f);
}

void PlayerMoving::SlowDown(float percents, float duration) {
    slowPercents = percents;
    StartRoutine(SlowRoutine(duration));
}

Routine PlayerMoving::SlowRoutine(float duration) {
    co_await Wait(duration);
    slowPercents = 1;
}

bool PlayerMoving::CheckTouchUI(float x, float y, int layerCount) const {
    return Input::UIElementsUnder(Vector2(x, y)) > layerCount;
}

// Runs callbacks only on a change, not every frame. The state is stored first, so a callback
// asking IsMoving gets the new answer, and the lists are copied because a callback may clear them.
void PlayerMoving::SetIsMoving(bool value) {
    if (value == isMoving_) return;
    isMoving_ = value;
    auto run = [](const std::vector<std::function<void()>>& list) {
        for (auto& a : std::vector<std::function<void()>>(list)) a();
    };
    if (value) { run(moveAction); run(fireOffAction); }
    else { run(standAction); run(fireOnAction); }
}

void PlayerMoving::Update() {
    if (!isCollision && Input::TouchCount() > 0) HandleTouch();
    CheckObstacles();
    // Moving means a finger is on the screen; one held still counts as moving too.
    SetIsMoving(Input::TouchCount() != 0);
}

void PlayerMoving::HandleTouch() {
    Touch t = Input::GetTouch(0);
    Vector3 p = CameraView::ScreenToWorldPoint(Vector3(t.position, 0));
    Vector3 ship = transform()->Position();
    auto* gc = GameController::Instance.Get();
    int control = gc ? gc->ControlType : 0;
    if (control == int(Controll::CONTROL_2)) {
        switch (t.phase) {
            case TouchPhase::Began:
                // This mode drags relative to the finger. Finger at 2 and ship at 1.5 store 0.5,
                // so a finger at 3 sends the ship to 2.5.
                deltaX = p.x - ship.x;
                deltaY = p.y - ship.y;
                isMoved = true;
                break;
            case TouchPhase::Moved: {
                // Covers a drag whose beginning was not handled here: the offset is taken now, so
                // the ship does not jump to an outdated one.
                if (!isMoved) {
                    deltaX = p.x - ship.x;
                    deltaY = p.y - ship.y;
                    isMoved = true;
                }
                float x = mathf::Clamp(p.x - deltaX, borders.minX, borders.maxX);
                float y = mathf::Clamp(p.y - deltaY, borders.minY, borders.maxY);
                MakeMove(x, y, ship.z, MOVE_SPEED);
                break;
            }
            case TouchPhase::Ended: isMoved = false; break;
            default: break;
        }
        return;
    }
    float x = mathf::Clamp(p.x, borders.minX, borders.maxX);
    // In this mode the ship goes to the finger itself, shifted by yOffset.
    float y = mathf::Clamp(p.y + yOffset, borders.minY, borders.maxY);
    if (CheckTouchUI(t.position.x, t.position.y, 0)) return;
    if (t.phase == TouchPhase::Moved) MakeMove(x, y, ship.z, MOVE_SPEED);
    else if (t.phase == TouchPhase::Ended) MakeMove(x, y, ship.z, RELEASE_SPEED);
}

void PlayerMoving::CheckObstacles() {
    if (isCollision || overlapMask.empty()) return;
    uint32_t mask = 0;
    for (auto& name : overlapMask) {
        int layer = Layers::NameToLayer(name);
        // Builds one bit per layer: layers 3 and 5 give 8 + 32 = 40. Unknown names come back
        // negative and are skipped, as a negative shift is undefined.
        if (layer >= 0) mask |= 1u << layer;
    }
    if (!mask) return;
    Vector3 ship = transform()->Position();
    GameObject* hit = OverlapFirst(Vector2(ship), radius, mask, gameObject());
    if (!hit) return;
    float speed = 0.1f;
    // The sign is dropped because the push direction comes from the two positions.
    if (auto* dm = hit->GetComponent<DirectMoving>(); dm && dm->speed != 0) speed = std::fabs(dm->speed);
    StartPushBack(ship - hit->transform()->Position(), speed);
}

void PlayerMoving::StartPushBack(Vector3 direction, float blockSpeed) {
    // Set before the routine starts, so no touch or second overlap can interfere until PushBack
    // clears it.
    isCollision = true;
    KillTweens(transform());
    StartRoutine(PushBack(direction, blockSpeed));
}

Routine PlayerMoving::PushBack(Vector3 d, float v) {
    // Speed 2 and a frame of 0.02 s give 0.34. Only the signs of the direction count, so the push
    // is always diagonal.
    float step = v * Time::deltaTime + 0.3f;
    Vector3 pos = transform()->Position();
    Vector3 target(pos.x + (d.x > 0 ? step : -step), pos.y + (d.y > 0 ? step : -step), pos.z);
    TweenMove(transform(), target, 0.1f);
    co_await Wait(0.1f);
    auto* gc = GameController::Instance.Get();
    // The push moved the ship under a resting finger. Taking the offset again stops the next drag
    // from pulling it straight back.
    if (gc && gc->ControlType == int(Controll::CONTROL_2) && Input::TouchCount() > 0) {
        Vector3 p = CameraView::ScreenToWorldPoint(Vector3(Input::GetTouch(0).position, 0));
        Vector3 ship = transform()->Position();
        deltaX = p.x - ship.x;
        deltaY = p.y - ship.y;
        isMoved = true;
    }
    // The target is not clamped, so a ship squeezed half a unit past a side border is killed. Top
    // and bottom are not checked.
    if (target.x >= borders.maxX + 0.5f || target.x <= borders.minX - 0.5f) {
        if (auto* p = GetComponent<Player>()) p->KillPlayer();
    }
    isCollision = false;
}

// --- touch zone and single shot ---

void StartMouseDown::Update() {
    if (Input::TouchCount() == 0) return;
    Touch t = Input::GetTouch(0);
    if (t.phase != TouchPhase::Began) return;
    Vector3 p = CameraView::ScreenToWorldPoint(Vector3(t.position, 0));
    if (ColliderContains(gameObject(), Vector2(p))) OnMouseDown();
}

void StartMouseDown::OnMouseDown() {
    auto* gc = GameController::Instance.Get();
    if (!gc) return;
    // Without a connection the tap only shows a message, except during the tutorial.
    if (Device::InternetReachability() == NetworkReachability::NotReachable && !gc->IsShowTutorial()) {
        if (auto* ev = GameEvents::Instance.Get()) ev->ShowToast(gc->NoInternetText, Color(1, 0, 0, 1));
        return;
    }
    // A tap during play must not start the game again.
    if (gc->State == GameState::PLAYING) return;
    gc->TouchToPlayZoneMouseDownHandle(gameObject());
    if (auto* ui = GameLinks::ui.Get()) ui->StartGame();
}

void SwipeShooting::MakeShot() {
    auto* loader = PlayerShipLoader::Instance.Get();
    PlayerShooting* guns = loader ? loader->GetPlayerShooting() : nullptr;
    GameObject* b = guns ? guns->TakeBullet() : nullptr;
    if (!b) return;
    // Placed before activation, so the bullet never appears at its previous position.
    b->transform()->SetPosition(transform()->Position());
    b->transform()->SetRotation(Quaternion(1, 0, 0, 0));
    b->SetActive(true);
}

}  // namespace sw

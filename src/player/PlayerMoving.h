#pragma once
// Moves the ship with one finger inside a rectangle derived from the camera view, in the control
// scheme of the settings; pushes it back off obstacles (and crushes it against the side walls);
// tells the rest of the ship when a finger is on the screen or not.
#include <functional>
#include <vector>

#include "platform/Engine.h"

namespace sw {

struct Borders {
    float minXOffset = 0.4f, maxXOffset = 0.4f, minYOffset = 0.6f, maxYOffset = 1.2f;  // insets, world units
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    void Fields(FieldVisitor& v) {
        v("minXOffset", minXOffset);
        v("maxXOffset", maxXOffset);
        v("minYOffset", minYOffset);
        v("maxYOffset", maxYOffset);
    }
};

class PlayerMoving : public Behaviour {
    SW_COMPONENT(PlayerMoving)
public:
    static constexpr float MOVE_SPEED = 15;      // world units per second while dragging
    static constexpr float RELEASE_SPEED = 10;   // on lifting the finger (CONTROL_1)

    Borders borders;
    std::vector<std::string> overlapMask{"Block"};  // layers that count as obstacles
    float yOffset = 0.5f;
    float slowPercents = 1;
    bool isMoved = false;
    float radius = 0.4f;
    float radiusOffset = 0.1f;
    float spriteHeight = 1.0f;   // world units; radius = half of it minus radiusOffset
    bool isCollision = false;
    float deltaX = 0, deltaY = 0;
    std::vector<std::function<void()>> fireOnAction, fireOffAction, standAction, moveAction;

    void Fields(FieldVisitor& v) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The rectangle inside the camera's view, inset by the offsets.
    void SettingMovingBorders();
    void MakeMove(float x, float y, float z, float speed);
    void MakeMove(float x, float y, float z);
    void SlowDown(float percents, float duration);
    // True when more than layerCount interface elements lie under the screen point.
    bool CheckTouchUI(float x, float y, int layerCount) const;
    bool IsMoving() const { return isMoving_; }
    void SetIsMoving(bool value);

    // The push-back after touching an obstacle at obstaclePos moving at blockSpeed.
    void StartPushBack(Vector3 direction, float blockSpeed);

private:
    Routine PushBack(Vector3 direction, float blockSpeed);
    Routine SlowRoutine(float duration);
    void HandleTouch();
    void CheckObstacles();
    bool isMoving_ = false;
    Vector3 startPos_{0, 0, 0};
};

// The home screen's touch-to-play zone: starts a level when pressed.
class StartMouseDown : public Behaviour {
    SW_COMPONENT(StartMouseDown)
public:
    // A touch that begins on the zone's collider presses it.
    void Update() override;
    void OnMouseDown();
};

// Fires one player bullet from its position on request (bound to a scene control).
class SwipeShooting : public Behaviour {
    SW_COMPONENT(SwipeShooting)
public:
    void MakeShot();
};

}  // namespace sw

#pragma once
// Simple movers set on scene objects and templates. Speeds are world units per second of scaled
// time; angular speeds radians per second.
#include "platform/Engine.h"

namespace sw {

// Straight line at a signed speed along `direction` (local axes when `localSpace`): enemy bullets
// use negative speeds along up and so move down the screen. Blocks expose `speed` to the ship's
// push-back.
class DirectMoving : public Behaviour {
    SW_COMPONENT(DirectMoving)
public:
    float speed = 1;
    Vector3 direction{0, 1, 0};
    bool localSpace = true;
    void Fields(FieldVisitor& v) override;
    void Update() override;
    Vector3 Velocity() const;
};

// A sideways sine wobble added to whatever else moves the object: x offset = Amplitude·sin(Omega·t).
class SinMoving : public Behaviour {
    SW_COMPONENT(SinMoving)
public:
    float Omega = 2;       // rad/s
    float Amplitude = 0.5f;
    float phase = 0;       // rad
    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void Update() override;
private:
    float t_ = 0;
};

// Moves home-screen and level decorations vertically: in on OnMoveInY, out on OnMoveOutY (and out
// when the level ends, back in after a revive). Unsubscribes when destroyed.
class StartMoveY : public Behaviour {
    SW_COMPONENT(StartMoveY)
public:
    float inY = 0;          // local y when moved in
    float outY = 12;        // local y when moved out
    float duration = 0.5f;  // s, out-quad ease
    bool startOut = false;  // placed at outY before the first frame
    void Fields(FieldVisitor& v) override;
    void Start() override;
    void OnDestroy() override;

    void MoveIn() { MoveTo(inY); }
    void MoveOut() { MoveTo(outY); }
    bool IsMoving() const { return moving_.IsRunning(); }

private:
    void MoveTo(float y);
    Routine Move(float from, float to);
    RoutineHandle moving_;
    bool subscribed_ = false;
};

// Diagonal moves that bounce off the horizontal limits.
class CrossMoving : public Behaviour {
    SW_COMPONENT(CrossMoving)
public:
    Vector2 velocity{1.5f, -1.5f};
    float minX = -2.8f, maxX = 2.8f;
    void Fields(FieldVisitor& v) override;
    void Update() override;
};

// Back and forth around the start x, `range` either side.
class HorizontalMove : public Behaviour {
    SW_COMPONENT(HorizontalMove)
public:
    float speed = 1.5f;
    float range = 1.5f;
    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void Update() override;
private:
    float originX_ = 0;
    float dir_ = 1;
};

// Steady drift along x.
class MoveX : public Behaviour {
    SW_COMPONENT(MoveX)
public:
    float speed = 1;
    void Fields(FieldVisitor& v) override;
    void Update() override;
};

}  // namespace sw

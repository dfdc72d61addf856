/*
 * Moves objects each frame by scaled frame time. The movers that add a step through Translate
 * leave the rest of the position alone, so several can share an object; the ones that write a
 * position first correct it at their limits. The vertical mover has no Update: a game event picks
 * the target height and a routine eases towards it, with at most one such routine running per
 * component.
 */
#include "core/Movers.h"

#include "core/GameEvents.h"

namespace sw {

SW_REGISTER_COMPONENT(DirectMoving);
SW_REGISTER_COMPONENT(SinMoving);
SW_REGISTER_COMPONENT(StartMoveY);
SW_REGISTER_COMPONENT(CrossMoving);
SW_REGISTER_COMPONENT(HorizontalMove);
SW_REGISTER_COMPONENT(MoveX);

void DirectMoving::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("speed", speed);
    v("direction", direction);
    v("localSpace", localSpace);
}

Vector3 DirectMoving::Velocity() const {
    // A local direction turns with the object, so a rotated bullet flies along its own axis. Speed
    // -3 along (0, 1, 0) on an unrotated object gives (0, -3, 0).
    Vector3 d = localSpace ? transform()->TransformDirection(direction) : direction;
    return d * speed;
}

void DirectMoving::Update() { transform()->Translate(Velocity() * Time::deltaTime, true); }

void SinMoving::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("Omega", Omega);
    v("Amplitude", Amplitude);
    v("phase", phase);
}

// Restarting the clock makes a reused object begin its wobble from `phase` again.
void SinMoving::OnEnable() { t_ = 0; }

void SinMoving::Update() {
    // Only the change between two samples of the sine is applied, so other movement along x is
    // kept. With Omega 2, Amplitude 0.5, phase 0 and t going from 0 to 0.1, the step is
    // 0.5·sin(0.2), about 0.1.
    float before = Amplitude * std::sin(Omega * t_ + phase);
    t_ += Time::deltaTime;
    float after = Amplitude * std::sin(Omega * t_ + phase);
    transform()->Translate({after - before, 0, 0}, true);
}

void StartMoveY::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("inY", inY);
    v("outY", outY);
    v("duration", duration);
    v("startOut", startOut);
}

void StartMoveY::Start() {
    if (startOut) {
        Vector3 p = transform()->LocalPosition();
        transform()->SetLocalPosition({p.x, outY, p.z});
    }
    if (auto* ev = Events()) {
        ev->OnMoveInY.Add(this, &StartMoveY::MoveIn);
        ev->OnMoveOutY.Add(this, &StartMoveY::MoveOut);
        ev->OnGameOver.Add(this, &StartMoveY::MoveOut);
        ev->OnResumeAfterReset.Add(this, &StartMoveY::MoveIn);
        subscribed_ = true;
    }
}

void StartMoveY::OnDestroy() {
    // Start may not have run, or may have found no events object; then there is nothing to remove.
    if (!subscribed_) return;
    if (auto* ev = Events()) {
        ev->OnMoveInY.Remove(this, &StartMoveY::MoveIn);
        ev->OnMoveOutY.Remove(this, &StartMoveY::MoveOut);
        ev->OnGameOver.Remove(this, &StartMoveY::MoveOut);
        ev->OnResumeAfterReset.Remove(this, &StartMoveY::MoveIn);
    }
}

void StartMoveY::MoveTo(float y) {
    // A move asked for while the object is inactive is dropped, not kept for later.
    if (!gameObject()->ActiveInHierarchy()) return;
    // Two routines would both write y every frame. The new one starts from the current height, so
    // a reversal halfway does not jump.
    if (moving_.IsRunning()) StopRoutine(moving_);
    moving_ = StartRoutine(Move(transform()->LocalPosition().y, y));
}

Routine StartMoveY::Move(float from, float to) {
    float t = 0;
    while (t < duration) {
        float k = t / duration;
        // Fast first, slow at the end: from 12 to 0, half the time (k = 0.5) gives eased 0.75 and
        // y = 3.
        float eased = 1 - (1 - k) * (1 - k);  // out-quad
        Vector3 p = transform()->LocalPosition();
        transform()->SetLocalPosition({p.x, from + (to - from) * eased, p.z});
        co_await NextFrame();
        t += Time::deltaTime;
    }
    // The loop ends before eased reaches 1, so the exact target is set here. A duration of 0 skips
    // the loop and lands at once.
    Vector3 p = transform()->LocalPosition();
    transform()->SetLocalPosition({p.x, to, p.z});
}

void CrossMoving::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("velocity", velocity);
    v("minX", minX);
    v("maxX", maxX);
}

void CrossMoving::Update() {
    Vector3 p = transform()->Position() + Vector3(velocity, 0) * Time::deltaTime;
    // The overshoot is mirrored back inside: with minX -2.8, an x of -2.9 becomes -2.7. Setting
    // the sign with fabs, instead of flipping it, keeps the velocity pointing inwards.
    if (p.x < minX) { p.x = minX + (minX - p.x); velocity.x = std::fabs(velocity.x); }
    if (p.x > maxX) { p.x = maxX - (p.x - maxX); velocity.x = -std::fabs(velocity.x); }
    transform()->SetPosition(p);
}

void HorizontalMove::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("speed", speed);
    v("range", range);
}

void HorizontalMove::OnEnable() { originX_ = transform()->Position().x; }

void HorizontalMove::Update() {
    Vector3 p = transform()->Position();
    p.x += dir_ * speed * Time::deltaTime;
    // Unlike CrossMoving, the overshoot is cut off at the limit before turning back.
    if (p.x > originX_ + range) { p.x = originX_ + range; dir_ = -1; }
    if (p.x < originX_ - range) { p.x = originX_ - range; dir_ = 1; }
    transform()->SetPosition(p);
}

void MoveX::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("speed", speed);
}

void MoveX::Update() { transform()->Translate({speed * Time::deltaTime, 0, 0}, true); }

}  // namespace sw

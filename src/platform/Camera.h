#pragma once
// The orthographic camera of the 2D world. Its transform's position is the centre of the view;
// the view is 2 × orthographicSize world units high, and as wide as the screen's aspect makes it
// (a taller phone shows the same height and a narrower strip of width).
//
// Spaces:
//   world     units, y up
//   viewport  0..1 over the screen, origin bottom-left
//   screen    pixels of the logical screen (Screen::width × Screen::height), origin bottom-left
// z: a world point's z maps to (z − camera z) in screen and viewport points and back, as with a
// camera looking down +z.
#include "platform/GameObject.h"

namespace sw {

class Camera : public Behaviour {
    SW_COMPONENT(Camera)
public:
    static constexpr float DEFAULT_SIZE = 5.5f;

    float orthographicSize = DEFAULT_SIZE;   // half the view height, world units
    Color backgroundColor = Color::FromHex(0x0b1026);

    // The camera tagged "MainCamera" that is active and enabled, else the first active camera;
    // null when there is none.
    static Camera* Main();

    float Aspect() const;                    // width / height of the screen
    float PixelsPerUnit() const;             // screen pixels per world unit
    Vector2 ViewSize() const;                // world units
    Rect ViewRect() const;                   // world rectangle the camera sees

    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace sw

/*
 * Maps points between world, viewport and screen space for an orthographic view, and picks the
 * camera to use. Viewport space is the hub: conversions between screen and world go through it, so
 * the view formula stands in one pair of functions. Nothing is cached, so a resized screen, a
 * moved transform or a new orthographicSize shows in the next call. OnEnable and OnDisable
 * maintain the shared list that Main searches.
 */
#include "platform/Camera.h"

#include <algorithm>
#include <vector>

#include "platform/Screen.h"

namespace sw {
SW_REGISTER_COMPONENT(Camera);

namespace {
// Enabled cameras in the order they were enabled; each removes itself in OnDisable, which also
// runs before destruction, so no dangling entry survives a world reset. Never destroyed, since a
// world left alive at exit is torn down during static destruction.
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*>& cams = *new std::vector<Camera*>;
    return cams;
}
// At least 1 pixel, so a screen with no size can't cause a division by zero in Aspect or
// ScreenToViewportPoint.
float ScreenW() { return float(std::max(Screen::width, 1)); }
float ScreenH() { return float(std::max(Screen::height, 1)); }
}  // namespace

Camera* Camera::Main() {
    auto& cams = Enabled();
    for (auto* c : cams)
        if (c->CompareTag("MainCamera")) return c;
    // Without a tagged camera, the one enabled longest wins.
    return cams.empty() ? nullptr : cams.front();
}

void Camera::OnEnable() { Enabled().push_back(this); }
void Camera::OnDisable() { std::erase(Enabled(), this); }

void Camera::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("orthographicSize", orthographicSize);
    v("backgroundColor", backgroundColor);
}

float Camera::Aspect() const { return ScreenW() / ScreenH(); }
// At the default size of 5.5 the view is 11 units high, so 1100 pixels give 100 per unit.
float Camera::PixelsPerUnit() const { return ScreenH() / (2.0f * std::max(orthographicSize, 1e-4f)); }
Vector2 Camera::ViewSize() const { return {2.0f * orthographicSize * Aspect(), 2.0f * orthographicSize}; }

Rect Camera::ViewRect() const {
    Vector2 size = ViewSize();
    Vector3 c = transform()->Position();
    return {c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& vp) const {
    Vector2 size = ViewSize();
    Vector3 c = transform()->Position();
    return {c.x + (vp.x - 0.5f) * size.x, c.y + (vp.y - 0.5f) * size.y, c.z + vp.z};
}

Vector3 Camera::WorldToViewportPoint(const Vector3& w) const {
    Vector2 size = ViewSize();
    Vector3 c = transform()->Position();
    return {(w.x - c.x) / size.x + 0.5f, (w.y - c.y) / size.y + 0.5f, w.z - c.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const { return {s.x / ScreenW(), s.y / ScreenH(), s.z}; }
Vector3 Camera::ViewportToScreenPoint(const Vector3& vp) const { return {vp.x * ScreenW(), vp.y * ScreenH(), vp.z}; }
Vector3 Camera::ScreenToWorldPoint(const Vector3& s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }
Vector3 Camera::WorldToScreenPoint(const Vector3& w) const { return ViewportToScreenPoint(WorldToViewportPoint(w)); }

}  // namespace sw

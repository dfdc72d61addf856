/*
 * Answers questions about the view from the first source present: an installed backend, else the
 * engine's main camera, else a camera at the origin with the size held in gSize. Backend functions
 * are tested one by one, so a backend that sets some of them leaves the others to the next source.
 */
#include "core/CameraView.h"

#include "platform/Camera.h"
#include "platform/Screen.h"

namespace sw {
namespace {
float gSize = 5.5f;
CameraView::Backend gBackend;
}  // namespace

float CameraView::OrthographicSize() {
    if (gBackend.getSize) return gBackend.getSize();
    if (auto* cam = Camera::Main()) return cam->orthographicSize;
    return gSize;
}

void CameraView::SetOrthographicSize(float size) {
    if (gBackend.setSize) gBackend.setSize(size);
    else if (auto* cam = Camera::Main()) cam->orthographicSize = size;
    else gSize = size;
    OnViewChanged.Raise();
}

Vector3 CameraView::ScreenToWorldPoint(Vector3 screen) {
    if (gBackend.screenToWorld) return gBackend.screenToWorld(screen);
    if (auto* cam = Camera::Main()) return cam->ScreenToWorldPoint(screen);
    float size = OrthographicSize();
    float w = float(Screen::width > 0 ? Screen::width : 1), h = float(Screen::height > 0 ? Screen::height : 1);
    float halfH = size, halfW = size * w / h;
    // Pixels become -1 to 1 and are then scaled by the half extents. On a 1080 by 1920 screen at
    // size 5.5, halfW is about 3.09, so x = 540 gives 0 and x = 1080 gives 3.09.
    return {(screen.x / w * 2.0f - 1.0f) * halfW, (screen.y / h * 2.0f - 1.0f) * halfH, screen.z};
}

Vector2 CameraView::TopRightWorld() {
    Vector3 p = ScreenToWorldPoint({float(Screen::width), float(Screen::height), 0});
    return {p.x, p.y};
}

Vector2 CameraView::BottomLeftWorld() {
    Vector3 p = ScreenToWorldPoint({0, 0, 0});
    return {p.x, p.y};
}

void CameraView::SetBackend(Backend backend) { gBackend = std::move(backend); }
void CameraView::ResetBuiltIn(float size) { gBackend = {}; gSize = size; }

}  // namespace sw

#include "forging/screen/camera_manager.h"

#include "base/log.h"
#include "engine/drawing/camera.h"
#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"
#include "engine/tweens/tweens.h"

using namespace Engine;

CameraManager* CameraManager::instance = nullptr;

void CameraManager::Awake() { instance = this; }

void CameraManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

namespace {

Tween TweenSize(Camera* camera, float to, float duration) {
    return DOFloat(
        camera, [camera] { return camera->orthographicSize; },
        [camera](float size) { camera->orthographicSize = size; }, to, duration);
}

}  // namespace

// The size tween is owned by the camera and the offset tween by the parent; the shake
// moves this object's own position, so a zoom does not cut a shake short.
void CameraManager::StopCameraTweens() {
    if (auto* camera = GetComponent<Camera>()) KillTweensOf(camera);
    if (Transform* parent = transform()->parent()) KillTweensOf(parent);
}

void CameraManager::HighestUpgradeZoomIn() {
    auto* camera = GetComponent<Camera>();
    if (camera == nullptr) {
        Log::Warning("CameraManager: no camera on {}", gameObject()->name());
        return;
    }
    StopCameraTweens();
    TweenSize(camera, kRecordZoomSize, 1.5f).SetEase(Ease::InOutQuart);
    if (Transform* parent = transform()->parent()) {
        DOLocalMoveX(parent, kRecordZoomOffsetX, 1.5f).SetEase(Ease::InOutQuart);
    }
}

void CameraManager::ZoomOut() {
    auto* camera = GetComponent<Camera>();
    if (camera == nullptr || camera->orthographicSize >= kBaseSize) return;
    StopCameraTweens();
    TweenSize(camera, kBaseSize, 0.25f).SetEase(Ease::OutQuart);
    if (Transform* parent = transform()->parent()) DOLocalMoveX(parent, 0.0f, 0.25f).SetEase(Ease::OutQuart);
}

void CameraManager::ShakeCamera() {
    // A shake still running ends at its rest point first, so shakes never drift.
    KillTweensOf(transform(), true);
    DOShakePosition(transform(), 0.15f, 0.2f, 20, 90.0f, false, false);
}

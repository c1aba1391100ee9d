#pragma once

#include "engine/objects/component.h"

// Moves the forging screen's camera: the slow zoom onto the weapon when an attempt starts
// at the record level, the quick zoom back out, and the shake of a result. It sits on the
// camera's object; the parent object carries the camera's horizontal offset.
class CameraManager : public Engine::Component {
public:
    static CameraManager* instance;

    // The camera's rest size: half the view's height in world units.
    static constexpr float kBaseSize = 5.0f;
    static constexpr float kRecordZoomSize = 4.0f;
    static constexpr float kRecordZoomOffsetX = 0.713f;

    void HighestUpgradeZoomIn();
    // Only when zoomed in.
    void ZoomOut();
    void ShakeCamera();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void StopCameraTweens();
};

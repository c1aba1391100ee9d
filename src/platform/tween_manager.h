#pragma once

namespace Engine {

// Runs every active tween once per frame (filled in by the tween module).
class TweenManager {
public:
    void Update(float deltaTime, float unscaledDeltaTime);
};

}  // namespace Engine

#pragma once

#include "engine/objects/component.h"

namespace Brannoc::Assist {

// Sets the application's frame rate when created. The volume fades count their steps
// in frames at this rate, so a scene that wants them timed right carries one.
class TargetFrameRateSetter : public Engine::Component {
public:
    static constexpr int kTargetFrameRate = 60;

protected:
    void Awake() override;
};

}  // namespace Brannoc::Assist

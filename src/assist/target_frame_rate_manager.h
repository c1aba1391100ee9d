#pragma once

#include "engine/objects/component.h"

namespace Brannoc::Assist {

// Sets the application's frame rate each time it is switched on, so that switching its
// object back on restores the rate after something else lowered it.
class TargetFrameRateManager : public Engine::Component {
public:
    static constexpr int kTargetFrameRate = 60;

protected:
    void OnEnable() override;
};

}  // namespace Brannoc::Assist

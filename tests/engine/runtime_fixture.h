#pragma once

#include <memory>

#include "engine/objects/runtime.h"
#include "engine/time/clock.h"

// A runtime on the stepped clock: every frame lasts exactly 1/60 s.
class RuntimeFixture {
protected:
    Engine::Runtime runtime{std::make_unique<Engine::SteppedClock>()};
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime.Frame();
    }
};

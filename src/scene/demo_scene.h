#pragma once

#include <string>

#include "platform/component.h"

// A small scene that exercises the engine until the game's own scene replaces it:
// a blacksmith stand-in strikes on a routine, each strike is rolled and shown with a tween.
class DemoForge : public Engine::Component {
public:
    int strikes = 0;
    int successes = 0;
    float strikeInterval = 0.5f;

    std::string Summary() const;

protected:
    void Start() override;

private:
    Engine::Routine StrikeLoop();
};

namespace DemoScene {
inline constexpr const char* kName = "Demo";
// Registers the demo scene with the runtime.
void Register();
}  // namespace DemoScene

#pragma once

#include <string>

#include "base/object.h"
#include "engine/objects/component.h"

namespace Engine {
class Image;
class LocalizedText;
class ParticleSystem;
class SpriteRenderer;
}  // namespace Engine

// A small scene that shows the engine until the game's own scene replaces it: a weapon
// that bobs on an animation, sparks, a strike button that rolls and upgrades the weapon,
// English and Korean text, and a language switch. It also strikes by itself on a routine
// so that a headless run has something to report.
class DemoForge : public Engine::Component {
public:
    int strikes = 0;
    int successes = 0;
    int level = 0;
    float autoStrikeInterval = 0.5f;

    Engine::Ref<Engine::SpriteRenderer> weapon;
    Engine::Ref<Engine::ParticleSystem> sparks;
    Engine::Ref<Engine::LocalizedText> counter;

    void Strike();
    std::string Summary() const;

protected:
    void Start() override;

private:
    Engine::Routine AutoStrike();
};

namespace DemoScene {
inline constexpr const char* kName = "Demo";
// Registers the demo scene with the runtime.
void Register();
}  // namespace DemoScene

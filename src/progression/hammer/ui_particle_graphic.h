#pragma once

#include "base/object.h"
#include "engine/drawing/graphic.h"

namespace Engine {
class ParticleSystem;
}  // namespace Engine

// Draws a particle system as part of a canvas, in the canvas's drawing order: a particle
// system on its own is drawn with the world, under every canvas, so an effect on a screen
// panel would never show. Sits on the system's object; the particles keep their own
// colours and sizes (canvas units), and take no presses.
class UiParticleGraphic : public Engine::Graphic {
public:
    // The system to draw; the one on this object when not set.
    Engine::Ref<Engine::ParticleSystem> particles;

    UiParticleGraphic();
    void Populate(Engine::DrawList& list, const Engine::DrawContext& context) const override;

protected:
    void Awake() override;
};

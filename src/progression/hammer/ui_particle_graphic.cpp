#include "progression/hammer/ui_particle_graphic.h"

#include "engine/motion/particle_system.h"
#include "engine/objects/transform.h"

UiParticleGraphic::UiParticleGraphic() { set_raycastTarget(false); }

void UiParticleGraphic::Awake() {
    if (!particles) particles = GetComponent<Engine::ParticleSystem>();
    RequireWire(static_cast<bool>(particles), "UiParticleGraphic", "particles (a ParticleSystem)");
}

void UiParticleGraphic::Populate(Engine::DrawList& list, const Engine::DrawContext& context) const {
    const Engine::ParticleSystem* system = particles.get();
    if (system == nullptr || system->particleCount() == 0) return;
    // The system maps its particles through its own transform; the canvas hands this
    // object's transform to canvas space, so undo the object's part of the world matrix.
    const Engine::Matrix4x4 worldToCanvas = context.toCanvas * transform()->worldToLocalMatrix();
    system->Populate(list, worldToCanvas);
}

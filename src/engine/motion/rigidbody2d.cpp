/*
 * Moves 2D bodies once per fixed step. An enabled body joins a shared registry whose walk calls
 * StepBody, which hands the fixed time step to Integrate. AddForce either changes the velocity at
 * once or adds to force_, which the next Integrate uses up.
 */
#include "engine/motion/rigidbody2d.h"

#include "engine/objects/phase_registry.h"
#include "engine/objects/transform.h"
#include "engine/time/time.h"

namespace Engine {
namespace {

// A mass of zero or less gives 0, so forces have no effect on such a body, though gravity still
// does.
float InverseMass(float mass) { return mass > 0.0f ? 1.0f / mass : 0.0f; }

PhaseRegistry<Rigidbody2D>& Bodies(void (*step)(Rigidbody2D&)) {
    // Built on the first call; the step passed on later calls is ignored, so both callers pass the
    // same one.
    static PhaseRegistry<Rigidbody2D> registry(FramePhase::FixedStep, step);
    return registry;
}

}  // namespace

void Rigidbody2D::OnEnable() { Bodies(&StepBody).Add(this); }

void Rigidbody2D::OnDisable() {
    Bodies(&StepBody).Remove(this);
    force_ = {};
}

void Rigidbody2D::StepBody(Rigidbody2D& body) { body.Integrate(Time::fixedDeltaTime()); }

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (bodyType != RigidbodyType2D::Dynamic) return;
    if (mode == ForceMode2D::Impulse) {
        velocity += force * InverseMass(mass);
    } else {
        force_ += force;
    }
}

void Rigidbody2D::Integrate(float h) {
    if (!simulated || bodyType == RigidbodyType2D::Static) return;
    if (bodyType == RigidbodyType2D::Dynamic) {
        const Vector2 acceleration = gravity * gravityScale + force_ * InverseMass(mass);
        velocity += acceleration * h;
        // The factor stays between 0 and 1, so strong drag cannot reverse the motion: h = 0.02 and
        // drag = 5 give 1 / 1.1, about 0.909.
        if (drag > 0.0f) velocity = velocity * (1.0f / (1.0f + h * drag));
        if (angularDrag > 0.0f) angularVelocity *= 1.0f / (1.0f + h * angularDrag);
    }
    force_ = {};
    Transform* t = transform();
    if (velocity.x != 0.0f || velocity.y != 0.0f) {
        const Vector3 p = t->position();
        t->set_position({p.x + velocity.x * h, p.y + velocity.y * h, p.z});
    }
    if (angularVelocity != 0.0f) {
        Vector3 e = t->localEulerAngles();
        e.z += angularVelocity * h;
        t->set_localEulerAngles(e);
    }
}

}  // namespace Engine

#pragma once

#include <cstdint>

#include "base/math.h"
#include "engine/objects/component.h"

namespace Engine {

enum class RigidbodyType2D : std::uint8_t {
    Dynamic,    // gravity, forces and drag act on it
    Kinematic,  // moves by its velocities only
    Static,     // never moves
};

enum class ForceMode2D : std::uint8_t {
    Force,    // applied over the next fixed step (units/s^2 times mass)
    Impulse,  // changes the velocity at once (units/s times mass)
};

// A 2D body without collisions: it moves its object's world position by its velocity and
// turns its z rotation by its angular velocity, after the FixedUpdate of each fixed step.
//
// Each step of h = Time::fixedDeltaTime() is semi-implicit Euler, velocity first:
//     v += h * (gravity * gravityScale + force / mass);  v *= 1 / (1 + h * drag)
//     p += h * v;  rotation += h * angularVelocity
// so from rest, after n steps, y = -9.81 * gravityScale * h^2 * n (n + 1) / 2, which is
// the exact fall -9.81 t^2 / 2 plus at most 9.81 h t / 2 (about 0.1 after one second).
// A velocity of zero leaves the position alone (and a zero angular velocity the
// rotation), so a tween may move a body that only spins.
class Rigidbody2D : public Component {
public:
    static constexpr Vector2 kDefaultGravity{0.0f, -9.81f};
    // The world's gravity, units per second squared.
    static inline Vector2 gravity = kDefaultGravity;

    Vector2 velocity;              // world units per second
    float angularVelocity = 0.0f;  // degrees per second, counter-clockwise
    float gravityScale = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.0f;
    float mass = 1.0f;
    // False: the body is left out of the simulation entirely.
    bool simulated = true;
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;

    bool isKinematic() const { return bodyType == RigidbodyType2D::Kinematic; }
    void set_isKinematic(bool value) { bodyType = value ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic; }

    // Ignored unless the body is dynamic.
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static void StepBody(Rigidbody2D& body);
    void Integrate(float h);

    Vector2 force_;
};

}  // namespace Engine

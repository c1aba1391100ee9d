/*
 * Keeps a fixed buffer of particles whose first count_ entries are alive, oldest first. Each step
 * Simulate ages and moves those, closes the gaps left by the dead, and then lets EmitOverStep add
 * the particles that the rate and the bursts call for. New particles therefore start at age 0 and
 * first move in the following step. Emission goes through Emit, which guards the buffer limit, to
 * Spawn, which fills one slot from the shape and the start ranges. Populate only reads the result
 * and applies the over-lifetime colour and size while drawing.
 */
#include "engine/motion/particle_system.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/drawing/sprite.h"
#include "engine/drawing/texture.h"
#include "engine/objects/phase_registry.h"
#include "engine/objects/transform.h"
#include "engine/time/time.h"

namespace Engine {
namespace {

// Created on the first call with the step function passed then; later calls get the same registry
// whatever they pass.
PhaseRegistry<ParticleSystem>& Systems(void (*step)(ParticleSystem&)) {
    static PhaseRegistry<ParticleSystem> registry(FramePhase::Animation, step);
    return registry;
}

constexpr float kGravity = 9.81f;
// A looping system of a very short duration wraps many times in a long frame; past this
// many wraps the rest of the step is dropped.
constexpr int kMaxCyclesPerStep = 64;

// Spreads a seed over the state so that neighbouring seeds give unrelated sequences.
std::uint32_t MixSeed(std::uint32_t seed) {
    std::uint32_t z = seed + 0x9E3779B9u;
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    z ^= z >> 16;
    // Zero must not become the state: the xorshift in NextRandom maps zero to itself and would
    // return 0 forever.
    return z != 0 ? z : 0x6D2B79F5u;
}

// Positive degrees turn counter-clockwise: (1, 0) by 90 gives (0, 1).
Vector2 Rotate(Vector2 v, float degrees) {
    if (degrees == 0.0f) return v;
    const float r = degrees * kDegToRad;
    const float c = std::cos(r);
    const float s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

ParticleSystem::ParticleSystem() {
    // Distinct systems get distinct sequences; tests that need exact ones reseed.
    static std::uint32_t created = 0;
    // The seed is the creation count, so a system's sequence depends on how many were created
    // before it.
    random_ = MixSeed(++created);
}

void ParticleSystem::Awake() {
    // Skips the allocation when set_maxParticles has already sized the buffer before waking.
    if (particles_.size() != static_cast<std::size_t>(maxParticles_)) set_maxParticles(maxParticles_);
}

void ParticleSystem::OnEnable() {
    Systems(&StepSystem).Add(this);
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Systems(&StepSystem).Remove(this);
    // Clears as well, since the particles are no longer stepped once the system is out of the
    // registry.
    Stop(true);
}

void ParticleSystem::set_maxParticles(int count) {
    assert(count >= 0 && "maxParticles cannot be negative");
    maxParticles_ = std::max(0, count);
    std::vector<Particle> buffer(static_cast<std::size_t>(maxParticles_));
    // Must come before the copy, which would otherwise run past a smaller buffer. The survivors
    // are the oldest: cutting 10 live particles to 4 keeps the first 4.
    count_ = std::min(count_, maxParticles_);
    std::copy_n(particles_.begin(), count_, buffer.begin());
    particles_.swap(buffer);
}

void ParticleSystem::SetRandomSeed(std::uint32_t seed) { random_ = MixSeed(seed); }

float ParticleSystem::NextRandom() {
    // xorshift32: small state, plenty for the look of an effect.
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    // The top 24 bits fit a float exactly, and dividing by the largest such value makes both 0 and
    // 1 possible results.
    return static_cast<float>(random_ >> 8) * (1.0f / 16777215.0f);
}

float ParticleSystem::Draw(FloatRange range) {
    // A fixed value takes no random number, so turning it into a range shifts the later draws of a
    // seeded sequence.
    if (range.min == range.max) return range.min;
    return range.min + (range.max - range.min) * NextRandom();
}

// ---- control -----------------------------------------------------------------------

void ParticleSystem::Play() {
    // Emitting already: nothing to do. Otherwise a new cycle starts, live particles stay.
    if (playing_ && emitting_) return;
    playing_ = true;
    emitting_ = true;
    startPending_ = true;
    time_ = 0.0;
    rateCarry_ = 0.0;
}

void ParticleSystem::Stop(bool clear) {
    // Particles left alive still move and age, because Simulate handles them whether or not the
    // system is playing.
    playing_ = false;
    emitting_ = false;
    startPending_ = false;
    if (clear) Clear();
}

void ParticleSystem::Emit(int count) {
    // The buffer, not maxParticles: before the system wakes it may not be allocated yet.
    const int limit = static_cast<int>(particles_.size());
    // Particles that do not fit are dropped, not carried over to a later step. A negative count
    // emits nothing.
    for (int i = 0; i < count && count_ < limit; ++i) Spawn();
}

// ---- simulation --------------------------------------------------------------------

void ParticleSystem::StepSystem(ParticleSystem& system) {
    const float dt = system.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    // The scaled step drives both the particles and the emission clock.
    system.Simulate(dt * system.simulationSpeed);
}

void ParticleSystem::Simulate(float dt) {
    if (count_ > 0) {
        Vector3 gravity{0.0f, -kGravity * gravityModifier, 0.0f};
        if (simulationSpace == SimulationSpace::Local && gravityModifier != 0.0f) {
            // Gravity pulls down in the world, so for local particles it is turned into the
            // system's space; a rotated system still drops them downward.
            gravity = transform()->worldToLocalMatrix().MultiplyVector(gravity);
        }
        // Ages and moves the particles, keeping the living ones in birth order.
        int kept = 0;
        for (int i = 0; i < count_; ++i) {
            Particle p = particles_[static_cast<std::size_t>(i)];
            p.age += dt;
            if (p.age >= p.lifetime) continue;
            // Velocity changes before position and the move uses the new value: from rest, with
            // gravity -9.81 and a step of 0.1, velocity becomes -0.981 and the move is -0.0981.
            p.velocity += gravity * dt;
            p.position += p.velocity * dt;
            p.rotation += p.angularVelocity * dt;
            // kept never exceeds i, so this write cannot overwrite a particle that is still to be
            // read.
            particles_[static_cast<std::size_t>(kept++)] = p;
        }
        count_ = kept;
    }
    if (emitting_) EmitOverStep(dt);
    // Checked after emission, so a last burst in this step keeps the system playing until its
    // particles die.
    if (playing_ && !emitting_ && count_ == 0) playing_ = false;
}

void ParticleSystem::EmitOverStep(double seconds) {
    // The lower bound keeps the cycle length above zero, so each wrap below uses up some of the
    // step.
    const double length = std::max(1e-3, static_cast<double>(duration));
    double from = time_;
    double to = from + seconds;
    for (int cycle = 0;; ++cycle) {
        const double end = std::min(to, length);
        // Read and cleared per slice, so a burst at the slice's start fires once and not again in
        // the next step.
        const bool includeFrom = startPending_;
        startPending_ = false;

        // The fraction is kept between steps and cycles: at 10 per second, a slice of 0.25 s gives
        // 2.5, emits 2 and keeps 0.5; the next such slice reaches 3 and emits 3.
        rateCarry_ += static_cast<double>(emission.rateOverTime) * (end - from);
        const double whole = std::floor(rateCarry_);
        rateCarry_ -= whole;
        Emit(static_cast<int>(whole));

        for (const ParticleBurst& burst : emission.bursts) {
            for (int c = 0; c < burst.cycles; ++c) {
                // A burst at 0.1 with interval 0.2 and 3 cycles falls at 0.1, 0.3 and 0.5; a slice
                // from 0.2 to 0.4 fires only the one at 0.3.
                const double at = static_cast<double>(burst.time) + static_cast<double>(burst.interval) * c;
                if (at > end) break;
                if (includeFrom ? at >= from : at > from) Emit(burst.count);
            }
        }

        if (to < length) {
            time_ = to;
            return;
        }
        if (!looping || cycle >= kMaxCyclesPerStep) {
            time_ = length;
            emitting_ = false;
            return;
        }
        // The next cycle starts at the end of this one; its time-0 bursts fire in this step.
        from = 0.0;
        // Keeps the part of the step beyond the end: with length 1, a step from 0.9 to 1.2 is
        // split into 0.9 to 1 and 0 to 0.2.
        to -= length;
        time_ = 0.0;
        startPending_ = true;
    }
}

// The caller must make sure there is a free slot, as Emit does; nothing is checked here.
void ParticleSystem::Spawn() {
    Vector2 position;
    Vector2 direction{0.0f, 1.0f};
    switch (shape.type) {
        case ParticleShape::Point: {
            const float a = NextRandom() * 360.0f;
            direction = Rotate({1.0f, 0.0f}, a);
            break;
        }
        case ParticleShape::Circle: {
            // The first draw picks the angle, the second the distance. A radiusThickness of 0.5
            // puts the distance between about 0.71 and 1 times the radius.
            const float a = NextRandom() * shape.arc;
            // sqrt spreads a filled disc evenly over its area.
            const float r = shape.radius * std::sqrt(1.0f - shape.radiusThickness * NextRandom());
            direction = Rotate({1.0f, 0.0f}, a);
            position = direction * r;
            break;
        }
        case ParticleShape::Cone: {
            const float u = NextRandom() * 2.0f - 1.0f;
            position = {shape.radius * u, 0.0f};
            // On a wide base the tilt follows the position, so paths fan out without crossing: u =
            // 0.5 with angle 25 starts halfway to the right edge and leans 12.5 degrees right. The
            // minus sign below is there because positive angles turn left.
            const float spread = shape.radius > 0.0f ? u : NextRandom() * 2.0f - 1.0f;
            direction = Rotate({0.0f, 1.0f}, -shape.angle * spread);
            break;
        }
        case ParticleShape::Edge:
            position = {shape.radius * (NextRandom() * 2.0f - 1.0f), 0.0f};
            break;
    }
    // The offset is added after the turn, so the shape's rotation does not move it.
    position = Rotate(position, shape.rotation) + shape.offset;
    direction = Rotate(direction, shape.rotation);

    // The slot may still hold a dead particle, so each field is set below. The order of the draws
    // matters too: changing it changes what a given seed produces.
    Particle& p = particles_[static_cast<std::size_t>(count_++)];
    const float speed = Draw(startSpeed);
    if (simulationSpace == SimulationSpace::World) {
        const Matrix4x4 toWorld = transform()->localToWorldMatrix();
        p.position = toWorld.MultiplyPoint(position);
        Vector3 worldDirection = toWorld.MultiplyVector(direction);
        const float length = worldDirection.Magnitude();
        // Dividing by the length removes the transform's scale from the speed; a direction scaled
        // to nothing gives a particle at rest instead of a division by zero.
        p.velocity = length > 0.0f ? worldDirection * (speed / length) : Vector3{};
    } else {
        p.position = position;
        p.velocity = Vector3(direction) * speed;
    }
    // Kept above zero because Populate divides the age by it.
    p.lifetime = std::max(1e-4f, Draw(startLifetime));
    p.age = 0.0f;
    p.size = Draw(startSize);
    p.rotation = Draw(startRotation);
    p.angularVelocity = Draw(angularVelocity);
    p.color =
        startColor.min == startColor.max ? startColor.min : Color::Lerp(startColor.min, startColor.max, NextRandom());
}

// ---- drawing -----------------------------------------------------------------------

void ParticleSystem::Populate(DrawList& list, const Matrix4x4& worldToCanvas) const {
    if (count_ == 0) return;
    Texture* texture = nullptr;
    Rect source;
    float aspect = 1.0f;
    if (sprite && sprite->texture()) {
        texture = sprite->texture().get();
        source = sprite->rect();
        // The quad is one unit wide and aspect units high: a source of 32 by 64 gives 2. A source
        // without width keeps the square.
        if (source.width > 0.0f) aspect = source.height / source.width;
    }
    // Centred on the origin, so each particle turns and scales about its own position.
    const Rect quad{-0.5f, -0.5f * aspect, 1.0f, aspect};
    // World particles already hold world positions; applying the system's transform to them would
    // move them twice.
    const Matrix4x4 base =
        simulationSpace == SimulationSpace::Local ? worldToCanvas * transform()->localToWorldMatrix() : worldToCanvas;
    for (int i = 0; i < count_; ++i) {
        const Particle& p = particles_[static_cast<std::size_t>(i)];
        const float t = p.age / p.lifetime;
        // A birth size of 2 that shrinks from 1 to 0 is drawn at 1.5 after a quarter of the
        // lifetime.
        const float size = p.size * (sizeOverLifetime.start + (sizeOverLifetime.end - sizeOverLifetime.start) * t);
        if (size <= 0.0f) continue;
        const Color color = Multiply(p.color, Color::Lerp(colorOverLifetime.start, colorOverLifetime.end, t));
        const Matrix4x4 m = base * Matrix4x4::TRS(p.position, {0.0f, 0.0f, p.rotation}, {size, size, 1.0f});
        list.AddTransformedQuad(m, quad, texture, source, color, blend, {});
    }
}

}  // namespace Engine

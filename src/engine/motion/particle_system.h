#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/drawing/graphic.h"

namespace Engine {

class Sprite;

// A value drawn uniformly between min and max for each particle (one value: both ends).
struct FloatRange {
    float min = 0.0f;
    float max = 0.0f;
    constexpr FloatRange(float value = 0.0f) : min(value), max(value) {}  // NOLINT(google-explicit-constructor)
    constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

// A colour between two, by one draw for all channels.
struct ColorRange {
    Color min = Color::White();
    Color max = Color::White();
    constexpr ColorRange(Color value = Color::White())
        : min(value), max(value) {}  // NOLINT(google-explicit-constructor)
    constexpr ColorRange(Color lo, Color hi) : min(lo), max(hi) {}
};

enum class ParticleShape : std::uint8_t {
    Point,   // from the centre, in any direction
    Circle,  // from a ring (or disc, by radiusThickness) over arc degrees from +x, outward
    Cone,    // from a base segment 2 * radius wide, upward (+y) and fanned out to angle degrees at its ends;
             // with radius 0, from the centre at a random angle within angle degrees of up
    Edge,    // from a segment 2 * radius wide, straight up
};

enum class SimulationSpace : std::uint8_t {
    Local,  // particles move with the system's transform
    World,  // particles stay where they were emitted
};

// count particles at time seconds into each cycle of the system, repeated cycles times
// every interval seconds.
struct ParticleBurst {
    float time = 0.0f;
    int count = 1;
    int cycles = 1;
    float interval = 0.01f;
};

// A simple sprite particle emitter drawn with the world objects. The particle buffer is
// allocated when the system wakes (and when maxParticles changes), never while it runs:
// when it is full, emission waits for particles to die.
//
// Play starts emission from time 0 of the duration; a looping system starts over at the end
// of each duration, one that does not loop stops emitting there and stops playing once its
// last particle died. Stop ends emission and lets the particles live out their lifetime.
// Deactivating the object (or disabling the component) stops and clears it.
// Emission by rate gives floor(rate x emitting time) particles; bursts fire when the
// system's time crosses theirs, a burst at 0 on the first step after Play.
class ParticleSystem : public WorldGraphic {
public:
    struct Particle {
        Vector3 position;              // in the simulation space
        Vector3 velocity;              // units per second
        float rotation = 0.0f;         // degrees, counter-clockwise
        float angularVelocity = 0.0f;  // degrees per second
        float size = 1.0f;             // world units at birth
        float age = 0.0f;
        float lifetime = 1.0f;
        Color color;  // at birth
    };

    struct Emission {
        float rateOverTime = 10.0f;  // particles per second
        std::vector<ParticleBurst> bursts;
    };
    struct Shape {
        ParticleShape type = ParticleShape::Cone;
        float radius = 1.0f;
        float radiusThickness = 1.0f;  // Circle: 0 emits from the ring, 1 from the whole disc
        float angle = 25.0f;           // Cone: half-angle of the spread, degrees
        float arc = 360.0f;            // Circle: degrees of the ring used, counter-clockwise from +x
        float rotation = 0.0f;         // turns the whole shape, degrees counter-clockwise
        Vector2 offset;                // moves the shape in the system's local space
    };
    // Multiplied into each particle's birth colour and size, from birth (start) to death (end).
    struct ColorOverLifetime {
        Color start = Color::White();
        Color end = Color::White();
    };
    struct SizeOverLifetime {
        float start = 1.0f;
        float end = 1.0f;
    };

    // ---- main ----
    float duration = 5.0f;  // seconds of one emission cycle
    bool looping = true;
    bool playOnAwake = false;  // plays whenever the component becomes active and enabled
    FloatRange startLifetime{5.0f};
    FloatRange startSpeed{5.0f};
    FloatRange startSize{1.0f};
    FloatRange startRotation{0.0f};    // degrees
    FloatRange angularVelocity{0.0f};  // degrees per second
    ColorRange startColor;
    float gravityModifier = 0.0f;  // times 9.81 units/s^2 downward in world space
    SimulationSpace simulationSpace = SimulationSpace::Local;
    float simulationSpeed = 1.0f;
    bool useUnscaledTime = false;

    Emission emission;
    Shape shape;
    ColorOverLifetime colorOverLifetime;
    SizeOverLifetime sizeOverLifetime;

    // ---- drawing ----
    // Each particle is a square of its size (the sprite's aspect kept); no sprite draws a
    // plain square of the colour.
    std::shared_ptr<Sprite> sprite;
    BlendMode blend = BlendMode::Alpha;

    ParticleSystem();

    int maxParticles() const { return maxParticles_; }
    // Reallocates the buffer, dropping the particles above the new limit.
    void set_maxParticles(int count);

    void Play();
    void Stop(bool clear = false);
    void Clear() { count_ = 0; }
    // Emits count particles at once (within the limit), whether playing or not.
    void Emit(int count);
    // Reseeds the system's own random sequence (it never draws from Engine::Random, so
    // effects do not change the game's rolls).
    void SetRandomSeed(std::uint32_t seed);

    // From Play until Stop, or until a system that does not loop has ended its duration
    // and its last particle has died.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    // Seconds into the current emission cycle.
    float time() const { return static_cast<float>(time_); }
    int particleCount() const { return count_; }
    std::span<const Particle> particles() const { return {particles_.data(), static_cast<std::size_t>(count_)}; }
    // Size of the particle buffer; stays put while the system runs.
    std::size_t capacity() const { return particles_.capacity(); }

    void Populate(DrawList& list, const Matrix4x4& worldToCanvas) const override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static void StepSystem(ParticleSystem& system);
    void Simulate(float dt);
    void EmitOverStep(double seconds);
    void Spawn();
    float NextRandom();  // 0..1
    float Draw(FloatRange range);

    std::vector<Particle> particles_;
    int maxParticles_ = 1000;
    int count_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
    bool startPending_ = false;
    double time_ = 0.0;
    double rateCarry_ = 0.0;  // fraction of a particle owed by the rate
    std::uint32_t random_ = 0;
};

}  // namespace Engine

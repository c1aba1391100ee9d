/*
 * Steps a particle system frame by frame and checks emission, lifetimes, shapes, drawing and
 * seeding. The fixture holds a stepped host and one quiet system, and a test changes the settings
 * it is about. Particles arrive in two ways: Play followed by host.Step emits on the frame clock,
 * while Emit adds them at once. Results are read from the particle array, from the quads that
 * Populate writes, or from rendered pixels. Expected counts rest on frames of 1/60 s.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/random.h"
#include "engine/backends/video.h"
#include "engine/drawing/camera.h"
#include "engine/drawing/draw_list.h"
#include "engine/drawing/scene_renderer.h"
#include "engine/motion/particle_system.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/transform.h"
#include "engine/time/time.h"
#include "support/game_host.h"

using namespace Engine;

namespace {

// One particle system on a stepped clock; by default long-lived particles that stand
// still, so that counts show emission alone.
class ParticlesTest : public ::testing::Test {
protected:
    // Members are built in this order: effect must come before ps, whose initialiser reads it.
    GameHost host;
    GameObject* effect = GameObject::Create("Effect");
    ParticleSystem* ps = MakeSystem(effect);

    static ParticleSystem* MakeSystem(GameObject* go) {
        auto* system = go->AddComponent<ParticleSystem>();
        system->SetRandomSeed(7);
        system->startLifetime = 10.0f;
        system->startSpeed = 0.0f;
        system->emission.rateOverTime = 0.0f;
        system->duration = 1.0f;
        system->looping = false;
        return system;
    }

    // The drawn quads, with the world mapped 1:1 onto the canvas (y up).
    DrawList Drawn() const {
        DrawList list;
        ps->Populate(list, Matrix4x4{});
        return list;
    }
    // A quad's centre in canvas units, y up (undoing the draw list's top-left convention).
    static Vector2 CentreOf(const DrawCommand& c) {
        // With a root height of 1920, a quad at y = 890 that is 20 high has its centre 900 below
        // the top, so at y = 1020 here.
        return {c.x + c.width * 0.5f, RectTransform::RootSize().y - (c.y + c.height * 0.5f)};
    }
};

}  // namespace

TEST_F(ParticlesTest, EmissionByRateGivesRateTimesSeconds) {
    struct Case {
        float rate;
        int frames;
        int expected;
    };
    // Only whole particles appear: 7 per second for 6 frames is 0.7, so none yet, while 60 per
    // second gives one in a single frame.
    const Case cases[] = {{10.0f, 60, 10}, {10.0f, 30, 5}, {25.0f, 60, 25}, {7.0f, 6, 0}, {60.0f, 1, 1}, {0.0f, 60, 0}};
    for (const Case& c : cases) {
        // Stop(true) also removes the previous case's particles, so the count starts from zero.
        // The 10 s lifetime and 5 s duration outlast the longest case of one second.
        ps->Stop(true);
        ps->emission.rateOverTime = c.rate;
        ps->duration = 5.0f;
        ps->Play();
        host.Step(c.frames);
        EXPECT_EQ(ps->particleCount(), c.expected) << c.rate << " per second for " << c.frames << " frames";
    }
}

TEST_F(ParticlesTest, BurstsFireWhenTheSystemTimeReachesThem) {
    // The second burst fires 3 particles twice, at 0.5 s and 0.6 s, so the totals are 7, 10 and
    // 13, reached at frames 1, 30 and 36.
    ps->emission.bursts = {{0.0f, 7}, {0.5f, 3, /*cycles=*/2, /*interval=*/0.1f}};
    ps->Play();
    EXPECT_EQ(ps->particleCount(), 0);  // emission happens in the frame's animation phase
    host.Step();
    EXPECT_EQ(ps->particleCount(), 7);
    host.Step(29);  // 0.5 s
    EXPECT_EQ(ps->particleCount(), 10);
    host.Step(5);
    EXPECT_EQ(ps->particleCount(), 10);
    host.Step(1);  // 0.6 s
    EXPECT_EQ(ps->particleCount(), 13);
    host.Step(60);  // past the duration of a system that does not loop: no more bursts
    EXPECT_EQ(ps->particleCount(), 13);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());  // its particles still live
}

TEST_F(ParticlesTest, ALoopingSystemBurstsAgainEveryCycle) {
    ps->looping = true;
    ps->duration = 0.5f;
    ps->emission.bursts = {{0.0f, 4}};
    ps->Play();
    host.Step(29);
    EXPECT_EQ(ps->particleCount(), 4);
    host.Step();  // 0.5 s: the second cycle starts
    EXPECT_EQ(ps->particleCount(), 8);
    host.Step(30);
    EXPECT_EQ(ps->particleCount(), 12);
    EXPECT_TRUE(ps->isEmitting());
}

TEST_F(ParticlesTest, StopEndsEmissionAndParticlesDieAfterTheirLifetime) {
    ps->emission.rateOverTime = 100.0f;
    // The lifetime lies between 30 frames (0.5 s) and 31 frames (0.517 s), so a death falls on one
    // definite frame, clear of rounding.
    ps->startLifetime = 0.51f;
    ps->duration = 10.0f;
    ps->Play();
    host.Step();
    // 100 per second is 1.67 per frame: frame 1 yields one particle and frame 2 brings the total
    // to 3. The first born is alone in its frame and so dies alone.
    ASSERT_EQ(ps->particleCount(), 1);
    const int firstBorn = 1;
    host.Step(9);
    const int emitted = ps->particleCount();
    EXPECT_GT(emitted, firstBorn);

    ps->Stop();
    // Stop clears isPlaying at once though particles live on, unlike a system that ends by itself
    // and plays until its last particle dies.
    EXPECT_FALSE(ps->isPlaying());
    host.Step(21);  // frame 31: the first born (age 0 at the end of frame 1) is 0.5 s old
    EXPECT_EQ(ps->particleCount(), emitted);
    host.Step();  // 0.517 s old: past its lifetime
    EXPECT_EQ(ps->particleCount(), emitted - firstBorn);
    host.Step(9);  // frame 41: the last born, in frame 10, is 0.517 s old
    EXPECT_EQ(ps->particleCount(), 0);

    // Stop(true) removes them at once; deactivating the object does too.
    ps->Play();
    host.Step(10);
    ASSERT_GT(ps->particleCount(), 0);
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Play();
    host.Step(10);
    effect->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticlesTest, ASystemThatDoesNotLoopStopsPlayingWhenItsLastParticleDies) {
    ps->duration = 0.2f;
    ps->startLifetime = 0.3f;
    ps->emission.bursts = {{0.0f, 5}};
    ps->Play();
    host.Step(15);  // 0.25 s: done emitting, particles alive
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    host.Step(10);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());

    // Play again restarts a finished system; while it emits, Play does nothing; once
    // emission is over, Play starts it again even while its particles still live (a hit
    // effect played at every blow).
    ps->Play();
    host.Step(3);
    EXPECT_EQ(ps->particleCount(), 5);
    // This is 0.05 s into a 0.2 s duration; a restart here would fire the burst again and give 10.
    ps->Play();
    host.Step();
    EXPECT_EQ(ps->particleCount(), 5);
    // Frame 14 of this run is at 0.233 s: emission ended at 0.2 s, but the particles are only
    // 0.217 s old and live for 0.3 s.
    host.Step(10);
    ASSERT_FALSE(ps->isEmitting());
    ASSERT_TRUE(ps->isPlaying());
    ps->Play();
    host.Step();
    EXPECT_EQ(ps->particleCount(), 10);
}

TEST_F(ParticlesTest, TheBufferIsAllocatedOnceAndCapsTheCount) {
    ps->set_maxParticles(50);
    ps->emission.rateOverTime = 1000.0f;
    ps->startLifetime = 0.3f;
    ps->looping = true;
    ps->emission.bursts = {{0.0f, 500}};
    // Both are read after set_maxParticles, so they describe the buffer for 50 particles. Over the
    // 240 frames particles die and others replace them, which must neither grow nor move it.
    const std::size_t capacity = ps->capacity();
    const ParticleSystem::Particle* buffer = ps->particles().data();
    ps->Play();
    int most = 0;
    for (int frame = 0; frame < 240; ++frame) {
        host.Step();
        most = std::max(most, ps->particleCount());
        ASSERT_LE(ps->particleCount(), 50);
    }
    // Without this, the upper bound would also pass for a system that emits too little.
    EXPECT_EQ(most, 50);
    EXPECT_EQ(ps->capacity(), capacity);
    EXPECT_EQ(ps->particles().data(), buffer);
}

TEST_F(ParticlesTest, ShapesPlaceAndAimTheirParticles) {
    // set changes a default shape and check runs on each emitted particle. Places and directions
    // can be random, so a check states what must hold for any of them.
    struct Case {
        const char* name;
        std::function<void(ParticleSystem::Shape&)> set;
        std::function<void(const ParticleSystem::Particle&)> check;
    };
    constexpr float kSpeed = 2.0f;
    constexpr float kTolerance = 1e-4f;
    const Case cases[] = {
        {"point: at the centre, any direction, full speed", [](auto& s) { s.type = ParticleShape::Point; },
         [&](const auto& p) {
             EXPECT_NEAR(p.position.Magnitude(), 0.0f, kTolerance);
             EXPECT_NEAR(p.velocity.Magnitude(), kSpeed, kTolerance);
         }},
        {"ring: on the radius, moving outward",
         [](auto& s) {
             s.type = ParticleShape::Circle;
             s.radius = 3.0f;
             s.radiusThickness = 0.0f;
         },
         [&](const auto& p) {
             EXPECT_NEAR(p.position.Magnitude(), 3.0f, kTolerance);
             // A zero cross product puts velocity and position on one line; the positive dot
             // product below then rules out inward motion.
             EXPECT_NEAR(p.velocity.x * p.position.y - p.velocity.y * p.position.x, 0.0f, kTolerance);
             EXPECT_GT(p.velocity.x * p.position.x + p.velocity.y * p.position.y, 0.0f);
         }},
        {"quarter disc: inside the radius, within 0..90 degrees",
         [](auto& s) {
             s.type = ParticleShape::Circle;
             s.radius = 3.0f;
             s.arc = 90.0f;
         },
         [&](const auto& p) {
             EXPECT_LE(p.position.Magnitude(), 3.0f + kTolerance);
             EXPECT_GE(p.velocity.x, -kTolerance);
             EXPECT_GE(p.velocity.y, -kTolerance);
         }},
        {"cone from a point: upward within the angle",
         [](auto& s) {
             s.type = ParticleShape::Cone;
             s.radius = 0.0f;
             s.angle = 30.0f;
         },
         [&](const auto& p) { EXPECT_GE(p.velocity.y, kSpeed * std::cos(30.0f * kDegToRad) - kTolerance); }},
        {"edge: along the segment, straight up",
         [](auto& s) {
             s.type = ParticleShape::Edge;
             s.radius = 1.5f;
         },
         [&](const auto& p) {
             EXPECT_LE(std::abs(p.position.x), 1.5f);
             EXPECT_EQ(p.position.y, 0.0f);
             EXPECT_NEAR(p.velocity.x, 0.0f, kTolerance);
             EXPECT_NEAR(p.velocity.y, kSpeed, kTolerance);
         }},
        {"turned and moved edge: along the y axis at x = 5, moving left",
         [](auto& s) {
             s.type = ParticleShape::Edge;
             s.radius = 1.0f;
             s.rotation = 90.0f;
             s.offset = {5.0f, 0.0f};
         },
         [&](const auto& p) {
             // The turn takes up (0, 1) to left (-1, 0), hence a velocity x of -2. The offset is
             // not turned with the edge; otherwise the centre would be at (0, 5).
             EXPECT_NEAR(p.position.x, 5.0f, kTolerance);
             EXPECT_LE(std::abs(p.position.y), 1.0f + kTolerance);
             EXPECT_NEAR(p.velocity.x, -kSpeed, kTolerance);
         }},
    };
    ps->startSpeed = kSpeed;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the particles and resetting the shape keep one case from leaking into the next.
        // Emit needs no step, so the particles are checked at their starting places.
        ps->Clear();
        ps->shape = {};
        c.set(ps->shape);
        ps->Emit(40);
        ASSERT_EQ(ps->particleCount(), 40);
        for (const auto& p : ps->particles()) c.check(p);
    }
}

TEST_F(ParticlesTest, LocalParticlesFollowTheSystemAndWorldParticlesStayPut) {
    for (SimulationSpace space : {SimulationSpace::Local, SimulationSpace::World}) {
        ps->Clear();
        ps->simulationSpace = space;
        ps->shape.type = ParticleShape::Edge;
        // An edge of zero length puts the particle exactly on the system's position.
        ps->shape.radius = 0.0f;
        effect->transform()->set_position({10.0f, 20.0f, 0.0f});
        ps->Emit(1);
        const Vector2 before = CentreOf(Drawn().commands().at(0));
        EXPECT_NEAR(before.x, 10.0f, 1e-3f);
        EXPECT_NEAR(before.y, 20.0f, 1e-3f);

        // No step runs between the move and the next drawing, so a change in x comes only from how
        // Populate places the particle.
        effect->transform()->set_position({13.0f, 20.0f, 0.0f});
        const float expectedX = space == SimulationSpace::Local ? 13.0f : 10.0f;
        EXPECT_NEAR(CentreOf(Drawn().commands().at(0)).x, expectedX, 1e-3f);
    }
}

TEST_F(ParticlesTest, GravityPullsParticlesDownInWorldSpace) {
    ps->gravityModifier = 2.0f;
    effect->transform()->set_localEulerAngles({0, 0, 90});  // down stays down for a turned local system
    ps->shape.type = ParticleShape::Edge;
    ps->shape.radius = 0.0f;
    ps->Emit(1);
    host.Step(60);
    // The stored velocity is in the system's turned space, where world down (0, -1) is (-1, 0).
    // After one second it is about (-19.62, 0), and the matrix turns it back to (0, -19.62).
    const Vector3 v = effect->transform()->localToWorldMatrix().MultiplyVector(ps->particles()[0].velocity);
    EXPECT_NEAR(v.x, 0.0f, 1e-3f);
    EXPECT_NEAR(v.y, -2.0f * 9.81f * 60.0f * static_cast<float>(1.0 / 60.0), 1e-3f);
}

TEST_F(ParticlesTest, ColourAndSizeFollowTheLifetimeFromStartToEnd) {
    ps->startLifetime = 1.0f;
    ps->startSize = 2.0f;
    ps->startColor = Color{1.0f, 0.5f, 1.0f, 1.0f};
    ps->colorOverLifetime = {{1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 0.0f}};
    ps->sizeOverLifetime = {1.0f, 3.0f};
    ps->Emit(1);
    // A particle from Emit exists before the first step, so it ages through the full 30 frames,
    // unlike one born during a frame, which ends that frame at age 0.
    host.Step(30);  // half the lifetime
    const DrawList list = Drawn();
    ASSERT_EQ(list.size(), 1u);
    const DrawCommand& c = list.commands()[0];
    // Halfway, the size factor between 1 and 3 is 2, times the start size of 2. The colour factor
    // (0.5, 1, 0.5, 0.5) times the start colour (1, 0.5, 1, 1) gives 0.5 in each channel.
    EXPECT_NEAR(c.width, 2.0f * 2.0f, 1e-3f);
    EXPECT_NEAR(c.color.r, 0.5f, 1e-3f);
    EXPECT_NEAR(c.color.g, 0.5f, 1e-3f);
    EXPECT_NEAR(c.color.b, 0.5f, 1e-3f);
    EXPECT_NEAR(c.color.a, 0.5f, 1e-3f);
}

TEST_F(ParticlesTest, ASeedGivesTheSameParticlesAndLeavesTheGameRandomAlone) {
    // Returns a copy, because the next call clears the system's own array.
    auto emitFrom = [&](std::uint32_t seed) {
        ps->Clear();
        ps->SetRandomSeed(seed);
        ps->shape.type = ParticleShape::Circle;
        ps->startSpeed = {1.0f, 3.0f};
        ps->startLifetime = {1.0f, 2.0f};
        ps->Emit(20);
        return std::vector<ParticleSystem::Particle>(ps->particles().begin(), ps->particles().end());
    };
    auto same = [](const auto& a, const auto& b) {
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (a[i].position != b[i].position || a[i].lifetime != b[i].lifetime) return false;
        }
        return a.size() == b.size();
    };

    // The game's generator is seeded alike twice. Its first value is noted, then must still come
    // out after an emission, which shows that the system drew nothing from it.
    Random::InitState(99);
    const float untouched = Random::value();
    Random::InitState(99);
    const auto first = emitFrom(5);
    EXPECT_EQ(Random::value(), untouched);
    EXPECT_TRUE(same(first, emitFrom(5)));
    EXPECT_FALSE(same(first, emitFrom(6)));
}

TEST_F(ParticlesTest, HeadlessRenderShowsTheParticlesInTheirColours) {
    auto video = Video::Create({.headless = true, .width = 540, .height = 960});
    ASSERT_TRUE(video);
    // The orthographic size is half the view's height: 10 units over 1920 canvas pixels make 192
    // per unit.
    GameObject::Create("Camera")->AddComponent<Camera>()->orthographicSize = 5.0f;
    // Two additive squares of one unit (192 canvas pixels) overlapping in the middle:
    // red on the left, green on the right, yellow where both are.
    ps->blend = BlendMode::Additive;
    ps->shape.type = ParticleShape::Edge;
    ps->shape.radius = 0.0f;
    ps->startColor = Color{1.0f, 0.0f, 0.0f, 1.0f};
    ps->shape.offset = {-0.25f, 0.0f};
    ps->Emit(1);
    // Colour and offset are taken at emission, so changing them now leaves the red particle as it
    // was.
    ps->startColor = Color{0.0f, 1.0f, 0.0f, 1.0f};
    ps->shape.offset = {0.25f, 0.0f};
    ps->Emit(1);

    DrawList list;
    SceneRenderer().Build(list);
    video->Draw(list, Color::Black());
    // Output pixels are half the canvas; one world unit is 96 of them, centre (270, 480).
    auto at = [&](int dx) { return video->ReadPixel(270 + dx, 480); };
    // Red spans -72 to 24 pixels from the centre and green -24 to 72. So -60 lies in red only, 0
    // in both, 60 in green only and 120 outside.
    const Color left = at(-60), middle = at(0), right = at(60), outside = at(120);
    EXPECT_GT(left.r, 0.9f);
    EXPECT_LT(left.g, 0.1f);
    EXPECT_GT(middle.r, 0.9f);
    EXPECT_GT(middle.g, 0.9f);
    EXPECT_LT(right.r, 0.1f);
    EXPECT_GT(right.g, 0.9f);
    EXPECT_LT(outside.r + outside.g + outside.b, 0.1f);
}

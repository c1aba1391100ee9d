/*
 * Checks how rigid bodies move under gravity, velocity, spin, forces and drag, and that
 * switched-off bodies stay put. A test makes bodies with MakeBody, sets their fields and lets
 * host.Step run frames. Physics advances in fixed steps of 0.02 s, so 60 frames of 1/60 s hold 50
 * steps. Expected values follow the stepped arithmetic, which differs measurably from the exact
 * curves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/motion/rigidbody2d.h"
#include "engine/objects/component.h"
#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"
#include "engine/time/time.h"
#include "support/game_host.h"

using namespace Engine;

namespace {

// Counts fixed steps, so that a wrong number of steps can be told from wrong integration.
class FixedStepCounter : public Component {
public:
    int steps = 0;

protected:
    void FixedUpdate() override { ++steps; }
};

// Bodies stepped for one second of frames; the counter tells how many fixed steps ran.
class PhysicsTest : public ::testing::Test {
protected:
    GameHost host;
    FixedStepCounter* counter = GameObject::Create("Counter")->AddComponent<FixedStepCounter>();

    Rigidbody2D* MakeBody(const char* name, Transform* parent = nullptr) {
        return GameObject::Create(name, parent)->AddComponent<Rigidbody2D>();
    }
    // y of a body from vertical speed v0 after n steps of h under gravity g (semi-implicit Euler).
    static double SteppedFall(double v0, double g, double h, int n) {
        // Velocity changes before position, so step k moves the body by (v0 - g * h * k) * h, and
        // the sum of k from 1 to n is n * (n + 1) / 2. From rest with h = 0.02 and n = 50 this
        // gives -9.81 * 0.0004 * 1275 = -5.003.
        return v0 * h * n - g * h * h * n * (n + 1) / 2.0;
    }
};

constexpr double kG = 9.81;

}  // namespace

TEST_F(PhysicsTest, OneSecondOfFixedStepsMovesBodiesAsTheIntegrationSays) {
    struct Case {
        const char* name;
        Vector2 velocity;
        float gravityScale;
        RigidbodyType2D type;
        bool simulated;
        double expectedX;
        double expectedY;  // after n = 50 steps of 0.02 s
    };
    const double h = 0.02;
    const int n = 50;
    const Case cases[] = {
        {"falls from rest", {0, 0}, 1.0f, RigidbodyType2D::Dynamic, true, 0.0, SteppedFall(0, kG, h, n)},
        {"half gravity", {0, 0}, 0.5f, RigidbodyType2D::Dynamic, true, 0.0, SteppedFall(0, kG / 2, h, n)},
        {"thrown up and sideways", {0.75f, 4.0f}, 1.0f, RigidbodyType2D::Dynamic, true, 0.75, SteppedFall(4, kG, h, n)},
        {"no gravity", {2.0f, -1.0f}, 0.0f, RigidbodyType2D::Dynamic, true, 2.0, -1.0},
        {"kinematic ignores gravity", {1.0f, 0.0f}, 1.0f, RigidbodyType2D::Kinematic, true, 1.0, 0.0},
        {"static never moves", {1.0f, 1.0f}, 1.0f, RigidbodyType2D::Static, true, 0.0, 0.0},
        {"not simulated", {1.0f, 1.0f}, 1.0f, RigidbodyType2D::Dynamic, false, 0.0, 0.0},
    };
    std::vector<Rigidbody2D*> bodies;
    for (const Case& c : cases) {
        Rigidbody2D* body = MakeBody(c.name);
        body->velocity = c.velocity;
        body->gravityScale = c.gravityScale;
        body->bodyType = c.type;
        body->simulated = c.simulated;
        bodies.push_back(body);
    }
    host.Step(60);
    // This ends the test on failure, since the expected positions hold for exactly n steps.
    ASSERT_EQ(counter->steps, n);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const Vector3 p = bodies[i]->transform()->position();
        EXPECT_NEAR(p.x, cases[i].expectedX, 1e-4);
        EXPECT_NEAR(p.y, cases[i].expectedY, 1e-4);
    }
    // Against the exact fall: the stepped one is 9.81 h t / 2 further down.
    const double exact = -0.5 * kG * 1.0 * 1.0;
    EXPECT_NEAR(bodies[0]->transform()->position().y, exact - 0.5 * kG * h * 1.0, 1e-4);
    EXPECT_NEAR(bodies[0]->velocity.y, -kG * 1.0, 1e-4);
}

TEST_F(PhysicsTest, AngularVelocityTurnsTheZRotation) {
    struct Case {
        float angularVelocity;
        float expected;  // degrees after one second
    };
    // 500 and -30 must come back unchanged: the z angle is not wrapped into 0 to 360.
    const Case cases[] = {{90.0f, 90.0f}, {-30.0f, -30.0f}, {500.0f, 500.0f}, {0.0f, 0.0f}};
    std::vector<Rigidbody2D*> bodies;
    for (const Case& c : cases) {
        Rigidbody2D* body = MakeBody("Spinner");
        body->gravityScale = 0.0f;
        body->angularVelocity = c.angularVelocity;
        body->transform()->set_localEulerAngles({0, 0, 0});
        bodies.push_back(body);
    }
    host.Step(60);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        EXPECT_NEAR(bodies[i]->transform()->localEulerAngles().z, cases[i].expected, 1e-3f)
            << cases[i].angularVelocity << " degrees per second";
        EXPECT_EQ(bodies[i]->transform()->localPosition(), Vector3(0, 0, 0));
    }
}

TEST_F(PhysicsTest, BodiesMoveInWorldSpaceUnderATurnedParent) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->set_position({5.0f, 0.0f, 0.0f});
    parent->transform()->set_localEulerAngles({0, 0, 90});
    parent->transform()->set_localScale({2, 2, 1});
    // The body starts at the parent's origin, world (5, 0). A velocity taken as local would be
    // turned and doubled, ending at (5, 2) instead of (6, 0).
    Rigidbody2D* moving = MakeBody("Moving", parent->transform());
    moving->gravityScale = 0.0f;
    moving->velocity = {1.0f, 0.0f};
    // A body that only spins leaves its position exactly as it was, so a tween can move it.
    Rigidbody2D* spinning = MakeBody("Spinning", parent->transform());
    spinning->gravityScale = 0.0f;
    spinning->angularVelocity = 500.0f;
    spinning->transform()->set_localPosition({0.3f, 0.7f, 0.0f});

    host.Step(60);
    const Vector3 p = moving->transform()->position();
    EXPECT_NEAR(p.x, 6.0f, 1e-4f);
    EXPECT_NEAR(p.y, 0.0f, 1e-4f);
    // Compared exactly, because a trip through world space and back could change the last bits
    // under this parent.
    EXPECT_EQ(spinning->transform()->localPosition(), Vector3(0.3f, 0.7f, 0.0f));
}

TEST_F(PhysicsTest, ForcesImpulsesAndDragChangeTheVelocity) {
    Rigidbody2D* pushed = MakeBody("Pushed");
    pushed->gravityScale = 0.0f;
    pushed->mass = 2.0f;
    Rigidbody2D* kicked = MakeBody("Kicked");
    kicked->gravityScale = 0.0f;
    kicked->mass = 2.0f;
    Rigidbody2D* braked = MakeBody("Braked");
    braked->gravityScale = 0.0f;
    braked->velocity = {1.0f, 0.0f};
    braked->drag = 1.0f;
    Rigidbody2D* kinematic = MakeBody("Kinematic");
    kinematic->bodyType = RigidbodyType2D::Kinematic;

    pushed->AddForce({4.0f, 0.0f});  // 2 units/s^2 for the next step only
    // An impulse acts at once: 4 / mass 2 adds 2 to the velocity, checked before a step has run.
    kicked->AddForce({4.0f, 0.0f}, ForceMode2D::Impulse);
    kinematic->AddForce({4.0f, 0.0f}, ForceMode2D::Impulse);
    EXPECT_FLOAT_EQ(kicked->velocity.x, 2.0f);
    EXPECT_EQ(kinematic->velocity.x, 0.0f);

    host.Step(60);
    // The force acts for one step: 4 / 2 * 0.02 = 0.04. If it persisted, the second would give 2.
    EXPECT_NEAR(pushed->velocity.x, 2.0 * 0.02, 1e-6);
    EXPECT_FLOAT_EQ(kicked->velocity.x, 2.0f);
    // Drag divides the velocity by 1 + drag * 0.02 in each step, so 50 steps leave about 0.372 of
    // it.
    EXPECT_NEAR(braked->velocity.x, std::pow(1.0 / 1.02, 50), 1e-5);
}

TEST_F(PhysicsTest, ADisabledBodyStaysWhereItIs) {
    Rigidbody2D* body = MakeBody("Body");
    body->velocity = {3.0f, 3.0f};
    host.Step(10);
    const Vector3 held = body->transform()->position();
    const Vector2 heldVelocity = body->velocity;
    body->set_enabled(false);
    host.Step(30);
    EXPECT_EQ(body->transform()->position(), held);
    // Gravity must not build up in the velocity while the body is disabled.
    EXPECT_EQ(body->velocity, heldVelocity);
    // The object goes inactive before the body is enabled again, so the body is not free to move
    // in between. An enabled body on an inactive object must stay put too.
    body->gameObject()->SetActive(false);
    body->set_enabled(true);
    host.Step(30);
    EXPECT_EQ(body->transform()->position(), held);
}

// Simulated rigid bodies: gravity and resting contact, forces, fast bodies against walls, bodies
// against each other, the kinematic switch, collision callbacks and the trigger switch.
#include <gtest/gtest.h>

#include "tests/physics/PhysicsTestUtil.h"

namespace physics_test {
namespace {

// Appends "Enter <name>" or "Exit <name>", naming the other object, to a vector the test owns. The
// component only keeps the pointer, so the vector must exist during every step that can report a
// contact.
struct CollisionLog : Component {
    ENGINE_COMPONENT_TYPE(CollisionLog, Component);
    std::vector<std::string>* log;
    explicit CollisionLog(std::vector<std::string>* l) : log(l) {}
    void OnCollisionEnter(Collider& other) override { log->push_back("Enter " + other.gameObject().name()); }
    void OnCollisionExit(Collider& other) override { log->push_back("Exit " + other.gameObject().name()); }
};

class RigidbodyTest : public PhysicsFixture, public ::testing::Test {
protected:
    // Returns the body, since the tests mostly steer that; the object and its transform are
    // reached through it. Mass, gravity and friction stay at their defaults unless a test sets
    // them.
    Rigidbody& Ball(const std::string& name, Vector3 position, float radius = 0.5f) {
        GameObject& go = Object(name, position);
        go.AddComponent<SphereCollider>().radius = radius;
        return go.AddComponent<Rigidbody>();
    }
    // Centred at y = -0.5 and 1 high, so its top is at y = 0 and a ball of radius 0.5 rests with
    // its centre at 0.5.
    void Floor() { Box("Floor", {0, -0.5f, 0}, {20, 1, 20}); }
};

TEST_F(RigidbodyTest, FallsAndComesToRestOnTheFloor) {
    Floor();
    Rigidbody& ball = Ball("Ball", {0, 3, 0});
    Step(10);
    EXPECT_LT(ball.velocity.y, -1.0f);
    Step(150);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
    // Height alone could match in passing; a speed near zero shows the ball has settled.
    EXPECT_NEAR(ball.velocity.magnitude(), 0.0f, 0.05f);
}

TEST_F(RigidbodyTest, ContinuousForceIsForceOverMassTimesTheStep) {
    Rigidbody& ball = Ball("Ball", {0, 0, 0});
    // Without gravity the y velocity comes from the force alone: 400 / 2 = 200 times the step.
    ball.useGravity = false;
    ball.mass = 2.0f;
    ball.AddForce({-200, 400, 100});
    EXPECT_EQ(ball.pendingForce(), Vector3(-200, 400, 100));
    Step();
    float dt = world.clock().fixedDeltaTime;
    EXPECT_NEAR(ball.velocity.x, -100.0f * dt, 1e-4f);
    EXPECT_NEAR(ball.velocity.y, 200.0f * dt, 1e-4f);
    EXPECT_NEAR(ball.velocity.z, 50.0f * dt, 1e-4f);
    EXPECT_EQ(ball.pendingForce(), Vector3::zero());  // used once
    // A step with no new force must leave the velocity as it was; a force that was kept would
    // double z to 100 * dt.
    Step();
    EXPECT_NEAR(ball.velocity.z, 50.0f * dt, 1e-4f);
    // Takes effect without a step and ignores the mass: z grows by the full 3, not by 3 / 2.
    ball.AddForce({0, 0, 3}, ForceMode::VelocityChange);
    EXPECT_NEAR(ball.velocity.z, 50.0f * dt + 3.0f, 1e-4f);
}

TEST_F(RigidbodyTest, AFastBodyStopsAtAThinWall) {
    Box("Wall", {10, 0, 0}, {0.2f, 4, 4});
    Rigidbody& ball = Ball("Ball", {0, 0, 0}, 0.25f);
    ball.useGravity = false;
    ball.velocity = {200, 0, 0};  // 4 units a step: more than the wall and the ball together
    Step(10);
    // The wall's near face is at 9.9, so the centre stops at 9.9 - 0.25 = 9.65, with 0.02 of
    // slack. Unhindered, ten steps would carry it to x = 40.
    EXPECT_LT(ball.transform().position().x, 10.0f - 0.1f - 0.25f + 0.02f);
    EXPECT_GT(ball.transform().position().x, 9.0f);
}

TEST_F(RigidbodyTest, BodiesPushEachOtherAndStack) {
    Floor();
    GameObject& lower = Object("Lower", {0, 0.5f, 0});
    lower.AddComponent<BoxCollider>();
    lower.AddComponent<Rigidbody>();
    // Starts above the lower box and 0.1 off its centre, so it drops onto it and must stay there
    // although not quite aligned.
    GameObject& upper = Object("Upper", {0.1f, 2.0f, 0});
    upper.AddComponent<BoxCollider>();
    upper.AddComponent<Rigidbody>();
    Step(150);
    EXPECT_NEAR(lower.transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(upper.transform().position().y, 1.5f, 0.05f);
    // A moving ball hits a resting one and both move on along the line.
    Rigidbody& a = Ball("A", {-5, 0.5f, 5});
    // The centres are 2 apart and the radii add up to 1, so A has 1 unit to cover before the hit.
    // Both sit at z = 5, clear of the stack.
    Rigidbody& b = Ball("B", {-3, 0.5f, 5});
    a.friction = b.friction = 0.0f;  // bodies slide without turning: no friction keeps it a clean hit
    a.velocity = {4, 0, 0};
    Step(30);
    EXPECT_GT(b.velocity.x, 0.5f);
    // The centres must stay at least 1 apart, the sum of the radii, with 0.05 of overlap allowed.
    EXPECT_LT(a.transform().position().x + 1.0f, b.transform().position().x + 0.05f);
}

TEST_F(RigidbodyTest, KinematicBodiesAreNotSimulatedAndCollisionsAreReported) {
    Floor();
    std::vector<std::string> log;
    Rigidbody& ball = Ball("Ball", {0, 1.5f, 0});
    // Set before the first step, so gravity never gets to move the ball from 1.5.
    ball.isKinematic = true;
    ball.gameObject().AddComponent<CollisionLog>(&log);
    Step(20);
    EXPECT_FLOAT_EQ(ball.transform().position().y, 1.5f);
    EXPECT_TRUE(log.empty());
    ball.isKinematic = false;
    Step(40);
    // The ball has landed and rests, yet there is one entry: Enter comes once per contact, not
    // once per step.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "Enter Floor");
    // Throws the ball upwards so that it leaves the floor and the contact ends.
    ball.velocity = {0, 8, 0};
    Step(5);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], "Exit Floor");
}

TEST_F(RigidbodyTest, ATriggerColliderLetsBodiesThroughUntilSwitchedToSolid) {
    BoxCollider& floor = Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, true);
    Rigidbody& ball = Ball("Ball", {0, 1, 0});
    Step(25);
    EXPECT_LT(ball.transform().position().y, 0.0f);  // fell into the trigger
    floor.isTrigger = false;
    // The ball has sunk into the box by now. It is lifted out and stopped before the next step, so
    // the solid floor meets it falling afresh from above.
    ball.transform().setPosition({0, 2, 0});
    ball.velocity = Vector3::zero();
    Step(100);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.03f);
    RaycastHit hit;
    // Cast at z = 3 to miss the ball at z = 0; it meets the floor's top after 5 of its 10 units.
    EXPECT_TRUE(physics.Raycast({0, 5, 3}, Vector3::down(), 10, hit));
    EXPECT_EQ(&hit.collider->gameObject(), &floor.gameObject());
}

}  // namespace
}  // namespace physics_test

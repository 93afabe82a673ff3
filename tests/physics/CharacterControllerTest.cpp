// The character controller: stops at walls, slides along them, never passes through a thin one,
// ignores triggers and its own object tree, and reports what it touched.

#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestUtil.h"

using namespace physics_test;

namespace {

constexpr float kSkin = 0.08f;  // the controller's default skinWidth
constexpr float kRadius = 0.5f;

class ControllerTest : public ::testing::Test, public PhysicsFixture {};

// The smallest gap between the controller's capsule and a collider's shape.
float GapTo(const CharacterController& cc, const Collider& c) {
    return SegmentGap(cc.capsule(), c.worldShape()).distance;
}

}  // namespace

TEST_F(ControllerTest, MovesFreelyInTheOpen) {
    auto& cc = Vehicle("v", {0, 0, 0});
    CollisionFlags f = cc.Move({1, 0, 2});
    EXPECT_EQ(f, CollisionFlags::None);
    EXPECT_EQ(cc.transform().position(), (Vector3{1, 0, 2}));
    EXPECT_FALSE(cc.isGrounded);
}

TEST_F(ControllerTest, StopsAtAWallSkinWidthShortOfIt) {
    auto& cc = Vehicle("v", {0, 0, 0});
    cc.gameObject().AddComponent<Driver>().velocity = {5, 0, 0};
    auto& wall = Box("wall", {5, 1, 0}, {0.2f, 4, 10});  // face at x = 4.9
    Step(100);
    float expected = 4.9f - kRadius - kSkin;
    EXPECT_NEAR(cc.transform().position().x, expected, 1e-3f);
    EXPECT_EQ(cc.transform().position().z, 0.0f);
    EXPECT_EQ(cc.collisionFlags, CollisionFlags::Sides);
    EXPECT_NEAR(cc.velocity.x, 0.0f, 1e-2f) << "stopped";
    EXPECT_GT(GapTo(cc, wall), 0.0f);
}

TEST_F(ControllerTest, SlidesAlongAWallWhenDrivingIntoItAtAnAngle) {
    auto& cc = Vehicle("v", {0, 0, 0});
    Vector3 velocity = Vector3{1, 0, 1}.normalized() * 5.0f;
    cc.gameObject().AddComponent<Driver>().velocity = velocity;
    Box("wall", {5, 1, 0}, {0.2f, 4, 100});
    Step(100);  // contact after about 4.3 / 3.54 = 1.2 s: well within two seconds
    Vector3 p = cc.transform().position();
    float contactX = 4.9f - kRadius - kSkin;
    EXPECT_NEAR(p.x, contactX, 1e-3f);
    // Along the wall the controller keeps the motion's tangential part: 3.54 units/s.
    float z0 = p.z;
    Step(50);
    EXPECT_NEAR(cc.transform().position().x, contactX, 1e-3f);
    EXPECT_NEAR(cc.transform().position().z - z0, velocity.z * 1.0f, 1e-3f);
    EXPECT_NEAR(cc.velocity.z, velocity.z, 1e-3f);
    EXPECT_NEAR(cc.velocity.x, 0.0f, 1e-3f);
}

TEST_F(ControllerTest, SlidesAlongATurnedWall) {
    auto& cc = Vehicle("v", {0, 0, 0});
    cc.gameObject().AddComponent<Driver>().velocity = {5, 0, 0};
    auto& wall = Box("wall", {4, 1, 0}, {0.2f, 4, 100});
    // Turned -30 degrees about y, the face toward the controller has the normal (-0.866, 0, -0.5):
    // driving along +x slides along (0.25, 0, -0.433), toward -z.
    wall.transform().setEulerAngles({0, -30, 0});
    wall.MarkMoved();
    Step(150);
    Vector3 p = cc.transform().position();
    EXPECT_GT(GapTo(cc, wall), 0.0f);
    EXPECT_LT(GapTo(cc, wall), kSkin + 1e-3f) << "pressed against the wall";
    EXPECT_LT(p.z, -3.0f) << "slid along the wall";
}

TEST_F(ControllerTest, StopsInACorner) {
    auto& cc = Vehicle("v", {0, 0, 0});
    cc.gameObject().AddComponent<Driver>().velocity = Vector3{1, 0, 1}.normalized() * 10.0f;
    Box("wall x", {3, 1, 0}, {0.2f, 4, 20});  // face at x = 2.9
    Box("wall z", {0, 1, 3}, {20, 4, 0.2f});  // face at z = 2.9
    Step(100);
    Vector3 p = cc.transform().position();
    EXPECT_NEAR(p.x, 2.9f - kRadius - kSkin, 2e-3f);
    EXPECT_NEAR(p.z, 2.9f - kRadius - kSkin, 2e-3f);
    Step(10);
    EXPECT_NEAR((cc.transform().position() - p).magnitude(), 0.0f, 1e-4f) << "no jitter in the corner";
}

struct TunnelCase {
    float speed;      // units per second, at 0.02 s steps
    float thickness;  // of the wall
};

class ThinWallTest : public ::testing::TestWithParam<TunnelCase> {};

TEST_P(ThinWallTest, NeverPassesThroughAThinWall) {
    PhysicsFixture f;
    auto& cc = f.Vehicle("v", {0, 0, 0});
    cc.gameObject().AddComponent<Driver>().velocity = {GetParam().speed, 0, 0};
    auto& wall = f.Box("wall", {2, 1, 0}, {GetParam().thickness, 4, 10});
    for (int i = 0; i < 100; ++i) {
        f.Step();
        ASSERT_GT(GapTo(cc, wall), 0.0f) << "step " << i;
        ASSERT_LT(cc.transform().position().x, 2.0f) << "step " << i;
    }
    EXPECT_NEAR(cc.transform().position().x, 2.0f - GetParam().thickness * 0.5f - kRadius - kSkin, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, ThinWallTest,
                         ::testing::Values(TunnelCase{5, 0.05f}, TunnelCase{10, 0.05f}, TunnelCase{15, 0.05f},
                                           TunnelCase{15, 0.01f}, TunnelCase{15, 0.0f}, TunnelCase{60, 0.01f},
                                           TunnelCase{500, 0.0f}));

TEST_F(ControllerTest, SlidesAroundRoundObstacles) {
    auto& cc = Vehicle("v", {0, 0, 0});
    cc.gameObject().AddComponent<Driver>().velocity = {5, 0, 0};
    auto& pillar = Object("pillar", {3, 1, 0.3f}).AddComponent<CapsuleCollider>();
    pillar.radius = 0.5f;
    pillar.height = 4.0f;
    auto& ball = Object("ball", {7, 1, -0.4f}).AddComponent<SphereCollider>();
    ball.radius = 0.6f;
    for (int i = 0; i < 150; ++i) {
        Step();
        ASSERT_GT(GapTo(cc, pillar), 0.0f) << "step " << i;
        ASSERT_GT(GapTo(cc, ball), 0.0f) << "step " << i;
    }
    EXPECT_GT(cc.transform().position().x, 8.0f) << "went round both";
}

TEST_F(ControllerTest, PassesThroughTriggersAndItsOwnChildren) {
    auto& cc = Vehicle("v", {0, 0, 0});
    Box("gate", {2, 1, 0}, {0.5f, 4, 4}, /*trigger*/ true);
    Box("own bumper", {0.7f, 1, 0}, {0.5f, 1, 1}, false, &cc.transform());
    EXPECT_EQ(cc.Move({4, 0, 0}), CollisionFlags::None);
    EXPECT_NEAR(cc.transform().position().x, 4.0f, 1e-6f);
}

TEST_F(ControllerTest, PushesOutOfAWallPlacedIntoIt) {
    auto& cc = Vehicle("v", {0, 0, 0});
    auto& wall = Box("wall", {0.6f, 1, 0}, {0.4f, 4, 4});  // face at x = 0.4: 0.1 into the capsule
    cc.Move({0, 0, 0});
    EXPECT_GE(GapTo(cc, wall), 0.0f);
    EXPECT_NEAR(cc.transform().position().x, 0.4f - kRadius - 0.0f, 1e-3f);
}

TEST_F(ControllerTest, ReportsBelowAndAboveAndKeepsVelocity) {
    auto& cc = Vehicle("v", {0, 0.5f, 0});
    Box("ground", {0, -0.5f, 0}, {20, 1, 20});  // top at y = 0
    Box("ceiling", {0, 3.5f, 0}, {20, 1, 20});  // bottom at y = 3
    CollisionFlags f = cc.Move({0.2f, -1, 0});
    EXPECT_TRUE(HasFlag(f, CollisionFlags::Below));
    EXPECT_TRUE(cc.isGrounded);
    EXPECT_NEAR(cc.transform().position().y, kSkin, 1e-3f);
    EXPECT_NEAR(cc.transform().position().x, 0.2f, 1e-3f) << "slid along the ground";
    // Resting on the ground, a level move does not touch it.
    EXPECT_EQ(cc.Move({0.5f, 0, 0}), CollisionFlags::None);
    EXPECT_FALSE(cc.isGrounded);
    f = cc.Move({0, 2, 0});
    EXPECT_EQ(f, CollisionFlags::Above);
    EXPECT_NEAR(cc.transform().position().y + 2.0f, 3.0f - kSkin, 1e-3f);
    // velocity is the displacement over the frame time (no frame has run: deltaTime is 0).
    EXPECT_EQ(cc.velocity, Vector3::zero());
}

TEST_F(ControllerTest, VelocityIsTheStepDisplacementOverTheStepLength) {
    auto& cc = Vehicle("v", {0, 0, 0});
    cc.gameObject().AddComponent<Driver>().velocity = {3, 0, -4};
    Step();
    EXPECT_NEAR(cc.velocity.x, 3.0f, 1e-4f);
    EXPECT_NEAR(cc.velocity.z, -4.0f, 1e-4f);
}

TEST_F(ControllerTest, ADisabledControllerDoesNotMove) {
    auto& cc = Vehicle("v", {0, 0, 0});
    cc.setEnabled(false);
    EXPECT_EQ(cc.Move({1, 0, 0}), CollisionFlags::None);
    EXPECT_EQ(cc.transform().position(), Vector3::zero());
}

TEST_F(ControllerTest, ItsCapsuleFollowsTheObjectsScale) {
    auto& cc = Vehicle("v", {0, 0, 0});
    cc.transform().setLocalScale({2, 2, 2});
    ShapeRound c = cc.capsule();
    EXPECT_NEAR(c.radius, 1.0f, 1e-6f);
    EXPECT_NEAR(c.a.y, 2.0f - 1.0f, 1e-5f);  // centre (0, 1, 0) scaled to y = 2, half height 2 minus radius 1
    EXPECT_NEAR(c.b.y, 2.0f + 1.0f, 1e-5f);
}

// Scene queries: Raycast finds the nearest collider with its point and normal, OverlapSphere lists
// what a sphere touches; both leave triggers out unless asked, and see colliders added since the
// last step.

#include <gtest/gtest.h>

#include "PhysicsTestUtil.h"

using namespace physics_test;

namespace {
class QueryTest : public ::testing::Test, public PhysicsFixture {};
}  // namespace

// The far box is registered before the near one, so a cast that kept the first collider it came to
// in that order would fail here.
TEST_F(QueryTest, RaycastFindsTheNearestSolidCollider) {
    Box("far", {10, 0, 0}, {1, 1, 1});
    auto& near = Box("near", {5, 0, 0}, {1, 1, 1});
    auto& gate = Box("gate", {2, 0, 0}, {1, 4, 4}, true);
    RaycastHit hit;
    // The direction has length 2, yet the distance comes back in world units: the near box's face
    // is at 5 - 0.5 = 4.5, not 2.25 direction lengths.
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {2, 0, 0}, 100, hit));
    EXPECT_EQ(hit.collider, &near);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
    EXPECT_NEAR(hit.point.x, 4.5f, 1e-5f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-6f);

    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {1, 0, 0}, 100, hit, QueryTriggers::Collide));
    EXPECT_EQ(hit.collider, &gate);
    EXPECT_NEAR(hit.distance, 1.5f, 1e-5f);

    // The near face at 4.5 lies past the limit of 4, and the gate at 1.5 does not count without
    // QueryTriggers::Collide.
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {1, 0, 0}, 4.0f, hit)) << "short of the near box";
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {-1, 0, 0}, 100, hit));
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 0}, 100, hit)) << "no direction";
}

TEST_F(QueryTest, RaycastHitsMovingCollidersAndLongRaysReachFarOnes) {
    auto& cc = Vehicle("v", {0, 0, 8});
    auto& far = Object("ball", {500, 0, 0}).AddComponent<SphereCollider>();
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 1, 0}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.collider, &cc);
    EXPECT_NEAR(hit.distance, 7.5f, 1e-4f);
    // An infinite limit must work as well. The ball's near side is at 500 - 0.5 = 499.5, where
    // neighbouring floats are about 3e-5 apart, too coarse for a 1e-5 tolerance.
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {1, 0, 0}, std::numeric_limits<float>::infinity(), hit));
    EXPECT_EQ(hit.collider, &far);
    EXPECT_NEAR(hit.distance, 499.5f, 1e-3f);
}

TEST_F(QueryTest, OverlapSphereListsWhatItTouchesInRegistrationOrder) {
    auto& b = Box("b", {1, 0, 0}, {1, 1, 1});
    auto& a = Object("a", {-1.2f, 0, 0}).AddComponent<SphereCollider>();
    auto& t = Box("t", {0, 1.2f, 0}, {1, 1, 1}, true);
    Box("away", {5, 0, 0}, {1, 1, 1});
    Step();
    // Nearest points from the centre: b at 0.5, a and t at 1.2 - 0.5 = 0.7, all within the radius
    // of 1.
    auto found = physics.OverlapSphere({0, 0, 0}, 1.0f);
    EXPECT_EQ(found, (std::vector<Collider*>{&b, &a}));
    found = physics.OverlapSphere({0, 0, 0}, 1.0f, QueryTriggers::Collide);
    EXPECT_EQ(found, (std::vector<Collider*>{&b, &a, &t}));
    // No step runs before the next query, so the deactivation has to show at once.
    a.gameObject().SetActive(false);
    found = physics.OverlapSphere({0, 0, 0}, 1.0f);
    EXPECT_EQ(found, (std::vector<Collider*>{&b}));
}

// The shape tests against cases worked out by hand: overlaps of every pair of kinds, the gap the
// controller sweeps with, and ray hits.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Shape.h"

using namespace engine;

namespace {

WorldShape Box(Vector3 c, Vector3 size, Vector3 euler = {}) {
    ShapeBox b;
    b.center = c;
    Quaternion q = Quaternion::Euler(euler);
    b.axis[0] = q * Vector3::right();
    b.axis[1] = q * Vector3::up();
    b.axis[2] = q * Vector3::forward();
    b.halfExtents = size * 0.5f;
    return WorldShape::Box(b);
}
WorldShape Sphere(Vector3 c, float r) {
    return WorldShape::Round({c, c, r});
}
WorldShape Capsule(Vector3 a, Vector3 b, float r) {
    return WorldShape::Round({a, b, r});
}

struct OverlapCase {
    const char* name;
    WorldShape a, b;
    bool overlap;
};

}  // namespace

TEST(ShapeTest, OverlapTable) {
    const OverlapCase cases[] = {
        {"unit boxes apart on x", Box({0, 0, 0}, {1, 1, 1}), Box({1.01f, 0, 0}, {1, 1, 1}), false},
        {"unit boxes touching", Box({0, 0, 0}, {1, 1, 1}), Box({0.99f, 0, 0}, {1, 1, 1}), true},
        // A box turned 45 degrees reaches sqrt(0.5) = 0.707 along x.
        {"turned box reaches further", Box({0, 0, 0}, {1, 1, 1}, {0, 45, 0}), Box({1.15f, 0, 0}, {1, 1, 1}),
         true},
        {"turned box still apart", Box({0, 0, 0}, {1, 1, 1}, {0, 45, 0}), Box({1.25f, 0, 0}, {1, 1, 1}),
         false},
        // Edge-to-edge: both turned 45 about y, centres 1.5 apart on x: 0.707 + 0.707 < 1.5.
        {"two turned boxes apart", Box({0, 0, 0}, {1, 1, 1}, {0, 45, 0}),
         Box({1.5f, 0, 0}, {1, 1, 1}, {0, 45, 0}), false},
        {"spheres apart", Sphere({0, 0, 0}, 1), Sphere({2.01f, 0, 0}, 1), false},
        {"spheres touching", Sphere({0, 0, 0}, 1), Sphere({1.99f, 0, 0}, 1), true},
        {"sphere near box face", Sphere({1.0f, 0, 0}, 0.49f), Box({0, 0, 0}, {1, 1, 1}), false},
        {"sphere into box face", Sphere({1.0f, 0, 0}, 0.51f), Box({0, 0, 0}, {1, 1, 1}), true},
        // Corner at (0.5, 0.5, 0.5); a sphere at (1, 1, 1) is 0.866 from it.
        {"sphere off box corner", Sphere({1, 1, 1}, 0.85f), Box({0, 0, 0}, {1, 1, 1}), false},
        {"sphere on box corner", Sphere({1, 1, 1}, 0.88f), Box({0, 0, 0}, {1, 1, 1}), true},
        {"sphere inside box", Sphere({0.1f, 0, 0}, 0.1f), Box({0, 0, 0}, {1, 1, 1}), true},
        // A vertical capsule beside a box: its axis is 0.7 from the box's +x face.
        {"capsule beside box", Capsule({1.2f, -2, 0}, {1.2f, 2, 0}, 0.75f), Box({0, 0, 0}, {1, 1, 1}), true},
        {"capsule clear of box", Capsule({1.2f, -2, 0}, {1.2f, 2, 0}, 0.65f), Box({0, 0, 0}, {1, 1, 1}),
         false},
        // A capsule lying across the top of a box, only its middle near it.
        {"capsule across box top", Capsule({-3, 0.9f, 0}, {3, 0.9f, 0}, 0.41f), Box({0, 0, 0}, {1, 1, 1}),
         true},
        {"capsule above box top", Capsule({-3, 0.9f, 0}, {3, 0.9f, 0}, 0.39f), Box({0, 0, 0}, {1, 1, 1}),
         false},
        {"crossing capsules", Capsule({-1, 0, 0}, {1, 0, 0}, 0.1f),
         Capsule({0, -1, 0.15f}, {0, 1, 0.15f}, 0.1f), true},
        {"skew capsules apart", Capsule({-1, 0, 0}, {1, 0, 0}, 0.1f),
         Capsule({0, -1, 0.25f}, {0, 1, 0.25f}, 0.1f), false},
        {"capsule end near sphere", Capsule({0, 0, 0}, {0, 2, 0}, 0.5f), Sphere({0, 3, 0}, 0.49f), false},
        {"capsule end touches sphere", Capsule({0, 0, 0}, {0, 2, 0}, 0.5f), Sphere({0, 3, 0}, 0.51f), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Overlap(c.a, c.b), c.overlap) << c.name;
        EXPECT_EQ(Overlap(c.b, c.a), c.overlap) << c.name << " (swapped)";
    }
}

TEST(ShapeTest, GapToABoxIsTheSurfaceDistanceWithTheFaceNormal) {
    // A vertical capsule of radius 0.5 whose axis is 2 from the box's +x face.
    Gap g = SegmentGap({{2.5f, 0, 0}, {2.5f, 1, 0}, 0.5f}, Box({0, 0, 0}, {1, 4, 1}));
    EXPECT_NEAR(g.distance, 1.5f, 1e-4f);
    EXPECT_NEAR(g.normal.x, 1.0f, 1e-5f);
    // Overlapping by 0.2: the gap is negative and the normal still points out of the face.
    g = SegmentGap({{0.8f, 0, 0}, {0.8f, 1, 0}, 0.5f}, Box({0, 0, 0}, {1, 4, 1}));
    EXPECT_NEAR(g.distance, -0.2f, 1e-4f);
    EXPECT_NEAR(g.normal.x, 1.0f, 1e-5f);
    // Off a corner, the normal points from the corner to the segment.
    g = SegmentGap({{1.5f, 0, 1.5f}, {1.5f, 1, 1.5f}, 0.1f}, Box({0, 0, 0}, {2, 4, 2}));
    EXPECT_NEAR(g.distance, std::sqrt(0.5f) - 0.1f, 1e-4f);
    EXPECT_NEAR(g.normal.x, std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(g.normal.z, std::sqrt(0.5f), 1e-4f);
}

TEST(ShapeTest, GapBetweenRoundShapes) {
    Gap g = SegmentGap({{0, 0, 0}, {0, 2, 0}, 0.5f}, Capsule({3, -5, 0}, {3, 5, 0}, 1.0f));
    EXPECT_NEAR(g.distance, 1.5f, 1e-5f);
    EXPECT_NEAR(g.normal.x, -1.0f, 1e-5f);
}

TEST(ShapeTest, RaycastHitsTheNearFaceWithItsNormal) {
    ShapeHit h;
    ASSERT_TRUE(RaycastShape(Box({5, 0, 0}, {2, 2, 2}), {0, 0, 0}, {1, 0, 0}, 100, h));
    EXPECT_NEAR(h.distance, 4.0f, 1e-5f);
    EXPECT_NEAR(h.normal.x, -1.0f, 1e-6f);
    EXPECT_FALSE(RaycastShape(Box({5, 0, 0}, {2, 2, 2}), {0, 0, 0}, {1, 0, 0}, 3.9f, h))
        << "beyond maxDistance";
    EXPECT_FALSE(RaycastShape(Box({5, 0, 0}, {2, 2, 2}), {0, 1.5f, 0}, {1, 0, 0}, 100, h)) << "passes above";
    EXPECT_FALSE(RaycastShape(Box({0, 0, 0}, {2, 2, 2}), {0, 0, 0}, {1, 0, 0}, 100, h)) << "starts inside";

    ASSERT_TRUE(RaycastShape(Sphere({0, 0, 10}, 1), {0, 0, 0}, {0, 0, 1}, 100, h));
    EXPECT_NEAR(h.distance, 9.0f, 1e-5f);
    EXPECT_NEAR(h.normal.z, -1.0f, 1e-5f);

    // A horizontal capsule from x = -2 to 2 at z = 5: a ray down the z axis meets its side.
    ASSERT_TRUE(RaycastShape(Capsule({-2, 0, 5}, {2, 0, 5}, 0.5f), {0, 0, 0}, {0, 0, 1}, 100, h));
    EXPECT_NEAR(h.distance, 4.5f, 1e-4f);
    EXPECT_NEAR(h.normal.z, -1.0f, 1e-4f);
    // Along its axis it meets the end cap.
    ASSERT_TRUE(RaycastShape(Capsule({-2, 0, 5}, {2, 0, 5}, 0.5f), {10, 0, 5}, {-1, 0, 0}, 100, h));
    EXPECT_NEAR(h.distance, 7.5f, 1e-4f);
    EXPECT_NEAR(h.normal.x, 1.0f, 1e-4f);
}

TEST(ShapeTest, BoundsOfATurnedBox) {
    Bounds b = Box({0, 0, 0}, {2, 2, 2}, {0, 45, 0}).bounds();
    EXPECT_NEAR(b.extents.x, std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(b.extents.y, 1.0f, 1e-5f);
}

// The grid mesh on its own: areas, sampling, A* with the funnel, partial paths.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/nav/NavMesh.h"

namespace {

using engine::NavMesh;
using engine::NavMeshHit;
using engine::NavMeshPath;
using engine::NavPathStatus;
using engine::Vector3;

// A mesh of unit cells from rows drawn as text, the first row at z = 0: '.' floor at 0, '#' nothing,
// '2' floor at height 2.
NavMesh FromRows(const std::vector<std::string>& rows) {
    int w = static_cast<int>(rows[0].size()), d = static_cast<int>(rows.size());
    std::vector<float> h;
    for (const std::string& row : rows)
        for (char c : row)
            h.push_back(c == '.' ? 0.0f : c == '2' ? 2.0f : std::numeric_limits<float>::quiet_NaN());
    NavMesh mesh;
    mesh.Build({0, 0, 0}, 1.0f, w, d, h, 0.4f);
    return mesh;
}

TEST(NavMesh, SeparateFloorsAreSeparateAreas) {
    NavMesh mesh = FromRows({"..#22", "..#22"});
    EXPECT_EQ(mesh.areaCount(), 2);
    NavMeshHit a, b;
    ASSERT_TRUE(mesh.SamplePosition({0.5f, 0, 0.5f}, a, 0.1f));
    ASSERT_TRUE(mesh.SamplePosition({4.5f, 2, 0.5f}, b, 0.1f));
    EXPECT_NE(a.mask, b.mask);
    // Adjacent cells whose floors differ by more than the climb do not join either.
    EXPECT_EQ(FromRows({"...22"}).areaCount(), 2);
}

TEST(NavMesh, SamplingFindsTheNearestPointWithinTheDistance) {
    NavMesh mesh = FromRows({"##.", "###"});
    NavMeshHit hit;
    ASSERT_TRUE(mesh.SamplePosition({0.5f, 0, 0.5f}, hit, 2.0f));
    EXPECT_FLOAT_EQ(hit.position.x, 2.0f);  // the near edge of the only walkable cell
    EXPECT_FLOAT_EQ(hit.distance, 1.5f);
    EXPECT_FALSE(mesh.SamplePosition({0.5f, 0, 0.5f}, hit, 1.0f));
    EXPECT_FALSE(mesh.SamplePosition({0.5f, 0, 0.5f}, hit, 5.0f, 0));  // no area in the mask
}

TEST(NavMesh, PathGoesAroundAnObstacleAndIsSmoothed) {
    // A wall across the middle with a gap on the right.
    NavMesh mesh = FromRows({
        ".......",
        ".......",
        "#####..",
        ".......",
        ".......",
    });
    NavMeshPath path;
    ASSERT_TRUE(mesh.CalculatePath({0.5f, 0, 0.5f}, {0.5f, 0, 4.5f}, path));
    EXPECT_EQ(path.status, NavPathStatus::Complete);
    // The funnel turns exactly at the wall's two corners by the gap, and the path is within a few
    // per cent of the shortest one (the funnel is exact inside the corridor the cells give).
    ASSERT_GE(path.corners.size(), 4u);
    EXPECT_FLOAT_EQ(path.corners[1].x, 5.0f);
    EXPECT_FLOAT_EQ(path.corners[1].z, 2.0f);
    EXPECT_FLOAT_EQ(path.corners[2].x, 5.0f);
    EXPECT_FLOAT_EQ(path.corners[2].z, 3.0f);
    float shortest = std::hypot(4.5f, 1.5f) * 2.0f + 1.0f;
    EXPECT_GE(path.Length(), shortest - 1e-3f);
    EXPECT_LE(path.Length(), shortest * 1.03f);
    EXPECT_FLOAT_EQ(path.corners.back().z, 4.5f);
    // In open floor the path is one straight segment.
    ASSERT_TRUE(mesh.CalculatePath({0.5f, 0, 0.5f}, {6.5f, 0, 1.5f}, path));
    EXPECT_EQ(path.corners.size(), 2u);
}

// Across a floor with posts scattered over it, between points a straight line joins clear of them,
// the path is that line: each step is priced by its length (a diagonal 1.414 cells), so the search
// keeps to the cells along the line rather than a dog-leg of as many steps that bends round a post.
TEST(NavMesh, AClearLineAcrossAClutteredFloorIsThePath) {
    NavMesh mesh = FromRows({
        "..#.........",
        "#...........",
        ".........#..",
        ".........#..",
        "............",
        ".#..........",
        "........#...",
        "..#.........",
        "............",
        "...#........",
        "............",
        ".......#..#.",
        ".........##.",
        "........#.##",
        "...#........",
        "............",
    });
    const Vector3 ends[][2] = {
        {{1.5f, 0, 1.5f}, {7.5f, 0, 15.5f}},
        {{8.5f, 0, 0.5f}, {3.5f, 0, 13.5f}},
        {{7.5f, 0, 15.5f}, {3.5f, 0, 2.5f}},
        {{4.5f, 0, 5.5f}, {7.5f, 0, 15.5f}},
    };
    for (const auto& [from, to] : ends) {
        NavMeshPath path;
        ASSERT_TRUE(mesh.CalculatePath(from, to, path));
        EXPECT_EQ(path.status, NavPathStatus::Complete);
        EXPECT_LE(path.Length(), Vector3::Distance(from, to) * 1.001f)
            << "from " << from.x << ", " << from.z << " to " << to.x << ", " << to.z << ": "
            << path.corners.size() << " corners";
    }
}

TEST(NavMesh, AnotherAreaGivesAPartialPathAndOffMeshNoPath) {
    NavMesh mesh = FromRows({"...##22"});
    NavMeshPath path;
    ASSERT_TRUE(mesh.CalculatePath({0.5f, 0, 0.5f}, {6.5f, 2, 0.5f}, path));
    EXPECT_EQ(path.status, NavPathStatus::Partial);
    EXPECT_FLOAT_EQ(path.corners.back().x, 3.0f);  // the edge of the start's area nearest the goal
    EXPECT_FALSE(mesh.CalculatePath({4.5f, 0, 40.0f}, {0.5f, 0, 0.5f}, path));
    EXPECT_EQ(path.status, NavPathStatus::Invalid);
    EXPECT_TRUE(path.corners.empty());
}

TEST(NavMesh, DiagonalsDoNotCutCorners) {
    // Two floor cells touching only at a corner are not joined.
    NavMesh mesh = FromRows({".#", "#."});
    EXPECT_EQ(mesh.areaCount(), 2);
}

}  // namespace

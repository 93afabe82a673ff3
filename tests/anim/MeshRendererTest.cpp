// Mesh renderers: the copies of one template share its look (material and mesh pose) until one of
// them changes its own, and the mesh pose maps the mesh into its object's space.

#include <gtest/gtest.h>

#include "engine/anim/MeshRenderer.h"
#include "engine/scene/World.h"

using namespace engine;

TEST(MeshRenderer, CopiesShareTheLookUntilOneChangesIt) {
    MeshRenderer original;
    original.material().color = {1, 0, 0, 1};
    MeshRenderer a(original), b(original);
    b.setMeshScale({2, 2, 2});
    EXPECT_EQ(a.meshScale(), Vector3::one());
    EXPECT_EQ(original.meshScale(), Vector3::one());
    const MeshRenderer& ca = a;
    EXPECT_EQ(&ca.material(), &static_cast<const MeshRenderer&>(original).material())
        << "shared while unchanged";
    a.material().color = {0, 1, 0, 1};
    EXPECT_EQ(ca.material().color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(static_cast<const MeshRenderer&>(b).material().color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(static_cast<const MeshRenderer&>(original).material().color, (Color{1, 0, 0, 1}));
    Material& own = a.material();
    EXPECT_EQ(&own, &a.material()) << "an unshared material stays where it is (callers keep it)";
}

TEST(MeshRenderer, TheMeshPoseMovesAndScalesTheMeshInItsObjectsSpace) {
    MeshRenderer r;
    EXPECT_FALSE(r.hasMeshPose());
    r.setMeshOffset({0, 0.55f, 0});
    r.setMeshScale({0.2f, 1.1f, 0.2f});
    ASSERT_TRUE(r.hasMeshPose());
    // The top of the unit mesh ends at the offset plus half the scaled height.
    Vector3 top = r.meshMatrix().MultiplyPoint({0.5f, 0.5f, 0});
    EXPECT_NEAR(top.x, 0.1f, 1e-6);
    EXPECT_NEAR(top.y, 1.1f, 1e-6);
}

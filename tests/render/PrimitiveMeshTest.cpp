#include <gtest/gtest.h>

#include <cmath>

#include "render/CropLooks.h"
#include "render/PrimitiveMeshes.h"

namespace hayride::render {
namespace {

// Every shape: inside the unit cube, touching its faces along the shape's extent, unit normals, and
// triangles that wind outward (what back-face culling relies on).
TEST(RenderPrimitiveMesh, ShapesFitTheUnitCubeAndWindOutward) {
    struct Case {
        engine::PrimitiveMesh mesh;
        float extent[3];              // the shape's full size along x, y, z
        float centre[3] = {0, 0, 0};  // the middle of that extent (off the axis for three-sided shapes)
    };
    const Case cases[] = {
        {engine::PrimitiveMesh::Box, {1, 1, 1}},          {engine::PrimitiveMesh::Cylinder, {1, 1, 1}},
        {engine::PrimitiveMesh::Sphere, {1, 1, 1}},       {engine::PrimitiveMesh::Capsule, {0.5f, 1, 0.5f}},
        {engine::PrimitiveMesh::Cone, {1, 1, 1}},         {engine::PrimitiveMesh::Plane, {1, 0, 1}},
        {engine::PrimitiveMesh::Quad, {1, 1, 0}},         {engine::PrimitiveMesh::Crop, {1, 1, 0.866f}},
        {engine::PrimitiveMesh::CropFar, {1, 1, 0}},      {engine::PrimitiveMesh::CropDisc, {1, 1, 1}},
        {engine::PrimitiveMesh::CropDiscFar, {1, 1, 0}},  {engine::PrimitiveMesh::CropGourd, {1, 1, 1}},
        {engine::PrimitiveMesh::CropGourdFar, {1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mesh));
        MeshData m = BuildPrimitiveMesh(c.mesh);
        ASSERT_FALSE(m.vertices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
        for (const MeshVertex& v : m.vertices) {
            for (int k = 0; k < 3; ++k) {
                lo[k] = std::min(lo[k], v.position[k]);
                hi[k] = std::max(hi[k], v.position[k]);
            }
            float n =
                std::sqrt(v.normal[0] * v.normal[0] + v.normal[1] * v.normal[1] + v.normal[2] * v.normal[2]);
            EXPECT_NEAR(n, 1.0f, 1e-4f);
        }
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(hi[k] - lo[k], c.extent[k], 1e-3f) << "axis " << k;
            EXPECT_NEAR((hi[k] + lo[k]) * 0.5f, c.centre[k], 1e-3f) << "axis " << k;
        }
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            ASSERT_LT(m.indices[i + 2], m.vertices.size());
            const float* a = m.vertices[m.indices[i]].position;
            const float* b = m.vertices[m.indices[i + 1]].position;
            const float* d = m.vertices[m.indices[i + 2]].position;
            float e1[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]},
                  e2[3] = {d[0] - a[0], d[1] - a[1], d[2] - a[2]};
            float cr[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                           e1[0] * e2[1] - e1[1] * e2[0]};
            float area = std::sqrt(cr[0] * cr[0] + cr[1] * cr[1] + cr[2] * cr[2]);
            if (area < 1e-7f) continue;  // the poles of round shapes
            const float* n = m.vertices[m.indices[i]].normal;
            EXPECT_GT(cr[0] * n[0] + cr[1] * n[1] + cr[2] * n[2], 0.0f) << "triangle " << i / 3;
        }
    }
}

// A field draws one crop per item: a few dozen triangles at most, the stalk or stem in the accent colour
// and the ear, head or fruit in the main one; the distant form is a card of a few triangles (its shader
// colours it).
TEST(PrimitiveMesh, CropsAreLowPolyWithAnAccentedStalk) {
    struct Case {
        engine::PrimitiveMesh nearForm, farForm;
        float accentBelow, mainFrom, mainTo;  // y below which all is accent; a band of main colour only
    };
    const Case cases[] = {
        {engine::PrimitiveMesh::Crop, engine::PrimitiveMesh::CropFar, 0.1f, 0.2f, 0.5f},
        {engine::PrimitiveMesh::CropDisc, engine::PrimitiveMesh::CropDiscFar, 0.3f, 0.38f, 0.45f},
        {engine::PrimitiveMesh::CropGourd, engine::PrimitiveMesh::CropGourdFar, -1.0f, -0.5f, 0.05f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.nearForm));
        MeshData nearForm = BuildPrimitiveMesh(c.nearForm);
        EXPECT_LE(nearForm.indices.size() / 3, 96u);
        EXPECT_LE(BuildPrimitiveMesh(c.farForm).indices.size() / 3, 4u);
        const CropLook* look = FindCropLook(c.nearForm);
        ASSERT_NE(look, nullptr);
        EXPECT_EQ(look, FindCropLook(c.farForm));
        EXPECT_TRUE(IsCropCard(c.farForm));
        EXPECT_FALSE(IsCropCard(c.nearForm));
        bool accented = false;
        for (const MeshVertex& v : nearForm.vertices) {
            if (v.position[1] < c.accentBelow) {
                EXPECT_EQ(v.accent, 1.0f);
            }
            if (v.position[1] > c.mainFrom && v.position[1] < c.mainTo) {
                EXPECT_EQ(v.accent, 0.0f);
            }
            accented = accented || v.accent == 1.0f;
        }
        EXPECT_TRUE(accented);
    }
    EXPECT_EQ(FindCropLook(engine::PrimitiveMesh::Sphere), nullptr);
}

}  // namespace
}  // namespace hayride::render

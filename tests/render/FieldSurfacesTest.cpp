// The far surface's mask of a tile of crops: painted where the crops stand, in their colour, bare where
// one was cut, and at the height of their ears.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/anim/MeshRenderer.h"
#include "engine/scene/World.h"
#include "render/CropLooks.h"
#include "render/FieldSurfaces.h"
#include "render/InstanceChunks.h"

using namespace engine;
using hayride::render::FindCropLook;
using hayride::render::InstanceChunk;
using hayride::render::InstanceChunks;
using hayride::render::kChunkSize;
using hayride::render::kSurfaceTexels;
using hayride::render::PaintSurfaceMask;

namespace {

constexpr float kSpacing = 0.45f;
constexpr float kStep = hayride::render::kSurfaceSpan / (kSurfaceTexels - 1);
constexpr float kMargin = hayride::render::kSurfaceMargin;

// Crops of level 1's look on its spacing over the tile at the ground's origin (x and z in [0, 6)),
// one row of 13 at every z of the spacing.
class FieldSurfacesTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene_ = &world_.AddScene(std::make_unique<Scene>("field"));
        for (int row = 0; row < 13; ++row)
            for (int column = 0; column < 13; ++column) {
                GameObject& crop = scene_->CreateObject("Crop");
                crop.transform().setPosition({0.2f + kSpacing * column, 0, 0.2f + kSpacing * row});
                auto& r = crop.AddComponent<MeshRenderer>();
                r.mesh = PrimitiveMesh::Crop;
                r.setMeshOffset({0, 0.55f, 0});
                r.setMeshScale({0.2f, 1.1f, 0.2f});
                // Accents like the ears: the mask's colour is then the crop's alone.
                r.material().color = column < 6 ? Color{0.96f, 0.78f, 0.26f, 1} : Color{0.9f, 0.2f, 0.1f, 1};
                r.material().accentColor = r.material().color;
                crops_.push_back(&crop);
            }
        kept_.Refresh(*scene_);
    }

    const InstanceChunk& Tile() const {
        for (const auto& c : kept_.chunks())
            if (c->tileX == 0 && c->tileZ == 0) return *c;
        ADD_FAILURE() << "no chunk at the origin's tile";
        return *kept_.chunks().front();
    }

    std::vector<uint8_t> Paint(float* height = nullptr) {
        std::vector<uint8_t> rgba(kSurfaceTexels * kSurfaceTexels * 4);
        float h = PaintSurfaceMask(Tile(), *FindCropLook(PrimitiveMesh::Crop), rgba.data());
        if (height) *height = h;
        return rgba;
    }

    // The texel nearest a point of the ground.
    static const uint8_t* At(const std::vector<uint8_t>& rgba, float x, float z) {
        int i = static_cast<int>(std::lround((x + kMargin) / kStep));
        int j = static_cast<int>(std::lround((z + kMargin) / kStep));
        return rgba.data() + (static_cast<size_t>(j) * kSurfaceTexels + static_cast<size_t>(i)) * 4;
    }

    static Vector3 Where(const GameObject* crop) { return crop->transform().position(); }

    World world_;
    Scene* scene_ = nullptr;
    std::vector<GameObject*> crops_;
    InstanceChunks kept_;
};

}  // namespace

TEST_F(FieldSurfacesTest, CoversTheStandingCropsInTheirColourAtTheirEars) {
    float height = 0;
    std::vector<uint8_t> mask = Paint(&height);
    // The ear's centre: the mesh's centre 0.55 plus a third of its 1.1 height.
    EXPECT_NEAR(height, 0.55f + 1.1f * 0.33f, 0.01f);
    struct Case {
        const char* what;
        int crop;
        uint8_t red, green;
    };
    const Case cases[] = {{"a golden crop", 13 * 4 + 2, 245, 199}, {"a red one", 13 * 9 + 10, 230, 51}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vector3 p = Where(crops_[static_cast<size_t>(c.crop)]);
        const uint8_t* t = At(mask, p.x, p.z);
        EXPECT_EQ(t[3], 255);
        // Its colour, a little lighter or darker.
        EXPECT_NEAR(t[0] / static_cast<float>(c.red), 0.87f, 0.1f);
        EXPECT_NEAR(t[1] / static_cast<float>(c.green), 0.87f, 0.1f);
        EXPECT_NEAR(t[0] / static_cast<float>(t[1]), c.red / static_cast<float>(c.green), 0.15f);
    }
    // Past the field's edges the mask is bare.
    EXPECT_EQ(At(mask, 6.2f, 6.2f)[3], 0);
    EXPECT_EQ(At(mask, 2.0f, 6.2f)[3], 0);
    EXPECT_EQ(At(mask, -0.3f, 3.0f)[3], 0);
    // Between neighbours the cover joins up: most of the field's texels are covered.
    int covered = 0, inside = 0;
    for (float z = 0.2f; z <= 0.2f + 12 * kSpacing; z += kStep)
        for (float x = 0.2f; x <= 0.2f + 12 * kSpacing; x += kStep, ++inside)
            covered += At(mask, x, z)[3] >= 128;
    EXPECT_GT(covered, inside * 7 / 10);
}

TEST_F(FieldSurfacesTest, ACutCropLeavesItsPatchBareAndMovesTheVersionOn) {
    const uint32_t before = Tile().version;
    // A path two crops wide cut along the third and fourth columns.
    for (int row = 0; row < 13; ++row)
        for (int column : {2, 3}) crops_[static_cast<size_t>(row * 13 + column)]->SetActive(false);
    kept_.Refresh(*scene_);
    EXPECT_NE(Tile().version, before);
    std::vector<uint8_t> mask = Paint();
    for (int row = 0; row < 13; ++row) {
        SCOPED_TRACE(row);
        for (int column : {2, 3}) {
            Vector3 p = Where(crops_[static_cast<size_t>(row * 13 + column)]);
            EXPECT_LT(At(mask, p.x, p.z)[3], 128) << "cut, column " << column;
        }
        for (int column : {1, 4}) {
            Vector3 p = Where(crops_[static_cast<size_t>(row * 13 + column)]);
            EXPECT_EQ(At(mask, p.x, p.z)[3], 255) << "standing, column " << column;
        }
    }
}

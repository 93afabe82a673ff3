#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "engine/anim/MeshRenderer.h"
#include "engine/scene/World.h"
#include "render/InstanceChunks.h"

using namespace engine;
using hayride::render::InstanceChunks;
using hayride::render::kChunkSize;
using hayride::render::kInstanceFloats;

namespace {

// One kept instance: its position on the ground and its colour's red.
using Seen = std::array<float, 3>;

std::vector<Seen> Kept(const InstanceChunks& kept) {
    std::vector<Seen> out;
    for (const auto& c : kept.chunks())
        for (size_t i = 0; i < c->count(); ++i) {
            const float* d = c->data.data() + i * kInstanceFloats;
            out.push_back({d[12], d[14], d[16]});
        }
    std::sort(out.begin(), out.end());
    return out;
}

// What a walk of the whole scene would draw.
std::vector<Seen> Expected(const Scene& scene) {
    std::vector<Seen> out;
    scene.ForEachComponentOfType<MeshRenderer>([&](const MeshRenderer& r, auto&) {
        if (!r.isActiveAndEnabled()) return;
        Vector3 p = r.transform().position();
        out.push_back({p.x, p.z, r.material().color.r});
    });
    std::sort(out.begin(), out.end());
    return out;
}

class InstanceChunksTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene_ = &world_.AddScene(std::make_unique<Scene>("field"));
        field_ = &scene_->CreateObject("Field");
        field_->transform().setLocalPosition({1, 0, 2});
        for (int i = 0; i < 60; ++i) {
            GameObject& crop = scene_->CreateObject("Crop", &field_->transform());
            crop.transform().setLocalPosition(
                {static_cast<float>(i % 10) * 3, 0, static_cast<float>(i / 10) * 3});
            crop.AddComponent<MeshRenderer>().mesh = PrimitiveMesh::Crop;
            crops_.push_back(&crop);
        }
        mover_ = &scene_->CreateObject("Vehicle");
        mover_->AddComponent<MeshRenderer>().castShadows = true;
    }

    MeshRenderer& RendererOf(GameObject& go) { return *go.GetComponent<MeshRenderer>(); }

    World world_;
    Scene* scene_ = nullptr;
    GameObject* field_ = nullptr;
    GameObject* mover_ = nullptr;
    std::vector<GameObject*> crops_;
};

}  // namespace

// After the first full read, each refresh reads only what changed, and the kept instances always
// equal what a walk of the whole scene would draw.
TEST_F(InstanceChunksTest, KeptInstancesFollowEachKindOfChange) {
    InstanceChunks kept;
    EXPECT_EQ(kept.Refresh(*scene_), 61u);
    EXPECT_EQ(Kept(kept), Expected(*scene_));
    EXPECT_EQ(kept.Refresh(*scene_), 0u) << "nothing changed, nothing read";

    struct Step {
        const char* what;
        std::function<void()> change;
        size_t read;
    };
    const Step steps[] = {
        {"a move into another tile",
         [&] {
             mover_->transform().setPosition({5 * kChunkSize, 0, -kChunkSize});
         },
         1},
        {"a crop cut", [&] { crops_[3]->SetActive(false); }, 0},
        {"a new look",
         [&] {
             RendererOf(*crops_[5]).material().color = {0.2f, 0.4f, 0.6f, 1};
         },
         1},
        {"a renderer switched off", [&] { RendererOf(*crops_[6]).setEnabled(false); }, 0},
        {"a crop destroyed",
         [&] {
             world_.Destroy(*crops_[7]);
             world_.Tick(0.01f);
         },
         0},
        {"a tilt under a moved parent",
         [&] {
             field_->transform().setLocalPosition({0, 0, 40});
             crops_[9]->transform().setLocalEulerAngles({20, 0, 0});
         },
         57 + 1},
        {"the field hidden", [&] { field_->SetActive(false); }, 0},
        {"the field back", [&] { field_->SetActive(true); }, 57},
        {"an object added",
         [&] { scene_->CreateObject("Bale", &mover_->transform()).AddComponent<MeshRenderer>(); }, 1},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(kept.Refresh(*scene_), step.read) << step.what;
        EXPECT_EQ(Kept(kept), Expected(*scene_)) << step.what;
    }
    EXPECT_EQ(kept.instances(), Expected(*scene_).size());
}

// A second reader of the same scene takes the feed over; the first then reads the scene whole again
// rather than miss what the second took.
TEST_F(InstanceChunksTest, AnotherReaderForcesAFullRead) {
    InstanceChunks first, second;
    first.Refresh(*scene_);
    EXPECT_EQ(second.Refresh(*scene_), 61u);
    crops_[0]->transform().setLocalPosition({-30, 0, 0});
    EXPECT_EQ(second.Refresh(*scene_), 1u);
    EXPECT_EQ(first.Refresh(*scene_), 61u);
    EXPECT_EQ(Kept(first), Expected(*scene_));
}

// A renderer's mesh pose is drawn inside its object's pose: a one-part model needs no child object.
TEST_F(InstanceChunksTest, AMeshPoseIsDrawnInsideItsObjectsPose) {
    GameObject& crop = *crops_[2];
    crop.transform().setLocalEulerAngles({0, -90, 0});
    MeshRenderer& r = RendererOf(crop);
    r.setMeshOffset({0, 0.55f, 0});
    r.setMeshScale({0.2f, 1.1f, 0.2f});
    InstanceChunks kept;
    kept.Refresh(*scene_);
    const Matrix4x4 want = crop.transform().localToWorldMatrix() * r.meshMatrix();
    bool found = false;
    for (const auto& c : kept.chunks())
        for (size_t i = 0; i < c->count(); ++i) {
            const float* d = c->data.data() + i * kInstanceFloats;
            if (std::abs(d[12] - want.m[12]) > 1e-5f || std::abs(d[14] - want.m[14]) > 1e-5f) continue;
            found = true;
            for (int k = 0; k < 16; ++k) EXPECT_NEAR(d[k], want.m[static_cast<size_t>(k)], 1e-5f) << k;
        }
    EXPECT_TRUE(found);
}

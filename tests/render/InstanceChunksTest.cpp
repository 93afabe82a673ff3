#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/anim/Camera.h"
#include "engine/anim/MeshRenderer.h"
#include "engine/scene/World.h"
#include "render/InstanceChunks.h"
#include "render/SceneGather.h"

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

namespace {

using hayride::render::CameraView;
using hayride::render::ChunkDraw;
using hayride::render::GatherScene;
using hayride::render::InstanceChunk;
using hayride::render::kCropCardPixels;
using hayride::render::kCropInstanceBudget;
using hayride::render::kCropSurfacePixels;
using hayride::render::kWholeChunkDraws;
using hayride::render::kWholeChunkInstances;
using hayride::render::SceneFrame;
using hayride::render::SceneInstances;

using Look = std::tuple<PrimitiveMesh, std::string, bool>;  // mesh, texture, unlit

// What a frame draws of the kept chunks.
struct Drawn {
    std::vector<std::pair<const InstanceChunk*, PrimitiveMesh>> chunks;  // drawn whole, in order
    std::map<Look, std::vector<float>> batches;                          // the instances copied, in order
    std::vector<const InstanceChunk*> surfaces;                          // tiles drawn as their far surface
    std::vector<float> shadows;
    bool operator==(const Drawn&) const = default;
};

// What walking every kept chunk, and testing every instance of those in view against every plane,
// would draw: the gather must agree with it, whatever it leaves unvisited. Chunks that are not crops
// in the order kept; crop tiles nearest first, each in its form by its nearest point's size on screen
// and the crops drawn one by one before it; large chunks drawn whole while the frame has whole draws
// to spare.
Drawn Everything(const InstanceChunks& kept, const CameraView& cam) {
    Drawn d;
    // The instances of c in view, in the form mesh; how many.
    size_t whole = 0;  // opaque chunks drawn whole
    auto add = [&](const InstanceChunk& c, PrimitiveMesh mesh) {
        if (c.transparent || (c.count() >= kWholeChunkInstances && whole < kWholeChunkDraws)) {
            d.chunks.push_back({&c, mesh});
            whole += c.transparent ? 0 : 1;
            return c.count();
        }
        size_t n = 0;
        for (size_t i = 0; i < c.count(); ++i) {
            const float* m = c.data.data() + i * kInstanceFloats;
            if (!cam.SphereVisible({m[12], m[13], m[14]}, c.reach)) continue;
            std::vector<float>& b = d.batches[{mesh, c.texture, c.unlit}];
            b.insert(b.end(), m, m + kInstanceFloats);
            ++n;
        }
        return n;
    };
    std::vector<std::tuple<float, uint32_t, const InstanceChunk*>> crops;
    for (uint32_t index = 0; index < kept.chunks().size(); ++index) {
        const InstanceChunk& c = *kept.chunks()[index];
        if (c.count() == 0) continue;
        if (cam.SphereVisible(c.centre, c.radius + 1.5f))
            d.shadows.insert(d.shadows.end(), c.shadows.begin(), c.shadows.end());
        if (!cam.SphereVisible(c.centre, c.radius)) continue;
        if (c.mesh != PrimitiveMesh::Crop) {
            add(c, c.mesh);
            continue;
        }
        float nearest = std::max(0.0f, (c.centre - cam.position).magnitude() - c.radius);
        if (nearest <= cam.fogEnd()) crops.emplace_back(nearest, index, &c);
    }
    std::sort(crops.begin(), crops.end());
    size_t one = 0;  // crops drawn one by one
    for (auto [nearest, index, c] : crops) {
        const float pixels = cam.PixelsPerMetre(nearest);
        if (!c->transparent && (pixels < kCropSurfacePixels || one >= kCropInstanceBudget))
            d.surfaces.push_back(c);
        else
            one += add(*c, nearest > cam.fogStart() || pixels < kCropCardPixels ? PrimitiveMesh::CropFar
                                                                                : PrimitiveMesh::Crop);
    }
    return d;
}

Drawn Gathered(const SceneFrame& frame) {
    Drawn d;
    for (const ChunkDraw& c : frame.chunks) d.chunks.push_back({c.chunk, c.mesh});
    for (const auto& b : frame.batches)
        if (b.count()) d.batches[{b.mesh, b.texture, b.unlit}] = b.data;
    d.surfaces.assign(frame.surfaces.begin(), frame.surfaces.end());
    d.shadows = frame.shadows;
    return d;
}

// A field of crops over many tiles, boxes at several heights and sizes (some see-through, some casting
// shadows), and a camera looking at them from all over.
class GatherViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene_ = &world_.AddScene(std::make_unique<Scene>("field"));
        camera_ = &scene_->CreateObject("Camera").AddComponent<Camera>();
        field_ = &scene_->CreateObject("Field");
        for (int i = 0; i < 1600; ++i) {
            GameObject& crop = scene_->CreateObject("Crop", &field_->transform());
            crop.transform().setLocalPosition(
                {static_cast<float>(i % 40) * 1.3f - 26, 0, static_cast<float>(i / 40) * 1.3f - 26});
            auto& r = crop.AddComponent<MeshRenderer>();
            r.mesh = PrimitiveMesh::Crop;
            r.setMeshOffset({0, 0.55f, 0});
            r.setMeshScale({0.2f, 1.1f, 0.2f});
        }
        // A few to a tile, at different heights: chunks of every width up to several tiles.
        for (int i = 0; i < 300; ++i) {
            GameObject& box = scene_->CreateObject("Box");
            box.transform().setPosition(
                {Uniform(-30, 30), Uniform(-1, 1) < 0 ? 0.5f : Uniform(0, 12), Uniform(-30, 30)});
            box.transform().setLocalScale(Vector3::one() * Uniform(0.2f, 3));
            box.transform().setEulerAngles({0, Uniform(0, 360), 0});
            auto& r = box.AddComponent<MeshRenderer>();
            r.castShadows = i % 3 == 0;
            r.material().color = {0.5f, 0.5f, 0.5f, i % 7 == 0 ? 0.5f : 1.0f};
            boxes_.push_back(&box);
        }
    }

    float Uniform(float lo, float hi) {
        next_ = next_ * 6364136223846793005ull + 1442695040888963407ull;
        return lo + (hi - lo) * static_cast<float>(next_ >> 40) / static_cast<float>(1 << 24);
    }

    // Gathers the view as it was, views from all over (near and far, steep and level, wide and narrow,
    // portrait and landscape), and a sweep looking straight down that takes every chunk across the
    // view's edges, and compares each with a walk of every chunk.
    void ExpectEveryViewAgrees(const char* what) {
        for (int v = -1; v < 700; ++v) {
            Transform& t = camera_->transform();
            if (v >= 0 && v < 300) {
                t.setPosition({static_cast<float>(v) * 0.5f - 75, 20, 0});
                t.setEulerAngles({90, 0, 0});
                camera_->fieldOfView = 50;
                camera_->farClipPlane = 1000;
            } else if (v >= 300) {
                t.setPosition({Uniform(-80, 80), Uniform(0.5f, 45), Uniform(-80, 80)});
                t.setEulerAngles({Uniform(-20, 90), Uniform(0, 360), Uniform(-10, 10)});
                camera_->fieldOfView = Uniform(25, 90);
                camera_->farClipPlane = v % 4 == 3 ? Uniform(20, 200) : 1000;
            }
            if (v >= 0) portrait_ = v % 2 == 0;
            const bool portrait = portrait_;
            GatherScene(world_, portrait ? 540 : 960, portrait ? 960 : 540, frame_, kept_, dropped_);
            if (kept_.size() != 1) {
                ADD_FAILURE() << "one scene, one cache";
                return;
            }
            EXPECT_TRUE(Gathered(frame_) == Everything(*kept_[0].chunks, frame_.camera))
                << what << ", view " << v;
            size_t drawn = 0;
            for (const ChunkDraw& c : frame_.chunks) drawn += c.chunk->count();
            for (const auto& b : frame_.batches) drawn += b.count();
            for (const InstanceChunk* c : frame_.surfaces) drawn += c->count();
            EXPECT_EQ(drawn + frame_.culled, frame_.meshRenderers) << what << ", view " << v;
        }
    }

    World world_;
    Scene* scene_ = nullptr;
    Camera* camera_ = nullptr;
    GameObject* field_ = nullptr;
    std::vector<GameObject*> boxes_;
    uint64_t next_ = 1;
    bool portrait_ = true;
    SceneFrame frame_;
    std::vector<SceneInstances> kept_, dropped_;
};

}  // namespace

// Looking only at the chunks near the view, and testing only the view's planes a chunk crosses, draws
// what a walk of every chunk would, as the scene changes under the tile index.
TEST_F(GatherViewTest, DrawsWhatAWalkOfEveryChunkWould) {
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"the scene as built", [] {}},
        {"objects moved into tiles of their own",
         [&] {
             for (int i = 0; i < 10; ++i)
                 boxes_[static_cast<size_t>(i)]->transform().setPosition({150.0f + 20 * i, 3, -150});
         }},
        {"an object grown wider than a tile",
         [&] {
             boxes_[20]->transform().setPosition({-70, 0.5f, 70});  // a tile of its own
             boxes_[20]->transform().setLocalScale({40, 1, 40});
         }},
        {"and back",
         [&] {
             boxes_[20]->transform().setLocalScale({1, 1, 1});
         }},
        {"the field lifted",
         [&] {
             field_->transform().setPosition({0, 9, 0});
         }},
        {"crops recoloured",
         [&] {
             for (int i = 0; i < 1600; i += 7)
                 field_->transform()
                     .GetChild(i)
                     ->gameObject()
                     .GetComponent<MeshRenderer>()
                     ->material()
                     .color = {1, 0, 0, 1};
         }},
        {"crops cut",
         [&] {
             for (int i = 0; i < 1600; i += 3) field_->transform().GetChild(i)->gameObject().SetActive(false);
         }},
        {"an object sent very far",
         [&] {
             boxes_[30]->transform().setPosition({1e6f, 0, -1e6f});
         }},
    };
    for (const Step& step : steps) {
        step.change();
        ExpectEveryViewAgrees(step.what);
    }
}

// Looking down on a corner of a large field, a frame looks at the chunks under the view, not at all of
// them.
TEST_F(GatherViewTest, LooksOnlyAtTheChunksNearTheView) {
    GameObject& large = scene_->CreateObject("Large field");
    for (int i = 0; i < 10000; ++i) {
        GameObject& crop = scene_->CreateObject("Crop", &large.transform());
        crop.transform().setLocalPosition(
            {static_cast<float>(i % 100) * 1.5f + 100, 0, static_cast<float>(i / 100) * 1.5f + 100});
        crop.AddComponent<MeshRenderer>().mesh = PrimitiveMesh::Crop;
    }
    camera_->transform().setPosition({110, 22, 100});
    camera_->transform().setEulerAngles({58, 90, 0});
    GatherScene(world_, 540, 960, frame_, kept_, dropped_);
    EXPECT_FALSE(frame_.chunks.empty() && frame_.batches.empty());
    EXPECT_LT(frame_.near.size() * 4, kept_[0].chunks->chunks().size());
}

// Chunks a view sees by the edge of their bounds alone, each in a scene of its own: a camera looking
// straight down takes them across the view's edges in small steps. Each sits at the low edge of its
// tile, where the tiles under the view are cut off, and reaches past it by its height or size.
TEST(GatherEdgeTest, DrawsChunksSeenByTheEdgeOfTheirBounds) {
    struct Box {
        Vector3 at;
        float size = 1;
        bool shadow = false;
    };
    struct Case {
        const char* what;
        std::vector<Box> boxes;
    };
    const Case cases[] = {
        {"shadows reaching into view", {{{12.1f, 0, 0.1f}, 1, true}, {{12.2f, 7, 5.9f}, 1, true}}},
        {"a chunk wider than a tile", {{{12.1f, 0, 0.1f}, 8}, {{12.2f, 14, 5.9f}}}},
        {"a chunk lower than the others", {{{-100, 3, 3}}, {{12.1f, -40, 3}}}},
    };
    for (const Case& c : cases) {
        World world;
        Scene& scene = world.AddScene(std::make_unique<Scene>("edges"));
        Camera& camera = scene.CreateObject("Camera").AddComponent<Camera>();
        camera.fieldOfView = 50;
        // Two wide ones far apart spread the tile index beyond the view.
        std::vector<Box> boxes = {{{-150, 0, -150}, 60}, {{150, 0, 150}, 60}};
        boxes.insert(boxes.end(), c.boxes.begin(), c.boxes.end());
        for (const Box& b : boxes) {
            GameObject& go = scene.CreateObject("Box");
            go.transform().setPosition(b.at);
            go.transform().setLocalScale(Vector3::one() * b.size);
            go.AddComponent<MeshRenderer>().castShadows = b.shadow;
        }
        SceneFrame frame;
        std::vector<SceneInstances> kept, dropped;
        for (int step = 0; step < 800; ++step) {
            camera.transform().setPosition({static_cast<float>(step) * 0.05f - 20, 20, 3});
            camera.transform().setEulerAngles({90, 0, 0});
            GatherScene(world, 540, 960, frame, kept, dropped);
            ASSERT_EQ(kept.size(), 1u);
            ASSERT_TRUE(Gathered(frame) == Everything(*kept[0].chunks, frame.camera))
                << c.what << ", step " << step;
        }
    }
}

// A scene switched for another: its kept instances are handed back, and the next frame draws the other.
TEST(GatherEdgeTest, ASceneSwitchedOutIsHandedBack) {
    auto build = [](float offset) {
        auto scene = std::make_unique<Scene>("boxes");
        GameObject& camera = scene->CreateObject("Camera");
        camera.AddComponent<Camera>();
        camera.transform().setPosition({0, 20, 0});
        camera.transform().setEulerAngles({90, 0, 0});
        for (int i = 0; i < 900; ++i) {
            GameObject& box = scene->CreateObject("Box");
            box.transform().setPosition(
                {static_cast<float>(i % 30) * 2 - 30 + offset, 0.5f, static_cast<float>(i / 30) * 2 - 30});
            box.AddComponent<MeshRenderer>();
        }
        return scene;
    };
    World world;
    world.AddScene(build(0));
    SceneFrame frame;
    std::vector<SceneInstances> kept, dropped;
    GatherScene(world, 540, 960, frame, kept, dropped);
    ASSERT_FALSE(frame.batches.empty()) << "the boxes in view are copied into their look's batch";
    world.LoadSceneAtEndOfFrame([&] { return build(1); });
    world.Tick(0.02f);
    GatherScene(world, 540, 960, frame, kept, dropped);
    EXPECT_EQ(dropped.size(), 1u);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(Gathered(frame) == Everything(*kept[0].chunks, frame.camera));
}

// Real frames drawn offscreen through EGL surfaceless (Mesa's software renderer in CI): the first
// level's picture, the draw-call count of a large field, and the tutorial's shot, the crop arrow,
// the store and the leaderboard, also at a phone's portrait size.

#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <set>

#include "apps/common/AppSetup.h"
#include "apps/common/AssetRoot.h"
#include "engine/anim/Environment.h"
#include "engine/anim/MeshRenderer.h"
#include "engine/assets/SceneManager.h"
#include "engine/io/DataFolder.h"
#include "engine/io/MemoryPreferences.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/world/StandardSystems.h"
#include "game/field/FieldManager.h"
#include "game/field/Harvestable.h"
#include "game/flow/GameplayManager.h"
#include "game/leaderboard/LeaderboardUI.h"
#include "game/player/HarvestablePointer.h"
#include "game/player/PlayerMovement.h"
#include "game/settings/ToggleableUI.h"
#include "game/store/StoreUI.h"
#include "game/tutorial/TutorialPart.h"
#include "platform/headless/OffscreenContext.h"
#include "platform/headless/PngWriter.h"
#include "render/CameraView.h"
#include "render/InstanceChunks.h"
#include "render/Renderer.h"
#include "render/SceneGather.h"

namespace hayride::render {
namespace {

struct Rgb {
    float r, g, b;
};

class LevelFrameTest : public ::testing::Test {
protected:
    // The picture's size in pixels: a 9:16 window, or a phone's portrait screen for PhoneFrameTest.
    int width_ = 540, height_ = 960;

    void SetUp() override {
        std::string error;
        context_ = platform::OffscreenContext::Create(width_, height_, error);
        if (!context_) GTEST_SKIP() << "no offscreen GL context: " << error;
        ASSERT_TRUE(renderer_.Initialize(error)) << error;
        app::RegisterAllTypes();
        dataDir_ = std::filesystem::temp_directory_path() / ("hayride-render-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dataDir_);
        world_ = std::make_unique<engine::World>(engine::StandardSystems());
        world_->screen().Set(width_, height_);
        world_->services().dataFolder = dataDir_.string();
    }
    void TearDown() override {
        world_.reset();
        if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_);
    }

    void LoadLevel1() {
        auto build = engine::BuildList::Load(hayride::app::FindAssetRoot().assets);
        ASSERT_TRUE(build) << build.error().message;
        auto& manager = world_->system<engine::SceneManager>();
        manager.SetBuildList(*build);
        ASSERT_NE(manager.LoadSceneNow(1), nullptr);
        for (int i = 0; i < 30; ++i) world_->Tick(1.0f / 60.0f);
    }

    std::vector<uint8_t> Draw(RenderStats* stats = nullptr) {
        RenderStats s = renderer_.Render(*world_, width_, height_);
        if (stats) *stats = s;
        return context_->ReadPixels();
    }
    // The pixel at screen coordinates (origin bottom-left) of a picture stored top-down.
    Rgb At(const std::vector<uint8_t>& px, int x, int y) const {
        size_t i = (static_cast<size_t>(height_ - 1 - y) * width_ + static_cast<size_t>(x)) * 4;
        return {px[i] / 255.0f, px[i + 1] / 255.0f, px[i + 2] / 255.0f};
    }
    // The mean colour of a square patch around (x, y).
    Rgb Patch(const std::vector<uint8_t>& px, int x, int y, int half) {
        Rgb sum{0, 0, 0};
        int n = 0;
        for (int dy = -half; dy <= half; ++dy)
            for (int dx = -half; dx <= half; ++dx) {
                int sx = std::clamp(x + dx, 0, width_ - 1), sy = std::clamp(y + dy, 0, height_ - 1);
                Rgb c = At(px, sx, sy);
                sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
                ++n;
            }
        return {sum.r / n, sum.g / n, sum.b / n};
    }
    // Distance between colours by hue and saturation, not brightness: lighting scales colours.
    static float ChromaDistance(Rgb a, engine::Color b) {
        float sa = a.r + a.g + a.b + 1e-4f, sb = b.r + b.g + b.b + 1e-4f;
        float dr = a.r / sa - b.r / sb, dg = a.g / sa - b.g / sb, db = a.b / sa - b.b / sb;
        return dr * dr + dg * dg + db * db;
    }
    void Save(const std::vector<uint8_t>& px, const std::string& name) {
        std::filesystem::create_directories(HAYRIDE_TEST_OUTPUT_DIR);
        std::string path = std::string(HAYRIDE_TEST_OUTPUT_DIR) + "/" + name;
        EXPECT_TRUE(platform::WritePng(path, width_, height_, px)) << path;
        std::printf("picture: %s\n", path.c_str());
    }
    template <class F>
    engine::GameObject* FindObject(F&& match) {
        engine::GameObject* found = nullptr;
        for (auto& s : world_->scenes())
            s->ForEachObject([&](engine::GameObject& go) {
                if (match(go)) found = &go;
                return found == nullptr;
            });
        return found;
    }
    engine::MeshRenderer& RendererNamed(const std::string& name) {
        engine::GameObject* go = FindObject([&](engine::GameObject& g) {
            return g.name() == name && g.GetComponent<engine::MeshRenderer>() != nullptr;
        });
        EXPECT_NE(go, nullptr) << name;
        return *go->GetComponent<engine::MeshRenderer>();
    }
    // Where a world point lands on the screen, in pixels.
    engine::Vector2 Project(const CameraView& view, engine::Vector3 p) {
        engine::Vector3 ndc = view.viewProjection.MultiplyPoint(p);
        return {(ndc.x * 0.5f + 0.5f) * width_, (ndc.y * 0.5f + 0.5f) * height_};
    }

    // Many colours in a region (screen pixels, origin bottom-left): something is drawn there.
    size_t ColoursIn(const std::vector<uint8_t>& px, int x0, int y0, int x1, int y1) {
        std::set<uint32_t> colours;
        for (int y = std::max(0, y0); y < std::min(height_, y1); y += 3)
            for (int x = std::max(0, x0); x < std::min(width_, x1); x += 3) {
                size_t i = (static_cast<size_t>(height_ - 1 - y) * width_ + static_cast<size_t>(x)) * 4;
                colours.insert((uint32_t{px[i]} << 16) | (uint32_t{px[i + 1]} << 8) | px[i + 2]);
            }
        return colours.size();
    }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) world_->Tick(1.0f / 60.0f);
    }

    // The vehicle in the first tutorial part: the shot of the selling station plays.
    void EnterFirstTutorialPart() {
        auto* first = FindObject([](engine::GameObject& g) { return g.name() == "Part Crops"; });
        ASSERT_NE(first, nullptr);
        world_->FindObjectOfType<PlayerMovement>()->transform().setPosition(first->transform().position());
        Run(1.0f);
        auto* sell = FindObject([](engine::GameObject& g) { return g.name() == "Part Sell"; });
        ASSERT_NE(sell, nullptr);
        ASSERT_TRUE(sell->GetComponent<TutorialPart>()->tutorialCamera->activeSelf());
    }
    // Level 1 in its first tutorial part, drawn and saved as file: a picture, not a blank.
    void DrawTutorialShot(const std::string& file) {
        LoadLevel1();
        EnterFirstTutorialPart();
        std::vector<uint8_t> px = Draw();
        Save(px, file);
        EXPECT_GT(ColoursIn(px, 0, 0, width_, height_), 200u);
    }
    // All but a few crops sold: the vehicle's crop arrow shows.
    void LeaveAFewCrops() {
        auto* field = world_->FindObjectOfType<FieldManager>();
        ASSERT_NE(field, nullptr);
        engine::Transform& crops = *field->harvestablesParent;
        for (int i = 0; i < crops.childCount() - 5; ++i) {
            auto* h = crops.GetChild(i)->gameObject().GetComponent<Harvestable>();
            h->gameObject().SetActive(false);
            field->SaveHarvestable(*h);
        }
        Run(0.5f);
        auto* pointer = world_->FindObjectOfType<HarvestablePointer>();
        ASSERT_NE(pointer, nullptr);
        ASSERT_TRUE(pointer->pointer->activeSelf());
    }
    // The store screen opened from its HUD button.
    void OpenStore() {
        auto* store = world_->FindObjectOfType<StoreUI>(true);
        ASSERT_NE(store, nullptr);
        store->gameObject().GetComponent<ToggleableUI>()->Toggle(true);
        Run(1.0f);
    }
    // The level completed and the leaderboard's climb done.
    void CompleteWithLeaderboard() {
        auto* gameplay = world_->FindObjectOfType<GameplayManager>();
        ASSERT_NE(gameplay, nullptr);
        gameplay->StartGame();
        gameplay->CompleteGame();
        Run(8);
        auto* board = world_->FindObjectOfType<LeaderboardUI>();
        ASSERT_NE(board, nullptr);
        ASSERT_NE(board->playerScoreRow(), nullptr);
    }
    // Colours inside a UI object's screen rectangle.
    size_t ColoursInRect(const std::vector<uint8_t>& px, engine::Transform& t) {
        auto* rect = dynamic_cast<engine::RectTransform*>(&t);
        EXPECT_NE(rect, nullptr);
        if (!rect) return 0;
        engine::Vector2 c[4];
        rect->GetScreenCorners(c);
        return ColoursIn(px, static_cast<int>(c[0].x), static_cast<int>(c[0].y), static_cast<int>(c[2].x),
                         static_cast<int>(c[2].y));
    }

    // A long field seen along from near the ground, as a level's camera sees it while it turns: 45 x
    // 134 crops of level 1's look and spacing over x in [-10, 10] and z in [20, 80] on a soil plane,
    // with the crops of a lane along its middle from 45 m on (to cut) in lane.
    static constexpr engine::Color kWheat{0.96f, 0.78f, 0.26f, 1}, kSoil{0.45f, 0.3f, 0.2f, 1};
    static std::unique_ptr<engine::Scene> FarField(std::vector<engine::GameObject*>& lane) {
        auto scene = std::make_unique<engine::Scene>("Far field");
        engine::GameObject& cam = scene->CreateObject("Camera");
        cam.transform().setPosition({0, 6, -20});
        cam.transform().setEulerAngles({12, 0, 0});
        cam.AddComponent<engine::Camera>();
        // No fog this near, which would turn both colours toward the sky's.
        auto& environment = scene->CreateObject("Environment").AddComponent<engine::Environment>();
        environment.fogStart = 300;
        environment.fogEnd = 400;
        engine::GameObject& ground = scene->CreateObject("Soil");
        ground.transform().setPosition({0, 0, 50});
        ground.transform().setLocalScale({24, 1, 64});
        auto& plane = ground.AddComponent<engine::MeshRenderer>();
        plane.mesh = engine::PrimitiveMesh::Plane;
        plane.material().color = kSoil;
        for (int row = 0; row < 134; ++row)
            for (int column = 0; column < 45; ++column) {
                engine::GameObject& crop = scene->CreateObject("Crop");
                const float x = -9.9f + 0.45f * static_cast<float>(column),
                            z = 20 + 0.45f * static_cast<float>(row);
                crop.transform().setPosition({x, 0, z});
                auto& r = crop.AddComponent<engine::MeshRenderer>();
                r.mesh = engine::PrimitiveMesh::Crop;
                r.setMeshOffset({0, 0.55f, 0});
                r.setMeshScale({0.2f, 1.1f, 0.2f});
                r.material().color = kWheat;
                r.material().accentColor = {0.79f, 0.6f, 0.18f, 1};
                if (std::fabs(x) < 1.2f && z > 45) lane.push_back(&crop);
            }
        return scene;
    }
    // The share of pixels of which a channel differs by more than two steps between a and b.
    static double Differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        size_t differ = 0;
        for (size_t i = 0; i + 3 < std::min(a.size(), b.size()); i += 4)
            for (size_t k = 0; k < 3; ++k)
                if (std::abs(int{a[i + k]} - int{b[i + k]}) > 2) {
                    ++differ;
                    break;
                }
        return static_cast<double>(differ) / static_cast<double>(a.size() / 4);
    }

    std::unique_ptr<platform::OffscreenContext> context_;
    Renderer renderer_;
    std::unique_ptr<engine::World> world_;
    std::filesystem::path dataDir_;
};

TEST_F(LevelFrameTest, FirstLevelShowsTheFieldAndTheStartLabel) {
    LoadLevel1();
    RenderStats stats;
    std::vector<uint8_t> px = Draw(&stats);
    Save(px, "level1.png");

    // Not blank: many colours, and far from all sky.
    std::set<uint32_t> colours;
    for (size_t i = 0; i < px.size(); i += 4 * 7)
        colours.insert((uint32_t{px[i]} << 16) | (uint32_t{px[i + 1]} << 8) | px[i + 2]);
    EXPECT_GT(colours.size(), 200u);
    EXPECT_GT(stats.instances, 100u);
    EXPECT_GT(stats.uiQuads, 10u);

    // The field's soil where the field is: its centre projected through the main camera is closer in
    // hue to the soil than to the grass around it.
    const engine::MeshRenderer& soil = RendererNamed("Soil");
    const engine::MeshRenderer& grass = RendererNamed("Grass");
    CameraView view = CameraView::From(engine::Camera::main(*world_), width_, height_);
    engine::Vector2 at = Project(view, soil.transform().position());
    ASSERT_TRUE(at.x >= 0 && at.x < width_ && at.y >= 0 && at.y < height_) << at.x << ", " << at.y;
    Rgb field = Patch(px, static_cast<int>(at.x), static_cast<int>(at.y), 6);
    EXPECT_LT(ChromaDistance(field, soil.material().color), ChromaDistance(field, grass.material().color));
    // And grass below the vehicle, near the bottom of the screen, away from the HUD.
    Rgb lawn = Patch(px, width_ / 2, 40, 6);
    EXPECT_LT(ChromaDistance(lawn, grass.material().color), ChromaDistance(lawn, soil.material().color));

    // The label's text: drawing it changes pixels inside its rectangle (a few pixels of outline
    // aside) and none outside.
    engine::GameObject* label = FindObject([](engine::GameObject& g) {
        auto* t = g.GetComponent<engine::Text>();
        return t && t->text == "Tap to start";
    });
    ASSERT_NE(label, nullptr);
    auto* text = label->GetComponent<engine::Text>();
    engine::Vector2 c[4];
    text->rectTransform()->GetScreenCorners(c);
    engine::Color kept = text->color;
    text->color.a = 0;
    std::vector<uint8_t> without = Draw();
    text->color = kept;
    const float margin = 4;
    int inside = 0, outside = 0;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            size_t i = (static_cast<size_t>(height_ - 1 - y) * width_ + static_cast<size_t>(x)) * 4;
            int diff = std::abs(px[i] - without[i]) + std::abs(px[i + 1] - without[i + 1]) +
                       std::abs(px[i + 2] - without[i + 2]);
            if (diff < 24) continue;
            bool in =
                x >= c[0].x - margin && x <= c[2].x + margin && y >= c[0].y - margin && y <= c[2].y + margin;
            (in ? inside : outside)++;
        }
    EXPECT_GT(inside, 500) << "the label's text is not drawn";
    EXPECT_EQ(outside, 0) << "text pixels outside the label's rectangle";
}

// The ground seen from above hides what lies beneath it, which is left out of the frame; once the view
// reaches past the ground's edge, what lies beneath shows there again; and the fog still shows where the
// view reaches into it over the ground.
TEST_F(LevelFrameTest, TheGroundLeavesOutOnlyWhatItHides) {
    engine::Scene& scene = world_->AddScene(std::make_unique<engine::Scene>("Ground"));
    engine::GameObject& cam = scene.CreateObject("Camera");
    cam.transform().setPosition({0, 20, -12});
    cam.transform().setEulerAngles({60, 0, 0});
    auto& camera = cam.AddComponent<engine::Camera>();
    auto add = [&](const char* name, engine::PrimitiveMesh mesh, engine::Vector3 at, engine::Vector3 scale,
                   engine::Color colour) -> engine::Transform& {
        engine::GameObject& go = scene.CreateObject(name);
        go.transform().setPosition(at);
        go.transform().setLocalScale(scale);
        auto& r = go.AddComponent<engine::MeshRenderer>();
        r.mesh = mesh;
        r.material().color = colour;
        return go.transform();
    };
    const engine::Color green{0.3f, 0.8f, 0.2f, 1}, blue{0.1f, 0.3f, 0.9f, 1}, red{0.9f, 0.1f, 0.1f, 1};
    engine::Transform& ground = add("Ground", engine::PrimitiveMesh::Plane, {0, 0, 0}, {300, 1, 300}, green);
    add("Under", engine::PrimitiveMesh::Box, {0, -0.5f, 0}, {400, 0.6f, 400}, blue);
    add("Post", engine::PrimitiveMesh::Box, {0, 0.5f, 0}, {1, 1, 1}, red);
    auto at = [&](const std::vector<uint8_t>& px, engine::Vector3 p) {
        engine::Vector2 s = Project(CameraView::From(&camera, width_, height_), p);
        return Patch(px, static_cast<int>(s.x), static_cast<int>(s.y), 2);
    };
    auto closest = [](Rgb c, std::initializer_list<engine::Color> others, engine::Color to) {
        for (engine::Color o : others)
            if (ChromaDistance(c, o) <= ChromaDistance(c, to)) return false;
        return true;
    };

    // Covered: the box beneath is not submitted; the post on the ground is, and shows.
    RenderStats covered;
    std::vector<uint8_t> px = Draw(&covered);
    EXPECT_EQ(covered.instances, 2u);
    EXPECT_TRUE(closest(at(px, {0, 1, 0}), {green, blue}, red));
    for (int corner = 0; corner < 4; ++corner)
        EXPECT_TRUE(closest(Patch(px, (corner & 1) ? width_ - 4 : 3, (corner & 2) ? height_ - 4 : 3, 2),
                            {blue, red}, green))
            << "corner " << corner;

    // A ground (still wide) whose far edge is in view: the box shows past that edge, the ground within.
    ground.setLocalScale({30, 1, 30});
    RenderStats open;
    px = Draw(&open);
    EXPECT_EQ(open.instances, 3u);
    EXPECT_TRUE(closest(at(px, {0, 0, -2}), {blue, red}, green));
    EXPECT_TRUE(closest(at(px, {0, 0, 19}), {green, red}, blue));

    // Covered, looking out over the ground far into the fog: the top of the picture is nearly the sky's.
    ground.setLocalScale({3000, 1, 3000});
    cam.transform().setEulerAngles({40, 0, 0});
    px = Draw();
    EXPECT_TRUE(closest(Patch(px, width_ / 2, height_ - 3, 2), {green}, camera.backgroundColor));
    EXPECT_TRUE(closest(Patch(px, width_ / 2, 3, 2), {camera.backgroundColor}, green));
}

// Ten thousand crops of one look over a field cost about the draw calls of four hundred over the same
// field: one instanced draw per mesh and material, whatever the count and however many tiles of the
// ground they span, and at most a few tiles dense enough to be drawn whole.
TEST_F(LevelFrameTest, DrawCallsDoNotGrowWithTheNumberOfCrops) {
    engine::Scene& scene = world_->AddScene(std::make_unique<engine::Scene>("Crops"));
    engine::GameObject& cam = scene.CreateObject("Camera");
    cam.transform().setPosition({0, 85, -85});  // the whole field in view
    cam.transform().setEulerAngles({45, 0, 0});
    cam.AddComponent<engine::Camera>();
    engine::GameObject& field = scene.CreateObject("Field");
    // count crops in rows of perRow at spacing, the first at (-25, -25).
    auto plant = [&](int count, int perRow, float spacing) {
        for (int i = 0; i < count; ++i) {
            engine::GameObject& crop = scene.CreateObject("Crop", &field.transform());
            crop.transform().setLocalPosition({static_cast<float>(i % perRow) * spacing - 25, 0.3f,
                                               static_cast<float>(i / perRow) * spacing - 25});
            crop.transform().setLocalScale({0.2f, 0.6f, 0.2f});
            for (auto mesh : {engine::PrimitiveMesh::Cylinder, engine::PrimitiveMesh::Sphere}) {
                engine::GameObject& part = scene.CreateObject("Part", &crop.transform());
                auto& r = part.AddComponent<engine::MeshRenderer>();
                r.mesh = mesh;
                r.castShadows = true;
                r.material().color = {0.9f, 0.75f, 0.2f, 1};
            }
        }
    };
    plant(400, 20, 49.5f / 19);  // at least one in each tile
    RenderStats few;
    Draw(&few);
    plant(9600, 96, 0.5f);
    RenderStats many;
    Save(Draw(&many), "crops-10000.png");
    EXPECT_EQ(many.meshRenderers, 20000u);
    EXPECT_GT(many.instances, 10000u);
    // Two meshes, the shadows, and no UI; of the dense tiles, a few drawn whole from their buffers.
    EXPECT_EQ(few.drawCalls, 3);
    EXPECT_LE(many.drawCalls, few.drawCalls + static_cast<int>(kWholeChunkDraws));
}

// A distant crop is drawn as a card cut to the crop's outline; seen as the game's camera sees a field,
// the cards cover about the pixels the round crops cover, in about their colour, whichever way each
// crop is turned: for every crop look, at the size and in the colours a level gives it.
TEST_F(LevelFrameTest, DistantCropCardsLookLikeTheRoundCrops) {
    const engine::Color sky = engine::Camera().backgroundColor;
    struct Look {
        engine::PrimitiveMesh nearForm, farForm;
        engine::Vector3 offset, scale;
        engine::Color color, accent;
    };
    const Look looks[] = {
        {engine::PrimitiveMesh::Crop,
         engine::PrimitiveMesh::CropFar,
         {0, 0.55f, 0},
         {0.2f, 1.1f, 0.2f},
         {0.96f, 0.78f, 0.26f, 1},
         {0.79f, 0.6f, 0.18f, 1}},
        {engine::PrimitiveMesh::CropDisc,
         engine::PrimitiveMesh::CropDiscFar,
         {0, 0.65f, 0},
         {0.42f, 1.3f, 0.42f},
         {0.98f, 0.8f, 0.12f, 1},
         {0.36f, 0.25f, 0.1f, 1}},
        {engine::PrimitiveMesh::CropGourd,
         engine::PrimitiveMesh::CropGourdFar,
         {0, 0.2f, 0},
         {0.42f, 0.4f, 0.42f},
         {0.95f, 0.5f, 0.1f, 1},
         {0.3f, 0.5f, 0.2f, 1}},
    };
    // A camera over 48 crops of one look, each turned its own way, drawn in one form.
    auto field = [&](const Look& look, engine::PrimitiveMesh mesh) {
        world_ = std::make_unique<engine::World>(engine::StandardSystems());
        world_->screen().Set(width_, height_);
        engine::Scene& scene = world_->AddScene(std::make_unique<engine::Scene>("Crops"));
        engine::GameObject& cam = scene.CreateObject("Camera");
        cam.transform().setPosition({0, 5, -4.5f});  // near enough that the round form stays round
        cam.transform().setEulerAngles({50, 0, 0});
        cam.AddComponent<engine::Camera>();
        for (int i = 0; i < 48; ++i) {
            engine::GameObject& crop = scene.CreateObject("Crop");
            crop.transform().setPosition(
                {static_cast<float>(i % 8) * 0.6f - 2.1f, 0, static_cast<float>(i / 8) * 0.7f - 1.5f});
            crop.transform().setEulerAngles({0, static_cast<float>(i) * 37.0f - 90, 0});
            auto& r = crop.AddComponent<engine::MeshRenderer>();
            r.mesh = mesh;
            r.setMeshOffset(look.offset);
            r.setMeshScale(look.scale);
            r.material().color = look.color;
            r.material().accentColor = look.accent;
        }
    };
    // The covered pixels (unlike the sky) and their mean colour.
    auto cover = [&](const std::vector<uint8_t>& px) {
        size_t covered = 0;
        Rgb sum{0, 0, 0};
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                Rgb c = At(px, x, y);
                if (std::fabs(c.r - sky.r) + std::fabs(c.g - sky.g) + std::fabs(c.b - sky.b) < 0.1f) continue;
                ++covered;
                sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
            }
        const float n = static_cast<float>(std::max<size_t>(covered, 1));
        return std::pair{covered, Rgb{sum.r / n, sum.g / n, sum.b / n}};
    };
    for (const Look& look : looks) {
        const std::string name = "crop-" + std::to_string(static_cast<int>(look.nearForm));
        SCOPED_TRACE(name);
        field(look, look.nearForm);
        RenderStats stats;
        std::vector<uint8_t> round = Draw(&stats);
        Save(round, name + "-round.png");
        auto [roundCovered, roundColour] = cover(round);
        ASSERT_EQ(stats.instances, 48u);  // all near enough to stay round
        field(look, look.farForm);
        std::vector<uint8_t> cards = Draw();
        Save(cards, name + "-cards.png");
        auto [cardCovered, cardColour] = cover(cards);
        ASSERT_GT(roundCovered, 2000u);
        EXPECT_NEAR(static_cast<float>(cardCovered) / static_cast<float>(roundCovered), 1.0f, 0.2f);
        EXPECT_NEAR(cardColour.r, roundColour.r, 0.06f);
        EXPECT_NEAR(cardColour.g, roundColour.g, 0.06f);
        EXPECT_NEAR(cardColour.b, roundColour.b, 0.06f);
    }
}

// A long field seen along from near the ground, as a level's camera sees it while it turns: the far
// tiles are their surfaces, which read as the field (the crops' colour where they stand) and show a
// path cut far off as the ground under it; the crops drawn one by one stay within their budget.
TEST_F(LevelFrameTest, TheFarFieldShowsItsCropsAndACutPath) {
    std::vector<engine::GameObject*> lane;
    world_->AddScene(FarField(lane));
    const engine::Color wheat = kWheat, soil = kSoil;
    RenderStats standing;
    std::vector<uint8_t> before = Draw(&standing);
    Save(before, "far-field-standing.png");
    for (engine::GameObject* crop : lane) crop->SetActive(false);
    RenderStats cut;
    std::vector<uint8_t> after = Draw(&cut);
    Save(after, "far-field-cut.png");
    EXPECT_LT(standing.instances, kCropInstanceBudget + 1000) << "the far tiles are one instance each";
    // Points on the lane's floor 40 to 70 m ahead, and on the field 4 m to its side.
    const CameraView view = CameraView::From(engine::Camera::main(*world_), width_, height_);
    for (float z : {60.0f, 75.0f}) {
        SCOPED_TRACE(z);
        engine::Vector2 path = Project(view, {0, 0.01f, z}), side = Project(view, {4, 0.9f, z});
        Rgb wasField = Patch(before, static_cast<int>(path.x), static_cast<int>(path.y), 2);
        Rgb nowPath = Patch(after, static_cast<int>(path.x), static_cast<int>(path.y), 2);
        Rgb stillField = Patch(after, static_cast<int>(side.x), static_cast<int>(side.y), 2);
        EXPECT_LT(ChromaDistance(wasField, wheat), ChromaDistance(wasField, soil))
            << "the field before the cut";
        EXPECT_LT(ChromaDistance(nowPath, soil), ChromaDistance(nowPath, wheat)) << "the cut path";
        EXPECT_LT(ChromaDistance(stillField, wheat), ChromaDistance(stillField, soil)) << "beside the path";
    }
}

// A scene prepared at its load (Renderer::Prepare, as the hosts do) draws its first frame without
// reading a renderer or painting a far mask, and the same picture as a renderer that reads it then;
// a harvest repaints only the tiles it cut, and a scene swapped in is read at its own preparation.
TEST_F(LevelFrameTest, APreparedSceneDrawsItsFramesWithoutReadingItAgain) {
    std::vector<engine::GameObject*> lane;
    world_->AddScene(FarField(lane));
    renderer_.Prepare(*world_);
    RenderStats first;
    std::vector<uint8_t> prepared = Draw(&first);
    EXPECT_EQ(first.rendererReads, 0u);
    EXPECT_EQ(first.masksPainted, 0u);
    EXPECT_LT(first.instances, kCropInstanceBudget + 1000) << "the far tiles are surfaces";

    for (engine::GameObject* crop : lane) crop->SetActive(false);
    RenderStats cut;
    std::vector<uint8_t> harvested = Draw(&cut);
    EXPECT_EQ(cut.rendererReads, 0u) << "crops put away are not read";
    EXPECT_GT(cut.masksPainted, 0u) << "the far tiles the lane crosses";
    EXPECT_LE(cut.masksPainted, 14u) << "the lane crosses 2 columns of tiles in 7 rows";
    {
        // A renderer that has not seen the scene reads it in its first frame and draws the same.
        Renderer fresh;
        std::string error;
        ASSERT_TRUE(fresh.Initialize(error)) << error;
        RenderStats read = fresh.Render(*world_, width_, height_);
        EXPECT_EQ(read.rendererReads, 45u * 134 - lane.size() + 1) << "the standing crops and the soil";
        EXPECT_GT(read.masksPainted, 0u);
        EXPECT_LT(Differing(context_->ReadPixels(), harvested), 0.001);
    }

    // A new level: the scenes replaced at the end of a frame, prepared (as the hosts do on its
    // activation) before its first frame.
    std::vector<engine::GameObject*> nextLane;
    world_->LoadSceneAtEndOfFrame([&] { return FarField(nextLane); });
    world_->Tick(1.0f / 60.0f);
    renderer_.Prepare(*world_);
    RenderStats next;
    std::vector<uint8_t> swapped = Draw(&next);
    EXPECT_EQ(next.rendererReads, 0u);
    EXPECT_EQ(next.masksPainted, 0u);
    EXPECT_LT(Differing(swapped, prepared), 0.001) << "the new field standing, as the first was";
}

// The completion screen with the leaderboard after the player's climb: the rows, their flags and the
// player's row are drawn inside the scroll view.
TEST_F(LevelFrameTest, CompletionShowsTheLeaderboard) {
    LoadLevel1();
    CompleteWithLeaderboard();
    std::vector<uint8_t> px = Draw();
    Save(px, "leaderboard.png");
    EXPECT_GT(ColoursInRect(px, world_->FindObjectOfType<LeaderboardUI>()->scrollRect->transform()), 60u);
}

// The tutorial's camera shot of the selling station, after the first part, with the vehicle's arrow.
TEST_F(LevelFrameTest, TheTutorialShotShowsTheNextPart) {
    DrawTutorialShot("tutorial-shot.png");
}

// The same pictures on a phone held upright (390 x 844 points), where the view is narrowest.
class PhoneFrameTest : public LevelFrameTest {
protected:
    PhoneFrameTest() {
        width_ = 390;
        height_ = 844;
    }
};

TEST_F(PhoneFrameTest, TheTutorialShotFramesTheStationAndItsMarker) {
    DrawTutorialShot("phone-tutorial-shot.png");
    // The marker, the shed's sign and its floor all land inside the picture, clear of its edges.
    CameraView view = CameraView::From(engine::Camera::main(*world_), width_, height_);
    for (const char* name : {"Pointer", "Sign", "Floor"}) {
        engine::GameObject* part = FindObject([](engine::GameObject& g) { return g.name() == "Part Sell"; });
        engine::GameObject* station =
            FindObject([](engine::GameObject& g) { return g.name() == "Selling Station"; });
        ASSERT_TRUE(part && station);
        engine::Transform* root = std::string(name) == "Pointer" ? &part->transform() : &station->transform();
        engine::GameObject* found = nullptr;
        std::vector<engine::MeshRenderer*> renderers;
        root->gameObject().GetComponentsInChildren<engine::MeshRenderer>(renderers, true);
        for (auto* r : renderers)
            if (r->gameObject().name() == name) found = &r->gameObject();
        ASSERT_NE(found, nullptr) << name;
        engine::Vector2 at = Project(view, found->transform().position());
        EXPECT_TRUE(at.x > 0.05f * width_ && at.x < 0.95f * width_ && at.y > 0.05f * height_ &&
                    at.y < 0.85f * height_)  // under the HUD's top badges
            << name << " at " << at.x << ", " << at.y;
    }
}

TEST_F(PhoneFrameTest, TheCropArrowShowsOnTheVehicle) {
    LoadLevel1();
    LeaveAFewCrops();
    std::vector<uint8_t> px = Draw();
    Save(px, "phone-pointer.png");
    // The arrow's head in its own green, where it lands on the screen.
    CameraView view = CameraView::From(engine::Camera::main(*world_), width_, height_);
    engine::MeshRenderer* head = nullptr;
    std::vector<engine::MeshRenderer*> renderers;
    world_->FindObjectOfType<HarvestablePointer>()->pointer->GetComponentsInChildren<engine::MeshRenderer>(
        renderers, true);
    for (auto* r : renderers)
        if (r->gameObject().name() == "Head") head = r;
    ASSERT_NE(head, nullptr);
    engine::Vector2 at = Project(view, head->transform().position());
    ASSERT_TRUE(at.x >= 3 && at.x < width_ - 3 && at.y >= 3 && at.y < height_ - 3) << at.x << ", " << at.y;
    EXPECT_LT(
        ChromaDistance(Patch(px, static_cast<int>(at.x), static_cast<int>(at.y), 2), head->material().color),
        0.01f);
    EXPECT_GT(ColoursIn(px, 0, 0, width_, height_), 200u);
}

TEST_F(PhoneFrameTest, TheStoreListsItsLooks) {
    LoadLevel1();
    OpenStore();
    std::vector<uint8_t> px = Draw();
    Save(px, "phone-store.png");
    auto* store = world_->FindObjectOfType<StoreUI>(true);
    EXPECT_GT(ColoursInRect(px, *store->storeItemsHolder->parent()), 60u);
}

TEST_F(PhoneFrameTest, CompletionShowsTheLeaderboard) {
    LoadLevel1();
    CompleteWithLeaderboard();
    std::vector<uint8_t> px = Draw();
    Save(px, "phone-leaderboard.png");
    EXPECT_GT(ColoursInRect(px, world_->FindObjectOfType<LeaderboardUI>()->scrollRect->transform()), 60u);
}

}  // namespace
}  // namespace hayride::render

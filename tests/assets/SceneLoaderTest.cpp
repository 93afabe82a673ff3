#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Prefab.h"
#include "engine/assets/SceneLoader.h"
#include "engine/scene/World.h"
#include "engine/world/StandardSystems.h"

using namespace engine;

namespace {

struct Mover : Component {
    float speed = 5;
    bool flag = false;
    std::string label;
    Vector3 offset;
    Handle<GameObject> target;
    Handle<Mover> peer;
    std::vector<int> steps;
    PrefabRef row;
    bool awoken = false;
    void Awake() override { awoken = true; }
};

class SceneLoaderTest : public ::testing::Test {
protected:
    SceneLoaderTest() {
        registry.Register<Mover>("Test.Mover")
            .Field("speed", &Mover::speed)
            .Field("flag", &Mover::flag)
            .Field("label", &Mover::label)
            .Field("offset", &Mover::offset)
            .Field("target", &Mover::target)
            .Field("peer", &Mover::peer)
            .Field("steps", &Mover::steps)
            .Field("row", &Mover::row);
    }
    SceneLoadResult Load(const std::string& json) {
        return SceneLoader(registry).LoadText(json, "test.json");
    }
    TypeRegistry registry;
    World world{StandardSystems()};
};

}  // namespace

TEST_F(SceneLoaderTest, BuildsObjectsComponentsAndReferences) {
    auto r = Load(R"({
      "name": "Sample",
      "templates": { "Crop": { "name": "Crop", "components": [ { "type": "Test.Mover", "speed": 1 } ] } },
      "objects": [
        { "name": "A", "id": "a", "position": [1, 2, 3], "rotation": [0, 90, 0],
          "components": [ { "type": "Test.Mover", "speed": 7.5, "flag": true, "label": "hi",
                            "offset": [1, 0, 0], "target": "b", "peer": "b", "steps": [1, 2, 3] } ],
          "children": [ { "name": "Child", "active": false } ] },
        { "name": "B", "id": "b", "components": [ { "type": "Test.Mover" } ] },
        { "name": "Field", "children": [ { "grid": { "template": "Crop", "columns": 3, "rows": 2,
                                                     "spacing": [2, 1] } } ] }
      ] })");
    ASSERT_TRUE(r.ok()) << (r.errors.empty() ? "" : r.errors[0]);
    EXPECT_EQ(r.scene->name(), "Sample");
    Scene& s = world.AddScene(std::move(r.scene));
    GameObject& a = s.roots()[0]->gameObject();
    auto* m = a.GetComponent<Mover>();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->awoken);
    EXPECT_FLOAT_EQ(m->speed, 7.5f);
    EXPECT_TRUE(m->flag);
    EXPECT_EQ(m->label, "hi");
    EXPECT_EQ(m->steps, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(m->target.get(), &s.roots()[1]->gameObject());
    EXPECT_EQ(m->peer.get(), s.roots()[1]->gameObject().GetComponent<Mover>());
    EXPECT_NEAR(a.transform().position().y, 2, 1e-6);
    EXPECT_NEAR(a.transform().eulerAngles().y, 90, 1e-3);
    EXPECT_FALSE(a.transform().GetChild(0)->gameObject().activeSelf());
    Transform& field = *s.roots()[2];
    ASSERT_EQ(field.childCount(), 6);
    EXPECT_NEAR(field.GetChild(5)->localPosition().x, 4, 1e-6);
    EXPECT_NEAR(field.GetChild(5)->localPosition().z, 1, 1e-6);
    EXPECT_FLOAT_EQ(field.GetChild(0)->gameObject().GetComponent<Mover>()->speed, 1);
}

TEST_F(SceneLoaderTest, ErrorsNameFileObjectAndField) {
    struct Case {
        const char* json;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"objects": [ { "name": "P", "children": [ { "name": "Q", "components": [ { "type": "Nope" } ] } ] } ]})",
         "test.json: P/Q: unknown component type 'Nope'"},
        {R"({"objects": [ { "name": "P", "components": [ { "type": "Test.Mover", "sped": 1 } ] } ]})",
         "test.json: P: Test.Mover.sped: unknown field"},
        {R"({"objects": [ { "name": "P", "components": [ { "type": "Test.Mover", "speed": "fast" } ] } ]})",
         "test.json: P: Test.Mover.speed: expected a number, got string"},
        {R"({"objects": [ { "name": "P", "components": [ { "type": "Test.Mover", "target": "ghost" } ] } ]})",
         "test.json: P: Test.Mover.target: dangling reference 'ghost': no object or component has this id"},
        {R"({"objects": [ { "name": "P", "components": [ { "type": "Test.Mover", "steps": [1, "x"] } ] } ]})",
         "test.json: P: Test.Mover.steps[1]: expected an integer, got string"},
        {"{\n  \"objects\": [\n    { \"name\": \"P\", }\n  ]\n}",
         "test.json:3:20: parse error: syntax error while parsing object key"},
    };
    for (const Case& c : cases) {
        auto r = Load(c.json);
        EXPECT_FALSE(r.ok()) << c.json;
        ASSERT_FALSE(r.errors.empty()) << c.json;
        EXPECT_EQ(r.errors[0].rfind(c.expected, 0), 0u) << "got: " << r.errors[0];
    }
}

TEST_F(SceneLoaderTest, ReportsEveryErrorAndKeepsNothing) {
    auto r = Load(R"({"objects": [ { "name": "P", "components": [ { "type": "A" }, { "type": "B" } ] } ]})");
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.errors.size(), 2u);
    EXPECT_EQ(r.scene, nullptr);
}

TEST_F(SceneLoaderTest, TemplatesInstantiateWithTheirOwnIds) {
    auto r = Load(R"({
      "templates": { "Row": { "name": "Row", "id": "row",
                              "components": [ { "type": "Test.Mover", "target": "label" } ],
                              "children": [ { "name": "Label", "id": "label" } ] } },
      "objects": [ { "name": "List", "components": [ { "type": "Test.Mover", "row": "Row" } ] } ] })");
    ASSERT_TRUE(r.ok()) << r.errors[0];
    Scene& s = world.AddScene(std::move(r.scene));
    Transform& list = *s.roots()[0];
    auto* owner = list.gameObject().GetComponent<Mover>();
    GameObject& first = owner->row.prefab->Instantiate(&list);
    GameObject& second = owner->row.prefab->Instantiate(&list);
    EXPECT_EQ(list.childCount(), 2);
    EXPECT_TRUE(first.GetComponent<Mover>()->awoken);
    // Each copy's reference points into its own subtree.
    EXPECT_EQ(first.GetComponent<Mover>()->target.get(), &first.transform().GetChild(0)->gameObject());
    EXPECT_EQ(second.GetComponent<Mover>()->target.get(), &second.transform().GetChild(0)->gameObject());
}

TEST_F(SceneLoaderTest, IncludedPartsSpliceTemplatesAndObjectsAndShareIds) {
    std::filesystem::path dir = std::filesystem::path(HAYRIDE_TEST_OUTPUT_DIR) / "scene-include";
    std::filesystem::create_directories(dir / "parts");
    auto write = [&](const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; };
    write("main.json", R"({ "objects": [ { "name": "Own", "id": "own" } ],
                            "include": [ "parts/field.json" ] })");
    write("parts/field.json", R"({ "templates": { "Crop": { "name": "Crop" } },
        "include": [ "hud.json" ],
        "objects": [ { "name": "Field", "components": [ { "type": "Test.Mover", "target": "own" } ],
                       "children": [ { "grid": { "template": "Crop", "columns": 2, "rows": 1 } } ] } ] })");
    write("parts/hud.json", R"({ "objects": [ { "name": "Hud" } ] })");
    auto r = SceneLoader(registry).LoadFile((dir / "main.json").string());
    ASSERT_TRUE(r.ok()) << (r.errors.empty() ? "" : r.errors[0]);
    Scene& s = world.AddScene(std::move(r.scene));
    ASSERT_EQ(s.roots().size(), 3u);
    EXPECT_EQ(s.roots()[2]->gameObject().name(), "Hud") << "a part's own parts come after its objects";
    GameObject& field = s.roots()[1]->gameObject();
    EXPECT_EQ(field.GetComponent<Mover>()->target.get(), &s.roots()[0]->gameObject());
    EXPECT_EQ(field.transform().childCount(), 2);

    for (const char* bad : {R"("../main.json")", R"("/etc/passwd")", R"("missing.json")", R"(3)"}) {
        write("bad.json", std::string(R"({ "include": [ )") + bad + " ] }");
        auto broken = SceneLoader(registry).LoadFile((dir / "bad.json").string());
        EXPECT_FALSE(broken.ok()) << bad;
        ASSERT_FALSE(broken.errors.empty());
        EXPECT_NE(broken.errors[0].find("include"), std::string::npos) << broken.errors[0];
    }
}

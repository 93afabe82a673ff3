/*
 * Loads scenes from JSON text, from files on disk and from files in memory, then checks the
 * objects that were built or the error that was reported. The fixture registers one component type
 * and two asset types whose fields cover the kinds of value a scene can set. Tests of good scenes
 * move the loaded scene into a World and walk its roots, because components are expected to be
 * awake there. Tests of bad scenes are mostly tables of input and expected message, so a change in
 * wording or in the order of checks shows up in them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include <sys/stat.h>

#include "engine/assets/Prefab.h"
#include "engine/assets/SceneLoader.h"
#include "engine/scene/World.h"
#include "engine/world/StandardSystems.h"

using namespace engine;

namespace {

// The simplest asset. Its default price matters: an asset that leaves the field out must keep the
// 0 given here.
struct Item : DataAsset {
    int price = 0;
};
// Refers to other assets by name, and also serves as an asset of the wrong type where an Item is
// expected.
struct Catalogue : DataAsset {
    std::vector<AssetRef<Item>> items;
};

// Carries one field for each kind of value the tests convert: numbers, a flag, text, a vector,
// references to objects and components, a list, a template and an asset. A new kind of field needs
// a member here and a registration in the fixture.
struct Mover : Component {
    ENGINE_COMPONENT_TYPE(Mover, Component);
    float speed = 5;
    bool flag = false;
    std::string label;
    Vector3 offset;
    Handle<GameObject> target;
    // Can be set from either sort of id. The id of an object leads to the Mover on that object, as
    // with "b" in the first test; the id of a component leads to that component, as with "inner"
    // in the grid test.
    Handle<Mover> peer;
    std::vector<int> steps;
    PrefabRef row;
    AssetRef<Catalogue> catalogue;
    // Not registered as a field, so a scene cannot set it: true means that Awake really ran.
    bool awoken = false;
    void Awake() override { awoken = true; }
};

// googletest makes a new fixture object for each test, so types registered and scenes added by one
// test do not reach the next.
class SceneLoaderTest : public ::testing::Test {
protected:
    SceneLoaderTest() {
        // These strings are the keys the JSON must use, and they reappear in error messages such
        // as "Test.Mover.speed". Renaming one means changing the scenes and the expected messages
        // below.
        registry.Register<Mover>("Test.Mover")
            .Field("speed", &Mover::speed)
            .Field("flag", &Mover::flag)
            .Field("label", &Mover::label)
            .Field("offset", &Mover::offset)
            .Field("target", &Mover::target)
            .Field("peer", &Mover::peer)
            .Field("steps", &Mover::steps)
            .Field("row", &Mover::row)
            .Field("catalogue", &Mover::catalogue);
        registry.RegisterAsset<Item>("Test.Item").Field("price", &Item::price);
        registry.RegisterAsset<Catalogue>("Test.Catalogue").Field("items", &Catalogue::items);
    }
    SceneLoadResult Load(const std::string& json) {
        // No file is read here: "test.json" is just the name that the error messages start with.
        return SceneLoader(registry).LoadText(json, "test.json");
    }
    TypeRegistry registry;
    World world{StandardSystems()};
};

}  // namespace

TEST_F(SceneLoaderTest, BuildsObjectsComponentsAndReferences) {
    // Object A refers to "b", which is defined after it, so references can be settled only once
    // the later objects are known. The id serves two fields of A: target takes the object itself
    // and peer takes the Mover on it.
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
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(r.value()->name(), "Sample");
    // The scene is moved out of the result here, so its name is checked beforehand and everything
    // after goes through the reference that AddScene returns.
    Scene& s = world.AddScene(std::move(r).value());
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
    // Three columns by two rows give six children, placed directly under Field with no object
    // standing for the grid itself.
    ASSERT_EQ(field.childCount(), 6);
    // Items fill a row before the next one starts, so child 5 is column 2, row 1. With spacing [2,
    // 1] that puts it at x = 2 * 2 = 4 and z = 1 * 1 = 1.
    EXPECT_NEAR(field.GetChild(5)->localPosition().x, 4, 1e-6);
    EXPECT_NEAR(field.GetChild(5)->localPosition().z, 1, 1e-6);
    EXPECT_FLOAT_EQ(field.GetChild(0)->gameObject().GetComponent<Mover>()->speed, 1);
}

// Grid items are copies of one built template: children with their poses and flags, fields read once
// (a reference to an object loaded after the grid included), components of their own that wake. A
// template with ids of its own is built per item, its references pointing into each item.
TEST_F(SceneLoaderTest, GridItemsAreCopiesOfTheirTemplate) {
    // Crop has no ids inside it but refers to "late", an object that comes after the field. Linked
    // has an id of its own, so its copies cannot all share one target.
    auto r = Load(R"({
      "templates": {
        "Crop": { "name": "Crop", "rotation": [0, -90, 0],
                  "components": [ { "type": "Test.Mover", "speed": 3, "target": "late", "steps": [4] } ],
                  "children": [ { "name": "Look", "position": [0, 0.5, 0], "scale": [1, 2, 1],
                                  "components": [ { "type": "Test.Mover", "label": "look" } ] },
                                { "name": "Off", "active": false } ] },
        "Linked": { "name": "Linked", "components": [ { "type": "Test.Mover", "peer": "inner" } ],
                    "children": [ { "name": "Inner", "components": [ { "type": "Test.Mover", "id": "inner" } ] } ] } },
      "objects": [
        { "name": "Field", "children": [ { "grid": { "template": "Crop", "columns": 2, "rows": 2, "origin": [1, 0, 0] } },
                                         { "grid": { "template": "Linked", "columns": 2, "rows": 1 } } ] },
        { "name": "Late", "id": "late" }
      ] })");
    ASSERT_TRUE(r.ok()) << r.error().message;
    Scene& s = world.AddScene(std::move(r).value());
    Transform& field = *s.roots()[0];
    // Both grids add to the same parent in the order written: four Crops at 0 to 3, then two
    // Linked at 4 and 5.
    ASSERT_EQ(field.childCount(), 6);
    std::vector<Mover*> seen;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        Transform& crop = *field.GetChild(i);
        EXPECT_EQ(crop.gameObject().name(), "Crop");
        EXPECT_EQ(crop.GetSiblingIndex(), i);
        // No spacing is given, so items stand 1 apart, starting from the origin's x of 1. Item 3
        // is column 3 % 2 = 1 and row 3 / 2 = 1, which gives x = 2 and z = 1.
        EXPECT_NEAR(crop.localPosition().x, 1 + i % 2, 1e-6);
        EXPECT_NEAR(crop.localPosition().z, i / 2, 1e-6);
        // The template says -90; the angle reads back as the equal turn of 270.
        EXPECT_NEAR(crop.localEulerAngles().y, 270, 1e-3);
        auto* m = crop.gameObject().GetComponent<Mover>();
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(m->awoken);
        EXPECT_FLOAT_EQ(m->speed, 3);
        EXPECT_EQ(m->steps, (std::vector<int>{4}));
        EXPECT_EQ(m->target.get(), &s.roots()[1]->gameObject());
        ASSERT_EQ(crop.childCount(), 2);
        Transform& look = *crop.GetChild(0);
        EXPECT_EQ(look.gameObject().GetComponent<Mover>()->label, "look");
        EXPECT_NEAR(look.localScale().y, 2, 1e-6);
        EXPECT_FALSE(crop.GetChild(1)->gameObject().activeSelf());
        seen.push_back(m);
    }
    // std::unique finds only neighbouring duplicates, so the pointers are sorted first. A
    // component shared by two items would then appear twice in a row.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end()) << "each item has its own component";
    for (int i = 4; i < 6; ++i) {
        Transform& linked = *field.GetChild(i);
        // If the reference were copied along with the first item, the second item's peer would
        // still point into the first.
        EXPECT_EQ(linked.gameObject().GetComponent<Mover>()->peer.get(),
                  linked.GetChild(0)->gameObject().GetComponent<Mover>());
    }
}

TEST_F(SceneLoaderTest, ErrorsNameFileObjectAndField) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // Object paths run from the root, as in "P/Q", and list entries carry their index, as in
    // "steps[1]". The value 1e39 fits a double but not a float, whose limit is about 3.4e38, so it
    // passes the JSON parser and is refused when the field is set. In the last case, 3:20 is the
    // closing brace that follows the trailing comma on the third line.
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
        {R"({"objects": [ { "name": "P", "components": [ { "type": "Test.Mover", "speed": -1e39 } ] } ]})",
         "test.json: P: Test.Mover.speed: number out of the float range"},
        {R"({"objects": [ { "name": "P", "components": [ { "type": "Test.Mover", "offset": [0, 1e39, 0] } ] } ]})",
         "test.json: P: Test.Mover.offset: number out of the float range"},
        {"{\n  \"objects\": [\n    { \"name\": \"P\", }\n  ]\n}",
         "test.json:3:20: parse error: syntax error while parsing object key"},
    };
    for (const Case& c : cases) {
        auto r = Load(c.json);
        ASSERT_FALSE(r.ok()) << c.json;
        // rfind with position 0 can match only at the very start, so the expected text is a prefix
        // of the first error line. This leaves room for the JSON library's own details after it.
        EXPECT_EQ(r.error().Lines()[0].rfind(c.expected, 0), 0u) << "got: " << r.error().Lines()[0];
    }
}

TEST_F(SceneLoaderTest, AssetsReferToEachOtherByNameAndLiveWithTheScene) {
    // Shop names Hat and Cap before either is defined, so the order of assets in the file must not
    // matter.
    auto r = Load(R"({
      "assets": { "Shop": { "type": "Test.Catalogue", "items": [ "Hat", "Cap" ] },
                  "Hat": { "type": "Test.Item", "price": 5 }, "Cap": { "type": "Test.Item" } },
      "objects": [ { "name": "A", "components": [ { "type": "Test.Mover", "catalogue": "Shop" } ] } ] })");
    ASSERT_TRUE(r.ok()) << r.error().message;
    Scene& s = world.AddScene(std::move(r).value());
    const Catalogue* shop = s.roots()[0]->gameObject().GetComponent<Mover>()->catalogue.get();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->name(), "Shop");
    ASSERT_EQ(shop->items.size(), 2u);
    EXPECT_EQ(shop->items[0]->name(), "Hat");
    EXPECT_EQ(shop->items[0]->price, 5);
    EXPECT_EQ(shop->items[1]->price, 0);

    struct Case {
        const char* json;
        const char* expected;
    };
    // The catalogue that lists itself shows that a name being found is not enough: "S" exists, but
    // it is a Catalogue where an Item is needed. The last case makes the same check for a
    // component's field.
    const Case cases[] = {
        {R"({"assets": { "X": { "price": 1 } }})", "test.json: assets/X: each asset needs a \"type\" string"},
        {R"({"assets": { "X": { "type": "Test.Nope" } }})",
         "test.json: assets/X: unknown asset type 'Test.Nope'"},
        {R"({"assets": { "X": { "type": "Test.Item", "cost": 1 } }})",
         "test.json: assets/X: Test.Item.cost: unknown field"},
        {R"({"assets": { "S": { "type": "Test.Catalogue", "items": [ "Ghost" ] } }})",
         "test.json: assets/S: Test.Catalogue.items[0]: unknown asset 'Ghost'"},
        {R"({"assets": { "S": { "type": "Test.Catalogue", "items": [ "S" ] } }})",
         "test.json: assets/S: Test.Catalogue.items[0]: asset 'S' is not of the field's type"},
        {R"({"assets": { "X": { "type": "Test.Item" } },
             "objects": [ { "name": "P", "components": [ { "type": "Test.Mover", "catalogue": "X" } ] } ]})",
         "test.json: P: Test.Mover.catalogue: asset 'X' is not of the field's type"},
    };
    for (const Case& c : cases) {
        auto bad = Load(c.json);
        ASSERT_FALSE(bad.ok()) << c.json;
        EXPECT_EQ(bad.error().Lines()[0].rfind(c.expected, 0), 0u) << "got: " << bad.error().Lines()[0];
    }
}

TEST_F(SceneLoaderTest, ReportsEveryErrorAndKeepsNothing) {
    // Both component types are unknown. Two error lines mean that the loader went on after the
    // first fault, so an author sees both in one run.
    auto r = Load(R"({"objects": [ { "name": "P", "components": [ { "type": "A" }, { "type": "B" } ] } ]})");
    ASSERT_FALSE(r.ok());  // no scene: a failed load has only its error
    EXPECT_EQ(r.error().Lines().size(), 2u) << r.error().message;
}

TEST_F(SceneLoaderTest, TemplatesInstantiateWithTheirOwnIds) {
    // The template is not placed in the scene by the load; the field "row" holds it, and the test
    // makes the copies itself.
    auto r = Load(R"({
      "templates": { "Row": { "name": "Row", "id": "row",
                              "components": [ { "type": "Test.Mover", "target": "label" } ],
                              "children": [ { "name": "Label", "id": "label" } ] } },
      "objects": [ { "name": "List", "components": [ { "type": "Test.Mover", "row": "Row" } ] } ] })");
    ASSERT_TRUE(r.ok()) << r.error().message;
    Scene& s = world.AddScene(std::move(r).value());
    Transform& list = *s.roots()[0];
    auto* owner = list.gameObject().GetComponent<Mover>();
    // The first argument is the scene the copy joins and the second its parent. The copy must be
    // awake as soon as the call returns, since no frame is run before the check.
    GameObject& first = owner->row.prefab->Instantiate(list.gameObject().scene(), &list);
    GameObject& second = owner->row.prefab->Instantiate(list.gameObject().scene(), &list);
    EXPECT_EQ(list.childCount(), 2);
    EXPECT_TRUE(first.GetComponent<Mover>()->awoken);
    // Each copy's reference points into its own subtree.
    EXPECT_EQ(first.GetComponent<Mover>()->target.get(), &first.transform().GetChild(0)->gameObject());
    // Both copies come from a template with the ids "row" and "label", so these have to be looked
    // up within each copy. One shared table would send both references to the same Label.
    EXPECT_EQ(second.GetComponent<Mover>()->target.get(), &second.transform().GetChild(0)->gameObject());
}

TEST_F(SceneLoaderTest, IncludedPartsSpliceTemplatesAndObjectsAndShareIds) {
    // Real files are used because an include is resolved against the folder of the file that names
    // it.
    std::filesystem::path dir = std::filesystem::path(HAYRIDE_TEST_OUTPUT_DIR) / "scene-include";
    std::filesystem::create_directories(dir / "parts");
    auto write = [&](const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; };
    write("main.json", R"({ "objects": [ { "name": "Own", "id": "own" } ],
                            "include": [ "parts/field.json" ] })");
    // "hud.json" is found beside this part, in parts/, not beside main.json. The target "own" is
    // an id from main.json, so a part can refer to objects of the scene that includes it.
    write("parts/field.json", R"({ "templates": { "Crop": { "name": "Crop" } },
        "include": [ "hud.json" ],
        "objects": [ { "name": "Field", "components": [ { "type": "Test.Mover", "target": "own" } ],
                       "children": [ { "grid": { "template": "Crop", "columns": 2, "rows": 1 } } ] } ] })");
    write("parts/hud.json", R"({ "objects": [ { "name": "Hud" } ] })");
    auto r = SceneLoader(registry).LoadFile((dir / "main.json").string());
    ASSERT_TRUE(r.ok()) << r.error().message;
    Scene& s = world.AddScene(std::move(r).value());
    // The roots are Own from the main file, then Field from the part, then Hud from the part's own
    // include.
    ASSERT_EQ(s.roots().size(), 3u);
    EXPECT_EQ(s.roots()[2]->gameObject().name(), "Hud") << "a part's own parts come after its objects";
    GameObject& field = s.roots()[1]->gameObject();
    EXPECT_EQ(field.GetComponent<Mover>()->target.get(), &s.roots()[0]->gameObject());
    EXPECT_EQ(field.transform().childCount(), 2);

    // Four kinds of bad entry: a path that climbs out of the folder, an absolute path, a file that
    // is not there, and a value that is not a string. The same file is rewritten for each.
    for (const char* bad : {R"("../main.json")", R"("/etc/passwd")", R"("missing.json")", R"(3)"}) {
        write("bad.json", std::string(R"({ "include": [ )") + bad + " ] }");
        auto broken = SceneLoader(registry).LoadFile((dir / "bad.json").string());
        ASSERT_FALSE(broken.ok()) << bad;
        EXPECT_NE(broken.error().Lines()[0].find("include"), std::string::npos) << broken.error().Lines()[0];
    }
}

namespace {

// Reads from a set of files in memory, as engine::ReadFile reads from disk.
SceneFileReader MemoryFiles(const std::map<std::string, std::string>& files) {
    // The map is captured by copy, so the reader stays valid after the caller's map has gone.
    return [files](const std::string& path, std::size_t maxBytes) {
        using Read = Result<std::vector<std::uint8_t>>;
        auto it = files.find(path);
        if (it == files.end()) return Read(Error::Of("cannot open '" + path + "'", ErrorKind::Missing));
        // A file of exactly maxBytes is still read. The table below expects the loader's own
        // sentence about the size limit, not this text, so the error kind is what has to carry the
        // meaning.
        if (it->second.size() > maxBytes) return Read(Error::Of("too large", ErrorKind::TooLarge));
        return Read(std::vector<std::uint8_t>(it->second.begin(), it->second.end()));
    };
}

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

}  // namespace

// Each hostile scene fails at once with the bound it meets, instead of overflowing the stack or
// building without end.
TEST_F(SceneLoaderTest, HostileScenesFailWithTheLimitTheyPass) {
    // The brackets balance, so the text is valid JSON and its depth is the one thing wrong with
    // it.
    const std::string nested =
        R"({"objects": [)" + Repeat(R"({"name": "n", "children": [)", 20000) + Repeat("]}", 20000) + "]}";
    // Each template is 40 objects deep and instances the next: shallow files, a deep hierarchy.
    std::string deepTemplates = R"({"templates": {)";
    // Each template writes 40 objects inside one another, and its innermost child instances the
    // next template. In the file, 40 objects with their child arrays nest about 83 levels deep,
    // under the limit of 128. Once built, the three templates and the leaf make a chain of 3 * 40
    // + 1 = 121 objects, over the limit of 64. So the bound on the text does not catch this, and
    // the bound on built objects must.
    for (int i = 0; i < 3; ++i) {
        deepTemplates += (i ? "," : "") + std::string("\"t") + std::to_string(i) +
                         "\": " + Repeat(R"({"name": "n", "children": [)", 40) + R"({"template": "t)" +
                         std::to_string(i + 1) + "\"}" + Repeat("]}", 40);
    }
    deepTemplates += R"(, "t3": {"name": "leaf"}}, "objects": [{"template": "t0"}]})";
    struct Case {
        const char* name;
        std::map<std::string, std::string> files;  // loaded from "s/main.json"
        const char* message;
    };
    // Some cases turn on small differences. "./b.json" and "b.json" must count as the same file,
    // and the message blames a.json because it is included first. NestedGrids has no cycle: 1000
    // rows of 1000 crops would be 1,000,000 objects, four times the limit. In TooLarge the padding
    // alone fills the whole allowance, so the JSON around it takes the part over.
    const Case cases[] = {
        {"NestedChildren", {{"s/main.json", nested}}, "s/main.json: values nest deeper than 128 levels"},
        {"HugeNumber",
         {{"s/main.json", R"({"objects": [{"name": "n", "position": [1e99999, 0, 0]}]})"}},
         "s/main.json: [json.exception.out_of_range.406] number overflow"},
        {"DeepTemplates", {{"s/main.json", deepTemplates}}, "objects nest deeper than 64 levels"},
        {"PartIncludesItself",
         {{"s/main.json", R"({"include": ["p.json"]})"},
          {"s/p.json", R"({"include": ["p.json", "p.json", "p.json"], "objects": [{"name": "o"}]})"}},
         "s/p.json: include: s/p.json includes itself (s/main.json -> s/p.json -> s/p.json)"},
        {"PartIncludedTwice",
         {{"s/main.json", R"({"include": ["a.json", "./b.json"]})"},
          {"s/a.json", R"({"include": ["b.json"]})"},
          {"s/b.json", R"({"objects": [{"name": "o"}]})"}},
         "s/main.json: include: s/./b.json is included a second time (first by s/a.json)"},
        {"TemplateGridsItself",
         {{"s/main.json", R"({"templates": {"t": {"name": "t", "children": [
              {"grid": {"template": "t", "columns": 10, "rows": 10}}]}}, "objects": [{"template": "t"}]})"}},
         "s/main.json: template 't' instances itself (t -> t)"},
        {"NestedGrids",
         {{"s/main.json", R"({"templates": {"crop": {"name": "c"},
              "row": {"name": "r", "children": [{"grid": {"template": "crop", "columns": 1000, "rows": 1}}]}},
              "objects": [{"name": "f", "children": [{"grid": {"template": "row", "columns": 1, "rows": 1000}}]}]})"}},
         "the scene makes more than 250000 objects"},
        {"TooLarge",
         {{"s/main.json", R"({"include": ["big.json"]})"},
          {"s/big.json", R"({"objects": [], "padding": ")" + std::string(kMaxSceneBytes, ' ') + "\"}"}},
         "s/big.json: a scene and its parts may hold at most 16777216 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = SceneLoader(registry, MemoryFiles(c.files)).LoadFile("s/main.json");
        ASSERT_FALSE(r.ok());
        const std::vector<std::string> lines = r.error().Lines();
        // The message may sit anywhere in any of the lines, since some expected texts leave out
        // the file name and a scene can report several errors.
        const bool named = std::any_of(lines.begin(), lines.end(), [&](const std::string& e) {
            return e.find(c.message) != std::string::npos;
        });
        EXPECT_TRUE(named) << r.error().Lines()[0];
    }
}

TEST_F(SceneLoaderTest, IncludesOfSpecialFilesAreRefused) {
    std::filesystem::path dir = std::filesystem::path(HAYRIDE_TEST_OUTPUT_DIR) / "scene-fifo";
    // A FIFO left by an earlier run would make mkfifo fail, because it does not replace an
    // existing path.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "fifo.json").c_str(), 0600), 0);
    // Neither may be read as a scene: a FIFO could block while it waits for a writer, and a folder
    // has no contents to parse. Both get the same refusal.
    for (const char* part : {"fifo.json", "folder"}) {
        // The stream is a temporary, closed at the end of this statement, so main.json is complete
        // when the loader opens it.
        std::ofstream(dir / "main.json") << R"({"include": [")" << part << R"("]})";
        auto r = SceneLoader(registry).LoadFile((dir / "main.json").string());
        ASSERT_FALSE(r.ok());
        EXPECT_NE(r.error().Lines()[0].find("not a regular file"), std::string::npos) << r.error().Lines()[0];
    }
}

TEST_F(SceneLoaderTest, OverridesPlaceAndRekeyIncludedObjects) {
    std::filesystem::path dir = std::filesystem::path(HAYRIDE_TEST_OUTPUT_DIR) / "scene-overrides";
    std::filesystem::create_directories(dir / "parts");
    auto write = [&](const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; };
    write("parts/vehicle.json", R"({ "objects": [ { "name": "Root", "children": [
        { "name": "Vehicle", "id": "vehicle", "position": [1, 0, 0],
          "components": [ { "type": "Test.Mover", "speed": 5, "label": "shared" } ] } ] } ] })");
    // An override is keyed by the object's id, not by its path, so it reaches Vehicle although
    // that sits below Root. Within "components" the key is the registered type name.
    write("level.json", R"({ "include": [ "parts/vehicle.json" ],
        "overrides": { "vehicle": { "position": [4, 0, -2],
                                    "components": { "Test.Mover": { "label": "level-2" } } } } })");
    auto r = SceneLoader(registry).LoadFile((dir / "level.json").string());
    ASSERT_TRUE(r.ok()) << r.error().message;
    Scene& s = world.AddScene(std::move(r).value());
    Transform* vehicle = s.roots()[0]->children()[0];
    // The position is replaced as a whole: the part's [1, 0, 0] becomes [4, 0, -2], with nothing
    // added together.
    EXPECT_EQ(vehicle->localPosition(), Vector3(4, 0, -2));
    Mover* m = vehicle->gameObject().GetComponent<Mover>();
    EXPECT_EQ(m->label, "level-2");
    EXPECT_EQ(m->speed, 5) << "fields not named keep the part's values";

    // In order: an id that no object has, a component the object lacks, a key that overrides do
    // not accept, and a field the component does not have. The first entry's message is the
    // fullest; the others give just the part that tells the fault.
    const struct {
        const char* overrides;
        const char* message;
    } bad[] = {
        {R"({ "nowhere": { "position": [0, 0, 0] } })", "overrides: nowhere: no object with this id"},
        {R"({ "vehicle": { "components": { "Test.Other": { "speed": 1 } } } })", "no component Test.Other"},
        {R"({ "vehicle": { "children": [] } })", "cannot override 'children'"},
        {R"({ "vehicle": { "components": { "Test.Mover": { "sped": 1 } } } })", "sped"},
    };
    for (const auto& b : bad) {
        write("bad.json",
              std::string(R"({ "include": [ "parts/vehicle.json" ], "overrides": )") + b.overrides + " }");
        auto broken = SceneLoader(registry).LoadFile((dir / "bad.json").string());
        ASSERT_FALSE(broken.ok()) << b.overrides;
        EXPECT_NE(broken.error().Lines()[0].find(b.message), std::string::npos) << broken.error().Lines()[0];
        // The error has to name the file that holds the override, not the part that holds the
        // object, as the mistake is to be mended there.
        EXPECT_NE(broken.error().Lines()[0].find("bad.json"), std::string::npos) << broken.error().Lines()[0];
    }
}

// A long array of objects parses in time proportional to its length, also unoptimised (the depth
// bound once rescanned an array at every element's end): the nameless objects are refused for
// their names, soon.
TEST_F(SceneLoaderTest, ALongArrayOfEmptyObjectsIsCheckedWholeAndRefused) {
    // One object plus 19999 repeats makes 20000. The array is long but shallow, so the nesting
    // limit must not refuse it.
    auto r = Load(R"({"objects": [{})" + Repeat(", {}", 19999) + "]}");
    ASSERT_FALSE(r.ok());
    // The "?" stands where the object's name would be in the path, since these objects have none
    // to show.
    EXPECT_EQ(r.error().Lines()[0], "test.json: ?: name: every object needs a name string");
}

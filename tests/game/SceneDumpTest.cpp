// The live scene written as scene data: after play it loads back through the scene loader, and
// writing the loaded copy gives the same document (every written value is read back as it was).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/SceneLoader.h"
#include "engine/assets/SceneWriter.h"
#include "game/economy/CurrencyManager.h"
#include "game/player/PlayerMovement.h"
#include "game/settings/ToggleableUI.h"
#include "game/store/StoreUI.h"
#include "tests/game/LevelFixture.h"

namespace hayride::testing {
namespace {

// Changes a running level, writes its scene to JSON, checks a few chosen values there, then loads
// that JSON and writes it a second time for comparison. FindNamed picks objects out of the written
// tree, and Difference returns the path of the first mismatch, so a failure names its place. The
// changes to the scene have to come before the first write, since the spot checks and the
// comparison all rest on that one document.
class SceneDumpTest : public LevelFixture {};

// Depth first, a parent before its children, so the first of several equal names wins. The result
// points into the document passed in, which must outlive it.
const nlohmann::json* FindNamed(const nlohmann::json& objects, const std::string& name) {
    for (const nlohmann::json& o : objects) {
        if (o.value("name", "") == name) return &o;
        if (auto c = o.find("children"); c != o.end())
            if (const nlohmann::json* found = FindNamed(*c, name)) return found;
    }
    return nullptr;
}

// Where two documents differ, or empty; numbers may differ by float rounding (Euler angles pass
// through a quaternion).
std::string Difference(const nlohmann::json& a, const nlohmann::json& b, const std::string& path = "") {
    // Tested before the types, because an integer 3 and a float 3.0 have different JSON types yet
    // count as equal here.
    if (a.is_number() && b.is_number()) {
        const double x = a.get<double>(), y = b.get<double>();
        // The tolerance is absolute up to 1 and relative above it: 0.5 may be off by 0.0001, 1200
        // by 0.12.
        return std::abs(x - y) <= 1e-4 * std::max(1.0, std::abs(x))
                   ? ""
                   : path + ": " + a.dump() + " vs " + b.dump();
    }
    // With equal sizes, finding each key of a in b also proves that b has no extra key.
    if (a.type() != b.type() || a.size() != b.size())
        return path + ": " + a.dump().substr(0, 200) + " vs " + b.dump().substr(0, 200);
    if (a.is_object()) {
        for (auto& [key, value] : a.items()) {
            // Indexing a const JSON object with a missing key is undefined, so the key is checked
            // first.
            if (!b.contains(key)) return path + "/" + key + ": missing";
            if (std::string d = Difference(value, b[key], path + "/" + key); !d.empty()) return d;
        }
        return "";
    }
    if (a.is_array()) {
        for (size_t i = 0; i < a.size(); ++i)
            if (std::string d = Difference(a[i], b[i], path + "/" + std::to_string(i)); !d.empty()) return d;
        return "";
    }
    return a == b ? "" : path + ": " + a.dump() + " vs " + b.dump();
}

TEST_F(SceneDumpTest, ALevelAfterPlayLoadsBackAndWritesTheSame) {
    engine::Scene& scene = LoadLevel();
    Run(0.5f);
    // State that play changes: the vehicle moved, the store's rows redrawn after a purchase.
    Find<PlayerMovement>().transform().setPosition({3, 0, -2});
    Find<StoreUI>().gameObject().GetComponent<ToggleableUI>()->Toggle(true);
    Find<CurrencyManager>().AddCurrency(600);
    Run(0.6f);
    Find<StoreUI>().purchasedItems.push_back("Meadow Green");
    Find<StoreUI>().Draw();
    // Rows of the previous draw last until the end of the frame, so time passes before the scene
    // is written and its objects counted.
    Run(0.1f);

    const nlohmann::json dump = engine::WriteScene(scene);
    const nlohmann::json* vehicle = FindNamed(dump["objects"], "Vehicle");
    ASSERT_NE(vehicle, nullptr);
    EXPECT_EQ((*vehicle)["id"], "vehicle");
    EXPECT_EQ((*vehicle)["position"], nlohmann::json::array({3.0, 0.0, -2.0}));
    const nlohmann::json* store = FindNamed(dump["objects"], "Store");
    ASSERT_NE(store, nullptr);
    // Without this flag, a store that lost its StoreUI component would pass, as the checks in the
    // loop would not run.
    bool sawStore = false;
    for (const nlohmann::json& c : (*store)["components"])
        if (c["type"] == "Corvel.Store.StoreUI") {
            sawStore = true;
            EXPECT_EQ(c["purchasedItems"], nlohmann::json::array({"Harvest Red", "Meadow Green"}));
            EXPECT_EQ(c["storeData"], "Vehicle Looks");
            EXPECT_EQ(c["storeItemUiTemplate"], "Store Row");
        }
    EXPECT_TRUE(sawStore);
    EXPECT_EQ(dump["assets"]["Sky Blue"]["price"], 1200);

    engine::SceneLoadResult again = engine::SceneLoader().LoadText(dump.dump(), "dump.json");
    ASSERT_TRUE(again.ok()) << again.error().message;
    // An object the writer left out would be absent from both documents, so only the count against
    // the live scene can show it.
    EXPECT_EQ(again.value()->objectCount(), scene.objectCount());
    const nlohmann::json second = engine::WriteScene(*again.value());
    EXPECT_EQ(Difference(dump, second), "");
}

}  // namespace
}  // namespace hayride::testing

// The physics types load from scene data with their fields, and bad values name the field.

#include <gtest/gtest.h>

#include "PhysicsTestUtil.h"
#include "engine/assets/SceneLoader.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/world/StandardSystems.h"

using namespace physics_test;

namespace {

// Built by the lambda on the first call and kept for the whole run, so every test and every Load
// reads the same registered types.
TypeRegistry& Registry() {
    static TypeRegistry r = [] {
        TypeRegistry reg;
        RegisterPhysicsTypes(reg);
        return reg;
    }();
    return r;
}

// Wraps one or more comma-separated component entries into a single object of a single scene,
// which is why a caller finds them all on the first root. A failed load is returned rather than
// asserted, so the good-value and bad-value tests can both use it.
SceneLoadResult Load(const std::string& components) {
    std::string json =
        R"({ "name": "t", "objects": [ { "name": "thing", "components": [ )" + components + " ] } ] }";
    return SceneLoader(Registry()).LoadText(json, "test.json");
}

}  // namespace

TEST(PhysicsTypesTest, RegistersEveryTypeWithItsFields) {
    // Each row is a type name followed by field names. Short rows end in nullptr, while the
    // CharacterController row fills all seven columns and is stopped by the i < 7 bound instead. A
    // field missing from a row is not noticed: Rigidbody also takes "mass", which a later test
    // uses.
    const char* expected[][7] = {
        {"BoxCollider", "center", "size", "isTrigger", nullptr},
        {"SphereCollider", "center", "radius", "isTrigger", nullptr},
        {"CapsuleCollider", "center", "radius", "height", "direction", "isTrigger", nullptr},
        {"CharacterController", "center", "radius", "height", "skinWidth", "stepOffset", "slopeLimit"},
        {"Rigidbody", "isKinematic", "useGravity", nullptr},
    };
    for (auto& row : expected) {
        const TypeInfo* info = Registry().Find(row[0]);
        ASSERT_NE(info, nullptr) << row[0];
        for (int i = 1; i < 7 && row[i]; ++i)
            EXPECT_NE(info->FindField(row[i]), nullptr) << row[0] << "." << row[i];
    }
}

TEST(PhysicsTypesTest, LoadsFieldValues) {
    auto result = Load(R"(
        { "type": "CapsuleCollider", "center": [0, 0.5, 0], "radius": 0.2, "height": 1.5, "direction": 2, "isTrigger": true },
        { "type": "CharacterController", "radius": 0.8, "height": 2, "center": [0, 1, 0], "skinWidth": 0.05,
          "stepOffset": 0.2, "slopeLimit": 30 },
        { "type": "Rigidbody", "isKinematic": true, "useGravity": false })");
    // Must pass before value() is moved out below; on failure the loader's message is shown
    // instead.
    ASSERT_TRUE(result.ok()) << result.error().message;
    World world{StandardSystems()};
    Scene& scene = world.AddScene(std::move(result).value());
    GameObject& go = scene.roots().front()->gameObject();
    auto* capsule = go.GetComponent<CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    // 2 loads here and 3 is rejected in BadValuesNameTheField, so the two tests together pin the
    // upper limit.
    EXPECT_EQ(capsule->direction, 2);
    EXPECT_FLOAT_EQ(capsule->height, 1.5f);
    EXPECT_TRUE(capsule->isTrigger);
    // No step has run yet, so adding the scene to the world must be enough to register the
    // collider.
    EXPECT_TRUE(capsule->isRegistered());
    auto* cc = go.GetComponent<CharacterController>();
    EXPECT_FLOAT_EQ(cc->skinWidth, 0.05f);
    EXPECT_FLOAT_EQ(cc->slopeLimit, 30.0f);
    EXPECT_EQ(cc->center, (Vector3{0, 1, 0}));
    auto* rb = go.GetComponent<Rigidbody>();
    EXPECT_TRUE(rb->isKinematic);
    EXPECT_FALSE(rb->useGravity);
}

// Each case holds one bad value: a direction past the limit, a negative radius, one negative
// component of a size, a number given for a bool, and a zero mass. The field name has to appear in
// the first error line, not just somewhere in the message.
TEST(PhysicsTypesTest, BadValuesNameTheField) {
    struct Case {
        const char* component;
        const char* field;
    } cases[] = {
        {R"({ "type": "CapsuleCollider", "direction": 3 })", "direction"},
        {R"({ "type": "SphereCollider", "radius": -1 })", "radius"},
        {R"({ "type": "BoxCollider", "size": [1, -1, 1] })", "size"},
        {R"({ "type": "BoxCollider", "isTrigger": 1 })", "isTrigger"},
        {R"({ "type": "Rigidbody", "mass": 0 })", "mass"},
    };
    for (auto& c : cases) {
        auto result = Load(c.component);
        ASSERT_FALSE(result.ok()) << c.component;
        EXPECT_NE(result.error().Lines().front().find(c.field), std::string::npos)
            << result.error().Lines().front();
    }
}

// The transform and vector helpers, and the cut animation of one crop.

#include "engine/core/Random.h"
#include "engine/world/StandardSystems.h"
#include "game/ambient/TransformExtensions.h"
#include "game/ambient/Vector2Extensions.h"
#include "game/ambient/Vector3Extensions.h"
#include "tests/field/FieldFixture.h"

using namespace hayride;
using engine::Vector3;

namespace {

// Builds small object trees in a bare world and checks what the helpers return for them, then
// checks the vector helpers against a seeded generator, and last cuts one crop of a loaded level.
// The tree tests need no level: objects go straight into one scene, and time moves only where a
// test ticks the world. The crop test does need one, and reads the crop's rotation at chosen
// moments while the animation plays.
class TransformHelpersTest : public ::testing::Test {
protected:
    engine::Transform& Object(const char* name, engine::Transform* parent = nullptr) {
        return scene_.CreateObject(name, parent).transform();
    }
    // A parent whose children have the given numbers of children.
    engine::Transform& Parent(std::vector<int> grandchildren) {
        engine::Transform& parent = Object("parent");
        for (int n : grandchildren) {
            engine::Transform& child = Object("child", &parent);
            for (int i = 0; i < n; ++i) Object("grandchild", &child);
        }
        return parent;
    }

    engine::World world_{engine::StandardSystems()};
    // Declared after world_ because members are initialised in declaration order and this
    // initialiser already uses the world.
    engine::Scene& scene_ = world_.AddScene(std::make_unique<engine::Scene>("s"));
};

TEST_F(TransformHelpersTest, LowestAndEmptyChildren) {
    engine::Transform& p = Parent({2, 0, 0});
    // Children 1 and 2 tie at zero grandchildren, and the first of them is expected.
    EXPECT_EQ(&TransformExtensions::GetLowestChild(p), p.GetChild(1));
    engine::Transform* child = p.GetChild(0);
    EXPECT_TRUE(TransformExtensions::TryGetEmptyChild(p, child));
    EXPECT_EQ(child, p.GetChild(1));

    engine::Transform& full = Parent({1, 3});
    EXPECT_EQ(&TransformExtensions::GetLowestChild(full), full.GetChild(0));
    // child still points into the first tree here, so the null below shows that a failed search
    // clears the argument.
    EXPECT_FALSE(TransformExtensions::TryGetEmptyChild(full, child));
    EXPECT_EQ(child, nullptr);

    engine::Transform& lone = Parent({});
    // With no children to compare, the parent itself comes back rather than a null.
    EXPECT_EQ(&TransformExtensions::GetLowestChild(lone), &lone);
    child = &lone;
    EXPECT_FALSE(TransformExtensions::TryGetEmptyChild(lone, child));
    EXPECT_EQ(child, nullptr);
}

TEST_F(TransformHelpersTest, ResetDeactivateAndDestroyChildren) {
    engine::Transform& parent = Object("parent");
    parent.setPosition({5, 0, 0});
    engine::Transform& child = Object("child", &parent);
    child.setLocalPosition({1, 2, 3});
    child.setLocalEulerAngles({10, 20, 30});
    child.setLocalScale({2, 2, 2});
    TransformExtensions::ResetVectors(child);
    EXPECT_EQ(child.position(), Vector3::zero()) << "the position is reset in world space";
    // The parent stands at x = 5, so world zero is local -5. Rotation and scale are checked in
    // local terms instead.
    EXPECT_EQ(child.localPosition(), (Vector3{-5, 0, 0}));
    EXPECT_EQ(child.localRotation(), engine::Quaternion::identity());
    EXPECT_EQ(child.localScale(), Vector3::one());

    Object("second", &parent);
    TransformExtensions::DeactivateChildren(parent);
    EXPECT_EQ(parent.childCount(), 2);
    for (engine::Transform* c : parent.children()) EXPECT_FALSE(c->gameObject().activeSelf());
    EXPECT_TRUE(parent.gameObject().activeSelf());

    TransformExtensions::DestroyChildren(parent);
    // The count is read after a tick because destroyed objects leave at the frame's end.
    world_.Tick(0.02f);
    EXPECT_EQ(parent.childCount(), 0);
}

TEST(VectorHelpers, DrawsStayInTheirRangesAndReverseSwapsXAndZ) {
    engine::Random random(3);
    EXPECT_EQ(Vector3Extensions::Reverse({1, 2, 3}), (Vector3{3, 2, 1}));
    // Radius 0 leaves only the centre, {1, 2, 3}; the leading {9, 9, 9} has no effect on the
    // result.
    EXPECT_EQ(Vector3Extensions::RandomInRadius(random, {9, 9, 9}, {1, 2, 3}, 0), (Vector3{1, 2, 3}));
    engine::Bounds box = engine::Bounds::MinMax({-1, 0, 2}, {1, 0.5f, 4});
    for (int i = 0; i < 200; ++i) {
        Vector3 r = Vector3Extensions::RandomInRadius(random, {}, {1, 2, 3}, 2);
        // The height stays exactly the centre's: the offset is drawn in the XZ plane only.
        EXPECT_EQ(r.y, 2.0f);
        EXPECT_LE(Vector3::Distance(r, {1, 2, 3}), 2.0f + 1e-5f);
        Vector3 b = Vector3Extensions::RandomInBounds(random, {}, box);
        EXPECT_TRUE(b.x >= -1 && b.x <= 1 && b.y >= 0 && b.y <= 0.5f && b.z >= 2 && b.z <= 4);
        engine::Vector2 v = Vector2Extensions::Random(random, {}, {3, -2}, {3, -1});
        EXPECT_EQ(v.x, 3.0f) << "an empty range gives its bound";
        EXPECT_TRUE(v.y >= -2 && v.y <= -1);
    }
    // Drawn x, then y, then z, from the given generator.
    random.InitState(11);
    // Declarators are initialised left to right, so x is drawn before y. Reseeding with 11 below
    // replays the same three draws for the helper.
    float x = random.Range(0.0f, 1.0f), y = random.Range(10.0f, 20.0f);
    float z = random.Range(-5.0f, -4.0f);
    random.InitState(11);
    EXPECT_EQ(Vector3Extensions::Random(random, {}, {0, 10, -5}, {1, 20, -4}), (Vector3{x, y, z}));
}

class HarvestableTest : public hayride::testing::FieldFixture {};

TEST_F(HarvestableTest, TiltIsTowardTheHarvesterAndABentCropStandsAgain) {
    LoadFirstLevel();
    Harvestable& item = crop(CropIndex(10, 10));
    EXPECT_EQ(item.GetIndex(), CropIndex(10, 10));
    engine::Transform& harvester = manager().GetActiveScene()->CreateObject("probe").transform();

    // Touched from exactly where it stands: no tilt, yaw held at -90.
    harvester.setPosition(item.transform().position());
    item.Harvest(harvester, false);
    Run(0.3f);
    EXPECT_TRUE(Upright(item.transform()));

    // From +X: the tilt is about X by up to maxRotationMultiplier degrees, then back within 0.5 s.
    harvester.setPosition(item.transform().position() + Vector3{3, 0, 0});
    // With the 0.3 s above, 1.1 s pass between the cuts, longer than the 1.02 s after which the
    // second is found upright.
    Run(0.8f);
    item.Harvest(harvester, false);
    // Just past the half second of bending, so the angle is read near its peak.
    Run(0.51f);
    // Measured from the resting yaw of -90, so an upright crop would give 0.
    float tilt =
        engine::Quaternion::Angle(item.transform().rotation(), engine::Quaternion::Euler({0, -90, 0}));
    EXPECT_GE(tilt, item.minRotationMultiplier - 0.5f);
    EXPECT_LE(tilt, item.maxRotationMultiplier + 0.5f);
    Run(0.51f);
    EXPECT_TRUE(Upright(item.transform()));
    EXPECT_TRUE(item.gameObject().activeSelf()) << "a bent crop stays in the field";
}

}  // namespace

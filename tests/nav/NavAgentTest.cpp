// The baked mesh of a world's colliders and agents walking on it.
#include <gtest/gtest.h>

#include <memory>

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/world/StandardSystems.h"

namespace {

using namespace engine;

// Gives each test its own world with the standard systems and one empty scene, to which the
// helpers add colliders, surfaces and agents.
class NavWorld : public ::testing::Test {
protected:
    NavWorld() : scene(world.AddScene(std::make_unique<Scene>("nav"))) {}
    GameObject& Box(const char* name, Vector3 position, Vector3 size) {
        GameObject& go = scene.CreateObject(name);
        go.transform().setPosition(position);
        go.AddComponent<BoxCollider>().size = size;
        return go;
    }
    // `top` is the centre of the upper face, so its y is the height walked on. The box is always 1
    // thick and size.y is ignored: a top at y = 2 puts the centre at 1.5 and the box from 1 to 2.
    GameObject& Floor(const char* name, Vector3 top, Vector3 size) {
        GameObject& go = Box(name, top - Vector3{0, 0.5f, 0}, {size.x, 1, size.z});
        go.AddComponent<NavMeshSurface>().cellSize = 0.25f;
        return go;
    }
    NavMeshAgent& Agent(Vector3 at) {
        GameObject& go = scene.CreateObject("Agent");
        go.transform().setPosition(at);
        go.AddComponent<CapsuleCollider>();  // moves with the agent: carves nothing
        return go.AddComponent<NavMeshAgent>();
    }
    // Steps whole frames of 1/60 s, so Run(1) is 60 ticks; a part of a frame is dropped.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) world.Tick(1.0f / 60.0f);
    }
    // Must stay declared before `scene`: members are initialised in this order, and the scene is
    // added to this world.
    World world{StandardSystems()};
    Scene& scene;
};

TEST_F(NavWorld, AnAgentWalksAroundAWallToItsDestinationAndStops) {
    Floor("Ground", {0, 0, 0}, {12, 1, 12});
    // Centred at x = -1 and 10 wide, the wall covers x from -6 to 4, while the ground runs from -6
    // to 6.
    Box("Wall", {-1, 1, 0}, {10, 2, 0.5f});  // leaves a gap at x > 4
    NavMeshAgent& agent = Agent({-3, 0, -4});
    agent.speed = 4.0f;
    ASSERT_TRUE(agent.SetDestination({-3, 0, 4}));
    EXPECT_TRUE(agent.hasPath());
    EXPECT_EQ(agent.pathStatus(), NavPathStatus::Complete);
    EXPECT_GT(agent.remainingDistance(), 8.5f);  // longer than the straight 8: it goes round
    float widest = -10.0f;
    // The way round is about 16.4 units, a little over 4 s at speed 4, so 6 s is enough; the limit
    // stops the loop if the agent never arrives.
    for (int i = 0; i < 60 * 6 && agent.hasPath(); ++i) {
        world.Tick(1.0f / 60.0f);
        widest = std::max(widest, agent.transform().position().x);
        EXPECT_LE(agent.velocity().magnitude(), 4.0f + 1e-3f);
    }
    EXPECT_GT(widest, 4.0f);  // through the gap
    EXPECT_FALSE(agent.hasPath());
    EXPECT_NEAR(Vector3::Distance(agent.transform().position(), {-3, 0, 4}), 0.0f, 0.05f);
    world.Tick(1.0f / 60.0f);  // the arriving frame still moved; the next one stands
    EXPECT_EQ(agent.velocity(), Vector3::zero());
    EXPECT_TRUE(agent.isOnNavMesh());
}

TEST_F(NavWorld, TwoFloorsAreTwoAreasAndAStoppedAgentHoldsStill) {
    // The low floor spans x from -8 to -2 and the high one from 2 to 8, leaving 4 units of nothing
    // between them.
    Floor("Low", {-5, 0, 0}, {6, 1, 6});
    Floor("High", {5, 2, 0}, {6, 1, 6});
    NavSystem& nav = world.system<NavSystem>();
    NavMeshHit low, high;
    ASSERT_TRUE(nav.SamplePosition({-5, 0, 0}, low, 1.0f));
    ASSERT_TRUE(nav.SamplePosition({5, 2, 0}, high, 1.0f));
    EXPECT_NE(low.mask, high.mask);
    EXPECT_EQ(nav.mesh().areaCount(), 2);
    // The nearest floor edge is 2 units away, beyond the search distance of 1.
    EXPECT_FALSE(nav.SamplePosition({0, 0, 0}, low, 1.0f));  // the gap between them

    NavMeshAgent& agent = Agent({-5, 0, 0});
    agent.SetDestination({5, 2, 0});
    EXPECT_EQ(agent.pathStatus(), NavPathStatus::Partial);
    // Stopping keeps the path: the agent walks on below once the flag is cleared, with no new
    // destination set.
    agent.isStopped = true;
    Run(1);
    EXPECT_EQ(agent.transform().position(), Vector3(-5, 0, 0));
    agent.isStopped = false;
    Run(3);
    EXPECT_NEAR(agent.transform().position().x, -2.0f, 0.3f);  // the low floor's edge nearest the goal
    // Read after the walk, so the bake the mesh needed is already counted and a further second
    // must add none.
    int bakes = nav.bakeCount();
    Run(1);
    EXPECT_EQ(nav.bakeCount(), bakes);  // baked once, not per frame
}

}  // namespace

// The kits' behaviour on small fixtures: dialogue graph and conversation, patrol timing and
// navigation, runner gates, the laser, the ragdoll switch and the swipe throw.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/anim/LineRenderer.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/world/StandardSystems.h"
#include "game/kits/AIController.h"
#include "game/kits/AIMovement.h"
#include "game/kits/AnimationController.h"
#include "game/kits/DecisionGate.h"
#include "game/kits/Dialogue.h"
#include "game/kits/Laser.h"
#include "game/kits/Path.h"
#include "game/kits/PlayerConversant.h"
#include "game/kits/RagdollController.h"
#include "game/kits/SwipeThrower.h"
#include "game/kits/Waypoint.h"

namespace {

using namespace engine;
using namespace hayride;

// Gives every test its own world and scene. Time stands still until a test calls Run or ticks the
// world, so checks made before that see the state right after the calls.
class Kits : public ::testing::Test {
protected:
    // The fixed seed makes random draws repeat from run to run.
    Kits() : scene(world.AddScene(std::make_unique<Scene>("kits"))) { world.random().InitState(7); }
    GameObject& Object(const char* name, Vector3 at = {}, Transform* parent = nullptr) {
        GameObject& go = scene.CreateObject(name, parent);
        go.transform().setPosition(at);
        return go;
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest whole frame: 0.02 s is 1.2 frames and runs one, 0.05 s
        // runs three. Anything below half a frame runs none.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) world.Tick(1.0f / 60.0f);
    }
    // Must stay declared before scene, because members are initialised in this order and scene is
    // created from world.
    World world{StandardSystems()};
    Scene& scene;
};

// A dialogue from (name, player?, correct?, children) rows; the first row is the root.
struct NodeRow {
    const char* name;
    bool player;
    bool correct;
    // Names, not pointers, so a row can refer to a later row or to one that does not exist.
    std::vector<std::string> children;
};
// Builds one child object with a DialogueNode for each row, under a single holder. The node's text
// is "line " plus the row's name, which is what the conversation tests compare with.
Dialogue& MakeDialogue(Scene& scene, const std::vector<NodeRow>& rows) {
    GameObject& holder = scene.CreateObject("Dialogue");
    Dialogue& d = holder.AddComponent<Dialogue>();
    for (const NodeRow& r : rows) {
        DialogueNode& n = scene.CreateObject(r.name, &holder.transform()).AddComponent<DialogueNode>();
        n.isPlayerSpeaking = r.player;
        n.isCorrectPath = r.correct;
        n.text = std::string("line ") + r.name;
        n.children = r.children;
        d.nodes.push_back(&n);
    }
    // Has to come after the loop, since the lookup by name covers the nodes added there.
    d.InitializeLookupDictionary();
    return d;
}

TEST_F(Kits, DialogueChildrenSkipDanglingNamesSplitBySpeakerAndTheLaterNameWins) {
    // "nobody" has no row and must be skipped without disturbing the order of the other children.
    Dialogue& d = MakeDialogue(scene, {{"A", false, false, {"B", "nobody", "C", "P"}},
                                       {"B", false, false, {}},
                                       {"C", false, false, {}},
                                       {"P", true, false, {}},
                                       {"C", true, false, {}}});  // a second "C": the later one is found
    DialogueNode& root = *d.GetRootNode();
    auto names = [](const std::vector<DialogueNode*>& v) {
        std::string s;
        // The "p" marks a player node, which is how the result shows which of the two nodes named
        // "C" was found.
        for (DialogueNode* n : v) s += n->Name() + (n->isPlayerSpeaking ? "p " : " ");
        return s;
    };
    EXPECT_EQ(names(d.GetAllChildNodes(root)), "B Cp Pp ");
    EXPECT_EQ(names(d.GetPlayerChildren(root)), "Cp Pp ");
    EXPECT_EQ(names(d.GetAIChildren(root)), "B ");
}

TEST_F(Kits, AConversationChainsAILinesWaitsForChoicesAndQuitsAfterTheDelay) {
    // "No" has no children and ends the conversation, "Yes" leads to a last AI line, and "Maybe"
    // loops back to "Ask".
    Dialogue& d = MakeDialogue(scene, {{"Hello", false, false, {"Ask"}},
                                       {"Ask", false, false, {"No", "Yes", "Maybe"}},
                                       {"No", true, false, {}},
                                       {"Yes", true, true, {"Bye"}},
                                       {"Maybe", true, false, {"Ask"}},
                                       {"Bye", false, false, {}}});
    PlayerConversant& c = Object("Player").AddComponent<PlayerConversant>();
    int updates = 0, quits = 0;
    c.onConversationUpdated.Subscribe([&] { ++updates; });
    c.onQuit.Subscribe([&] { ++quits; });
    // The conversation must start before Next or SelectChoice has anything to act on.
    ASSERT_TRUE(c.StartDialogue(&d));
    c.Next();  // the view follows AI lines at once: Hello -> Ask -> choices
    c.Next();
    EXPECT_TRUE(c.IsChoosing());
    EXPECT_EQ(c.GetText(), "line Ask");
    ASSERT_EQ(c.GetChoices().size(), 3u);
    // The conversant lists choices in authored order, so index 1 is "Yes" although it is the
    // correct one; putting correct answers first is left to the view.
    c.SelectChoice(c.GetChoices()[1]);  // Yes -> Bye
    EXPECT_EQ(c.GetText(), "line Bye");
    EXPECT_FALSE(c.HasNext());
    // Again from the start, with an answer that has no line after it: the conversation ends after
    // secondsToQuit.
    ASSERT_TRUE(c.StartDialogue(&d));
    c.Next();
    c.Next();
    c.SelectChoice(c.GetChoices()[0]);
    // The checks at 0.9 s and 1.1 s bracket the delay, so they depend on the default of
    // secondsToQuit lying between them.
    Run(0.9f);
    EXPECT_TRUE(c.IsActive());
    Run(0.2f);
    EXPECT_FALSE(c.IsActive());
    EXPECT_EQ(c.GetText(), "");
    // One quit for two starts: restarting while the first conversation was still open does not
    // count as quitting it.
    EXPECT_EQ(quits, 1);
    // A lower bound, because the exact number of updates is not part of what is tested.
    EXPECT_GT(updates, 3);

    // A dialogue without nodes is refused and changes nothing.
    GameObject& empty = Object("Empty");
    EXPECT_FALSE(c.StartDialogue(&empty.AddComponent<Dialogue>()));
    EXPECT_FALSE(c.IsActive());
}

TEST_F(Kits, GatesChangeTheNumberAndGoAsAGroup) {
    // The first case goes below zero, 7 - 10 = -3, so results are not clamped. The last uses a
    // value outside the listed operations and must give 0.
    struct Case {
        MathOperation op;
        int amount;
        float in, out;
    } cases[] = {{MathOperation::Subtraction, 10, 7, -3},
                 {MathOperation::Multiplication, 3, 7, 21},
                 {MathOperation::Addition, 10, 1, 11},
                 {static_cast<MathOperation>(9), 5, 7, 0}};
    // Each gate sits under its own side, and both sides sit under Row: Row > Left > Gate and Row >
    // Right > Other Gate.
    GameObject& row = Object("Row");
    GameObject& left = Object("Left", {}, &row.transform());
    GameObject& right = Object("Right", {}, &row.transform());
    DecisionGate& gate = Object("Gate", {}, &left.transform()).AddComponent<DecisionGate>();
    Object("Other Gate", {}, &right.transform()).AddComponent<DecisionGate>();
    for (const Case& c : cases) {
        gate.mathOperation = c.op;
        gate.gateAmount = c.amount;
        EXPECT_FLOAT_EQ(gate.GetNewValue(c.in), c.out);
    }
    gate.Destroy();
    // Runs a single frame, as objects are removed at the end of a frame and not inside Destroy.
    Run(0.02f);
    // Destroying one gate takes both sides with it, so a runner cannot use the second gate of the
    // pair.
    EXPECT_EQ(row.transform().childCount(), 0);
}

TEST_F(Kits, ALaserEndsOnTheWallItHitsAndIsFullLengthOtherwise) {
    // The box is 1 thick and centred at z = 10.5, so its near face is at z = 10, the length
    // expected below.
    GameObject& wall = Object("Wall", {0, 0, 10.5f});
    wall.AddComponent<BoxCollider>().size = {4, 4, 1};
    GameObject& emitter = Object("Laser");
    LineRenderer& line = emitter.AddComponent<LineRenderer>();
    Laser& laser = emitter.AddComponent<Laser>();
    laser.lineRenderer = &line;
    // Lets the laser refresh its line during the world's ticks, as the test makes no update call
    // itself.
    laser.isSelfUpdating = true;
    Run(0.05f);
    EXPECT_NEAR(line.WorldLength(), 10.0f, 1e-4f);
    // The wall reaches only to x = 2, so from x = 20 the beam misses it and takes its full length
    // of 25.
    emitter.transform().setPosition({20, 0, 0});
    Run(0.05f);
    EXPECT_NEAR(line.WorldLength(), 25.0f, 1e-4f);
    laser.ToggleLaser(false);
    // Back in front of the wall: a cast made now would shorten the line to 10, so an unchanged 25
    // shows that none happened.
    emitter.transform().setPosition({0, 0, 0});
    Run(0.05f);
    EXPECT_FALSE(line.enabled());
    EXPECT_NEAR(line.WorldLength(), 25.0f, 1e-4f);  // no casting while off
    laser.ToggleLaser(true);
    Run(0.05f);
    EXPECT_NEAR(line.WorldLength(), 10.0f, 1e-4f);
}

TEST_F(Kits, TheRagdollSwitchesLimbsBetweenKinematicTriggersAndSimulatedSolids) {
    GameObject& character = Object("Character");
    Animator& animator = character.AddComponent<Animator>();
    CapsuleCollider& root = character.AddComponent<CapsuleCollider>();
    GameObject& limbs = Object("Limbs", {}, &character.transform());
    // Two limbs, each with a body and a collider, placed below Limbs so that the search from
    // ragdollRoot finds them.
    for (const char* name : {"Leg", "Arm"}) {
        GameObject& limb = Object(name, {0, 1, 0}, &limbs.transform());
        limb.AddComponent<Rigidbody>().useGravity = false;
        limb.AddComponent<BoxCollider>();
    }
    RagdollController& ragdoll = character.AddComponent<RagdollController>();
    ragdoll.animator = &animator;
    ragdoll.rootCollider = &root;
    ragdoll.ragdollRoot = &limbs;
    ragdoll.Awake();  // references are set after the component woke, as the loader sets them before
    // Stops here on failure, because the checks below index into both lists.
    ASSERT_EQ(ragdoll.limbRigidbodies().size(), 2u);
    EXPECT_TRUE(ragdoll.limbRigidbodies()[0]->isKinematic);
    EXPECT_TRUE(ragdoll.limbColliders()[0]->isTrigger);
    // The second argument becomes the starting velocity of every limb, so the character keeps its
    // motion when it goes limp.
    ragdoll.ToggleRagdoll(true, {0, 5, 0});
    EXPECT_TRUE(ragdoll.IsRagdoll());
    // The animator and the root capsule are off while the limbs are simulated; switching back must
    // restore the animator and turn the limbs into triggers again.
    EXPECT_FALSE(animator.enabled());
    EXPECT_FALSE(root.enabled());
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(ragdoll.limbRigidbodies()[i]->velocity, Vector3(0, 5, 0));
        EXPECT_FALSE(ragdoll.limbRigidbodies()[i]->isKinematic);
        EXPECT_FALSE(ragdoll.limbColliders()[i]->isTrigger);
    }
    ragdoll.ToggleRagdoll(false, Vector3::zero());
    EXPECT_TRUE(animator.enabled());
    EXPECT_TRUE(ragdoll.limbColliders()[1]->isTrigger);
}

TEST_F(Kits, ASwipeThrowsWithTheWorkedForceAndASameFrameReleaseStaysFinite) {
    GameObject& ball = Object("Ball");
    Rigidbody& body = ball.AddComponent<Rigidbody>();
    // Holds the ball still until it is thrown; Release has to clear this, since a kinematic body
    // ignores forces.
    body.isKinematic = true;
    SwipeThrower& thrower = ball.AddComponent<SwipeThrower>();
    thrower.rigidBody = &body;
    thrower.Press({500, 200, 0}, 1.0);
    // x and y are release minus press: 300 - 500 = -200 and 600 - 200 = 400. The expected z of 100
    // goes with the 0.5 s that the swipe took.
    thrower.Release({300, 600, 0}, 1.5);
    EXPECT_FALSE(body.isKinematic);
    EXPECT_EQ(thrower.lastForce(), Vector3(-200, 400, 100));
    // No frame has run yet, so the force is still waiting on the body. A Run before this check
    // would consume it.
    EXPECT_EQ(body.pendingForce(), Vector3(-200, 400, 100));
    thrower.Press({500, 200, 0}, 2.0);
    // Same time as the press, so the swipe lasts 0 s and dividing by it unguarded would give
    // infinity.
    thrower.Release({500, 300, 0}, 2.0);
    EXPECT_TRUE(std::isfinite(thrower.lastForce().z));
    EXPECT_GT(thrower.lastForce().z, 0.0f);
}

// A character with an agent on a floor with a wall, walking a path.
class Patrol : public Kits {
protected:
    // Takes the centre of the walkable surface, not of the box. The box is always 1 thick and sits
    // half a unit lower, so size.y is unused: a top at y = 3 gives a box from 2 to 3.
    GameObject& Floor(const char* name, Vector3 top, Vector3 size) {
        GameObject& go = Object(name, top - Vector3{0, 0.5f, 0});
        go.AddComponent<BoxCollider>().size = {size.x, 1, size.z};
        go.AddComponent<NavMeshSurface>().cellSize = 0.25f;
        return go;
    }
    // Leaves out AIController, so a test can drive AIMovement directly or add a controller with a
    // path.
    GameObject& Walker(Vector3 at) {
        GameObject& go = Object("Walker", at);
        go.AddComponent<NavMeshAgent>().speed = 4.0f;
        go.AddComponent<Animator>();
        go.AddComponent<AnimationController>();
        go.AddComponent<AIMovement>();
        return go;
    }
    // Gives every point the same dwell by repeating it once per point for the overload below.
    Path& Route(bool loop, std::vector<Vector3> points, DwellTime dwell) {
        return Route(loop, points, std::vector<DwellTime>(points.size(), dwell));
    }
    // Each point with a dwell of its own.
    Path& Route(bool loop, std::vector<Vector3> points, std::vector<DwellTime> dwells) {
        GameObject& go = Object("Route");
        Path& p = go.AddComponent<Path>();
        p.isLoop = loop;
        // The points become children of the path object in walking order. dwells needs at least as
        // many entries as points, since it is indexed without a check.
        for (size_t i = 0; i < points.size(); ++i)
            Object("Point", points[i], &go.transform()).AddComponent<Waypoint>().dwellTime = dwells[i];
        return p;
    }
};

TEST_F(Patrol, ANonLoopingRouteIsWalkedToItsLastPointAndTheDwellIsWaitedOut) {
    Floor("Ground", {0, 0, 0}, {20, 1, 20});
    GameObject& walker = Walker({-6, 0, 0});
    // Equal ends of the range leave the random draw a single result, 2 s, so the timings below are
    // exact.
    Path& route = Route(false, {{-6, 0, 0}, {0, 0, 0}, {6, 0, 0}}, {2, 2});
    AIController& ai = walker.AddComponent<AIController>();
    ai.path = &route;
    Run(0.1f);  // at the first point: a dwell of exactly 2 s starts
    // The index already names the next point while the walker still stands at the first.
    EXPECT_EQ(ai.currentWaypointIndex, 1);
    Run(1.8f);
    EXPECT_NEAR(walker.transform().position().x, -6.0f, 1e-3f);  // still waiting
    // Brings the total to 2.3 s, just past the dwell.
    Run(0.4f);
    EXPECT_GT(walker.transform().position().x, -6.0f);  // the timer passed 2 s
    // The walk covers 12 units at speed 4, about 3 s, plus the 2 s pause at the middle point,
    // which leaves time to spare.
    Run(8.0f);
    EXPECT_TRUE(ai.finished());
    EXPECT_NEAR(walker.transform().position().x, 6.0f, 0.05f);  // walked to the last point itself
    EXPECT_EQ(ai.currentWaypointIndex, 2);
}

// The pause at a point is drawn from that point's own range, before the target moves on to the next.
TEST_F(Patrol, EachPointIsDwelledAtForItsOwnTime) {
    Floor("Ground", {0, 0, 0}, {20, 1, 20});
    GameObject& walker = Walker({-6, 0, 0});
    // Three different dwells, so the value read below tells which point it was drawn from.
    Path& route = Route(true, {{-6, 0, 0}, {0, 0, 0}, {6, 0, 0}}, {{0.2f, 0.2f}, {2, 2}, {0, 0}});
    AIController& ai = walker.AddComponent<AIController>();
    ai.path = &route;
    Run(0.1f);  // at the first point
    EXPECT_EQ(ai.currentWaypointIndex, 1);
    EXPECT_FLOAT_EQ(ai.waypointDwellTime, 0.2f);
    Run(0.3f);
    EXPECT_GT(walker.transform().position().x, -6.0f) << "left after the first point's 0.2 s";
    // Waits for the index to change rather than for a fixed time; the limit of 300 frames, 5 s,
    // ends the loop if the walker never arrives.
    for (int frame = 0; frame < 300 && ai.currentWaypointIndex == 1; ++frame) world.Tick(1.0f / 60.0f);
    ASSERT_EQ(ai.currentWaypointIndex, 2);  // within the second point's tolerance
    EXPECT_FLOAT_EQ(ai.waypointDwellTime, 2.0f);
    // The index changes as soon as the walker is within tolerance, a little before it stops, so
    // its resting place is measured after this.
    Run(0.6f);  // the rest of the walk onto the point
    const float stopped = walker.transform().position().x;
    EXPECT_NEAR(stopped, 0.0f, 0.05f);
    // 1.8 s since arrival, still inside the 2 s dwell.
    Run(1.2f);
    EXPECT_NEAR(walker.transform().position().x, stopped, 1e-3f) << "still waiting out the point's 2 s";
    // Now 2.3 s since arrival, which leaves about 0.3 s of walking at speed 4, enough for the half
    // unit checked next.
    Run(0.5f);
    EXPECT_GT(walker.transform().position().x, stopped + 0.5f);
}

TEST_F(Patrol, MovementAroundAWallAnotherFloorAndRandomPointsThatRunOut) {
    Floor("Low", {0, 0, 0}, {12, 1, 12});
    Floor("High", {20, 3, 0}, {6, 1, 6});
    // The wall spans z from -4.5 to 4.5 on a floor from -6 to 6, so the straight way is blocked
    // but a gap of 1.5 is left at each end.
    Object("Wall", {0, 1, 0}).AddComponent<BoxCollider>().size = {0.5f, 2, 9};
    GameObject& walker = Walker({-4, 0, 0});
    AIMovement& move = *walker.GetComponent<AIMovement>();
    std::vector<Vector3> reached;
    move.onDestinationReached.Subscribe([&](Vector3 p) { reached.push_back(p); });
    EXPECT_FALSE(move.CanMoveTo({20, 3, 0}));  // the other floor
    move.canMoveBetweenNavMeshes = true;
    EXPECT_TRUE(move.CanMoveTo({20, 3, 0}));
    // Switched back so that the rest of the test runs under the default rule.
    move.canMoveBetweenNavMeshes = false;

    move.MoveTo({4, 0, 0}, 0, 1);
    EXPECT_TRUE(move.IsMoving());
    Run(1.0f);
    EXPECT_GT(walker.GetComponent<Animator>()->GetFloat("forward"), 0.5f);  // legs swing while walking
    move.Pause();
    Vector3 paused = walker.transform().position();
    // The position must be exactly equal afterwards, so a paused agent may not even drift.
    Run(0.5f);
    EXPECT_EQ(walker.transform().position(), paused);
    move.Resume();
    // The way round the wall is about 12 units, some 3 s at speed 4; with the second walked before
    // the pause, this is ample.
    Run(4.0f);
    ASSERT_EQ(reached.size(), 1u);  // once per destination
    EXPECT_NEAR(walker.transform().position().x, 4.0f, 0.05f);

    move.Stop();
    move.Resume();  // nothing pending: stays
    EXPECT_FALSE(move.currentDestination());

    // Off the mesh, no random point can pass: the bounded draw gives up and the character stays.
    walker.transform().setPosition({50, 0, 50});
    // Both floors end well short of x = 50, so every point drawn within 3 units is off the mesh.
    EXPECT_FALSE(move.MoveToRandomPointInRadius(3.0f, 1.0f));
    EXPECT_FALSE(move.currentDestination());
}

// Opens the controller's trigger and bool setters, and the hash it last remembered, to the test.
class TriggerProbe : public AnimationController {
public:
    ENGINE_COMPONENT_TYPE(TriggerProbe, AnimationController);
    void Fire(int hash, bool reset) { SetTrigger(hash, reset); }
    void Flag(int hash, bool on) { SetBool(hash, on); }
    int lastBoolHash() const { return lastBool; }
};

TEST_F(Kits, TheAnimationControllerSkipsRepeatedTriggersAndUnchangedBools) {
    GameObject& go = Object("Animated");
    Animator& animator = go.AddComponent<Animator>();
    TriggerProbe& probe = go.AddComponent<TriggerProbe>();
    int wave = Animator::StringToHash("wave"), sit = Animator::StringToHash("sit");
    probe.Fire(wave, false);
    // The same trigger again without a reset is dropped, so the animator's count stays at 1.
    probe.Fire(wave, false);
    EXPECT_EQ(animator.TriggerCount(wave), 1);
    // With reset set, the repeat goes through and the count rises to 2.
    probe.Fire(wave, true);
    EXPECT_EQ(animator.TriggerCount(wave), 2);
    probe.Flag(sit, false);  // unchanged: not remembered
    // -1 means that no bool has been remembered yet: false was already the value, so the call
    // above did nothing.
    EXPECT_EQ(probe.lastBoolHash(), -1);
    probe.Flag(sit, true);
    EXPECT_EQ(probe.lastBoolHash(), sit);
}

}  // namespace

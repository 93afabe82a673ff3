/*
 * Checks when a world calls its components and systems: waking, starting, the phases of a frame,
 * deferred destruction, routines, searches and event raising. Recorder components and Probe
 * systems append a line per call to the shared gLog, and a test compares that log with an exact
 * sequence after driving the world by hand with Tick. The length of a tick matters, since it
 * decides whether a fixed step, and so a FixedUpdate line, falls into the frame. Tests that care
 * about later frames clear the log once the setup calls are in it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Event.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// Global, so it outlives each test's world; SceneTest::SetUp empties it before every test.
std::vector<std::string> gLog;

// Logs each callback as "tag.Callback", so one comparison checks both the order of the calls and
// which component got them.
struct Recorder : Component {
    ENGINE_COMPONENT_TYPE(Recorder, Component);
    std::string tag;
    explicit Recorder(std::string t) : tag(std::move(t)) {}
    void Awake() override { gLog.push_back(tag + ".Awake"); }
    void OnEnable() override { gLog.push_back(tag + ".OnEnable"); }
    void Start() override { gLog.push_back(tag + ".Start"); }
    void Update() override { gLog.push_back(tag + ".Update"); }
    void FixedUpdate() override { gLog.push_back(tag + ".FixedUpdate"); }
    void LateUpdate() override { gLog.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { gLog.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { gLog.push_back(tag + ".OnDestroy"); }
};

struct Probe : WorldSystem {
    explicit Probe(World&) {}
    void FixedStep(float) override { gLog.push_back("physics"); }
    void ProcessInput() override { gLog.push_back("input"); }
    void Animate(float) override { gLog.push_back("tweens"); }
    void Render() override { gLog.push_back("render"); }
};
// Declared for the input phase only: the rest of what it inherits never runs.
struct InputProbe : Probe {
    using Probe::Probe;
    void ProcessInput() override { gLog.push_back("input 2"); }
};

struct Waiter : Component {
    ENGINE_COMPONENT_TYPE(Waiter, Component);
    int steps = 0;
    // The value of steps tells how far the routine got: 1 before any wait, 2 after the next-frame
    // wait, 3 after the half second, 4 after the end of that frame.
    Routine Run() {
        ++steps;
        co_await NextFrame{};
        ++steps;
        co_await WaitForSeconds{0.5f};
        ++steps;
        co_await EndOfFrame{};
        ++steps;
    }
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override { gLog.clear(); }
    World world;
};

}  // namespace

TEST_F(SceneTest, EveryAwakeRunsBeforeAnyStartAtLoad) {
    auto scene = std::make_unique<Scene>("s");
    GameObject& a = scene->CreateObject("a", nullptr, ObjectBirth::Deferred);
    a.AddComponent<Recorder>("a");
    GameObject& b = scene->CreateObject("b", &a.transform(), ObjectBirth::Deferred);
    b.AddComponent<Recorder>("b");
    EXPECT_TRUE(gLog.empty()) << "nothing wakes while the scene is built";
    // The waking happens inside AddScene, before any tick; the Tick after it adds the Start,
    // Update and LateUpdate lines.
    world.AddScene(std::move(scene));
    world.Tick(0.01f);
    // Awake and OnEnable come as a pair per object, parent before child, and both pairs precede
    // the first Start. The 0.01 s tick is shorter than the default fixed step, so no FixedUpdate
    // line appears.
    std::vector<std::string> expected{"a.Awake", "a.OnEnable", "b.Awake",  "b.OnEnable",   "a.Start",
                                      "b.Start", "a.Update",   "b.Update", "a.LateUpdate", "b.LateUpdate"};
    EXPECT_EQ(gLog, expected);
}

// A component that looks for the Recorder of a later object while it wakes.
struct Seeker : Component {
    ENGINE_COMPONENT_TYPE(Seeker, Component);
    bool found = false;
    bool foundInactive = false;
    void Awake() override {
        found = world().FindObjectOfType<Recorder>() != nullptr;
        foundInactive = world().FindObjectOfType<Recorder>(true) != nullptr;
    }
};

TEST_F(SceneTest, AnAwakeAtLoadFindsActiveObjectsLoadedAfterIt) {
    for (bool laterActive : {true, false}) {
        // A fresh world for each round: in a shared one the second round would still find the
        // active Recorder left by the first.
        World w;
        auto scene = std::make_unique<Scene>("s");
        Seeker& seeker = scene->CreateObject("first", nullptr, ObjectBirth::Deferred).AddComponent<Seeker>();
        GameObject& later = scene->CreateObject("later", nullptr, ObjectBirth::Deferred);
        GameObject& deep = scene->CreateObject("deep", &later.transform(), ObjectBirth::Deferred);
        deep.AddComponent<Recorder>("deep");
        // Switches off the parent, not the Recorder's own object, so the second round also covers
        // an object that is inactive only through its ancestor.
        later.SetActive(laterActive);
        w.AddScene(std::move(scene));
        EXPECT_EQ(seeker.found, laterActive);
        EXPECT_TRUE(seeker.foundInactive);
    }
}

TEST_F(SceneTest, InactiveObjectWakesOnFirstActivationOnly) {
    Scene& s = world.AddScene(std::make_unique<Scene>("s"));
    GameObject& parent = s.CreateObject("parent");
    parent.SetActive(false);
    GameObject& child = s.CreateObject("child", &parent.transform());
    child.AddComponent<Recorder>("c");
    EXPECT_TRUE(gLog.empty());
    parent.SetActive(true);
    parent.SetActive(false);
    parent.SetActive(true);
    // The child gets no call while its parent is off. The first activation gives Awake and
    // OnEnable, the second only OnEnable.
    std::vector<std::string> expected{"c.Awake", "c.OnEnable", "c.OnDisable", "c.OnEnable"};
    EXPECT_EQ(gLog, expected);
}

TEST_F(SceneTest, FrameRunsItsPhasesInOrder) {
    using enum SystemPhase;
    // Both systems take the Input phase and run there in the order they were added, so "input"
    // precedes "input 2".
    World w{SystemList{}.Add<Probe>({FixedStep, Input, Animate, Render}).Add<InputProbe>({Input})};
    Scene& s = w.AddScene(std::make_unique<Scene>("s"));
    s.CreateObject("x").AddComponent<Recorder>("x");
    // Drops the Awake and OnEnable lines that adding the component to a live scene has already
    // logged.
    gLog.clear();
    // A tick exactly as long as the fixed step gives one step, hence a single "x.FixedUpdate" and
    // "physics" pair below.
    w.clock().fixedDeltaTime = 0.02f;
    w.Tick(0.02f);
    std::vector<std::string> expected{"x.Start",  "input",  "input 2",      "x.FixedUpdate", "physics",
                                      "x.Update", "tweens", "x.LateUpdate", "render"};
    EXPECT_EQ(gLog, expected);
}

// Makes a Recorder on its object in its first fixed step, as a trigger callback makes an effect.
struct FixedStepMaker : Component {
    bool made = false;
    void FixedUpdate() override {
        // Without this guard every later fixed step would add another Recorder.
        if (made) return;
        made = true;
        gameObject().AddComponent<Recorder>("made");
    }
};

TEST_F(SceneTest, AComponentMadeInAFixedStepStartsBeforeThatFramesUpdate) {
    Scene& s = world.AddScene(std::make_unique<Scene>("s"));
    s.CreateObject("x").AddComponent<FixedStepMaker>();
    world.clock().fixedDeltaTime = 0.02f;
    world.Tick(0.02f);
    // Start is not put off to the next frame, though the component was made after the frame began.
    // It has no FixedUpdate line, as it did not join the step that made it.
    std::vector<std::string> expected{"made.Awake", "made.OnEnable", "made.Start", "made.Update",
                                      "made.LateUpdate"};
    EXPECT_EQ(gLog, expected);
}

TEST_F(SceneTest, FixedStepsFollowTheAccumulator) {
    Scene& s = world.AddScene(std::make_unique<Scene>("s"));
    s.CreateObject("x").AddComponent<Recorder>("x");
    // One second in 60 frames yields 50 steps of 0.02 s. A frame is shorter than a step, so none
    // runs two and ten frames run none.
    for (int i = 0; i < 60; ++i) world.Tick(1.0f / 60.0f);
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "x.FixedUpdate"), 50);
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "x.Update"), 60);
}

TEST_F(SceneTest, DestroyIsDeferredAndHandlesReadEmptyAfter) {
    Scene& s = world.AddScene(std::make_unique<Scene>("s"));
    GameObject& go = s.CreateObject("doomed");
    Handle<Recorder> rec = &go.AddComponent<Recorder>("d");
    Handle<GameObject> handle = &go;
    // Gets Start out of the way before the log is cleared; ticks of 0.001 s stay too short to
    // bring in a fixed step.
    world.Tick(0.001f);
    gLog.clear();
    world.Destroy(go);
    EXPECT_TRUE(handle) << "still there until the end of the frame";
    world.Tick(0.001f);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(rec);
    // The doomed component still gets its full last frame, and OnDisable comes before OnDestroy.
    std::vector<std::string> expected{"d.Update", "d.LateUpdate", "d.OnDisable", "d.OnDestroy"};
    EXPECT_EQ(gLog, expected);
    EXPECT_EQ(s.objectCount(), 0u);
}

TEST_F(SceneTest, RoutinesWaitAndEndWhenTheirObjectIsDeactivated) {
    Scene& s = world.AddScene(std::make_unique<Scene>("s"));
    GameObject& go = s.CreateObject("w");
    Waiter& w = go.AddComponent<Waiter>();
    w.StartRoutine(w.Run());
    EXPECT_EQ(w.steps, 1) << "runs at once up to its first wait";
    world.Tick(0.1f);
    EXPECT_EQ(w.steps, 2);
    for (int i = 0; i < 4; ++i) world.Tick(0.1f);
    EXPECT_EQ(w.steps, 2) << "0.4 s of the 0.5 s wait have passed";
    world.Tick(0.1f);
    EXPECT_EQ(w.steps, 4) << "seconds wait ends, then end of the same frame";

    // The second run raises steps from 4 to 5 and stops at its first wait, where the deactivation
    // ends it for good.
    w.StartRoutine(w.Run());
    EXPECT_EQ(world.runningRoutineCount(), 1u);
    go.SetActive(false);
    EXPECT_EQ(world.runningRoutineCount(), 0u);
    go.SetActive(true);
    world.Tick(0.1f);
    EXPECT_EQ(w.steps, 5) << "the stopped routine does not come back";
}

TEST_F(SceneTest, ReparentingKeepsTheWorldPose) {
    Scene& s = world.AddScene(std::make_unique<Scene>("s"));
    GameObject& parent = s.CreateObject("p");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    parent.transform().setLocalScale({2, 2, 2});
    GameObject& child = s.CreateObject("c");
    child.transform().setPosition({10, 0, 4});
    child.transform().SetParent(&parent.transform());
    Vector3 p = child.transform().position();
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.z, 4, 1e-4);
    // The child lies 4 along the world's Z from the parent; halved by the parent's scale of 2,
    // that is -2 on its local X.
    EXPECT_NEAR(child.transform().localPosition().x, -2, 1e-4)
        << "+Z of the world is -X of a parent turned 90";
    EXPECT_NEAR(child.transform().lossyScale().x, 1, 1e-4);
    EXPECT_EQ(child.transform().GetSiblingIndex(), 0);
    GameObject& second = s.CreateObject("d", &parent.transform());
    second.transform().SetAsFirstSibling();
    EXPECT_EQ(child.transform().GetSiblingIndex(), 1);
    EXPECT_EQ(parent.transform().Find("c"), &child.transform());
}

TEST_F(SceneTest, FindSkipsInactiveUnlessAsked) {
    Scene& s = world.AddScene(std::make_unique<Scene>("s"));
    GameObject& hidden = s.CreateObject("hidden");
    hidden.AddComponent<Recorder>("h");
    hidden.SetActive(false);
    GameObject& shown = s.CreateObject("shown");
    Recorder& r = shown.AddComponent<Recorder>("s");
    EXPECT_EQ(world.FindObjectOfType<Recorder>(), &r);
    // Both Recorders match here, and the hidden one wins because it comes first in the hierarchy.
    EXPECT_EQ(world.FindObjectOfType<Recorder>(true)->tag, "h");
    EXPECT_EQ(world.FindObjectsOfType<Recorder>(true).size(), 2u);
}

// Has a type node of its own under Recorder, so a search for Special finds just this one while a
// search for Recorder includes it.
struct Special : Recorder {
    ENGINE_COMPONENT_TYPE(Special, Recorder);
    using Recorder::Recorder;
};

// Finds keep hierarchy order whatever the order of creation, see subclasses, follow re-ordering and
// drop what was destroyed.
TEST_F(SceneTest, FindsFollowHierarchyOrderNotCreationOrder) {
    Scene& s = world.AddScene(std::make_unique<Scene>("s"));
    GameObject& a = s.CreateObject("a");
    GameObject& b = s.CreateObject("b");
    GameObject& deep = s.CreateObject("deep", &a.transform());
    Recorder& rb = b.AddComponent<Recorder>("b");
    Special& rdeep = deep.AddComponent<Special>("deep");
    Recorder& ra = a.AddComponent<Recorder>("a");  // created last, first in the hierarchy
    auto tags = [&] {
        std::string out;
        for (Recorder* r : world.FindObjectsOfType<Recorder>()) out += r->tag + " ";
        return out;
    };
    EXPECT_EQ(world.FindObjectOfType<Recorder>(), &ra);
    // Depth first: a, then its child deep, then b, although b's component was added first.
    EXPECT_EQ(tags(), "a deep b ");
    EXPECT_EQ(world.FindObjectOfType<Special>(), &rdeep);

    b.transform().SetAsFirstSibling();
    EXPECT_EQ(world.FindObjectOfType<Recorder>(), &rb);
    EXPECT_EQ(tags(), "b a deep ");
    EXPECT_EQ(a.transform().GetSiblingIndex(), 1);

    world.Destroy(b);
    // Destroys just the component, so object a lives on and its child is still found; b above goes
    // as a whole object.
    world.Destroy(ra);
    world.Tick(0.02f);
    EXPECT_EQ(world.FindObjectOfType<Recorder>(), &rdeep);
    EXPECT_EQ(tags(), "deep ");
}

TEST_F(SceneTest, EventsAllowSelfUnsubscribeWhileRaised) {
    Event<> e;
    int first = 0, second = 0;
    // Declared ahead of the subscription because the callback captures it by reference and reads
    // it only when raised, after Subscribe has returned the id.
    SubscriptionId id = 0;
    id = e.Subscribe([&] {
        ++first;
        e.Unsubscribe(id);
    });
    e.Subscribe([&] { ++second; });
    e.Raise();
    e.Raise();
    EXPECT_EQ(first, 1);
    // The second subscriber hears both raises, so the first one's removal in the middle of a raise
    // does not make it miss its turn.
    EXPECT_EQ(second, 2);
}

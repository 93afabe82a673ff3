// Trigger contacts: enter / stay / exit in a deterministic order to every component of both objects,
// deactivation and destruction ending contacts silently, moving and still colliders, and the
// broadphase finding exactly the pairs a brute-force test finds in a field of 10,000 triggers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <utility>

#include "PhysicsTestUtil.h"

using namespace physics_test;

namespace {

class TriggerTest : public ::testing::Test, public PhysicsFixture {
protected:
    std::vector<std::string> log;

    // Takes what the log gathered since the last call.
    std::vector<std::string> Take() {
        auto out = std::move(log);
        log.clear();
        return out;
    }
    // A vehicle that logs as "car", standing at x.
    CharacterController& LoggingVehicle(float x, Vector3 velocity = {}) {
        auto& cc = Vehicle("v", {x, 0, 0});
        cc.gameObject().AddComponent<Driver>().velocity = velocity;
        cc.gameObject().AddComponent<TriggerLog>(&log, "car");
        return cc;
    }
    // A trigger box whose object carries two loggers, "<name>a" and "<name>b".
    BoxCollider& LoggingTrigger(const std::string& name, Vector3 position, Vector3 size) {
        auto& box = Box(name, position, size, true);
        box.gameObject().AddComponent<TriggerLog>(&log, name + "a");
        box.gameObject().AddComponent<TriggerLog>(&log, name + "b");
        return box;
    }
};

const char* KindName(int k) {
    return k == 0 ? "Enter" : (k == 1 ? "Stay" : "Exit");
}

}  // namespace

TEST_F(TriggerTest, DriveThroughARowOfTriggers) {
    auto& car = LoggingVehicle(0, {5, 0, 0});
    // Three gates along the road and one long zone over all of them (registered last: its events
    // come after a gate's in the same step).
    std::vector<BoxCollider*> triggers{
        &LoggingTrigger("g1", {3, 1, 0}, {1, 2, 2}), &LoggingTrigger("g2", {6, 1, 0}, {1, 2, 2}),
        &LoggingTrigger("g3", {9, 1, 0}, {1, 2, 2}), &LoggingTrigger("zone", {6, 1, 0}, {14, 2, 2})};
    // The capsule (radius 0.5) overlaps a box of half width w centred at c while |x - c| <= w + 0.5.
    auto overlaps = [&](float x, const BoxCollider& b) {
        return std::fabs(x - b.transform().position().x) <= b.size.x * 0.5f + 0.5f;
    };
    std::map<const Collider*, bool> was;
    std::map<const Collider*, int> enters, stays, exits;
    for (int step = 0; step < 125; ++step) {  // 2.5 s: from x = 0 to x = 12.5
        Step();
        float x = car.transform().position().x;
        std::vector<std::string> expected;
        for (BoxCollider* t : triggers) {
            bool now = physics.InContact(car, *t);
            float edge = std::fabs(std::fabs(x - t->transform().position().x) - (t->size.x * 0.5f + 0.5f));
            if (edge > 1e-3f) {
                EXPECT_EQ(now, overlaps(x, *t)) << t->gameObject().name() << " at x = " << x;
            }
            int kind = -1;
            if (now && !was[t]) {
                kind = 0;
                ++enters[t];
            } else if (now) {
                kind = 1;
                ++stays[t];
            } else if (was[t]) {
                kind = 2;
                ++exits[t];
            }
            was[t] = now;
            if (kind < 0) continue;
            const std::string& name = t->gameObject().name();
            expected.push_back(std::string("car ") + KindName(kind) + " " + name);
            expected.push_back(name + "a " + KindName(kind) + " v");
            expected.push_back(name + "b " + KindName(kind) + " v");
        }
        ASSERT_EQ(Take(), expected) << "step " << step << ", x = " << x;
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(enters[triggers[i]], 1);
        EXPECT_EQ(exits[triggers[i]], 1);
        // Overlapping over 2 units of road at 0.1 a step: 19 to 21 steps (as the steps fall at the
        // two ends, where the shapes just touch), the first one an enter.
        EXPECT_GE(stays[triggers[i]], 18);
        EXPECT_LE(stays[triggers[i]], 21);
    }
    EXPECT_EQ(enters[triggers[3]], 1);
    EXPECT_EQ(exits[triggers[3]], 0) << "still in the zone";
}

TEST_F(TriggerTest, StayComesEveryStepAfterTheEnter) {
    LoggingVehicle(0);
    LoggingTrigger("station", {0, 1, 0}, {4, 2, 4});
    Step();
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"car Enter station", "stationa Enter v", "stationb Enter v"}));
    for (int i = 0; i < 5; ++i) {
        Step();
        EXPECT_EQ(Take(),
                  (std::vector<std::string>{"car Stay station", "stationa Stay v", "stationb Stay v"}));
    }
}

TEST_F(TriggerTest, DeactivatingEitherObjectEndsTheContactWithoutExit) {
    auto& car = LoggingVehicle(0);
    auto& station = LoggingTrigger("station", {0, 1, 0}, {4, 2, 4});
    Step(2);
    Take();
    station.gameObject().SetActive(false);
    Step(3);
    EXPECT_TRUE(Take().empty()) << "no exit, nothing while inactive";
    EXPECT_EQ(physics.contactCount(), 0u);
    station.gameObject().SetActive(true);
    Step();
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"car Enter station", "stationa Enter v", "stationb Enter v"}));

    car.gameObject().SetActive(false);
    Step();
    EXPECT_TRUE(Take().empty());
    car.gameObject().SetActive(true);
    Step();
    EXPECT_EQ(Take().front(), "car Enter station");

    // Disabling the collider component alone does the same.
    station.setEnabled(false);
    Step();
    EXPECT_TRUE(Take().empty());
    station.setEnabled(true);
    Step();
    EXPECT_EQ(Take().front(), "car Enter station");
}

TEST_F(TriggerTest, ADestroyedColliderIsDroppedSilently) {
    LoggingVehicle(0);
    auto& station = LoggingTrigger("station", {0, 1, 0}, {4, 2, 4});
    auto& gate = LoggingTrigger("gate", {0, 1, 0}, {1, 2, 1});
    Step(2);
    Take();
    world.Destroy(station.gameObject());           // takes effect at the end of the next frame
    world.Destroy(static_cast<Component&>(gate));  // the collider only; its object stays
    Step();
    Take();  // the last stays, delivered before the end of the frame
    Step(2);
    EXPECT_TRUE(Take().empty()) << "no exit for a destroyed collider";
    EXPECT_EQ(physics.contactCount(), 0u);
}

namespace {
// Deactivates another object when it is entered.
struct Deactivator : Component {
    ENGINE_COMPONENT_TYPE(Deactivator, Component);
    GameObject* target = nullptr;
    void OnTriggerEnter(Collider&) override { target->SetActive(false); }
};
struct Thrower : Component {
    ENGINE_COMPONENT_TYPE(Thrower, Component);
    void OnTriggerEnter(Collider&) override { throw std::runtime_error("thrown on purpose by the test"); }
};
}  // namespace

TEST_F(TriggerTest, AColliderDeactivatedByAnEarlierCallbackGetsNoMoreEventsThatStep) {
    LoggingVehicle(0);
    auto& first = LoggingTrigger("first", {0, 1, 0}, {4, 2, 4});
    auto& second = LoggingTrigger("second", {0, 1, 0}, {4, 2, 4});
    first.gameObject().AddComponent<Deactivator>().target = &second.gameObject();
    Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"car Enter first", "firsta Enter v", "firstb Enter v"}));
    EXPECT_EQ(physics.contactCount(), 1u);
}

TEST_F(TriggerTest, AThrowingCallbackEndsOnlyItself) {
    LoggingVehicle(0);
    auto& box = Box("box", {0, 1, 0}, {4, 2, 4}, true);
    box.gameObject().AddComponent<Thrower>();
    box.gameObject().AddComponent<TriggerLog>(&log, "after");
    Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"car Enter box", "after Enter v"}));
}

TEST_F(TriggerTest, StillPairsAndPairsOfOneBodyAreNeverReported) {
    auto& car = LoggingVehicle(0);
    auto& harvester = Box("harvester", {0, 1, 0}, {2, 1, 2}, true, &car.transform());
    harvester.gameObject().AddComponent<TriggerLog>(&log, "harvester");
    auto& a = LoggingTrigger("a", {20, 1, 0}, {2, 2, 2});
    auto& b = LoggingTrigger("b", {20.5f, 1, 0}, {2, 2, 2});
    Step(2);
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(physics.InContact(a, b));
    EXPECT_FALSE(physics.InContact(car, harvester));
}

TEST_F(TriggerTest, AMovingTriggerMeetsStillTriggers) {
    auto& car = LoggingVehicle(0, {5, 0, 0});
    auto& harvester = Box("harvester", {1.5f, 0.5f, 0}, {1, 1, 3}, true, &car.transform());
    harvester.gameObject().AddComponent<TriggerLog>(&log, "harvester");
    auto& crop = Object("crop", {4, 0, 0.8f}).AddComponent<CapsuleCollider>();
    crop.isTrigger = true;
    crop.radius = 0.1f;
    crop.height = 1.0f;
    crop.center = {0, 0.5f, 0};
    crop.gameObject().AddComponent<TriggerLog>(&log, "crop");
    bool harvested = false;
    for (int i = 0; i < 40 && !harvested; ++i) {
        Step();
        for (auto& line : Take()) harvested |= line == "harvester Enter crop";
    }
    EXPECT_TRUE(harvested);
    EXPECT_TRUE(physics.InContact(harvester, crop));
    EXPECT_FALSE(physics.InContact(car, crop)) << "the capsule itself passes beside the crop";
}

TEST_F(TriggerTest, AKinematicBodyMakesItsTreeMoving) {
    auto& carrier = Object("carrier", {0, 0, 0});
    auto& body = carrier.AddComponent<Rigidbody>();
    body.isKinematic = true;
    auto& sensor = Box("sensor", {0, 0, 0}, {1, 1, 1}, true, &carrier.transform());
    sensor.gameObject().AddComponent<TriggerLog>(&log, "sensor");
    Box("rock", {3, 0, 0}, {1, 1, 1});  // solid and still
    Step();
    EXPECT_TRUE(Take().empty());
    carrier.transform().setPosition({2.5f, 0, 0});
    Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"sensor Enter rock"}));
    EXPECT_EQ(sensor.attachedRigidbody(), &body);
    // Without its body the sensor is still, and a still pair is no contact: it ends with an exit.
    body.setEnabled(false);
    Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"sensor Exit rock"}));
    Step();
    EXPECT_TRUE(Take().empty());
}

TEST_F(TriggerTest, ReparentingUnderAVehicleMakesAColliderMoving) {
    auto& car = LoggingVehicle(0);
    auto& scoop = Box("scoop", {10, 1, 0}, {1, 1, 1}, true);
    scoop.gameObject().AddComponent<TriggerLog>(&log, "scoop");
    LoggingTrigger("far", {10, 1, 0}, {1, 1, 1});
    Step();
    EXPECT_TRUE(Take().empty()) << "two still triggers";
    scoop.transform().SetParent(&car.transform());
    Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"scoop Enter far", "fara Enter scoop", "farb Enter scoop"}));
    // Moved away with the car, it leaves.
    car.transform().setPosition({-5, 0, 0});
    Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"scoop Exit far", "fara Exit scoop", "farb Exit scoop"}));
}

TEST_F(TriggerTest, AStillColliderThatTiltsIsFoundWithoutBeingMarked) {
    physics.auditPerStep = 0;  // the rotation-proof grid box alone must do it
    auto& car = LoggingVehicle(2.9f);
    // A crop standing on its base at x = 5: a capsule of height 2, radius 0.25.
    auto& crop = Object("crop", {5, 0, 0}).AddComponent<CapsuleCollider>();
    crop.isTrigger = true;
    crop.radius = 0.25f;
    crop.center = {0, 1, 0};
    Step();
    EXPECT_FALSE(physics.InContact(car, crop));
    // Tilted 90 degrees about z it lies along -x, its top end at (3.25, 0, 0): 0.61 from the centre
    // of the vehicle's lower end, within the sum of the radii (0.75).
    crop.transform().setEulerAngles({0, 0, 90});
    Step();
    EXPECT_TRUE(physics.InContact(car, crop));
}

TEST_F(TriggerTest, AStillColliderMovedByGameCodeIsFound) {
    physics.auditPerStep = 0;
    auto& car = LoggingVehicle(0);
    auto& post = Box("post", {40, 1, 0}, {1, 1, 1}, true);
    Step();
    post.transform().setPosition({0.5f, 1, 0});
    post.MarkMoved();
    Step();
    EXPECT_TRUE(physics.InContact(car, post)) << "found at once when marked";

    // Unmarked, the audit finds it within (still count / auditPerStep) steps.
    physics.auditPerStep = 1;
    post.transform().setPosition({40, 1, 0});
    post.MarkMoved();
    Step();
    EXPECT_FALSE(physics.InContact(car, post));
    post.transform().setPosition({0.5f, 1, 0});
    int steps = 0;
    while (!physics.InContact(car, post) && steps < 10) Step(), ++steps;
    EXPECT_TRUE(physics.InContact(car, post));
    EXPECT_LE(steps, 3);  // two colliders, one audited a step
}

// A field of crops under one parent, as a level lays them out: 100 x 100 at a spacing of 0.5,
// alternately capsules and boxes, all triggers. A vehicle with a harvester drives across it; every
// step the broadphase must report exactly the pairs a test of every crop finds, while asking the
// grid about a few dozen of them.
TEST_F(TriggerTest, TheBroadphaseFindsEveryPairAmongTenThousandStillTriggers) {
    auto& field = Object("field", {0, 0, 0});
    std::vector<Collider*> crops;
    for (int i = 0; i < 100; ++i)
        for (int j = 0; j < 100; ++j) {
            GameObject& go = Object("crop", {i * 0.5f, 0, j * 0.5f}, &field.transform());
            if ((i + j) % 2 == 0) {
                auto& c = go.AddComponent<CapsuleCollider>();
                c.radius = 0.1f;
                c.height = 1.0f;
                c.center = {0, 0.5f, 0};
                c.isTrigger = true;
                crops.push_back(&c);
            } else {
                auto& c = go.AddComponent<BoxCollider>();
                c.size = {0.2f, 1, 0.2f};
                c.center = {0, 0.5f, 0};
                c.isTrigger = true;
                crops.push_back(&c);
            }
        }
    ASSERT_EQ(crops.size(), 10000u);
    auto& car = Vehicle("v", {-2, 0, 12.3f});
    car.gameObject().AddComponent<Driver>().velocity = {10, 0, 3};
    auto& harvester = Box("harvester", {-0.5f, 0.5f, 12.3f}, {0.6f, 1, 2.5f}, true, &car.transform());
    harvester.transform().setLocalPosition({1.2f, 0.5f, 0});

    size_t totalPairs = 0;
    for (int step = 0; step < 120; ++step) {
        Step();
        ASSERT_EQ(physics.lastStep().still, 10000u);
        ASSERT_EQ(physics.lastStep().moving, 2u);
        EXPECT_LT(physics.lastStep().candidates, 400u) << "the grid returns only what is near";
        if (step % 4 != 0) continue;
        WorldShape carShape = car.worldShape(), harvesterShape = harvester.worldShape();
        size_t expected = 0;
        for (Collider* crop : crops) {
            WorldShape s = crop->worldShape();
            bool withCar = Overlap(carShape, s), withHarvester = Overlap(harvesterShape, s);
            ASSERT_EQ(physics.InContact(car, *crop), withCar) << "step " << step;
            ASSERT_EQ(physics.InContact(harvester, *crop), withHarvester)
                << "step " << step << " crop " << crop->transform().position().x << ","
                << crop->transform().position().z << " harvester " << harvester.bounds().min().x << ".."
                << harvester.bounds().max().x << " " << harvester.bounds().min().z << ".."
                << harvester.bounds().max().z << " y " << harvester.bounds().min().y << ".."
                << harvester.bounds().max().y;
            expected += withCar + withHarvester;
        }
        EXPECT_EQ(physics.contactCount(), expected);
        totalPairs += expected;
    }
    EXPECT_GT(totalPairs, 100u) << "the drive crossed the field";
}

TEST_F(TriggerTest, CutCropsLeaveWithoutExitAndTheRestKeepTheirContacts) {
    auto& car = LoggingVehicle(0);
    std::vector<BoxCollider*> crops;
    for (int i = 0; i < 5; ++i)
        crops.push_back(&LoggingTrigger("c" + std::to_string(i), {0.2f * i - 0.4f, 1, 0}, {0.1f, 1, 0.1f}));
    Step();
    EXPECT_EQ(physics.contactCount(), 5u);
    Take();
    crops[1]->gameObject().SetActive(false);
    crops[3]->gameObject().SetActive(false);
    Step();
    auto got = Take();
    EXPECT_EQ(got.size(), 9u);  // three stays, each to three components
    for (auto& line : got) EXPECT_NE(line.find("Stay"), std::string::npos) << line;
    EXPECT_EQ(physics.contactCount(), 3u);
    EXPECT_TRUE(physics.InContact(car, *crops[4]));
}

// Handles: a stale handle stays empty when its slot is reused, and reaching through a dead one fails
// loudly with the object's name (aborting in debug builds, skipping the one callback in release).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// An object of a table of its own.
struct Plain : Object {
    explicit Plain(ObjectTable& table) : table_(table) {}
    ObjectTable& objectTable() const override { return table_; }
    ObjectTable& table_;
};

// Reads its target's name every frame through a handle, as game code holding a reference does.
struct Follower : Component {
    ENGINE_COMPONENT_TYPE(Follower, Component);
    Handle<GameObject> target;
    int reads = 0;
    void Update() override {
        if (target->name().empty()) return;
        ++reads;
    }
};

struct Counter : Component {
    ENGINE_COMPONENT_TYPE(Counter, Component);
    int updates = 0;
    void Update() override { ++updates; }
};

}  // namespace

TEST(Handle, StaleHandleNeverResolvesToTheObjectReusingItsSlot) {
    ObjectTable table;
    auto first = std::make_unique<Plain>(table);
    Handle<Plain> stale(first.get());
    ObjectId old = stale.id();
    first.reset();
    // Many lives through the same slot: none of them is the one the handle was made for.
    for (int i = 0; i < 1000; ++i) {
        auto next = std::make_unique<Plain>(table);
        ASSERT_EQ(next->id().index, old.index) << "the freed slot should be reused";
        EXPECT_FALSE(stale);
        EXPECT_EQ(stale.get(), nullptr);
        EXPECT_EQ(Object::Resolve(old), nullptr);
        Handle<Plain> fresh(next.get());
        EXPECT_EQ(fresh.get(), next.get());
        EXPECT_FALSE(fresh == stale);
    }
}

TEST(Handle, ObjectsDestroyedAtTheEndOfTheFrameLeaveEmptyHandles) {
    World world;
    Scene& scene = world.AddScene(std::make_unique<Scene>("s"));
    GameObject& crop = scene.CreateObject("crop");
    Handle<GameObject> object(&crop);
    Handle<Transform> transform(&crop.transform());
    world.Destroy(crop);
    EXPECT_TRUE(object) << "destruction waits for the end of the frame";
    world.Tick(0.02f);
    EXPECT_FALSE(object);
    EXPECT_FALSE(transform);
    GameObject& next = scene.CreateObject("next");
    EXPECT_NE(object.get(), &next);
    EXPECT_NE(transform.get(), &next.transform());
    EXPECT_EQ(Object::Describe(object.id()), "'crop'");
    EXPECT_EQ(Object::Describe(transform.id()), "the component of 'crop'");
}

TEST(HandleDeathTest, DeadDereferenceAbortsNamingTheObject) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    bool previous = SetDeadHandleAborts(true);
    World world;
    Scene& scene = world.AddScene(std::make_unique<Scene>("s"));
    Handle<GameObject> h(&scene.CreateObject("Crop 7"));
    world.Destroy(*h);
    world.Tick(0.02f);
    EXPECT_DEATH((void)h->name(), "assertion failed: dereferenced a Handle<engine::GameObject> to 'Crop 7'");
    EXPECT_DEATH((void)*Handle<GameObject>(), "empty Handle<engine::GameObject>");
    SetDeadHandleAborts(previous);
}

TEST(Handle, DeadDereferenceInReleaseSkipsTheCallbackAndLogsOnce) {
    bool previous = SetDeadHandleAborts(false);
    std::vector<std::string> errors;
    auto sink = Log::SetSink([&](Log::Level level, std::string_view m) {
        if (level == Log::Level::Error) errors.emplace_back(m);
    });
    {
        World world;
        Scene& scene = world.AddScene(std::make_unique<Scene>("s"));
        GameObject& crop = scene.CreateObject("Crop 7");
        GameObject& player = scene.CreateObject("Player");
        auto& follower = player.AddComponent<Follower>();
        auto& counter = player.AddComponent<Counter>();
        follower.target = &crop;
        world.Tick(0.02f);
        EXPECT_EQ(follower.reads, 1);
        world.Destroy(crop);
        world.Tick(0.02f);  // still there for this frame's Update
        errors.clear();
        world.Tick(0.02f);
        world.Tick(0.02f);
        EXPECT_EQ(follower.reads, 2);
        EXPECT_EQ(counter.updates, 4) << "the other components run on";
        ASSERT_EQ(errors.size(), 2u) << "one line per skipped call";
        EXPECT_NE(errors[0].find("Update"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("'Player'"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("'Crop 7'"), std::string::npos) << errors[0];
    }
    Log::SetSink(sink);
    SetDeadHandleAborts(previous);
}

// Ids are given when first asked for: objects nothing refers to take no slot, and dying leaves the
// handles of others alone.
TEST(Handle, IdsAreGivenWhenFirstAskedFor) {
    ObjectTable table;
    auto quiet = std::make_unique<Plain>(table);
    auto named = std::make_unique<Plain>(table);
    EXPECT_FALSE(quiet->hasId());
    Handle<Plain> h(named.get());
    EXPECT_TRUE(named->hasId());
    EXPECT_EQ(named->id(), h.id()) << "the id stays once given";
    quiet.reset();
    EXPECT_EQ(h.get(), named.get());
    EXPECT_EQ(table.used(), 1u) << "the quiet one never took a slot";
    auto later = std::make_unique<Plain>(table);
    EXPECT_NE(later->id(), named->id());
    EXPECT_EQ(Object::Resolve(later->id()), later.get());
}

// Each world has its own id table: the same slot in two worlds holds two objects, and a handle
// resolves to its own world's only, until that object is gone. A scene made on its own joins the
// table of the world it is added to.
TEST(Handle, IdsAreEachWorldsOwn) {
    World first, second;
    GameObject& a = first.AddScene(std::make_unique<Scene>("a")).CreateObject("a");
    GameObject& b = second.AddScene(std::make_unique<Scene>("b")).CreateObject("b");
    Handle<GameObject> ha(&a), hb(&b);
    EXPECT_EQ(ha.id().index, hb.id().index) << "both worlds start their tables alike";
    EXPECT_FALSE(ha == hb);
    EXPECT_EQ(ha.get(), &a);
    EXPECT_EQ(hb.get(), &b);
    EXPECT_EQ(&a.scene().objects(), &first.objects());
    first.Destroy(a);
    first.Tick(0.02f);
    EXPECT_FALSE(ha);
    EXPECT_EQ(hb.get(), &b) << "a death in one world leaves the other's ids alone";
    EXPECT_EQ(first.objects().used(), 1u) << "only the object asked for its id took a slot";
    EXPECT_EQ(second.objects().used(), 1u);
}

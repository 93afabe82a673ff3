// The component type nodes: "is a" over several levels, a class that names no node of its own, an
// interface reached by a cross cast, and the searches of objects and scenes that use them (the same
// answers as dynamic_cast, the same pointers, in hierarchy order).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// An interface some components implement (not a component).
struct Greeter {
    virtual ~Greeter() = default;
    virtual std::string Greet() const = 0;
};
struct Unused {
    virtual ~Unused() = default;
};

struct Base : Component {
    ENGINE_COMPONENT_TYPE(Base, Component);
};
struct Mid : Base {
    ENGINE_COMPONENT_TYPE(Mid, Base);
    int mid = 2;
};
// The interface first: the Component part is not at the object's start, so a cast has to move the
// pointer.
struct Leaf : Greeter, Mid {
    ENGINE_COMPONENT_TYPE(Leaf, Mid);
    std::string Greet() const override { return "leaf"; }
};
// Names no node of its own: found as a Mid.
struct Unnamed : Mid {};
struct UnderUnnamed : Unnamed {
    ENGINE_COMPONENT_TYPE(UnderUnnamed, Unnamed);
};
struct Other : Component, Greeter {
    ENGINE_COMPONENT_TYPE(Other, Component);
    std::string Greet() const override { return "other"; }
};

// Every query's answer for one object: the type nodes' and dynamic_cast's, and the pointers cast.
struct Query {
    const char* name;
    std::function<bool(Component&)> isA;
    std::function<bool(Component&)> rtti;
    std::function<bool(Component&)> sameCast;  // ComponentCast gives dynamic_cast's pointer
};
template <class T>
Query Ask(const char* name) {
    return {name, [](Component& c) { return IsA<T>(c); },
            [](Component& c) {
                if constexpr (std::is_same_v<T, Component>)
                    return true;
                else
                    return dynamic_cast<T*>(&c) != nullptr;
            },
            [](Component& c) {
                const Component& constant = c;
                return ComponentCast<T>(&c) == dynamic_cast<T*>(&c) &&
                       ComponentCast<T>(&constant) == dynamic_cast<const T*>(&constant);
            }};
}

TEST(ComponentTypeTest, IsATable) {
    struct Case {
        const char* object;
        std::function<std::unique_ptr<Component>()> make;
        // Expected, in the order of the queries below.
        std::vector<bool> expected;
    };
    const std::vector<Query> queries{Ask<Component>("Component"),
                                     Ask<Base>("Base"),
                                     Ask<Mid>("Mid"),
                                     Ask<Leaf>("Leaf"),
                                     Ask<UnderUnnamed>("UnderUnnamed"),
                                     Ask<Other>("Other"),
                                     Ask<Transform>("Transform"),
                                     Ask<Greeter>("Greeter"),
                                     Ask<Unused>("Unused")};
    //                                   Component Base  Mid    Leaf   UnderU Other  Transf Greeter Unused
    const std::vector<Case> cases{
        {"Base",
         [] { return std::make_unique<Base>(); },
         {true, true, false, false, false, false, false, false, false}},
        {"Mid",
         [] { return std::make_unique<Mid>(); },
         {true, true, true, false, false, false, false, false, false}},
        {"Leaf",
         [] { return std::make_unique<Leaf>(); },
         {true, true, true, true, false, false, false, true, false}},
        {"Unnamed",
         [] { return std::make_unique<Unnamed>(); },
         {true, true, true, false, false, false, false, false, false}},
        {"UnderUnnamed",
         [] { return std::make_unique<UnderUnnamed>(); },
         {true, true, true, false, true, false, false, false, false}},
        {"Other",
         [] { return std::make_unique<Other>(); },
         {true, false, false, false, false, true, false, true, false}},
        {"Transform",
         [] { return std::make_unique<Transform>(); },
         {true, false, false, false, false, false, true, false, false}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Component> object = c.make();
        for (size_t q = 0; q < queries.size(); ++q) {
            SCOPED_TRACE(std::string(c.object) + " is a " + queries[q].name);
            EXPECT_EQ(queries[q].isA(*object), c.expected[q]);
            EXPECT_EQ(queries[q].rtti(*object), c.expected[q]);
            EXPECT_TRUE(queries[q].sameCast(*object));
        }
    }
    EXPECT_EQ(ComponentCast<Mid>(static_cast<Component*>(nullptr)), nullptr);
}

TEST(ComponentTypeTest, NodesChainToComponent) {
    // The class that names no node shares its ancestor's; the one under it links to that ancestor.
    EXPECT_EQ(&Unnamed().componentType(), &kComponentType<Mid>);
    EXPECT_EQ(kComponentType<UnderUnnamed>.base, &kComponentType<Mid>);
    EXPECT_EQ(kComponentType<UnderUnnamed>.depth, 3u);
    EXPECT_EQ(kComponentType<Leaf>.base->base->base, &kComponentType<Component>);
    EXPECT_EQ(kComponentType<Component>.base, nullptr);
    EXPECT_EQ(*kComponentType<Leaf>.info, typeid(Leaf));
}

class ComponentSearchTest : public ::testing::Test {
protected:
    ComponentSearchTest() : scene(world.AddScene(std::make_unique<Scene>("s"))) {}
    World world;
    Scene& scene;
};

TEST_F(ComponentSearchTest, ObjectSearchesKeepComponentOrder) {
    GameObject& go = scene.CreateObject("go");
    Other& other = go.AddComponent<Other>();
    Leaf& leaf = go.AddComponent<Leaf>();
    Mid& mid = go.AddComponent<Mid>();

    EXPECT_EQ(go.GetComponent<Base>(), &leaf);
    EXPECT_EQ(go.GetComponent<Mid>(), &leaf);
    EXPECT_EQ(go.GetComponent<Leaf>(), &leaf);
    EXPECT_EQ(go.GetComponent<Transform>(), &go.transform());
    EXPECT_EQ(go.GetComponent<UnderUnnamed>(), nullptr);
    EXPECT_EQ(go.GetComponents<Base>(), (std::vector<Base*>{&leaf, &mid}));
    EXPECT_EQ(go.GetComponents<Component>().size(), 4u);  // the transform too
    // The interface, cast across: the same pointers dynamic_cast gives.
    EXPECT_EQ(go.GetComponent<Greeter>(), static_cast<Greeter*>(&other));
    std::vector<Greeter*> greeters = go.GetComponents<Greeter>();
    ASSERT_EQ(greeters.size(), 2u);
    EXPECT_EQ(greeters[1]->Greet(), "leaf");
    EXPECT_EQ(go.GetComponent<Unused>(), nullptr);

    GameObject& child = scene.CreateObject("child", &go.transform());
    child.AddComponent<Unnamed>();
    EXPECT_EQ(child.GetComponentInParent<Leaf>(), &leaf);
    EXPECT_EQ(go.GetComponentInChildren<UnderUnnamed>(), nullptr);
    EXPECT_EQ(child.GetComponent<Mid>()->mid, 2);
}

TEST_F(ComponentSearchTest, SceneSearchesByTypeInHierarchyOrder) {
    // Created out of hierarchy order: the per-type lists hold them by creation.
    GameObject& second = scene.CreateObject("second");
    GameObject& first = scene.CreateObject("first", nullptr);
    first.transform().SetSiblingIndex(0);
    GameObject& inner = scene.CreateObject("inner", &first.transform());
    UnderUnnamed& deep = second.AddComponent<UnderUnnamed>();
    Leaf& leaf = inner.AddComponent<Leaf>();
    Mid& mid = first.AddComponent<Mid>();
    Other& other = second.AddComponent<Other>();

    EXPECT_EQ(world.FindObjectOfType<Base>(), &mid);
    EXPECT_EQ(world.FindObjectOfType<Leaf>(), &leaf);
    EXPECT_EQ(world.FindObjectOfType<UnderUnnamed>(), &deep);
    EXPECT_EQ(world.FindObjectsOfType<Mid>(), (std::vector<Mid*>{&mid, &leaf, &deep}));
    EXPECT_EQ(world.FindObjectOfType<Greeter>(), static_cast<Greeter*>(&leaf));
    EXPECT_EQ(world.FindObjectsOfType<Greeter>(),
              (std::vector<Greeter*>{static_cast<Greeter*>(&leaf), static_cast<Greeter*>(&other)}));
    EXPECT_EQ(world.FindObjectOfType<Unused>(), nullptr);
    EXPECT_EQ(world.FindObjectsOfType<Transform>().size(), 3u);

    // Inactive objects only when asked; destroyed ones are gone after the frame.
    first.SetActive(false);
    EXPECT_EQ(world.FindObjectOfType<Base>(), &deep);
    EXPECT_EQ(world.FindObjectOfType<Base>(true), &mid);
    first.SetActive(true);
    world.Destroy(mid);
    world.Destroy(second);
    world.Tick(0.01f);
    EXPECT_EQ(world.FindObjectsOfType<Mid>(), (std::vector<Mid*>{&leaf}));
    EXPECT_EQ(world.FindObjectsOfType<Greeter>(), (std::vector<Greeter*>{static_cast<Greeter*>(&leaf)}));
}

}  // namespace

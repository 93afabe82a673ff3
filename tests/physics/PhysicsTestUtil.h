#pragma once
// Small helpers shared by the physics tests: a world with one scene, objects with colliders, and a
// component that records the trigger callbacks it receives.

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/world/StandardSystems.h"

namespace physics_test {

using namespace engine;

// Appends "<tag> <Enter|Stay|Exit> <other object's name>" to a shared log.
struct TriggerLog : Component {
    ENGINE_COMPONENT_TYPE(TriggerLog, Component);
    std::vector<std::string>* log;
    std::string tag;
    TriggerLog(std::vector<std::string>* l, std::string t) : log(l), tag(std::move(t)) {}
    void OnTriggerEnter(Collider& other) override {
        log->push_back(tag + " Enter " + other.gameObject().name());
    }
    void OnTriggerStay(Collider& other) override {
        log->push_back(tag + " Stay " + other.gameObject().name());
    }
    void OnTriggerExit(Collider& other) override {
        log->push_back(tag + " Exit " + other.gameObject().name());
    }
};

// Moves its object's controller by a constant velocity every physics step.
struct Driver : Component {
    ENGINE_COMPONENT_TYPE(Driver, Component);
    Vector3 velocity;
    void FixedUpdate() override {
        gameObject().GetComponent<CharacterController>()->Move(velocity * world().clock().fixedDeltaTime);
    }
};

class PhysicsFixture {
public:
    PhysicsFixture()
        : scene(world.AddScene(std::make_unique<Scene>("physics"))), physics(world.system<PhysicsWorld>()) {}

    GameObject& Object(const std::string& name, Vector3 position, Transform* parent = nullptr) {
        GameObject& go = scene.CreateObject(name, parent);
        go.transform().setPosition(position);
        return go;
    }
    BoxCollider& Box(const std::string& name, Vector3 position, Vector3 size, bool trigger = false,
                     Transform* parent = nullptr) {
        auto& c = Object(name, position, parent).AddComponent<BoxCollider>();
        c.size = size;
        c.isTrigger = trigger;
        return c;
    }
    // A vehicle: a controller of radius 0.5 and height 2 standing on y = 0.
    CharacterController& Vehicle(const std::string& name, Vector3 position) {
        auto& cc = Object(name, position).AddComponent<CharacterController>();
        cc.center = {0, 1, 0};
        return cc;
    }
    void Step(int count = 1) {
        for (int i = 0; i < count; ++i) world.Tick(world.clock().fixedDeltaTime);
    }

    World world{StandardSystems()};
    Scene& scene;
    PhysicsWorld& physics;
};

}  // namespace physics_test

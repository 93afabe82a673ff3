#pragma once
// A body that game code moves. It marks its object and everything below it as moving for trigger
// contacts: their colliders are tested against the still colliders near them every physics step.
//
// Nothing is simulated: no gravity, forces or collision response, kinematic or not. isKinematic,
// useGravity and velocity are data for game code (and for a later simulated body); the game moves
// its bodies through their transforms.

#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

class PhysicsWorld;

class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    bool isKinematic = false;
    bool useGravity = true;
    Vector3 velocity;  // world units per second; data only

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* physics_ = nullptr;
};

}  // namespace engine

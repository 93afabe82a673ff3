#pragma once
// A body for the physics step. It marks its object and everything below it as moving for trigger
// contacts: their colliders are tested against the still colliders near them every physics step.
//
// A kinematic body is moved by game code through its transform and is not simulated. A simulated
// (non-kinematic) body falls under gravity, takes forces, and its solid colliders (those on its
// object and below it, not under another body) are pushed out of every other solid collider by the
// step's solver (see PhysicsWorld.h, "Rigid bodies"). Bodies do not rotate under contact: the solver
// is linear, which is all the kits need (thrown balls, falling limbs, a runner on its track).

#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

class PhysicsWorld;

// How AddForce reads its vector.
enum class ForceMode {
    Force,          // newtons, over the step: velocity += force / mass * step
    Acceleration,   // over the step, ignoring mass: velocity += force * step
    Impulse,        // at once: velocity += force / mass
    VelocityChange  // at once, ignoring mass: velocity += force
};

class Rigidbody : public Component {
public:
    ENGINE_COMPONENT_TYPE(Rigidbody, Component);
    ~Rigidbody() override;

    bool isKinematic = false;
    bool useGravity = true;
    float mass = 1.0f;        // kilograms; at least a tiny positive value is used
    float drag = 0.0f;        // per second: velocity *= 1 / (1 + drag * step)
    float bounciness = 0.0f;  // 0 stops at a contact, 1 bounces back at full speed
    float friction = 0.4f;    // the solver's friction coefficient for this body's contacts
    Vector3 velocity;         // world units per second

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    // The force and acceleration to apply at the next step (both cleared by it).
    Vector3 pendingForce() const { return force_; }
    Vector3 pendingAcceleration() const { return acceleration_; }
    // Simulated: active, enabled and not kinematic.
    bool isSimulated() const { return !isKinematic && isActiveAndEnabled(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* physics_ = nullptr;
    Vector3 force_;
    Vector3 acceleration_;
};

}  // namespace engine

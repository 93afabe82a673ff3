/*
 * Registers an enabled body with the PhysicsWorld, and turns AddForce calls into immediate
 * velocity changes or into sums that wait for the next physics step.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/World.h"

namespace engine {

Rigidbody::~Rigidbody() {
    if (physics_) physics_->UnregisterBody(*this);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    // A zero or negative mass becomes 1e-6, so the impulse division below stays finite.
    float m = mass > 1e-6f ? mass : 1e-6f;
    switch (mode) {
        case ForceMode::Force:
            force_ += force;
            break;
        case ForceMode::Acceleration:
            acceleration_ += force;
            break;
        case ForceMode::Impulse:
            velocity += force / m;
            break;
        case ForceMode::VelocityChange:
            velocity += force;
            break;
    }
}

void Rigidbody::OnEnable() {
    physics_ = &world().system<PhysicsWorld>();
    physics_->RegisterBody(*this);
}

void Rigidbody::OnDisable() {
    if (physics_) physics_->UnregisterBody(*this);
    // Clearing the pointer keeps the destructor from unregistering a second time.
    physics_ = nullptr;
}

}  // namespace engine

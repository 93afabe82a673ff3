#include "engine/physics/Rigidbody.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/World.h"

namespace engine {

Rigidbody::~Rigidbody() {
    if (physics_) physics_->UnregisterBody(*this);
}

void Rigidbody::OnEnable() {
    physics_ = &world().system<PhysicsWorld>();
    physics_->RegisterBody(*this);
}

void Rigidbody::OnDisable() {
    if (physics_) physics_->UnregisterBody(*this);
    physics_ = nullptr;
}

}  // namespace engine

#pragma once
// Registers the physics components with the scene data's type registry, under the names scene files
// use: "BoxCollider", "SphereCollider", "CapsuleCollider", "CharacterController", "Rigidbody".
//
//   BoxCollider          center, size, isTrigger
//   SphereCollider       center, radius, isTrigger
//   CapsuleCollider      center, radius, height, direction (0, 1 or 2), isTrigger
//   CharacterController  center, radius, height, skinWidth, stepOffset, slopeLimit
//   Rigidbody            isKinematic, useGravity, mass, drag, bounciness, friction, velocity

namespace engine {

class TypeRegistry;

void RegisterPhysicsTypes(TypeRegistry& registry);

}  // namespace engine

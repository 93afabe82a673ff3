/*
 * Tells the type registry how to read the physics components from scene JSON, one member at a
 * time. Fields given no reader here are left to the registry's own handling; the others get a
 * reader that first stores the value with FieldCodec and then reports an out-of-range one through
 * the FieldContext. The range checks belong to this loading path: code that sets the members
 * directly does not pass through them.
 */
#include "engine/physics/PhysicsTypes.h"

#include <string>

#include "engine/assets/TypeRegistry.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// Sizes and radii are lengths: a negative one is a scene error, not a shape.
void ReadLength(const nlohmann::json& j, float& v, FieldContext& ctx) {
    FieldCodec<float>::Read(j, v, ctx);
    // The value is already in the member when the check runs. Zero passes: a radius of 0 is
    // accepted, -0.5 is not.
    if (v < 0.0f) ctx.Fail("must not be negative");
}

// The reader of a length member of any collider or body.
template <class Base>
auto Length(float Base::*member) {
    // The member pointer is captured by value, so the reader can outlive this call; the generic
    // `c` lets one lambda serve colliders, controllers and bodies.
    return [member](auto& c, const nlohmann::json& j, FieldContext& ctx) { ReadLength(j, c.*member, ctx); };
}

}  // namespace

void RegisterPhysicsTypes(TypeRegistry& registry) {
    registry.Register<BoxCollider>("BoxCollider")
        .Field("center", &BoxCollider::center)
        .Field("isTrigger", &BoxCollider::isTrigger)
        .Field("size", &BoxCollider::size, [](BoxCollider& c, const nlohmann::json& j, FieldContext& ctx) {
            FieldCodec<Vector3>::Read(j, c.size, ctx);
            // One negative axis is enough to fail; (2, 0, 2) passes as a flat box.
            if (c.size.x < 0.0f || c.size.y < 0.0f || c.size.z < 0.0f) ctx.Fail("must not be negative");
        });
    registry.Register<SphereCollider>("SphereCollider")
        .Field("center", &SphereCollider::center)
        .Field("isTrigger", &SphereCollider::isTrigger)
        .Field("radius", &SphereCollider::radius, Length(&SphereCollider::radius));
    registry.Register<CapsuleCollider>("CapsuleCollider")
        .Field("center", &CapsuleCollider::center)
        .Field("isTrigger", &CapsuleCollider::isTrigger)
        .Field("radius", &CapsuleCollider::radius, Length(&CapsuleCollider::radius))
        .Field("height", &CapsuleCollider::height, Length(&CapsuleCollider::height))
        .Field("direction", &CapsuleCollider::direction,
               [](CapsuleCollider& c, const nlohmann::json& j, FieldContext& ctx) {
                   FieldCodec<int>::Read(j, c.direction, ctx);
                   // The value picks a local axis, so 3 or -1 would name none.
                   if (c.direction < 0 || c.direction > 2) ctx.Fail("must be 0 (X), 1 (Y) or 2 (Z)");
               });
    registry.Register<CharacterController>("CharacterController")
        .Field("center", &CharacterController::center)
        .Field("radius", &CharacterController::radius, Length(&CharacterController::radius))
        .Field("height", &CharacterController::height, Length(&CharacterController::height))
        .Field("skinWidth", &CharacterController::skinWidth, Length(&CharacterController::skinWidth))
        .Field("stepOffset", &CharacterController::stepOffset)
        .Field("slopeLimit", &CharacterController::slopeLimit);
    registry.Register<Rigidbody>("Rigidbody")
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("mass", &Rigidbody::mass,
               [](Rigidbody& b, const nlohmann::json& j, FieldContext& ctx) {
                   FieldCodec<float>::Read(j, b.mass, ctx);
                   // Stricter than Length because the solver divides by the mass: zero fails too.
                   // The negated test also fails NaN, for which `>` is false.
                   if (!(b.mass > 0.0f)) ctx.Fail("must be greater than 0");
               })
        .Field("drag", &Rigidbody::drag, Length(&Rigidbody::drag))
        .Field("bounciness", &Rigidbody::bounciness)
        .Field("friction", &Rigidbody::friction)
        .Field("velocity", &Rigidbody::velocity);
}

}  // namespace engine

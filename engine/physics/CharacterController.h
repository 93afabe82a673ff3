#pragma once
// A capsule that game code moves with Move(motion): it slides along solid (non-trigger) colliders and
// never passes through them, however thin, at any speed. No gravity is applied. The controller is
// itself a moving collider for trigger contacts, and makes everything below its object moving too.
//
// The capsule stands along the object's local Y axis: total `height` (ends included) and `radius`
// around `center`, scaled like a CapsuleCollider along Y. Colliders of its own object tree are
// never obstacles.
//
// Move is collide-and-slide: up to kMaxSlides times, sweep the capsule along the remaining motion
// (conservative advancement against each nearby solid shape), stop `skinWidth` short of the first
// surface met, and clip what is left of the motion against the surfaces met so far (sliding along a
// wall, or along the crease of two). Before and after, an overlap left by game code (a wall placed
// into the capsule) is pushed out along the shortest way.

#include <cstdint>

#include "engine/physics/Collider.h"

namespace engine {

// Which sides of the capsule the last Move touched.
enum class CollisionFlags : uint32_t { None = 0, Sides = 1u << 0, Above = 1u << 1, Below = 1u << 2 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr bool HasFlag(CollisionFlags flags, CollisionFlags f) {
    return (flags & f) != CollisionFlags::None;
}

class CharacterController : public Collider {
public:
    ENGINE_COMPONENT_TYPE(CharacterController, Collider);
    static constexpr int kMaxSlides = 5;

    ~CharacterController() override;

    float radius = 0.5f;
    float height = 2.0f;
    float skinWidth = 0.08f;   // gap kept to the surfaces the capsule stops at (world units)
    float stepOffset = 0.3f;   // data only: steps are not climbed
    float slopeLimit = 45.0f;  // degrees; data only: slopes are slid along like walls

    // Set by Move: the displacement it made divided by the frame time (the step length inside a
    // physics step), whether the capsule's bottom touched something, and the sides touched.
    Vector3 velocity;
    bool isGrounded = false;
    CollisionFlags collisionFlags = CollisionFlags::None;

    // Moves the object by motion (world units), stopping at and sliding along solid colliders.
    // Returns the sides touched. A controller that is not active and enabled does not move.
    CollisionFlags Move(Vector3 motion);

    // The capsule in world space.
    ShapeRound capsule() const;
    WorldShape worldShape() const override { return WorldShape::Round(capsule()); }

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine

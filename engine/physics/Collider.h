#pragma once
// Colliders: components that give their object a collision shape in world space. The shape follows
// the object's transform (position, rotation and lossy scale); `center` is an offset in the object's
// local space. A collider takes part in physics while it is active and enabled: it registers with the
// world's PhysicsWorld in OnEnable and leaves it in OnDisable, which ends its trigger contacts
// without exit callbacks.
//
// A trigger (isTrigger) does not block the character controller; it reports enter / stay / exit to
// the components of both objects when it overlaps another collider and at least one of the two is
// moving (under an object with a CharacterController or a Rigidbody). Colliders elsewhere are still:
// they sit in the broadphase grid and are looked up, not walked, each step. Game code that moves,
// scales or reshapes a still collider calls MarkMoved() (rotating it about its own pivot needs no
// call: see PhysicsWorld.h, "Still colliders").

#include <cstdint>

#include "engine/core/Bounds.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Shape.h"
#include "engine/scene/Component.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
class Transform;

class Collider : public Component {
public:
    ENGINE_COMPONENT_TYPE(Collider, Component);
    ~Collider() override;

    bool isTrigger = false;  // reports contacts instead of blocking
    Vector3 center;          // offset of the shape in the object's local space

    // The shape in world space, from the transform as it is now.
    virtual WorldShape worldShape() const = 0;
    // The world-space axis-aligned box around worldShape().
    Bounds bounds() const { return worldShape().bounds(); }
    // The Rigidbody on this object or its nearest ancestor that has one; nullptr when none.
    Rigidbody* attachedRigidbody() const;
    // Registered with a PhysicsWorld (active and enabled).
    bool isRegistered() const { return physics_ != nullptr; }

    // Tells the broadphase that game code moved, scaled or reshaped this still collider (or its
    // parents); it is re-inserted at once. Harmless on moving or unregistered colliders.
    void MarkMoved();

    void OnEnable() override;
    void OnDisable() override;

protected:
    // The world this collider is registered with; nullptr while unregistered.
    PhysicsWorld* physicsWorld() const { return physics_; }

private:
    friend class PhysicsWorld;
    // In this order so the members pack with `center` before them and a shape's fields after them.
    uint32_t proxy_ = 0;  // its slot in physics_
    PhysicsWorld* physics_ = nullptr;
    uint64_t registration_ = 0;  // changes with every registration; 0 while unregistered
    uint32_t serial_ = 0;        // stable sort key, given at the first registration (never 0 then)
};

// A box of `size` (local units) around `center`.
class BoxCollider : public Collider {
public:
    ENGINE_COMPONENT_TYPE(BoxCollider, Collider);
    Vector3 size = Vector3::one();
    WorldShape worldShape() const override;
};

// A sphere of `radius` around `center`; the radius scales with the largest axis of the lossy scale.
class SphereCollider : public Collider {
public:
    ENGINE_COMPONENT_TYPE(SphereCollider, Collider);
    float radius = 0.5f;
    WorldShape worldShape() const override;
};

// A capsule along local axis `direction` (0 = X, 1 = Y, 2 = Z) of total `height` (ends included) and
// `radius`. The height scales with that axis of the lossy scale, the radius with the larger of the
// other two; a height below twice the radius makes a sphere.
class CapsuleCollider : public Collider {
public:
    ENGINE_COMPONENT_TYPE(CapsuleCollider, Collider);
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
    WorldShape worldShape() const override;
};

// The world-space capsule of a transform: the shared rule of CapsuleCollider and CharacterController.
ShapeRound WorldCapsule(const Transform& t, Vector3 center, float radius, float height, int direction);

}  // namespace engine

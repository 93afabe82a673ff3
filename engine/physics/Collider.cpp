/*
 * Keeps colliders registered with the physics world and turns their local dimensions into
 * world-space shapes. Enabling registers a collider; disabling or destroying it unregisters it if
 * physics_ is set. Shapes are computed from the current transform on each call, and sizes and
 * scales count by magnitude, so mirrored objects keep positive extents.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

Vector3 AbsScale(const Transform& t) {
    Vector3 s = t.lossyScale();
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

}  // namespace

Collider::~Collider() {
    // Normally OnDisable has unregistered already; this covers a collider freed while registered.
    if (physics_) physics_->Unregister(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    return gameObject().GetComponentInParent<Rigidbody>();
}

void Collider::MarkMoved() {
    if (physics_) physics_->MarkMoved(*this);
}

void Collider::OnEnable() {
    world().system<PhysicsWorld>().Register(*this);
}

void Collider::OnDisable() {
    if (physics_) physics_->Unregister(*this);
}

WorldShape BoxCollider::worldShape() const {
    const Transform& t = transform();
    ShapeBox b;
    b.center = t.TransformPoint(center);
    Quaternion q = t.rotation();
    // Rotation alone keeps the axes unit length; scale goes into halfExtents instead.
    b.axis[0] = q * Vector3::right();
    b.axis[1] = q * Vector3::up();
    b.axis[2] = q * Vector3::forward();
    b.halfExtents =
        Vector3::Scale(Vector3{std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)}, AbsScale(t)) * 0.5f;
    return WorldShape::Box(b);
}

WorldShape SphereCollider::worldShape() const {
    const Transform& t = transform();
    Vector3 s = AbsScale(t);
    ShapeRound r;
    // Equal end points make the sphere a capsule of zero length.
    r.a = r.b = t.TransformPoint(center);
    // The largest scale wins, so the shape stays round: radius 0.5 under scale (1, 2, 3) gives
    // 1.5.
    r.radius = std::fabs(radius) * std::max({s.x, s.y, s.z});
    return WorldShape::Round(r);
}

WorldShape CapsuleCollider::worldShape() const {
    return WorldShape::Round(WorldCapsule(transform(), center, radius, height, direction));
}

ShapeRound WorldCapsule(const Transform& t, Vector3 center, float radius, float height, int direction) {
    // Clamping keeps the s[axis] and localAxis[axis] indices in range.
    int axis = std::clamp(direction, 0, 2);
    Vector3 s = AbsScale(t);
    // The modulo picks the two axes across the capsule: for direction 1, z and x.
    float radial = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    ShapeRound r;
    r.radius = std::fabs(radius) * radial;
    // Height includes both caps, so at scale 1 height 2 and radius 0.5 leave half = 0.5. A height
    // below the diameter gives 0, a sphere, instead of swapped ends.
    float half = std::max(0.0f, std::fabs(height) * s[axis] * 0.5f - r.radius);
    Vector3 localAxis;
    localAxis[axis] = 1.0f;
    Vector3 worldAxis = t.rotation() * localAxis;
    Vector3 c = t.TransformPoint(center);
    r.a = c - worldAxis * half;
    r.b = c + worldAxis * half;
    return r;
}

}  // namespace engine

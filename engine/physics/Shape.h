#pragma once
// World-space collision shapes and the tests between them. Every collider reduces to one of two
// kinds: an oriented box, or a "rounded segment" (the points within radius of a segment a-b: a
// sphere when a == b, a capsule otherwise). All lengths are world units.
//
//   ShapeBox, ShapeRound, WorldShape ... the shapes
//   Overlap ............................ do two shapes touch (trigger contacts, OverlapSphere)
//   SegmentGap ......................... signed gap between a rounded segment and a shape, with the
//                                        separating normal (the character controller's sweeps)
//   RaycastShape ....................... first hit of a ray

#include "engine/core/Bounds.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

// An oriented box: centre, the three unit axes of its local frame, and the half size along each.
struct ShapeBox {
    Vector3 center;
    Vector3 axis[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    Vector3 halfExtents;

    // Signed distance from p to the box surface (negative inside); outward gradient in *normal.
    float SignedDistance(Vector3 p, Vector3* normal = nullptr) const;
    Vector3 ClosestPoint(Vector3 p) const;
};

// The points within radius of the segment a-b (a sphere when a == b).
struct ShapeRound {
    Vector3 a;
    Vector3 b;
    float radius = 0.0f;
};

struct WorldShape {
    enum class Kind { Box, Round };
    Kind kind = Kind::Round;
    ShapeBox box;
    ShapeRound round;

    static WorldShape Box(const ShapeBox& b) {
        WorldShape s;
        s.kind = Kind::Box;
        s.box = b;
        return s;
    }
    static WorldShape Round(const ShapeRound& r) {
        WorldShape s;
        s.kind = Kind::Round;
        s.round = r;
        return s;
    }
    // The smallest axis-aligned box around the shape.
    Bounds bounds() const;
};

// Closest points of two segments p0-p1 and q0-q1; returns the squared distance.
float ClosestSegmentSegment(Vector3 p0, Vector3 p1, Vector3 q0, Vector3 q1, Vector3& onP, Vector3& onQ);
// Closest point of segment a-b to p.
Vector3 ClosestPointOnSegment(Vector3 p, Vector3 a, Vector3 b);

// Whether two shapes overlap (touching counts).
bool Overlap(const WorldShape& s1, const WorldShape& s2);

// The gap between a rounded segment and a shape: the signed distance between their surfaces
// (negative when they overlap, then minus the penetration depth), the unit normal pointing from the
// shape toward the segment (the direction that widens the gap fastest), and the point of the segment
// where the gap is smallest.
struct Gap {
    float distance = 0.0f;
    Vector3 normal = Vector3::up();
    Vector3 segmentPoint;
};
Gap SegmentGap(const ShapeRound& moving, const WorldShape& shape);

// The first point where a ray from origin along unit direction meets the shape's surface within
// maxDistance. A ray that starts inside the shape does not hit it.
struct ShapeHit {
    float distance = 0.0f;
    Vector3 point;
    Vector3 normal;
};
bool RaycastShape(const WorldShape& shape, Vector3 origin, Vector3 direction, float maxDistance,
                  ShapeHit& hit);

}  // namespace engine

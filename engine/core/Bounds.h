/*
 * Tests and grows boxes through their min and max corners, which are worked out from centre and
 * extents on each call. Faces count as inside, so boxes that only touch do intersect.
 */
#pragma once
// Axis-aligned 3D box given by its centre and half-size.

#include "engine/core/Vector3.h"

namespace engine {

struct Bounds {
    Vector3 center;
    Vector3 extents;  // half the size on each axis

    constexpr Bounds() = default;
    // Takes the full size, not the half: a size of 4 is stored as an extent of 2. MinMax relies on
    // this when it passes mx - mn.
    constexpr Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}
    static Bounds MinMax(Vector3 mn, Vector3 mx) { return {(mn + mx) * 0.5f, mx - mn}; }

    constexpr Vector3 size() const { return extents * 2.0f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    constexpr bool Contains(Vector3 p) const {
        Vector3 a = min(), b = max();
        return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y && p.z >= a.z && p.z <= b.z;
    }
    constexpr bool Intersects(const Bounds& o) const {
        Vector3 a = min(), b = max(), c = o.min(), d = o.max();
        return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
    }
    void Encapsulate(Vector3 p) { *this = MinMax(Vector3::Min(min(), p), Vector3::Max(max(), p)); }
    void Encapsulate(const Bounds& o) { Encapsulate(o.min()), Encapsulate(o.max()); }
    // The amount is added to the whole size, so Expand(2) moves each face out by 1.
    void Expand(float amount) { extents += Vector3::one() * (amount * 0.5f); }
    Vector3 ClosestPoint(Vector3 p) const { return Vector3::Max(min(), Vector3::Min(max(), p)); }
};

}  // namespace engine

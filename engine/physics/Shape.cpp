/*
 * Answers overlap, gap and ray queries by reducing each to a distance or interval problem. Box
 * work happens in the box's local frame, where the faces line up with the coordinate axes, and
 * results are turned back through the axes. Rounded shapes are handled as their core segment, with
 * the radius compared or subtracted at the end. Overlap and SegmentGap share the deepest-point
 * search for box against segment and the closest-points routine for segment against segment.
 * RaycastShape solves for the ray parameter directly, so it needs a unit direction for that
 * parameter to be a distance.
 */
#include "engine/physics/Shape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr float kTiny = 1e-9f;

// Plain dot products undo ToWorld only because the three axes are unit length and perpendicular.
Vector3 ToLocal(const ShapeBox& box, Vector3 p) {
    Vector3 d = p - box.center;
    return {Vector3::Dot(d, box.axis[0]), Vector3::Dot(d, box.axis[1]), Vector3::Dot(d, box.axis[2])};
}

Vector3 ToWorld(const ShapeBox& box, Vector3 l) {
    return box.center + box.axis[0] * l.x + box.axis[1] * l.y + box.axis[2] * l.z;
}

// Minimum of a convex function of s over [0, 1] by golden-section search; returns the argument.
template <class F>
float MinimiseConvex(F&& f) {
    constexpr float g = 0.6180339887f;
    float lo = 0.0f, hi = 1.0f;
    float x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
    float f1 = f(x1), f2 = f(x2);
    // Each pass keeps 0.618 of the interval, so 28 passes narrow it to about 1.4e-6 of the
    // segment.
    for (int i = 0; i < 28; ++i) {
        // The minimum of a convex function cannot lie beyond the worse probe, so that end is cut
        // off. The surviving probe lands exactly where the new interval needs one, because g * g =
        // 1 - g, which leaves one new evaluation per pass.
        if (f1 <= f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - g * (hi - lo);
            f1 = f(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + g * (hi - lo);
            f2 = f(x2);
        }
    }
    float s = 0.5f * (lo + hi);
    // The ends are where a plateau or a corner minimum most often lies; never return worse than them.
    float fs = f(s), f0 = f(0.0f), fe = f(1.0f);
    // When both ends are equally good and beat the interior, the start wins, which keeps the
    // result deterministic for symmetric cases.
    if (f0 < fs && f0 <= fe) return 0.0f;
    if (fe < fs) return 1.0f;
    return s;
}

// The point of segment a-b where the box's signed distance is smallest.
Vector3 DeepestPointOnSegment(const ShapeBox& box, Vector3 a, Vector3 b) {
    Vector3 ab = b - a;
    if (ab.sqrMagnitude() < 1e-12f) return a;
    // Signed distance to a convex box is convex along a straight line, so the one-dimensional
    // search cannot get stuck in a local minimum.
    float s = MinimiseConvex([&](float t) { return box.SignedDistance(a + ab * t); });
    return a + ab * s;
}

// Separating-axis test of two oriented boxes (Gottschalk's 15 axes).
bool BoxBoxOverlap(const ShapeBox& A, const ShapeBox& B) {
    float R[3][3], AbsR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // R holds B's axes expressed in A's frame, so the projections below need only table
            // lookups.
            R[i][j] = Vector3::Dot(A.axis[i], B.axis[j]);
            AbsR[i][j] = std::fabs(R[i][j]) + 1e-6f;  // guards the cross axes of near-parallel edges
        }
    Vector3 d = B.center - A.center;
    float t[3] = {Vector3::Dot(d, A.axis[0]), Vector3::Dot(d, A.axis[1]), Vector3::Dot(d, A.axis[2])};
    const Vector3& a = A.halfExtents;
    const Vector3& b = B.halfExtents;
    for (int i = 0; i < 3; ++i) {
        float ra = a[i];
        float rb = b[0] * AbsR[i][0] + b[1] * AbsR[i][1] + b[2] * AbsR[i][2];
        // Separated when the centre offset along this axis exceeds the two projected half sizes:
        // aligned boxes of half size 1 with centres 2.5 apart give 2.5 > 2. The strict comparison
        // lets touching boxes count as overlapping.
        if (std::fabs(t[i]) > ra + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = a[0] * AbsR[0][j] + a[1] * AbsR[1][j] + a[2] * AbsR[2][j];
        float rb = b[j];
        if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + rb) return false;
    }
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // The axis is the cross product of A's edge i and B's edge j. It is not normalised,
            // which is harmless because dist, ra and rb all carry the same scale factor.
            float ra = a[i1] * AbsR[i2][j] + a[i2] * AbsR[i1][j];
            float rb = b[j1] * AbsR[i][j2] + b[j2] * AbsR[i][j1];
            float dist = std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]);
            if (dist > ra + rb) return false;
        }
    }
    return true;
}

// Solves the quadratic for a unit d and reports only the nearer root. An origin inside the sphere
// makes that root negative and counts as a miss, as does a sphere behind the ray.
bool RaySphere(Vector3 o, Vector3 d, Vector3 c, float r, float& t) {
    Vector3 oc = o - c;
    float b = Vector3::Dot(oc, d);
    float cc = oc.sqrMagnitude() - r * r;
    float h = b * b - cc;
    if (h < 0.0f) return false;
    t = -b - std::sqrt(h);
    return t >= 0.0f;
}

}  // namespace

float ShapeBox::SignedDistance(Vector3 p, Vector3* normal) const {
    Vector3 l = ToLocal(*this, p);
    Vector3 q{std::fabs(l.x) - halfExtents.x, std::fabs(l.y) - halfExtents.y, std::fabs(l.z) - halfExtents.z};
    // Outside, only the axes on which p passes a face contribute. With half extents of 1 and local
    // p (4, 5, 0), q is (3, 4, -1) and the distance is 5.
    if (q.x > 0.0f || q.y > 0.0f || q.z > 0.0f) {
        Vector3 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f), std::max(q.z, 0.0f)};
        float dist = outside.magnitude();
        if (normal) {
            Vector3 clamped{std::clamp(l.x, -halfExtents.x, halfExtents.x),
                            std::clamp(l.y, -halfExtents.y, halfExtents.y),
                            std::clamp(l.z, -halfExtents.z, halfExtents.z)};
            Vector3 dl = l - clamped;
            float m = dl.magnitude();
            // A point barely off the surface gives an offset too short to normalise, so the box's
            // own up axis stands in.
            Vector3 nl = m > kTiny ? dl / m : Vector3::up();
            *normal = axis[0] * nl.x + axis[1] * nl.y + axis[2] * nl.z;
        }
        return dist;
    }
    // Inside (or on the surface): the nearest face decides.
    int i = 0;
    // All of q is zero or negative here, and the largest entry belongs to the nearest face. With
    // half extents of 1 and local p (0.2, -0.9, 0), q is (-0.8, -0.1, -1), so the result is -0.1
    // with normal -axis[1].
    if (q.y > q[i]) i = 1;
    if (q.z > q[i]) i = 2;
    if (normal) *normal = axis[i] * (l[i] < 0.0f ? -1.0f : 1.0f);
    return q[i];
}

// A point inside the box is not moved to a face; clamping leaves it where it is.
Vector3 ShapeBox::ClosestPoint(Vector3 p) const {
    Vector3 l = ToLocal(*this, p);
    Vector3 c{std::clamp(l.x, -halfExtents.x, halfExtents.x), std::clamp(l.y, -halfExtents.y, halfExtents.y),
              std::clamp(l.z, -halfExtents.z, halfExtents.z)};
    return ToWorld(*this, c);
}

Bounds WorldShape::bounds() const {
    if (kind == Kind::Box) {
        Vector3 e;
        // Each box axis adds the size of its shadow on world axis i. A cube of half size 1 turned
        // 45 degrees about y reaches 0.707 + 0.707 = 1.414 along x.
        for (int i = 0; i < 3; ++i)
            e[i] = std::fabs(box.axis[0][i]) * box.halfExtents.x +
                   std::fabs(box.axis[1][i]) * box.halfExtents.y +
                   std::fabs(box.axis[2][i]) * box.halfExtents.z;
        return Bounds(box.center, e * 2.0f);
    }
    Vector3 r = Vector3::one() * round.radius;
    return Bounds::MinMax(Vector3::Min(round.a, round.b) - r, Vector3::Max(round.a, round.b) + r);
}

Vector3 ClosestPointOnSegment(Vector3 p, Vector3 a, Vector3 b) {
    Vector3 ab = b - a;
    float len2 = ab.sqrMagnitude();
    if (len2 < 1e-12f) return a;
    // Clamping the projection to 0..1 keeps the answer on the segment rather than on its infinite
    // line.
    float t = std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

// Ericson, Real-Time Collision Detection, 5.1.9.
float ClosestSegmentSegment(Vector3 p0, Vector3 p1, Vector3 q0, Vector3 q1, Vector3& onP, Vector3& onQ) {
    Vector3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    float a = d1.sqrMagnitude(), e = d2.sqrMagnitude(), f = Vector3::Dot(d2, r);
    float s = 0.0f, t = 0.0f;
    constexpr float eps = 1e-12f;
    // Segments of almost no length are really points, as with spheres. They are split off first
    // because the general formulas divide by a and e.
    if (a <= eps && e <= eps) {
        onP = p0;
        onQ = q0;
        return (p0 - q0).sqrMagnitude();
    }
    if (a <= eps) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = Vector3::Dot(d1, r);
        if (e <= eps) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = Vector3::Dot(d1, d2);
            float denom = a * e - b * b;
            // Parallel segments have no unique closest pair, so s starts at 0 and t follows from
            // it.
            s = denom > eps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // Clamping t moves the point on Q, so s has to be solved again for that end. For P
            // (0,0,0)-(4,0,0) and Q (1,1,0)-(1,3,0), t comes out as -0.5 and becomes 0, s is 4 /
            // 16 = 0.25, and the squared distance is 1.
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    onP = p0 + d1 * s;
    onQ = q0 + d2 * t;
    return (onP - onQ).sqrMagnitude();
}

bool Overlap(const WorldShape& s1, const WorldShape& s2) {
    using K = WorldShape::Kind;
    if (s1.kind == K::Box && s2.kind == K::Box) return BoxBoxOverlap(s1.box, s2.box);
    if (s1.kind == K::Round && s2.kind == K::Round) {
        Vector3 p, q;
        float r = s1.round.radius + s2.round.radius;
        // The distance comes back squared, so the summed radii are squared too and no root is
        // needed.
        return ClosestSegmentSegment(s1.round.a, s1.round.b, s2.round.a, s2.round.b, p, q) <= r * r;
    }
    const ShapeBox& box = s1.kind == K::Box ? s1.box : s2.box;
    const ShapeRound& round = s1.kind == K::Round ? s1.round : s2.round;
    Vector3 p = DeepestPointOnSegment(box, round.a, round.b);
    return box.SignedDistance(p) <= round.radius;
}

Gap SegmentGap(const ShapeRound& moving, const WorldShape& shape) {
    Gap g;
    if (shape.kind == WorldShape::Kind::Box) {
        g.segmentPoint = DeepestPointOnSegment(shape.box, moving.a, moving.b);
        // The normal is taken at the deepest point of the core; the radius shortens the gap
        // without changing that direction.
        g.distance = shape.box.SignedDistance(g.segmentPoint, &g.normal) - moving.radius;
        return g;
    }
    Vector3 p, q;
    float d = std::sqrt(ClosestSegmentSegment(moving.a, moving.b, shape.round.a, shape.round.b, p, q));
    g.segmentPoint = p;
    // Cores 2 apart with radii 0.5 and 1 leave a gap of 0.5; cores 1 apart give -0.5, a
    // penetration of 0.5.
    g.distance = d - moving.radius - shape.round.radius;
    if (d > 1e-6f) {
        g.normal = (p - q) / d;
    } else {
        // Cores cross: push apart from centre to centre, or straight up when even those coincide.
        Vector3 c = (moving.a + moving.b) * 0.5f - (shape.round.a + shape.round.b) * 0.5f;
        g.normal = c.sqrMagnitude() > 1e-12f ? c.normalized() : Vector3::up();
    }
    return g;
}

bool RaycastShape(const WorldShape& shape, Vector3 origin, Vector3 direction, float maxDistance,
                  ShapeHit& hit) {
    if (shape.kind == WorldShape::Kind::Box) {
        const ShapeBox& box = shape.box;
        Vector3 o = ToLocal(box, origin);
        // Rotating into the box frame keeps the direction's length, so the parameters found below
        // are world distances.
        Vector3 d{Vector3::Dot(direction, box.axis[0]), Vector3::Dot(direction, box.axis[1]),
                  Vector3::Dot(direction, box.axis[2])};
        float tmin = -std::numeric_limits<float>::infinity();
        float tmax = std::numeric_limits<float>::infinity();
        int enterAxis = -1;
        float enterSign = 1.0f;
        for (int i = 0; i < 3; ++i) {
            float he = box.halfExtents[i];
            // A ray parallel to this pair of faces never crosses them. It misses if it starts
            // outside them; otherwise the pair sets no limit, and the division below is avoided.
            if (std::fabs(d[i]) < 1e-12f) {
                if (o[i] < -he || o[i] > he) return false;
                continue;
            }
            float t1 = (-he - o[i]) / d[i], t2 = (he - o[i]) / d[i];
            float sign = -1.0f;  // entering through the -axis face
            if (t1 > t2) {
                std::swap(t1, t2);
                sign = 1.0f;
            }
            // The ray is inside the box only once it has entered all three slabs, so the latest
            // entry gives the hit and its face. From local (-3, 0, 0) along +x at half size 1, t1
            // is 2 and t2 is 4: the hit is at 2 with normal -axis[0].
            if (t1 > tmin) {
                tmin = t1;
                enterAxis = i;
                enterSign = sign;
            }
            tmax = std::min(tmax, t2);
            if (tmin > tmax) return false;
        }
        // A negative tmin also covers a box lying wholly behind the origin.
        if (enterAxis < 0 || tmin < 0.0f || tmin > maxDistance) return false;  // inside, or too far
        hit.distance = tmin;
        hit.point = origin + direction * tmin;
        hit.normal = box.axis[enterAxis] * enterSign;
        return true;
    }
    const ShapeRound& c = shape.round;
    float r = c.radius;
    // This must come before the cap tests: from inside the capsule, a ray could still enter the
    // sphere of a far cap and report a point buried in the shape.
    if ((origin - ClosestPointOnSegment(origin, c.a, c.b)).sqrMagnitude() < r * r) return false;
    float best = std::numeric_limits<float>::infinity();
    float t = 0.0f;
    if (RaySphere(origin, direction, c.a, r, t)) best = std::min(best, t);
    if (RaySphere(origin, direction, c.b, r, t)) best = std::min(best, t);
    Vector3 ba = c.b - c.a;
    float baba = ba.sqrMagnitude();
    if (baba > 1e-12f) {
        // The cylinder between the caps (Quilez's capsule intersection).
        Vector3 oa = origin - c.a;
        float bard = Vector3::Dot(ba, direction), baoa = Vector3::Dot(ba, oa);
        float A = baba - bard * bard;
        // A nearly vanishes when the ray runs along the core. Such a ray can only enter through a
        // cap, so the side is skipped along with its division by A.
        if (A > 1e-9f * baba) {
            float B = baba * Vector3::Dot(direction, oa) - baoa * bard;
            float C = baba * oa.sqrMagnitude() - baoa * baoa - r * r * baba;
            float h = B * B - A * C;
            if (h >= 0.0f) {
                float tc = (-B - std::sqrt(h)) / A;
                float y = baoa + tc * bard;
                // y is the hit's position along the core scaled by baba, so this range keeps only
                // hits between the two end planes; beyond them the caps decide.
                if (tc >= 0.0f && y > 0.0f && y < baba) best = std::min(best, tc);
            }
        }
    }
    if (!(best <= maxDistance)) return false;
    hit.distance = best;
    hit.point = origin + direction * best;
    Vector3 n = hit.point - ClosestPointOnSegment(hit.point, c.a, c.b);
    // A hit on the core itself, possible with a zero radius, has no outward direction, so the
    // normal faces back along the ray.
    hit.normal = n.sqrMagnitude() > 1e-12f ? n.normalized() : -direction;
    return true;
}

}  // namespace engine

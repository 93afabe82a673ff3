#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

constexpr float kTolerance = 1e-4f;  // world units: what counts as touching
constexpr float kApproach = 1e-5f;   // cosine below which a motion only grazes a surface
constexpr int kAdvanceSteps = 32;

ShapeRound Offset(const ShapeRound& r, Vector3 d) {
    return {r.a + d, r.b + d, r.radius};
}

struct Sweep {
    bool hit = false;
    float t = 1.0f;  // fraction of the motion travelled before the hit
    Vector3 normal;
};

// Conservative advancement of the capsule along motion against each shape: the gap between two
// convex shapes shrinks no faster than the motion's length, so stepping by the gap never passes
// through anything, however thin; and the gap along a straight motion is convex, so once it stops
// shrinking it never shrinks again.
Sweep SweepCapsule(const ShapeRound& cap, Vector3 motion, const std::vector<WorldShape>& obstacles,
                   float skin) {
    Sweep best;
    float len = motion.magnitude();
    if (len < 1e-9f) return best;
    for (const WorldShape& shape : obstacles) {
        float t = 0.0f;
        for (int k = 0; k < kAdvanceSteps; ++k) {
            Gap g = SegmentGap(Offset(cap, motion * t), shape);
            float approach = -Vector3::Dot(g.normal, motion) / len;
            if (g.distance <= skin + kTolerance) {
                if (approach > kApproach && t < best.t) best = {true, t, g.normal};
                break;
            }
            if (approach <= kApproach) break;
            t += (g.distance - skin) / len;
            if (t >= best.t) break;
            if (k == kAdvanceSteps - 1) best = {true, t, g.normal};  // converging slowly: stop here
        }
    }
    return best;
}

// Pushes the capsule out of every shape it overlaps, deepest first.
Vector3 Depenetrate(const ShapeRound& cap, const std::vector<WorldShape>& obstacles) {
    Vector3 push;
    for (int pass = 0; pass < 4; ++pass) {
        float worst = -kTolerance;
        Vector3 normal;
        for (const WorldShape& shape : obstacles) {
            Gap g = SegmentGap(Offset(cap, push), shape);
            if (g.distance < worst) {
                worst = g.distance;
                normal = g.normal;
            }
        }
        if (worst >= -kTolerance) break;
        push += normal * (-worst + kTolerance);
    }
    return push;
}

// What is left of a motion after meeting these surfaces: along one of them if that heads into no
// other, else along the crease of two, else nothing.
Vector3 ClipToPlanes(Vector3 v, const Vector3* planes, int count) {
    auto clip = [](Vector3 m, Vector3 n) {
        float d = Vector3::Dot(m, n);
        return d < 0.0f ? m - n * d : m;
    };
    auto heads = [&](Vector3 m, int skipA, int skipB) {
        float eps = 1e-5f * m.magnitude();
        for (int k = 0; k < count; ++k)
            if (k != skipA && k != skipB && Vector3::Dot(m, planes[k]) < -eps) return true;
        return false;
    };
    for (int i = 0; i < count; ++i) {
        Vector3 m = clip(v, planes[i]);
        if (!heads(m, i, i)) return m;
    }
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j) {
            Vector3 crease = Vector3::Cross(planes[i], planes[j]);
            if (crease.sqrMagnitude() < 1e-8f) continue;
            crease = crease.normalized();
            Vector3 m = crease * Vector3::Dot(v, crease);
            if (!heads(m, i, j)) return m;
        }
    return Vector3::zero();
}

CollisionFlags FlagFor(Vector3 normal) {
    if (normal.y > 0.1f) return CollisionFlags::Below;
    if (normal.y < -0.1f) return CollisionFlags::Above;
    return CollisionFlags::Sides;
}

}  // namespace

CharacterController::~CharacterController() {
    if (PhysicsWorld* pw = physicsWorld()) pw->UnregisterBody(*this);
}

ShapeRound CharacterController::capsule() const {
    return WorldCapsule(transform(), center, radius, height, 1);
}

void CharacterController::OnEnable() {
    Collider::OnEnable();
    world().system<PhysicsWorld>().RegisterBody(*this);
}

void CharacterController::OnDisable() {
    if (PhysicsWorld* pw = physicsWorld()) pw->UnregisterBody(*this);
    Collider::OnDisable();
}

CollisionFlags CharacterController::Move(Vector3 motion) {
    PhysicsWorld* pw = physicsWorld();
    if (!pw || !isActiveAndEnabled()) return CollisionFlags::None;
    Transform& t = transform();
    float skin = std::max(skinWidth, 0.0f);
    ShapeRound cap = capsule();

    // Every position this move can reach lies within |motion| of the start.
    Bounds region = WorldShape::Round(cap).bounds();
    region.Expand(2.0f * (motion.magnitude() + skin + 0.1f));
    std::vector<WorldShape> obstacles;
    pw->CollectSolids(region, &t, obstacles);

    Vector3 delta = Depenetrate(cap, obstacles);
    Vector3 remaining = motion;
    Vector3 planes[kMaxSlides];
    int planeCount = 0;
    CollisionFlags flags = CollisionFlags::None;
    for (int i = 0; i < kMaxSlides && remaining.sqrMagnitude() > 1e-14f; ++i) {
        Sweep s = SweepCapsule(Offset(cap, delta), remaining, obstacles, skin);
        if (!s.hit) {
            delta += remaining;
            break;
        }
        delta += remaining * s.t;
        flags = flags | FlagFor(s.normal);
        planes[planeCount++] = s.normal;
        Vector3 rest = ClipToPlanes(remaining * (1.0f - s.t), planes, planeCount);
        if (Vector3::Dot(rest, motion) <= 0.0f) break;  // never turn back against the request
        remaining = rest;
    }
    delta += Depenetrate(Offset(cap, delta), obstacles);

    t.setPosition(t.position() + delta);
    const GameClock& clock = world().clock();
    float dt = clock.inFixedStep ? clock.fixedDeltaTime : clock.deltaTime;
    velocity = dt > 0.0f ? delta / dt : Vector3::zero();
    collisionFlags = flags;
    isGrounded = HasFlag(flags, CollisionFlags::Below);
    return flags;
}

}  // namespace engine

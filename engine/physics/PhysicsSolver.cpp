// The rigid-body part of PhysicsWorld's step: integration, speculative contacts, a linear
// sequential-impulse solver, and the collision pairs for the callbacks (see PhysicsWorld.h).
#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

constexpr float kSlop = 0.005f;       // overlap left alone, so resting contacts do not jitter
constexpr float kPushRate = 0.4f;     // fraction of a deeper overlap removed per step
constexpr float kTouching = 0.01f;    // a gap this small counts as touching for the callbacks
constexpr float kBounceSpeed = 0.5f;  // slower meetings do not bounce

float InverseMass(const Rigidbody* b) {
    return b ? 1.0f / std::max(b->mass, 1e-6f) : 0.0f;
}

uint64_t Key(uint32_t serialA, uint32_t serialB) {
    if (serialA > serialB) std::swap(serialA, serialB);
    return static_cast<uint64_t>(serialA) << 32 | serialB;
}

struct Touch {
    Vector3 normal;  // from the other shape toward the body's shape
    float gap;
};

// Contacts of the body's shape `a` with shape `b`; boxes meet at their corners.
template <class F>
void Touches(const WorldShape& a, const WorldShape& b, F&& emit) {
    if (a.kind == WorldShape::Kind::Round) {
        Gap g = SegmentGap(a.round, b);
        emit(Touch{g.normal, g.distance});
    } else if (b.kind == WorldShape::Kind::Round) {
        Gap g = SegmentGap(b.round, a);
        emit(Touch{g.normal * -1.0f, g.distance});
    } else {
        auto corners = [](const ShapeBox& box, auto&& f) {
            for (int i = 0; i < 8; ++i) {
                Vector3 p = box.center;
                for (int k = 0; k < 3; ++k)
                    p += box.axis[k] * (((i >> k) & 1) ? box.halfExtents[k] : -box.halfExtents[k]);
                f(p);
            }
        };
        corners(a.box, [&](Vector3 p) {
            Vector3 n;
            float d = b.box.SignedDistance(p, &n);
            emit(Touch{n, d});
        });
        corners(b.box, [&](Vector3 p) {
            Vector3 n;
            float d = a.box.SignedDistance(p, &n);
            emit(Touch{n * -1.0f, d});
        });
    }
}

}  // namespace

void PhysicsWorld::FindSolidContacts(Rigidbody& body, uint32_t proxy, float reach,
                                     std::vector<Rigidbody*>& simulated) {
    const Collider& mine = *proxies_[proxy].collider;
    WorldShape shape = mine.worldShape();
    Bounds near = shape.bounds();
    near.Expand(reach + fastest_ * dt_ + 0.05f);
    auto indexOf = [&](const Rigidbody* b) {
        return std::find(simulated.begin(), simulated.end(), b) - simulated.begin();
    };
    ForEachNear(near, [&](uint32_t other) {
        if (other == proxy) return;
        const Proxy& po = proxies_[other];
        const Collider& theirs = *po.collider;
        if (theirs.isTrigger || po.body == &body.gameObject()) return;
        Rigidbody* otherBody = po.body ? po.body->GetComponent<Rigidbody>() : nullptr;
        if (otherBody && !otherBody->isSimulated()) otherBody = nullptr;
        // A pair of simulated bodies is handled once, by the one registered first.
        if (otherBody && indexOf(otherBody) < indexOf(&body)) return;
        WorldShape os = theirs.worldShape();
        if (!os.bounds().Intersects(near)) return;
        float otherReach = otherBody ? otherBody->velocity.magnitude() * dt_ : 0.0f;
        Touches(shape, os, [&](const Touch& t) {
            if (t.gap > reach + otherReach + 0.02f) return;
            float friction = std::sqrt(std::max(body.friction, 0.0f) *
                                       std::max(otherBody ? otherBody->friction : body.friction, 0.0f));
            Vector3 relative = body.velocity - (otherBody ? otherBody->velocity : Vector3::zero());
            solid_.push_back({&body, otherBody, t.normal, t.gap, friction,
                              std::max(body.bounciness, otherBody ? otherBody->bounciness : 0.0f), 0.0f,
                              Vector3::zero(), Vector3::Dot(relative, t.normal),
                              Key(mine.serial_, theirs.serial_), proxy, other});
        });
    });
}

void PhysicsWorld::Simulate(float dt) {
    if (dt <= 0.0f) return;
    std::vector<Rigidbody*> simulated;
    for (Component* c : bodies_)
        if (auto* rb = ComponentCast<Rigidbody>(c); rb && rb->isSimulated()) simulated.push_back(rb);

    for (Rigidbody* rb : simulated) {
        Vector3 a =
            rb->acceleration_ + rb->force_ * InverseMass(rb) + (rb->useGravity ? gravity : Vector3::zero());
        rb->velocity += a * dt;
        if (rb->drag > 0.0f) rb->velocity *= 1.0f / (1.0f + rb->drag * dt);
        rb->force_ = rb->acceleration_ = Vector3::zero();
    }
    for (Component* c : bodies_)  // forces given to a kinematic body are dropped, as for a sleeping one
        if (auto* rb = ComponentCast<Rigidbody>(c); rb && !rb->isSimulated())
            rb->force_ = rb->acceleration_ = Vector3::zero();

    solid_.clear();
    dt_ = dt;
    fastest_ = 0.0f;
    for (Rigidbody* rb : simulated) fastest_ = std::max(fastest_, rb->velocity.magnitude());
    for (Rigidbody* rb : simulated) {
        float reach = rb->velocity.magnitude() * dt;
        for (uint32_t id : moving_) {
            const Proxy& p = proxies_[id];
            if (p.body == &rb->gameObject() && !p.collider->isTrigger)
                FindSolidContacts(*rb, id, reach, simulated);
        }
    }

    for (int pass = 0; pass < std::max(solverIterations, 1); ++pass)
        for (SolidContact& k : solid_) {
            float invA = InverseMass(k.a), invB = InverseMass(k.b);
            Vector3 relative = k.a->velocity - (k.b ? k.b->velocity : Vector3::zero());
            float vn = Vector3::Dot(relative, k.normal);
            // The normal speed the contact allows: closing a gap within the step, pushing an overlap out.
            float target = k.gap > 0.0f ? -k.gap / dt : kPushRate * std::max(-k.gap - kSlop, 0.0f) / dt;
            if (k.bounce > 0.0f && k.approach < -kBounceSpeed && k.gap <= kTouching)
                target = std::max(target, -k.bounce * k.approach);
            float lambda = (target - vn) / (invA + invB);
            float total = std::max(k.pushed + lambda, 0.0f);
            lambda = total - k.pushed;
            k.pushed = total;
            Vector3 impulse = k.normal * lambda;
            // Friction against the sliding part of the motion; its total stays within friction x
            // the total normal impulse.
            Vector3 slide = relative - k.normal * vn;
            Vector3 rubbed = k.rubbed - slide / (invA + invB);
            float limit = k.friction * k.pushed;
            if (rubbed.magnitude() > limit) rubbed = rubbed.normalized() * limit;
            impulse += rubbed - k.rubbed;
            k.rubbed = rubbed;
            k.a->velocity += impulse * invA;
            if (k.b) k.b->velocity -= impulse * invB;
        }

    for (Rigidbody* rb : simulated) {
        Transform& t = rb->transform();
        t.setPosition(t.position() + rb->velocity * dt);
    }

    // Collision pairs: a contact that ended up touching, once per collider pair.
    std::vector<Contact> now;
    for (const SolidContact& k : solid_) {
        float closing = Vector3::Dot(k.a->velocity - (k.b ? k.b->velocity : Vector3::zero()), k.normal);
        if (k.gap + std::min(closing, 0.0f) * dt > kTouching && k.pushed <= 0.0f) continue;
        uint32_t sa = proxies_[k.colliderA].collider->serial_, sb = proxies_[k.colliderB].collider->serial_;
        now.push_back({k.key, sa < sb ? k.colliderA : k.colliderB, sa < sb ? k.colliderB : k.colliderA});
    }
    DiffContacts(touching_, now, false, collisionEvents_);
    touching_.swap(now);
}

}  // namespace engine

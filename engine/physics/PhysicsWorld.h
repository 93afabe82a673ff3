#pragma once
// The physics of one World: the registered colliders and bodies, the broadphase, trigger contacts
// and the scene queries. Get it with world.system<PhysicsWorld>(); colliders and bodies register
// themselves when they are enabled.
//
//   Moving and still ... which colliders are tested each step
//   Still colliders .... how the grid keeps up with game code that moves them
//   Trigger contacts ... what a step computes and delivers, and in which order
//   Rigid bodies ....... the simulated bodies' step and their collision callbacks
//   Queries ............ Raycast, OverlapSphere, OverlapShape
//
// Moving and still. A collider is moving when its object or an ancestor carries an active, enabled
// CharacterController or Rigidbody (its "body": the nearest such object); every other collider is
// still. The classification is refreshed at the start of every step and query by walking the bodies'
// subtrees, so adding a body, re-parenting an object under a vehicle or out of it, or registering new
// colliders takes effect at the next step. Colliders of the same body never pair with each other.
//
// Still colliders live in a SpatialGrid. Each is inserted with a rotation-proof box: the cube around
// its object's pivot that holds the shape under any rotation about that pivot, so a crop that tilts
// (a rotation tween of its own transform) is still found without telling anyone. Moving it, scaling
// it, changing its size fields or moving its parents needs Collider::MarkMoved() (or SyncTransforms()
// after a bulk change). As a safety net, each step also re-checks a few still colliders in turn
// (auditPerStep, default 32) and re-inserts any that drifted out of their box, so a forgotten
// MarkMoved costs at most a delay of (still count / auditPerStep) steps, never a lost collider.
//
// Trigger contacts. After FixedUpdate, each step finds every overlapping pair in which at least one
// collider is a trigger and at least one is moving (moving colliders against the grid near them, and
// against each other), compares them with the last step's pairs and delivers, after the step:
//   OnTriggerEnter on the first step a pair overlaps,
//   OnTriggerStay on every later step while it still overlaps,
//   OnTriggerExit on the first step it no longer does,
// each to every component of both objects (enabled or not, as the components of a live object
// are), with the other collider as the argument. Events go in the order of their pair's key (the two
// colliders' serials, given in first-registration order: lower first); for each event the object of
// the lower-serial collider is told first, components in their order, each call wrapped by
// World::Invoke. A collider disabled, deactivated or destroyed (even by an earlier callback of the
// same step) leaves its contacts silently: no exit, and none of its pending events is delivered.
//
// Rigid bodies. Each step first moves the simulated Rigidbodies (in registration order): gravity,
// pending forces and drag change their velocities; a small sequential-impulse solver
// (solverIterations passes) then keeps each solid collider of a body from moving into any other solid
// collider: still ones, kinematic or character bodies (which do not give way) and other simulated
// bodies (which share the push by their masses). Contacts are found a little ahead of time
// (speculatively, within the distance the body covers in the step), so a fast body stops at a wall
// instead of passing through, and overlaps are pushed apart over a few steps. Spheres and capsules
// meet every shape exactly; two boxes meet at their corners (edge-on-edge crossings are missed).
// After the trigger callbacks, OnCollisionEnter goes to the components of both objects on the first
// step a body's collider touches another solid one, OnCollisionExit on the first step it no longer
// does, in the order of the pair's key as for triggers.
//
// Queries see the colliders as they are now, including ones registered since the last step.

#include <cstdint>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/PagedVector.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Shape.h"
#include "engine/physics/SpatialGrid.h"
#include "engine/scene/Object.h"
#include "engine/scene/WorldSystem.h"

namespace engine {

class Collider;
class Component;
class Rigidbody;
class GameObject;
class Transform;
class World;

// Whether a query reports triggers.
enum class QueryTriggers { Ignore, Collide };

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point;          // world position of the hit
    Vector3 normal;         // surface normal there, unit length
    float distance = 0.0f;  // from the ray's origin
};

class PhysicsWorld : public WorldSystem {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    // Trigger contacts for this step (see the top of this file).
    void FixedStep(float dt) override;

    // The nearest collider hit by the ray within maxDistance (direction need not be unit length).
    // A ray starting inside a collider does not hit that collider.
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit,
                 QueryTriggers triggers = QueryTriggers::Ignore);
    // Every collider that overlaps the sphere, in serial order.
    std::vector<Collider*> OverlapSphere(Vector3 center, float radius,
                                         QueryTriggers triggers = QueryTriggers::Ignore);
    // Every collider that overlaps the world-space shape, in serial order.
    std::vector<Collider*> OverlapShape(const WorldShape& shape,
                                        QueryTriggers triggers = QueryTriggers::Ignore);

    // The simulated bodies' settings.
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    int solverIterations = 8;

    // Broadphase settings. A new cell size re-inserts every still collider.
    float cellSize() const { return grid_.cellSize(); }
    void setCellSize(float size);
    int auditPerStep = 32;
    // Re-inserts every still collider from its current transform (after moving many at once).
    void SyncTransforms();

    // What the last FixedStep did, for tests and benchmarks.
    struct Stats {
        size_t moving = 0;      // moving colliders
        size_t still = 0;       // still colliders in the grid
        size_t candidates = 0;  // still colliders the grid returned near the moving ones
        size_t tests = 0;       // exact shape tests run
        size_t contacts = 0;    // overlapping trigger pairs
    };
    const Stats& lastStep() const { return stats_; }
    // Wall-clock milliseconds spent in FixedStep (trigger callbacks included) since the world was built.
    double stepMilliseconds() const { return stepMilliseconds_; }
    size_t contactCount() const { return contacts_.size(); }
    size_t colliderCount() const { return proxies_.size() - free_.size(); }
    // Whether the two colliders are in contact as of the last step.
    bool InContact(const Collider& a, const Collider& b) const;

    // Solid (non-trigger) shapes whose bounds meet region, leaving out the colliders of exclude's
    // object tree. For the character controller.
    void CollectSolids(const Bounds& region, const Transform* exclude, std::vector<WorldShape>& out);

    // Called by colliders and bodies from OnEnable / OnDisable.
    void Register(Collider& c);
    void Unregister(Collider& c);
    void MarkMoved(Collider& c);
    void RegisterBody(Component& body);
    void UnregisterBody(Component& body);

private:
    enum class State : uint8_t { Free, Pending, Still, Moving };
    struct Proxy {
        Collider* collider = nullptr;
        State state = State::Free;
        uint32_t listIndex = 0;  // position in pending_ or moving_
        uint32_t stamp = 0;      // classification that found it moving
        const GameObject* body = nullptr;
    };
    struct Contact {
        uint64_t key;  // lower serial << 32 | higher serial
        uint32_t a;    // proxy of the lower-serial collider
        uint32_t b;
        bool operator<(const Contact& o) const { return key < o.key; }
    };
    enum class EventKind : uint8_t { Enter, Stay, Exit };
    struct Event {
        EventKind kind;
        Handle<Collider> a, b;
        uint64_t registrationA, registrationB;
    };
    struct MovingShape {
        uint32_t proxy;
        WorldShape shape;
        Bounds bounds;
    };

    struct SolidContact {
        Rigidbody* a;    // the simulated body pushed along normal
        Rigidbody* b;    // another simulated body pushed the other way, or nullptr
        Vector3 normal;  // unit, from the other shape toward a
        float gap;       // separation (negative when overlapping)
        float friction;
        float bounce;
        float pushed = 0;  // the accumulated normal impulse
        Vector3 rubbed;    // the accumulated friction impulse
        float approach;    // the normal speed at which the bodies met (for bounces)
        uint64_t key;      // the collider pair, for the callbacks
        uint32_t colliderA, colliderB;
    };
    void Simulate(float dt);
    void FindSolidContacts(Rigidbody& body, uint32_t proxy, float reach, std::vector<Rigidbody*>& simulated);
    void DeliverCollisions();

    void Classify();
    void WalkBody(const Transform& t);
    const GameObject* NearestBody(const GameObject& go, bool strict) const;
    void InsertStill(uint32_t id);
    void SetState(uint32_t id, State state);
    void Audit();
    void Consider(const MovingShape& m, uint32_t other, const WorldShape* otherShape);
    void Deliver();
    void DeliverSide(EventKind kind, Collider& self, uint64_t selfRegistration, Collider& other,
                     uint64_t otherRegistration);
    bool StillValid(const Handle<Collider>& h, uint64_t registration) const;
    // Sorts now by pair, one contact a pair, and appends to out the events that take was (sorted, last
    // step's) to now: Enter, Exit, and Stay for pairs in both when withStay.
    void DiffContacts(const std::vector<Contact>& was, std::vector<Contact>& now, bool withStay,
                      std::vector<Event>& out) const;
    // Every registered collider whose current bounds may meet box (still, moving and pending).
    template <class F>
    void ForEachNear(const Bounds& box, F&& f);

    World& world_;
    SpatialGrid grid_;
    PagedVector<Proxy> proxies_;  // paged: a field's colliders register without a doubling copy
    std::vector<uint32_t> free_;
    std::vector<uint32_t> pending_;  // registered since the last classification
    std::vector<uint32_t> moving_;
    std::vector<Component*> bodies_;
    std::vector<Contact> contacts_;
    std::vector<Contact> found_;
    std::vector<Event> events_;
    std::vector<MovingShape> movingShapes_;
    std::vector<SolidContact> solid_;
    float dt_ = 0.0f;                // the step being simulated
    float fastest_ = 0.0f;           // the fastest simulated body's speed in it
    std::vector<Contact> touching_;  // collider pairs of bodies in contact, by key
    std::vector<Event> collisionEvents_;
    uint32_t stamp_ = 0;
    uint32_t nextSerial_ = 0;
    uint64_t nextRegistration_ = 0;
    uint32_t auditCursor_ = 0;
    Stats stats_;
    double stepMilliseconds_ = 0.0;
};

template <class F>
void PhysicsWorld::ForEachNear(const Bounds& box, F&& f) {
    Classify();
    grid_.Query(box, f);
    for (size_t i = 0; i < moving_.size(); ++i) f(moving_[i]);
}

}  // namespace engine

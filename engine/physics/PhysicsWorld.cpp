/*
 * Keeps a slot for each registered collider and turns overlaps between them into trigger events,
 * collision events and query answers. A slot waits as pending until Classify puts it in the grid
 * (still) or in a plain list (moving); SetState makes these moves so that state and container
 * agree. FixedStep classifies, audits, simulates, then collects trigger pairs, compares them with
 * the previous step's and delivers the callbacks last. Queries classify first too, then look at
 * the grid and the moving list. Contacts refer to slots, while events hold handles and
 * registration numbers, because callbacks may unregister colliders during delivery.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "engine/core/FreeSlots.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// Gives the same key for both argument orders: serials 7 and 3, or 3 and 7, both give 3 << 32 | 7.
// Sorting by key therefore sorts by the lower serial first, then by the higher one.
uint64_t PairKey(uint32_t serialA, uint32_t serialB) {
    if (serialA > serialB) std::swap(serialA, serialB);
    return static_cast<uint64_t>(serialA) << 32 | serialB;
}

// The cube around the object's pivot that holds the shape under any rotation about that pivot.
Bounds StillBounds(const Collider& c) {
    Vector3 pivot = c.transform().position();
    WorldShape s = c.worldShape();
    // The farthest distance from the pivot to any point of the shape, or an upper limit for it. A
    // box with half extents 0.5 centred 1 unit from the pivot gets 1 + 0.866 = 1.866, so the
    // cube's side is about 3.73 before the margin. For a round shape the farthest point of the
    // segment is one of its ends.
    float reach = 0.0f;
    if (s.kind == WorldShape::Kind::Box)
        reach = (s.box.center - pivot).magnitude() + s.box.halfExtents.magnitude();
    else
        reach = std::max((s.round.a - pivot).magnitude(), (s.round.b - pivot).magnitude()) + s.round.radius;
    // A reach that is infinite or NaN would give the grid an unusable size, so the box shrinks to
    // the margin around the pivot.
    if (!std::isfinite(reach)) reach = 0.0f;
    Bounds b(pivot, Vector3::one() * (2.0f * reach));
    b.Expand(0.02f);
    return b;
}

// Touching faces count as inside, and a NaN coordinate makes the answer false.
bool Inside(const Bounds& inner, const Bounds& outer) {
    Vector3 a = inner.min(), b = inner.max(), c = outer.min(), d = outer.max();
    return a.x >= c.x && a.y >= c.y && a.z >= c.z && b.x <= d.x && b.y <= d.y && b.z <= d.z;
}

}  // namespace

PhysicsWorld::PhysicsWorld(World& world) : world_(world) {}

PhysicsWorld::~PhysicsWorld() {
    // Colliders may outlive this object; clearing their link makes them read as unregistered
    // instead of pointing at a destroyed world.
    proxies_.ForEach([](Proxy& p) {
        if (p.state != State::Free && p.collider) {
            p.collider->physics_ = nullptr;
            p.collider->registration_ = 0;
        }
    });
    for (Component* b : bodies_)
        if (auto* rb = ComponentCast<Rigidbody>(b)) rb->physics_ = nullptr;
}

// ---- registration ----

void PhysicsWorld::Register(Collider& c) {
    // Registering twice would take a second slot and leave the first one without an owner.
    if (c.physics_) return;
    const uint32_t id = TakeFreeSlot(free_, proxies_);
    proxies_[id] = Proxy{};
    proxies_[id].collider = &c;
    c.physics_ = this;
    c.proxy_ = id;
    // The serial survives disabling and enabling, so the order of events and query results stays
    // stable. The registration number is new each time, which lets StillValid reject events queued
    // for an earlier registration.
    if (c.serial_ == 0) c.serial_ = ++nextSerial_;
    c.registration_ = ++nextRegistration_;
    SetState(id, State::Pending);
}

void PhysicsWorld::Unregister(Collider& c) {
    if (c.physics_ != this) return;
    uint32_t id = c.proxy_;
    // Must come before the slot is reset: SetState needs the old state and listIndex to take the
    // slot out of its container.
    SetState(id, State::Free);
    // Contacts name slots, not colliders. Pairs left behind would raise an exit on an empty slot,
    // or on whichever collider takes the slot next. Erasing keeps the remaining pairs in key
    // order, which DiffContacts and InContact rely on.
    std::erase_if(contacts_, [id](const Contact& k) { return k.a == id || k.b == id; });
    std::erase_if(touching_, [id](const Contact& k) { return k.a == id || k.b == id; });
    proxies_[id] = Proxy{};
    free_.push_back(id);
    c.physics_ = nullptr;
    c.registration_ = 0;
}

void PhysicsWorld::MarkMoved(Collider& c) {
    // Setting Still on a slot that is already still is not a no-op: SetState removes it from the
    // grid and inserts it again with a box from the current transform.
    if (c.physics_ == this && proxies_[c.proxy_].state == State::Still) SetState(c.proxy_, State::Still);
}

void PhysicsWorld::RegisterBody(Component& body) {
    // Bodies stay unique and in registration order, the order in which Simulate goes through them.
    if (std::find(bodies_.begin(), bodies_.end(), &body) == bodies_.end()) bodies_.push_back(&body);
}

void PhysicsWorld::UnregisterBody(Component& body) {
    std::erase(bodies_, &body);
}

void PhysicsWorld::SetState(uint32_t id, State state) {
    Proxy& p = proxies_[id];
    // Removes in constant time by moving the last entry into the gap and correcting that entry's
    // listIndex. With [4, 9, 6], removing 4 leaves [6, 9], and slot 6 now has index 0. List order
    // is therefore not stable.
    auto leave = [&](std::vector<uint32_t>& list) {
        uint32_t moved = list.back();
        list[p.listIndex] = moved;
        proxies_[moved].listIndex = p.listIndex;
        list.pop_back();
    };
    switch (p.state) {
        case State::Pending:
            leave(pending_);
            break;
        case State::Moving:
            leave(moving_);
            break;
        case State::Still:
            grid_.Remove(id);
            break;
        case State::Free:
            break;
    }
    p.state = state;
    switch (state) {
        case State::Pending:
            p.listIndex = static_cast<uint32_t>(pending_.size());
            pending_.push_back(id);
            break;
        case State::Moving:
            p.listIndex = static_cast<uint32_t>(moving_.size());
            moving_.push_back(id);
            break;
        case State::Still:
            // Still slots carry no body, so the same-body test in Consider cannot match them.
            p.body = nullptr;
            grid_.Insert(id, StillBounds(*p.collider));
            break;
        case State::Free:
            break;
    }
}

// ---- moving and still ----

void PhysicsWorld::Classify() {
    // WalkBody writes this new stamp on the slots it reaches; a moving slot with an older stamp no
    // longer belongs under any active body.
    ++stamp_;
    for (size_t i = 0; i < bodies_.size(); ++i) {
        const GameObject& go = bodies_[i]->gameObject();
        if (!go.activeInHierarchy()) continue;
        bool seen = false;
        // An object can hold more than one body component, for example two entries with the same
        // gameObject; only the first starts a walk.
        for (size_t j = 0; j < i && !seen; ++j) seen = &bodies_[j]->gameObject() == &go;
        if (seen || NearestBody(go, true)) continue;  // walked already, or inside an outer body's tree
        WalkBody(go.transform());
    }
    for (size_t i = 0; i < moving_.size();) {
        uint32_t id = moving_[i];
        if (proxies_[id].stamp != stamp_)
            SetState(id, State::Still);  // takes it out of moving_; index i now holds another
        else
            ++i;
    }
    while (!pending_.empty()) SetState(pending_.back(), State::Still);
}

void PhysicsWorld::WalkBody(const Transform& t) {
    const GameObject& go = t.gameObject();
    if (!go.activeInHierarchy()) return;
    for (auto& comp : go.components()) {
        auto* c = ComponentCast<Collider>(comp.get());
        if (!c || c->physics_ != this) continue;
        uint32_t id = c->proxy_;
        // Changing state only when needed keeps the lists unchanged for colliders that were
        // already moving.
        if (proxies_[id].state != State::Moving) SetState(id, State::Moving);
        proxies_[id].stamp = stamp_;
        // Not strict, so the object itself counts: in a body nested inside another, colliders
        // belong to the inner body and can pair with those of the outer one.
        proxies_[id].body = NearestBody(go, false);
    }
    for (const Transform* child : t.children()) WalkBody(*child);
}

// With strict set, the search starts at the parent and so finds only a body above go. Returns
// nullptr when it reaches the root without finding one.
const GameObject* PhysicsWorld::NearestBody(const GameObject& go, bool strict) const {
    const Transform* t = strict ? go.transform().parent() : &go.transform();
    for (; t; t = t->parent()) {
        const GameObject* o = &t->gameObject();
        for (const Component* b : bodies_)
            if (&b->gameObject() == o) return o;
    }
    return nullptr;
}

void PhysicsWorld::Audit() {
    if (auditPerStep <= 0 || proxies_.empty()) return;
    // Capped so that no slot is checked twice in one step. The cursor counts slots, including free
    // and moving ones: 1000 slots at 32 a step take 32 steps for a full round.
    size_t n = std::min(static_cast<size_t>(auditPerStep), proxies_.size());
    for (size_t i = 0; i < n; ++i) {
        if (auditCursor_ >= proxies_.size()) auditCursor_ = 0;
        uint32_t id = auditCursor_++;
        Proxy& p = proxies_[id];
        if (p.state != State::Still) continue;
        // Compares the tight current box with the stored roomy one, so rotation about the pivot
        // does not cause a re-insertion.
        if (!Inside(p.collider->bounds(), grid_.boundsOf(id))) SetState(id, State::Still);
    }
}

void PhysicsWorld::setCellSize(float size) {
    grid_.Reset(size);
    // Only still slots live in the grid; pending and moving ones are found through their lists.
    for (uint32_t id = 0; id < proxies_.size(); ++id)
        if (proxies_[id].state == State::Still) grid_.Insert(id, StillBounds(*proxies_[id].collider));
}

void PhysicsWorld::SyncTransforms() {
    // Passing the present cell size leaves the grid's layout as it was and just recomputes every
    // still box.
    setCellSize(grid_.cellSize());
}

// ---- trigger contacts ----

void PhysicsWorld::FixedStep(float dt) {
    using Clock = std::chrono::steady_clock;
    // Adds the elapsed time when FixedStep returns, so callback time is included.
    struct Timer {
        double& total;
        Clock::time_point started = Clock::now();
        ~Timer() { total += std::chrono::duration<double, std::milli>(Clock::now() - started).count(); }
    } timer{stepMilliseconds_};
    // Order matters: Simulate reads moving_ as filled by Classify, and the shapes below are taken
    // after Simulate so that triggers see the bodies' new positions.
    Classify();
    Audit();
    Simulate(dt);
    stats_ = {};
    movingShapes_.clear();
    for (uint32_t id : moving_) {
        WorldShape s = proxies_[id].collider->worldShape();
        Bounds b = s.bounds();
        b.Expand(2e-3f);  // the box culls only: shapes that barely touch are for the exact test to judge
        movingShapes_.push_back({id, s, b});
    }
    found_.clear();
    for (const MovingShape& m : movingShapes_)
        grid_.Query(m.bounds, [&](uint32_t other) {
            ++stats_.candidates;
            Consider(m, other, nullptr);
        });
    // Starting j at i + 1 tests each moving pair once and never a collider against itself.
    for (size_t i = 0; i < movingShapes_.size(); ++i)
        for (size_t j = i + 1; j < movingShapes_.size(); ++j)
            if (movingShapes_[i].bounds.Intersects(movingShapes_[j].bounds))
                Consider(movingShapes_[i], movingShapes_[j].proxy, &movingShapes_[j].shape);
    events_.clear();
    // Sorts found_ before the swap, so contacts_ is again in key order. The swap also precedes
    // delivery, so InContact called from a callback answers for this step.
    DiffContacts(contacts_, found_, true, events_);
    contacts_.swap(found_);
    stats_.moving = moving_.size();
    stats_.still = grid_.size();
    stats_.contacts = contacts_.size();
    Deliver();
    DeliverCollisions();
}

void PhysicsWorld::Consider(const MovingShape& m, uint32_t other, const WorldShape* otherShape) {
    const Proxy& pm = proxies_[m.proxy];
    const Proxy& po = proxies_[other];
    const Collider& a = *pm.collider;
    const Collider& b = *po.collider;
    if (!a.isTrigger && !b.isTrigger) return;
    if (pm.body && pm.body == po.body) return;
    WorldShape computed;
    // A null shape means a grid hit, whose stored box is roomy; the shape is computed here and its
    // tight box checked before the exact test. Moving pairs arrive already culled by their boxes.
    if (!otherShape) {
        computed = b.worldShape();
        if (!computed.bounds().Intersects(m.bounds)) return;
        otherShape = &computed;
    }
    ++stats_.tests;
    if (!Overlap(m.shape, *otherShape)) return;
    bool aFirst = a.serial_ < b.serial_;
    found_.push_back({PairKey(a.serial_, b.serial_), aFirst ? m.proxy : other, aFirst ? other : m.proxy});
}

void PhysicsWorld::DiffContacts(const std::vector<Contact>& was, std::vector<Contact>& now, bool withStay,
                                std::vector<Event>& out) const {
    std::sort(now.begin(), now.end());
    // One pair can appear several times: two boxes can yield up to 16 corner contacts with the
    // same key.
    now.erase(std::unique(now.begin(), now.end(), [](auto& x, auto& y) { return x.key == y.key; }),
              now.end());
    // Merge last step's pairs with this step's, both sorted by key.
    auto push = [&](EventKind kind, const Contact& k) {
        Collider* a = proxies_[k.a].collider;
        Collider* b = proxies_[k.b].collider;
        out.push_back({kind, a, b, a->registration_, b->registration_});
    };
    size_t i = 0, j = 0;
    while (i < was.size() || j < now.size()) {
        // The smaller key exists on one side only. With was = {1, 2} and now = {2, 3}, the merge
        // gives Exit 1, Stay 2 (if wanted) and Enter 3.
        if (j == now.size() || (i < was.size() && was[i].key < now[j].key)) {
            push(EventKind::Exit, was[i++]);
        } else if (i == was.size() || now[j].key < was[i].key) {
            push(EventKind::Enter, now[j++]);
        } else {
            if (withStay) push(EventKind::Stay, now[j]);
            ++i;
            ++j;
        }
    }
}

bool PhysicsWorld::StillValid(const Handle<Collider>& h, uint64_t registration) const {
    const Collider* c = h.get();
    // The number check catches a collider that was disabled and enabled again since the event was
    // queued: its handle still resolves, but its registration differs.
    return c && c->physics_ == this && c->registration_ == registration;
}

void PhysicsWorld::Deliver() {
    for (const Event& e : events_) {
        if (!StillValid(e.a, e.registrationA) || !StillValid(e.b, e.registrationB)) continue;
        DeliverSide(e.kind, *e.a.get(), e.registrationA, *e.b.get(), e.registrationB);
        // Checked again because callbacks on the first side may have disabled or destroyed either
        // collider.
        if (!StillValid(e.a, e.registrationA) || !StillValid(e.b, e.registrationB)) continue;
        DeliverSide(e.kind, *e.b.get(), e.registrationB, *e.a.get(), e.registrationA);
    }
    events_.clear();
}

void PhysicsWorld::DeliverCollisions() {
    for (const Event& e : collisionEvents_) {
        for (int side = 0; side < 2; ++side) {
            if (!StillValid(e.a, e.registrationA) || !StillValid(e.b, e.registrationB)) break;
            Collider& self = side ? *e.b.get() : *e.a.get();
            Collider& other = side ? *e.a.get() : *e.b.get();
            GameObject& go = self.gameObject();
            size_t count = go.components().size();
            for (size_t i = 0; i < count && i < go.components().size(); ++i) {
                // Leaves only the component loop; the same check at the top of the side loop then
                // ends the event.
                if (!StillValid(e.a, e.registrationA) || !StillValid(e.b, e.registrationB)) break;
                Component& c = *go.components()[i];
                // Simulate asks DiffContacts for no Stay events, so anything but Enter is an Exit.
                if (e.kind == EventKind::Enter)
                    world_.Invoke(c, "OnCollisionEnter", [&] { c.OnCollisionEnter(other); });
                else
                    world_.Invoke(c, "OnCollisionExit", [&] { c.OnCollisionExit(other); });
            }
        }
    }
    collisionEvents_.clear();
}

void PhysicsWorld::DeliverSide(EventKind kind, Collider& self, uint64_t selfRegistration, Collider& other,
                               uint64_t otherRegistration) {
    Handle<Collider> selfHandle(&self), otherHandle(&other);
    GameObject& go = self.gameObject();
    size_t count = go.components().size();  // components added by a callback are not told
    // Indexing with both limits copes with callbacks that change the component list: growth stops
    // at the old count, shrinking at the current size.
    for (size_t i = 0; i < count && i < go.components().size(); ++i) {
        if (!StillValid(selfHandle, selfRegistration) || !StillValid(otherHandle, otherRegistration)) return;
        Component& c = *go.components()[i];
        switch (kind) {
            case EventKind::Enter:
                world_.Invoke(c, "OnTriggerEnter", [&] { c.OnTriggerEnter(other); });
                break;
            case EventKind::Stay:
                world_.Invoke(c, "OnTriggerStay", [&] { c.OnTriggerStay(other); });
                break;
            case EventKind::Exit:
                world_.Invoke(c, "OnTriggerExit", [&] { c.OnTriggerExit(other); });
                break;
        }
    }
}

bool PhysicsWorld::InContact(const Collider& a, const Collider& b) const {
    if (a.physics_ != this || b.physics_ != this) return false;
    uint64_t key = PairKey(a.serial_, b.serial_);
    // Binary search, valid because contacts_ is sorted by key.
    auto it = std::lower_bound(contacts_.begin(), contacts_.end(), key,
                               [](const Contact& k, uint64_t v) { return k.key < v; });
    return it != contacts_.end() && it->key == key;
}

// ---- queries ----

void PhysicsWorld::CollectSolids(const Bounds& region, const Transform* exclude,
                                 std::vector<WorldShape>& out) {
    ForEachNear(region, [&](uint32_t id) {
        const Collider& c = *proxies_[id].collider;
        if (c.isTrigger) return;
        if (exclude && c.transform().IsChildOf(*exclude)) return;
        WorldShape s = c.worldShape();
        // ForEachNear hands over all moving colliders and still ones by their roomy boxes, so the
        // tight box decides.
        if (s.bounds().Intersects(region)) out.push_back(s);
    });
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit,
                           QueryTriggers triggers) {
    float len = direction.magnitude();
    // The negated comparison rejects a NaN distance as well as a negative one.
    if (len < 1e-9f || !(maxDistance >= 0.0f)) return false;
    Vector3 dir = direction / len;
    // Keeps the search box finite when maxDistance is infinite; the exact test below still uses
    // the full distance.
    float reach = std::min(maxDistance, 1e7f);
    Bounds box = Bounds::MinMax(Vector3::Min(origin, origin + dir * reach),
                                Vector3::Max(origin, origin + dir * reach));
    Collider* best = nullptr;
    ShapeHit bestHit;
    bestHit.distance = std::numeric_limits<float>::infinity();
    ForEachNear(box, [&](uint32_t id) {
        Collider* c = proxies_[id].collider;
        if (c->isTrigger && triggers == QueryTriggers::Ignore) return;
        ShapeHit h;
        if (!RaycastShape(c->worldShape(), origin, dir, maxDistance, h)) return;
        // On equal distances the lower serial wins, so the result does not depend on the order in
        // which colliders are visited.
        if (h.distance < bestHit.distance ||
            (h.distance == bestHit.distance && best && c->serial_ < best->serial_)) {
            best = c;
            bestHit = h;
        }
    });
    if (!best) return false;
    hit.collider = best;
    hit.point = bestHit.point;
    hit.normal = bestHit.normal;
    hit.distance = bestHit.distance;
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, QueryTriggers triggers) {
    // A round shape whose two ends coincide is a sphere; a negative radius counts as its absolute
    // value.
    return OverlapShape(WorldShape::Round({center, center, std::fabs(radius)}), triggers);
}

std::vector<Collider*> PhysicsWorld::OverlapShape(const WorldShape& shape, QueryTriggers triggers) {
    std::vector<Collider*> out;
    ForEachNear(shape.bounds(), [&](uint32_t id) {
        Collider* c = proxies_[id].collider;
        if (c->isTrigger && triggers == QueryTriggers::Ignore) return;
        if (Overlap(shape, c->worldShape())) out.push_back(c);
    });
    // Grid and list order vary as colliders change state; sorting by serial makes the result
    // repeatable.
    std::sort(out.begin(), out.end(),
              [](const Collider* a, const Collider* b) { return a->serial_ < b->serial_; });
    return out;
}

}  // namespace engine

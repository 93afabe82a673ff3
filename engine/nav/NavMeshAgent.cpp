/*
 * Plans a route when a destination is set and moves the transform along it in each Update. The
 * shared state is path_, whose first entry is where the agent was last placed and whose later
 * entries are the corners still ahead, so fewer than two entries means there is no path. Update
 * uses up corners from the front, and remainingDistance measures what is left.
 */
#include "engine/nav/NavMeshAgent.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/nav/NavSystem.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {

bool NavMeshAgent::SetDestination(Vector3 target) {
    destination_ = target;
    if (!isActiveAndEnabled()) return false;
    NavMeshPath path;
    if (!world().system<NavSystem>().CalculatePath(transform().position(), target, path)) {
        ResetPath();
        return false;
    }
    path_ = std::move(path.corners);
    status_ = path.status;
    // A partial path ends short of the requested target, so destination_ takes the point the path
    // really reaches.
    if (!path_.empty()) destination_ = path_.back();
    return true;
}

void NavMeshAgent::ResetPath() {
    path_.clear();
    status_ = NavPathStatus::Invalid;
    velocity_ = Vector3::zero();
}

bool NavMeshAgent::Warp(Vector3 position) {
    ResetPath();
    NavMeshHit hit;
    const NavMesh& mesh = world().system<NavSystem>().mesh();
    // With 0.5 cells the reach is 1.5 units. On failure the path is already gone, but the agent
    // has not moved.
    if (!mesh.SamplePosition(position, hit, 2.0f * mesh.cellSize() + 0.5f)) return false;
    transform().setPosition(hit.position);
    return true;
}

float NavMeshAgent::remainingDistance() const {
    if (path_.empty()) return 0.0f;
    // Measures from the live transform rather than path_[0], so moving the object from outside
    // changes the result.
    float sum = Vector3::Distance(transform().position(), path_.size() > 1 ? path_[1] : path_[0]);
    for (size_t i = 2; i < path_.size(); ++i) sum += Vector3::Distance(path_[i - 1], path_[i]);
    return sum;
}

bool NavMeshAgent::isOnNavMesh() const {
    if (!isActiveAndEnabled()) return false;
    NavMeshHit hit;
    const NavMesh& mesh = world().system<NavSystem>().mesh();
    return mesh.SamplePosition(transform().position(), hit, 0.5f * mesh.cellSize() + 0.25f);
}

void NavMeshAgent::OnEnable() {
    velocity_ = Vector3::zero();
}

void NavMeshAgent::OnDisable() {
    ResetPath();
}

void NavMeshAgent::Update() {
    float dt = world().clock().deltaTime;
    velocity_ = Vector3::zero();
    if (!hasPath() || isStopped || dt <= 0.0f) return;
    Transform& t = transform();
    Vector3 start = t.position();
    if (remainingDistance() <= stoppingDistance) {
        ResetPath();
        return;
    }
    // Walk the corners until this frame's distance is used up, stopping short of the end by the
    // stopping distance.
    float budget = speed * dt;
    float left = remainingDistance() - stoppingDistance;
    // Capping by what is left stops the walk at the stopping distance instead of overshooting it.
    budget = std::min(budget, left);
    Vector3 at = start;
    size_t next = 1;
    while (budget > 0.0f && next < path_.size()) {
        Vector3 to = path_[next];
        Vector3 flat{to.x - at.x, 0, to.z - at.z};
        float d = std::sqrt(flat.sqrMagnitude() + (to.y - at.y) * (to.y - at.y));
        // A budget of 0.35 with a corner 0.2 away reaches it and spends 0.15 on the next leg.
        // Coinciding corners give d = 0 and land here, so the division below never sees zero.
        if (d <= budget) {
            at = to;
            budget -= d;
            ++next;
        } else {
            at = at + (to - at) * (budget / d);
            budget = 0.0f;
        }
    }
    // Drops the corners passed in this frame; when next is still 1 the range is empty.
    path_.erase(path_.begin() + 1, path_.begin() + static_cast<long>(next));
    path_[0] = at;
    t.setPosition(at);
    velocity_ = (at - start) / dt;
    if (updateRotation) {
        Vector3 flat{velocity_.x, 0, velocity_.z};
        if (flat.sqrMagnitude() > 1e-8f) {
            Quaternion want = Quaternion::LookRotation(flat.normalized(), Vector3::up());
            t.setRotation(Quaternion::RotateTowards(t.rotation(), want, angularSpeed * dt));
        }
    }
    if (path_.size() < 2 || remainingDistance() <= stoppingDistance + 1e-4f) {
        // Unlike ResetPath, this keeps velocity_, so the arriving frame still reports its
        // movement.
        path_.clear();
        status_ = NavPathStatus::Invalid;
    }
}

}  // namespace engine

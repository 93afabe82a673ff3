#include "game/kits/AIMovement.h"

#include "engine/core/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/kits/AnimationController.h"

namespace hayride {

void AIMovement::Awake() {
    navMeshAgent_ = gameObject().GetComponent<engine::NavMeshAgent>();
    animationController_ = gameObject().GetComponent<AnimationController>();
    // The agent's own speed is kept as the base, so fractions passed to MoveTo don't compound:
    // with a base of 4, two calls with 0.5 both give 2.
    if (navMeshAgent_) movementSpeed_ = navMeshAgent_->speed;
}

void AIMovement::OnEnable() {
    if (navMeshAgent_) navMeshAgent_->setEnabled(true);
}

void AIMovement::OnDisable() {
    if (navMeshAgent_) navMeshAgent_->setEnabled(false);
}

void AIMovement::Update() {
    // Called for its event; the result isn't needed here.
    OnPositionReached();
    if (animationController_ && navMeshAgent_)
        animationController_->UpdateLocomotion(navMeshAgent_->velocity());
}

void AIMovement::MoveTo(engine::Vector3 position, float stoppingDistance, float speedFraction) {
    if (!navMeshAgent_ || !navMeshAgent_->enabled()) return;
    navMeshAgent_->isStopped = false;
    navMeshAgent_->stoppingDistance = stoppingDistance;
    navMeshAgent_->speed = movementSpeed_ * speedFraction;
    navMeshAgent_->SetDestination(position);
    currentDestination_ = position;
}

bool AIMovement::OnPositionReached() {
    if (!navMeshAgent_) return false;
    // While a path is being computed or followed the character hasn't arrived, whatever the
    // remaining distance says.
    if (navMeshAgent_->pathPending() || navMeshAgent_->hasPath()) return false;
    if (navMeshAgent_->remainingDistance() > navMeshAgent_->stoppingDistance) return false;
    if (navMeshAgent_->velocity().sqrMagnitude() > 0.0f) return false;
    if (currentDestination_) {
        engine::Vector3 reached = *currentDestination_;
        // Cleared before the event is raised, so a listener may call MoveTo and its new
        // destination survives.
        currentDestination_.reset();
        onDestinationReached.Raise(reached);
    }
    return true;
}

bool AIMovement::MoveToRandomPointInRadius(float radius, float speedFraction) {
    engine::Vector3 own = transform().position();
    for (int attempt = 0; attempt < kRandomPointAttempts; ++attempt) {
        engine::Vector3 r = world().random().insideUnitSphere();
        engine::Vector3 candidate = own + engine::Vector3{r.x * radius, 0, r.z * radius};
        if (IsOnSameNavMesh(candidate) || canMoveBetweenNavMeshes) {
            MoveTo(candidate, 0.0f, speedFraction);
            return true;
        }
    }
    return false;
}

bool AIMovement::IsOnSameNavMesh(engine::Vector3 position) const {
    engine::NavSystem& nav = world().system<engine::NavSystem>();
    engine::NavMeshHit there, here;
    // Both points must lie within 1 unit of the mesh; they then count as the same mesh when their
    // hit masks are equal.
    if (!nav.SamplePosition(position, there, 1.0f)) return false;
    if (!nav.SamplePosition(transform().position(), here, 1.0f)) return false;
    return there.mask == here.mask;
}

bool AIMovement::CanMoveTo(engine::Vector3 position) const {
    return IsOnSameNavMesh(position) || canMoveBetweenNavMeshes;
}

bool AIMovement::IsMoving() const {
    return navMeshAgent_ && navMeshAgent_->isActiveAndEnabled() && navMeshAgent_->isOnNavMesh() &&
           navMeshAgent_->hasPath();
}

engine::Vector3 AIMovement::GetDestination() const {
    return navMeshAgent_ ? navMeshAgent_->destination() : engine::Vector3::zero();
}

void AIMovement::Pause() {
    if (navMeshAgent_) navMeshAgent_->isStopped = true;
}

void AIMovement::Resume() {
    // Resumes with stopping distance 0 and the full base speed, not the values of the interrupted
    // move.
    if (currentDestination_) MoveTo(*currentDestination_, 0.0f, 1.0f);
}

void AIMovement::Stop() {
    if (navMeshAgent_) navMeshAgent_->isStopped = true;
    currentDestination_.reset();
}

void AIMovement::SetSpeed(float speed) {
    // Lasts until the next MoveTo, which sets the speed from the base again.
    if (navMeshAgent_) navMeshAgent_->speed = speed;
}

void AIMovement::ToggleNavMeshAgent(bool toggle) {
    if (navMeshAgent_) navMeshAgent_->setEnabled(toggle);
}

}  // namespace hayride

#include "game/kits/AIController.h"

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/kits/AIMovement.h"
#include "game/kits/Path.h"
#include "game/kits/Waypoint.h"

namespace hayride {

void AIController::Awake() {
    aiMovement = gameObject().GetComponent<AIMovement>();
}

void AIController::Update() {
    if (!path.get()) return;
    PatrolBehaviour();
    UpdateTimers();
}

void AIController::MoveToPosition(engine::Vector3 nextPosition) {
    if (aiMovement) aiMovement->MoveTo(nextPosition, 0.0f, 1.0f);
}

void AIController::PatrolBehaviour() {
    Path& p = *path.get();
    // An empty path must be caught here, before the index is used to look up a point.
    if (p.GetPointsCount() == 0) return;
    // A path that is not a loop ends once its last point is reached.
    if (!p.IsLoop() && currentWaypointIndex == p.GetLastIndex() && AtWaypoint()) {
        finished_ = true;
        return;
    }
    if (AtWaypoint()) OnWaypointReached();
    engine::Vector3 target = GetCurrentWaypoint();
    // On arrival the timer is 0, so no move is requested until it exceeds the drawn pause. The
    // timer starts at infinity, which lets the first walk begin without waiting.
    if (timeSinceReachedWaypoint > waypointDwellTime) MoveToPosition(target);
}

void AIController::UpdateTimers() {
    timeSinceReachedWaypoint += world().clock().delta();
}

void AIController::OnWaypointReached() {
    // Dwell must come first: it reads the pause range of the point just reached, and CycleWaypoint
    // then changes the index.
    Dwell();
    CycleWaypoint();
}

void AIController::Dwell() {
    timeSinceReachedWaypoint = 0.0f;
    Waypoint* w = path.get()->GetWaypoint(currentWaypointIndex);
    DwellTime d = w ? w->GetDwellTime() : DwellTime{};
    waypointDwellTime = world().random().Range(d.minTime, d.maxTime);
}

void AIController::CycleWaypoint() {
    Path& p = *path.get();
    if (!p.IsLoop() && currentWaypointIndex == p.GetLastIndex()) return;
    currentWaypointIndex = p.IsLastWaypoint(currentWaypointIndex) ? 0 : currentWaypointIndex + 1;
}

engine::Vector3 AIController::GetCurrentWaypoint() const {
    return path.get()->GetWaypointPosition(currentWaypointIndex);
}

bool AIController::AtWaypoint() const {
    Waypoint* w = path.get()->GetWaypoint(currentWaypointIndex);
    float tolerance = w ? w->GetWaypointTolerance() : 1.0f;
    return engine::Vector3::Distance(transform().position(), GetCurrentWaypoint()) < tolerance;
}

}  // namespace hayride

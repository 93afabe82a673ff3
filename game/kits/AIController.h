#pragma once
// Walks a character along a patrol Path with a random pause at each point. A looping path cycles for
// ever; a path that is not a loop is walked to its last point, where the character stops.

#include <limits>

#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"

namespace hayride {

class AIMovement;
class Path;

class AIController : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(AIController, engine::Component);
    engine::Handle<Path> path;  // without one the character does not patrol

    void Awake() override;
    void Update() override;
    void MoveToPosition(engine::Vector3 nextPosition);

    int currentWaypointIndex = 0;
    float waypointDwellTime = 0.0f;
    float timeSinceReachedWaypoint = std::numeric_limits<float>::infinity();
    // The end of a path that is not a loop has been reached.
    bool finished() const { return finished_; }

protected:
    void PatrolBehaviour();
    void UpdateTimers();
    void OnWaypointReached();
    void Dwell();
    void CycleWaypoint();
    engine::Vector3 GetCurrentWaypoint() const;
    bool AtWaypoint() const;

    AIMovement* aiMovement = nullptr;
    bool finished_ = false;
};

}  // namespace hayride

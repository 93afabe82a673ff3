#pragma once
// A patrol route: the object's direct children, in child order, each with a Waypoint.

#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"

namespace hayride {

class Waypoint;

class Path : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(Path, engine::Component);
    // Path Settings
    bool isLoop = false;  // after the last point, start again from the first
    // Editor Settings: drawing in a scene editor only
    bool showWaypoints = true;
    float waypointRadius = 0.3f;
    engine::Color waypointColor{1, 0, 0, 1};
    engine::Color selectedWaypointColor{0, 1, 0, 1};
    bool showPath = true;
    engine::Color gizmosPathColor{0, 0, 1, 1};

    bool IsLoop() const { return isLoop; }
    int GetPointsCount() const;
    int GetNextIndex(int index) const { return IsLastWaypoint(index) ? 0 : index + 1; }
    int GetLastIndex() const { return GetPointsCount() - 1; }
    bool IsLastWaypoint(int index) const { return GetPointsCount() == index + 1; }
    // The Waypoint of child number index (nullptr when the child has none).
    Waypoint* GetWaypoint(int index) const;
    engine::Vector3 GetWaypointPosition(int index) const;
    engine::Quaternion GetWaypointRotation(int index) const;
};

}  // namespace hayride

#pragma once
// One point of a patrol route: how close counts as arrived, and the range of the pause there.

#include "engine/scene/Component.h"

namespace hayride {

struct DwellTime {
    float minTime = 0.0f;  // seconds
    float maxTime = 0.0f;
};

class Waypoint : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(Waypoint, engine::Component);
    float waypointTolerance = 1.0f;  // world units
    DwellTime dwellTime;

    float GetWaypointTolerance() const { return waypointTolerance; }
    DwellTime GetDwellTime() const { return dwellTime; }
};

}  // namespace hayride

/*
 * Reads the patrol route from the transform's children on each call and caches nothing, so
 * reordering children changes the route at once; valid indices run from 0 to GetLastIndex().
 */
#include "game/kits/Path.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/kits/Waypoint.h"

namespace hayride {

int Path::GetPointsCount() const {
    return transform().childCount();
}

Waypoint* Path::GetWaypoint(int index) const {
    return transform().GetChild(index)->gameObject().GetComponent<Waypoint>();
}

engine::Vector3 Path::GetWaypointPosition(int index) const {
    return transform().GetChild(index)->position();
}

engine::Quaternion Path::GetWaypointRotation(int index) const {
    return transform().GetChild(index)->rotation();
}

}  // namespace hayride

#pragma once
// A character that walks on the world's navigation mesh. SetDestination plans a path at once (so a
// path is never pending); every Update the agent walks along it at `speed`, turning its transform
// toward the way it walks at `angularSpeed`, and stands on the path's floor height. It stops when the
// remaining distance is within `stoppingDistance` (the path is then cleared), or holds still while
// `isStopped`. A destination on another area than the agent's gives a partial path to the nearest
// point of its own area.

#include <vector>

#include "engine/core/Vector3.h"
#include "engine/nav/NavMesh.h"
#include "engine/scene/Component.h"

namespace engine {

class NavMeshAgent : public Component {
public:
    ENGINE_COMPONENT_TYPE(NavMeshAgent, Component);
    float speed = 3.5f;           // world units per second
    float angularSpeed = 360.0f;  // degrees per second of turning toward the walking direction
    float stoppingDistance = 0.0f;
    bool isStopped = false;
    bool updateRotation = true;

    // Plans a path to the point; false (and no path) when the agent or the point is off the mesh.
    bool SetDestination(Vector3 target);
    Vector3 destination() const { return destination_; }
    void ResetPath();
    // Moves the agent to the nearest mesh point within a cell or two, dropping its path.
    bool Warp(Vector3 position);

    Vector3 velocity() const { return velocity_; }
    bool pathPending() const { return false; }
    bool hasPath() const { return path_.size() > 1; }
    NavPathStatus pathStatus() const { return status_; }
    // Along the path from the agent to its end; 0 without a path.
    float remainingDistance() const;
    // Whether the agent stands on a walkable cell.
    bool isOnNavMesh() const;
    const std::vector<Vector3>& pathCorners() const { return path_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    std::vector<Vector3> path_;  // the remaining corners: the agent's position first
    Vector3 destination_;
    Vector3 velocity_;
    NavPathStatus status_ = NavPathStatus::Invalid;
};

}  // namespace engine

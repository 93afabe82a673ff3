#pragma once
// Walks a character on the navigation mesh through its agent: to a point, to a random point nearby,
// with pause, resume and stop, and an event when a requested destination is reached. Feeds the
// agent's velocity to the character's AnimationController every frame.

#include <optional>

#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace engine {
class NavMeshAgent;
}

namespace hayride {

class AnimationController;

class AIMovement : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(AIMovement, engine::Component);
    // Draws MoveToRandomPointInRadius makes before it gives up.
    static constexpr int kRandomPointAttempts = 30;

    bool canMoveBetweenNavMeshes = false;
    engine::Event<engine::Vector3> onDestinationReached;  // once per requested destination

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void MoveTo(engine::Vector3 position, float stoppingDistance, float speedFraction);
    // Walks to a random point on the horizontal plane within radius that passes CanMoveTo. After
    // kRandomPointAttempts draws without one the character stays and this returns false.
    bool MoveToRandomPointInRadius(float radius, float speedFraction);
    void Pause();
    void Resume();
    void Stop();
    void SetSpeed(float speed);
    void ToggleNavMeshAgent(bool toggle);
    bool IsMoving() const;
    engine::Vector3 GetDestination() const;
    bool CanMoveTo(engine::Vector3 position) const;
    // Whether the character has arrived; raises onDestinationReached once for a pending destination.
    bool OnPositionReached();

    std::optional<engine::Vector3> currentDestination() const { return currentDestination_; }
    float movementSpeed() const { return movementSpeed_; }

private:
    bool IsOnSameNavMesh(engine::Vector3 position) const;

    engine::NavMeshAgent* navMeshAgent_ = nullptr;
    AnimationController* animationController_ = nullptr;
    std::optional<engine::Vector3> currentDestination_;
    float movementSpeed_ = 0.0f;
};

}  // namespace hayride

/*
 * Casts a ray along the object's forward axis and stretches a line renderer to where it ends.
 * Update and outside callers share Cast, which hands its end point in world space to SetPoint.
 */
#include "game/kits/Laser.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace hayride {

void Laser::Update() {
    if (isActive && isSelfUpdating) Cast();
}

void Laser::Cast() {
    engine::Transform& t = transform();
    engine::Vector3 origin = t.position(), forward = t.TransformDirection(engine::Vector3::forward());
    engine::RaycastHit hit;
    // On a miss the beam keeps its full length: from the origin along +z with length 25 it ends at
    // (0, 0, 25).
    if (world().system<engine::PhysicsWorld>().Raycast(origin, forward, defaultLaserLength, hit))
        SetPoint(hit.point);
    else
        SetPoint(origin + forward * defaultLaserLength);
}

void Laser::ToggleLaser(bool toggle) {
    isActive = toggle;
    if (engine::LineRenderer* line = lineRenderer.get()) line->setEnabled(toggle);
}

void Laser::SetPoint(engine::Vector3 point) {
    engine::LineRenderer* line = lineRenderer.get();
    if (!line) return;
    if (line->positionCount() < 2) line->setPositionCount(2);
    if (line->useWorldSpace) {
        line->SetPosition(0, transform().position());
        line->SetPosition(1, point);
    } else {
        // A line in local space needs the world point converted first.
        line->SetPosition(1, line->transform().InverseTransformPoint(point));
    }
}

}  // namespace hayride

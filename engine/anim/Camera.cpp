/*
 * Keeps the world's list of enabled cameras and converts between world points and pixels. Enabling
 * appends a camera to that list and disabling removes it, so list order is enabling order, which
 * the main-camera search relies on by walking backwards. Both conversions treat +z as forward and
 * fieldOfView as the full vertical angle.
 */
#include "engine/anim/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Mathf.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {
Camera* Camera::main(const World& world) {
    auto& cameras = world.cameras().cameras;
    for (auto it = cameras.rbegin(); it != cameras.rend(); ++it)
        if ((*it)->isMain) return *it;
    return nullptr;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world, Vector2 screenSize) const {
    const Vector3 local = Quaternion::Inverse(transform().rotation()) * (world - transform().position());
    const float depth = local.z;
    const float halfHeight = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    const float aspect = screenSize.y > 0 ? screenSize.x / screenSize.y : 1.0f;
    // Avoids dividing by zero for a point in the camera's own plane; other depths keep their sign.
    const float safe = std::fabs(depth) > 1e-6f ? depth : 1e-6f;
    const float ndcX = local.x / (safe * halfHeight * aspect);
    const float ndcY = local.y / (safe * halfHeight);
    return {(ndcX + 1) * 0.5f * screenSize.x, (ndcY + 1) * 0.5f * screenSize.y, depth};
}

void Camera::OnEnable() {
    world().cameras().cameras.push_back(this);
}

void Camera::OnDisable() {
    std::erase(world().cameras().cameras, this);
}

void Camera::ScreenPointToRay(Vector2 point, Vector2 viewport, Vector3& origin, Vector3& direction) const {
    float w = viewport.x > 0 ? viewport.x : 1.0f, h = viewport.y > 0 ? viewport.y : 1.0f;
    float tanHalf = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    // With a 90 degree field of view and a 200 x 100 viewport, the right edge gives x = 2.
    float x = (2.0f * point.x / w - 1.0f) * tanHalf * (w / h);
    float y = (2.0f * point.y / h - 1.0f) * tanHalf;
    const Transform& t = transform();
    origin = t.position();
    direction = (t.rotation() * Vector3{x, y, 1.0f}).normalized();
}

}  // namespace engine

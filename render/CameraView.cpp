#include "render/CameraView.h"

#include <cmath>
#include <numbers>

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace hayride::render {

CameraView CameraView::From(const engine::Camera* camera, int width, int height) {
    float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    CameraView v;
    engine::Quaternion rotation = engine::Quaternion::Euler(60, 0, 0);
    v.position = {0, 20, -12};
    float fov = 60;
    if (camera) {
        const engine::Transform& t = camera->transform();
        v.position = t.position();
        rotation = t.rotation();
        fov = camera->fieldOfView;
        v.nearClip = camera->nearClipPlane;
        v.farClip = camera->farClipPlane;
        v.background = camera->backgroundColor;
    }
    v.right = rotation * engine::Vector3::right();
    v.up = rotation * engine::Vector3::up();
    v.forward = rotation * engine::Vector3::forward();
    engine::Matrix4x4 world = engine::Matrix4x4::TRS(v.position, rotation, engine::Vector3::one());
    v.view = engine::Matrix4x4::Scale({1, 1, -1}) * world.inverse();
    v.tanHalfFov = std::tan(fov * 0.5f * std::numbers::pi_v<float> / 180.0f);
    v.viewportHeight = height > 0 ? height : 1;
    v.projection = engine::Matrix4x4::Perspective(fov, aspect > 0 ? aspect : 1.0f, v.nearClip, v.farClip);
    v.viewProjection = v.projection * v.view;
    v.ExtractPlanes();
    return v;
}

void CameraView::ExtractPlanes() {
    const engine::Matrix4x4& m = viewProjection;
    for (int i = 0; i < 3; ++i)
        for (int s = 0; s < 2; ++s) {
            float sign = s == 0 ? 1.0f : -1.0f;
            float* p = planes_[i * 2 + s];
            for (int c = 0; c < 4; ++c) p[c] = m.get(3, c) + sign * m.get(i, c);
            float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
            if (len > 0)
                for (int c = 0; c < 4; ++c) p[c] /= len;
        }
}

bool CameraView::SphereVisible(engine::Vector3 c, float radius) const {
    for (const auto& p : planes_)
        if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -radius) return false;
    return true;
}

bool CameraView::SphereInside(engine::Vector3 c, float radius) const {
    for (const auto& p : planes_)
        if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < radius) return false;
    return true;
}

engine::Vector3 CameraView::LevelRight() const {
    engine::Vector3 level{right.x, 0, right.z};
    if (level.sqrMagnitude() < 1e-8f) level = {forward.z, 0, -forward.x};  // rolled onto its side
    return level.sqrMagnitude() < 1e-8f ? engine::Vector3::right() : level.normalized();
}

engine::Vector3 CameraView::LevelBack() const {
    engine::Vector3 back = engine::Vector3::Cross(LevelRight(), engine::Vector3::up());
    return engine::Vector3::Dot(back, forward) > 0 ? -back : back;
}

}  // namespace hayride::render

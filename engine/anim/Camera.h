#pragma once
// A view into the scene for the renderer. A world's main camera is its most recently enabled camera
// marked isMain that is active and enabled; code reads it through Camera::main(world()).

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

class Camera : public Component {
public:
    ENGINE_COMPONENT_TYPE(Camera, Component);
    bool isMain = true;
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.55f, 0.78f, 0.95f, 1.0f};

    // The world's main camera, or nullptr when it has no main camera active.
    static Camera* main(const World& world);

    // A world point on a screen of the given pixel size: x and y in pixels from the bottom-left, z the
    // distance in front of the camera (negative behind it), as the renderer projects it.
    Vector3 WorldToScreenPoint(Vector3 world, Vector2 screenSize) const;
    // The world-space ray through a screen point (pixels, origin bottom-left) of a viewport of the
    // given size: from the camera's position, unit direction.
    void ScreenPointToRay(Vector2 point, Vector2 viewport, Vector3& origin, Vector3& direction) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine

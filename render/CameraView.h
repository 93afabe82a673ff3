#pragma once
// The view of the main camera as matrices for GL: the engine's left-handed camera (looking down +Z)
// becomes GL's right-handed view space (looking down -Z) by flipping z in the view matrix.

#include <cstddef>
#include <cstdint>

#include "engine/anim/Camera.h"
#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace hayride::render {

struct CameraView {
    engine::Matrix4x4 view, projection, viewProjection;
    engine::Vector3 position;
    engine::Vector3 right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
    engine::Color background{0.55f, 0.78f, 0.95f, 1.0f};
    float nearClip = 0.3f, farClip = 1000.0f;
    float tanHalfFov = 0.577f;  // tan(vertical field of view / 2)
    int viewportHeight = 960;   // pixels

    // The main camera's view of a viewport (pixels), or a default view from above when camera is null.
    static CameraView From(const engine::Camera* camera, int width, int height);
    // The rows of pixels a metre standing at distance (world units) from the camera covers.
    float PixelsPerMetre(float distance) const {
        return 0.5f * static_cast<float>(viewportHeight) /
               (tanHalfFov * (distance > 1e-3f ? distance : 1e-3f));
    }
    // The fog's own range (world units from the camera), the scene's Environment's when it has one.
    float fogNear = 49.0f, fogFar = 140.0f;
    // Where the fog has fully hidden the scene (world units from the camera): the draw distance.
    float fogEnd() const { return farClip < fogFar ? farClip : fogFar; }
    // Where the fog starts: as far into the draw distance as the fog's own range puts it.
    float fogStart() const { return fogEnd() * (fogFar > 0 ? fogNear / fogFar : 0.35f); }
    // The camera's right and its backward direction, both level (in the ground's plane): the directions
    // distant crops' cards stand across and face.
    engine::Vector3 LevelRight() const;
    engine::Vector3 LevelBack() const;
    // Whether a sphere (world space) is at least partly inside the view volume.
    bool SphereVisible(engine::Vector3 centre, float radius) const;
    // Whether a sphere (world space) is wholly inside the view volume.
    bool SphereInside(engine::Vector3 centre, float radius) const;
    // The planes of the view volume that a sphere (world space) reaches across, bit i for plane i. A
    // sphere lying within this one can be out of view by those planes only (see SpheresVisible).
    unsigned PlanesCrossed(engine::Vector3 centre, float radius) const;
    // SphereVisible for count spheres of one radius, tested against the planes in mask alone (as
    // PlanesCrossed gives them): inView[i] is 1 or 0 for the sphere centred at centres[i * stride].
    void SpheresVisible(const float* centres, size_t stride, size_t count, float radius, unsigned planes,
                        uint8_t* inView) const;
    // The ground bounds (world x and z) of every centre, at a height in [low, high], of a sphere of the
    // given radius that SphereVisible accepts; false when there is none.
    bool Footprint(float low, float high, float radius, engine::Vector2& min, engine::Vector2& max) const;

private:
    float planes_[6][4] = {};
    void ExtractPlanes();
};

}  // namespace hayride::render

/*
 * Builds a camera's matrices and the six planes of its view volume, then answers culling and
 * ground-bound questions from those planes. Each plane holds an inward unit normal and an offset,
 * so its dot product with a point is a signed distance in world units. For a group of spheres,
 * PlanesCrossed on a sphere enclosing them gives the mask for SpheresVisible, which then skips the
 * planes that cannot matter.
 */
#include "render/CameraView.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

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
    // Unit scale keeps the camera object's own scale from stretching view space.
    engine::Matrix4x4 world = engine::Matrix4x4::TRS(v.position, rotation, engine::Vector3::one());
    // The flip is on the left, so it acts after the move into camera space: a point 5 ahead goes
    // from z = 5 to z = -5.
    v.view = engine::Matrix4x4::Scale({1, 1, -1}) * world.inverse();
    v.tanHalfFov = std::tan(fov * 0.5f * std::numbers::pi_v<float> / 180.0f);
    v.viewportHeight = height > 0 ? height : 1;
    v.projection = engine::Matrix4x4::Perspective(fov, aspect > 0 ? aspect : 1.0f, v.nearClip, v.farClip);
    v.viewProjection = v.projection * v.view;
    // Reads viewProjection, so it has to follow the product above.
    v.ExtractPlanes();
    return v;
}

void CameraView::ExtractPlanes() {
    const engine::Matrix4x4& m = viewProjection;
    // GL keeps a point when -w <= x <= w, and likewise for y and z, so row 3 plus or minus row i
    // gives the planes in the order left, right, bottom, top, near, far.
    for (int i = 0; i < 3; ++i)
        for (int s = 0; s < 2; ++s) {
            float sign = s == 0 ? 1.0f : -1.0f;
            float* p = planes_[i * 2 + s];
            for (int c = 0; c < 4; ++c) p[c] = m.get(3, c) + sign * m.get(i, c);
            // Without this division the sphere tests would compare a radius with a scaled
            // distance.
            float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
            if (len > 0)
                for (int c = 0; c < 4; ++c) p[c] /= len;
        }
}

// Each plane is tested by itself, so a sphere just off a corner of the volume can pass although it
// is outside.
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

unsigned CameraView::PlanesCrossed(engine::Vector3 c, float radius) const {
    unsigned crossed = 0;
    for (int i = 0; i < 6; ++i) {
        const float* p = planes_[i];
        // Holds for a sphere beyond the plane as well as one across it; a mask of 0 means wholly
        // inside.
        if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < radius) crossed |= 1u << i;
    }
    return crossed;
}

void CameraView::SpheresVisible(const float* centres, size_t stride, size_t count, float radius,
                                unsigned planes, uint8_t* inView) const {
    // Planes can only clear a sphere, so an empty mask leaves every entry at 1. The loop drops the
    // lowest set bit each round: mask 5 tests plane 0, then plane 2.
    std::fill(inView, inView + count, uint8_t{1});
    // A plane at a time over every sphere: a loop the compiler can vectorise.
    for (; planes; planes &= planes - 1) {
        const float* p = planes_[std::countr_zero(planes)];
        for (size_t i = 0; i < count; ++i) {
            const float* c = centres + i * stride;
            inView[i] &= !(p[0] * c[0] + p[1] * c[1] + p[2] * c[2] + p[3] < -radius);
        }
    }
}

// The centres form the view volume with each plane pushed out by radius, cut by the two heights: a
// convex solid whose corners are where three of its eight planes meet. The corners' bounds are its
// bounds. Doubles, and a centimetre of slack on each plane, keep a corner from being lost to rounding.
bool CameraView::Footprint(float low, float high, float radius, engine::Vector2& min,
                           engine::Vector2& max) const {
    double h[8][4];
    for (int i = 0; i < 6; ++i) {
        for (int k = 0; k < 4; ++k) h[i][k] = planes_[i][k];
        h[i][3] += radius;
    }
    // The heights as inward planes: y - low >= 0 and high - y >= 0. They are not pushed out by
    // radius, since they bound the centre itself.
    const double slab[2][4] = {{0, 1, 0, -low}, {0, -1, 0, high}};
    std::copy(&slab[0][0], &slab[0][0] + 8, &h[6][0]);
    auto cross = [](const double* a, const double* b, double* out) {
        out[0] = a[1] * b[2] - a[2] * b[1];
        out[1] = a[2] * b[0] - a[0] * b[2];
        out[2] = a[0] * b[1] - a[1] * b[0];
    };
    constexpr double kSlack = 0.01;
    bool found = false;
    double lo[2] = {0, 0}, hi[2] = {0, 0};
    for (int a = 0; a < 8; ++a)
        for (int b = a + 1; b < 8; ++b)
            for (int c = b + 1; c < 8; ++c) {
                double bc[3], ca[3], ab[3];
                cross(h[b], h[c], bc);
                cross(h[c], h[a], ca);
                cross(h[a], h[b], ab);
                double det = h[a][0] * bc[0] + h[a][1] * bc[1] + h[a][2] * bc[2];
                // Near 0 when the planes have no single meeting point, as when two are parallel
                // like the two heights.
                if (std::fabs(det) < 1e-9) continue;
                double x[3];
                // Cramer's rule for the point where all three plane equations are 0.
                for (int k = 0; k < 3; ++k)
                    x[k] = -(h[a][3] * bc[k] + h[b][3] * ca[k] + h[c][3] * ab[k]) / det;
                bool inside = true;
                for (int i = 0; i < 8 && inside; ++i)
                    inside = h[i][0] * x[0] + h[i][1] * x[1] + h[i][2] * x[2] + h[i][3] >= -kSlack;
                if (!inside) continue;
                if (!found) {
                    lo[0] = hi[0] = x[0];
                    lo[1] = hi[1] = x[2];
                    found = true;
                }
                lo[0] = std::min(lo[0], x[0]);
                hi[0] = std::max(hi[0], x[0]);
                lo[1] = std::min(lo[1], x[2]);
                hi[1] = std::max(hi[1], x[2]);
            }
    if (!found) return false;
    min = {static_cast<float>(lo[0] - kSlack), static_cast<float>(lo[1] - kSlack)};
    max = {static_cast<float>(hi[0] + kSlack), static_cast<float>(hi[1] + kSlack)};
    return true;
}

engine::Vector3 CameraView::LevelRight() const {
    // If right is vertical, forward turned a quarter about the y axis serves instead: (0, 0, 1)
    // gives (1, 0, 0).
    engine::Vector3 level{right.x, 0, right.z};
    if (level.sqrMagnitude() < 1e-8f) level = {forward.z, 0, -forward.x};  // rolled onto its side
    return level.sqrMagnitude() < 1e-8f ? engine::Vector3::right() : level.normalized();
}

engine::Vector3 CameraView::LevelBack() const {
    // The product is level but may point either way, so the sign test turns it against forward.
    // With right (1, 0, 0) and forward (0, 0, 1) it is (0, 0, 1) and gets negated.
    engine::Vector3 back = engine::Vector3::Cross(LevelRight(), engine::Vector3::up());
    return engine::Vector3::Dot(back, forward) > 0 ? -back : back;
}

}  // namespace hayride::render

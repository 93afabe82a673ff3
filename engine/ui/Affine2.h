#pragma once
// A 2D affine map p -> ax * p.x + ay * p.y + t: how a rectangle's local space lands in its parent's
// space or on the screen (scale, rotation seen flat, translation).

#include <optional>

#include "engine/core/Vector2.h"

namespace engine {

struct Affine2 {
    Vector2 ax{1, 0};  // image of the local x unit
    Vector2 ay{0, 1};  // image of the local y unit
    Vector2 t{0, 0};   // image of the origin

    static constexpr Affine2 Identity() { return {}; }
    static constexpr Affine2 Translation(Vector2 offset) { return {{1, 0}, {0, 1}, offset}; }
    static constexpr Affine2 Scaling(float s) { return {{s, 0}, {0, s}, {0, 0}}; }

    constexpr Vector2 Apply(Vector2 p) const { return ax * p.x + ay * p.y + t; }
    constexpr Vector2 ApplyVector(Vector2 v) const { return ax * v.x + ay * v.y; }
    // This map after inner: (this * inner)(p) = this(inner(p)).
    constexpr Affine2 operator*(const Affine2& inner) const {
        return {ApplyVector(inner.ax), ApplyVector(inner.ay), Apply(inner.t)};
    }
    constexpr float Determinant() const { return ax.x * ay.y - ay.x * ax.y; }
    // The inverse map; nullopt when the map flattens the plane (a zero scale).
    std::optional<Affine2> Inverse() const {
        float det = Determinant();
        if (det > -1e-12f && det < 1e-12f) return std::nullopt;
        Vector2 ix{ay.y / det, -ax.y / det};
        Vector2 iy{-ay.x / det, ax.x / det};
        Affine2 inv{ix, iy, {0, 0}};
        inv.t = -inv.ApplyVector(t);
        return inv;
    }
};

}  // namespace engine

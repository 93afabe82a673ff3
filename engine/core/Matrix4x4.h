#pragma once
// 4x4 float matrix, stored column-major (as GL reads it); get(row, col) / set(row, col, v).

#include <array>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

struct Matrix4x4 {
    std::array<float, 16> m{};  // m[col * 4 + row]

    static Matrix4x4 identity();
    static Matrix4x4 Translate(Vector3 t);
    static Matrix4x4 Rotate(Quaternion q);
    static Matrix4x4 Scale(Vector3 s);
    // Translation * Rotation * Scale.
    static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
    // GL clip-space projection of a camera looking down -Z in view space; fovY in degrees.
    static Matrix4x4 Perspective(float fovYDeg, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

    constexpr float get(int row, int col) const { return m[static_cast<size_t>(col * 4 + row)]; }
    constexpr void set(int row, int col, float v) { m[static_cast<size_t>(col * 4 + row)] = v; }
    const float* data() const { return m.data(); }

    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector3 MultiplyPoint(Vector3 p) const;     // full projective transform
    Vector3 MultiplyPoint3x4(Vector3 p) const;  // affine transform
    Vector3 MultiplyVector(Vector3 v) const;    // rotation and scale only
    Matrix4x4 inverse() const;                  // general inverse; zero matrix when singular
    Matrix4x4 transpose() const;
};

}  // namespace engine

/*
 * Builds, converts and blends rotations. LookRotation assembles a basis matrix and hands it to
 * FromMatrix, while eulerAngles goes the other way through Matrix4x4::Rotate. Slerp passes nearly
 * equal inputs on to Lerp, and RotateTowards turns the result of Angle into a Slerp fraction. The
 * blends and FromMatrix normalise what they return, but rotating a vector expects a quaternion
 * that is already of unit length.
 */
#include "engine/core/Quaternion.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Matrix4x4.h"

namespace engine {

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    Quaternion qx = AngleAxis(xDeg, Vector3::right());
    Quaternion qy = AngleAxis(yDeg, Vector3::up());
    Quaternion qz = AngleAxis(zDeg, Vector3::forward());
    // eulerAngles() takes its angles from the matrix of exactly this product, so the two must
    // change together.
    return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.normalized();
    // With a zero axis the result would be (0, 0, 0, cos(half)), which is not a unit quaternion:
    // 120 degrees would give w = 0.5.
    if (n.sqrMagnitude() == 0.0f) return identity();
    float half = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity();
    Vector3 r = Vector3::Cross(up, f);
    // A zero up vector also lands here, since its cross product is zero too.
    if (r.sqrMagnitude() < 1e-12f) {
        // forward is parallel to up: any right axis perpendicular to forward will do.
        r = Vector3::Cross(std::fabs(f.y) < 0.99f ? Vector3::up() : Vector3::right(), f);
    }
    r = r.normalized();
    // f and r are perpendicular unit vectors, so u needs no normalising. It replaces the given up,
    // which may lean towards f.
    Vector3 u = Vector3::Cross(f, r);
    // The columns are where the rotation sends the X, Y and Z axes.
    Matrix4x4 m = Matrix4x4::identity();
    m.set(0, 0, r.x), m.set(1, 0, r.y), m.set(2, 0, r.z);
    m.set(0, 1, u.x), m.set(1, 1, u.y), m.set(2, 1, u.z);
    m.set(0, 2, f.x), m.set(1, 2, f.y), m.set(2, 2, f.z);
    return FromMatrix(m);
}

Quaternion Quaternion::FromMatrix(const Matrix4x4& m) {
    float m00 = m.get(0, 0), m11 = m.get(1, 1), m22 = m.get(2, 2);
    float trace = m00 + m11 + m22;
    Quaternion q;
    // The trace equals 4w² - 1, so s is 4w and exceeds 2 here. The other branches start from the
    // largest diagonal entry to keep the divisor well away from zero. A half turn about X has
    // diagonal (1, -1, -1): s = 4 and q = (1, 0, 0, 0).
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m.get(2, 1) - m.get(1, 2)) / s, (m.get(0, 2) - m.get(2, 0)) / s,
             (m.get(1, 0) - m.get(0, 1)) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m.get(0, 1) + m.get(1, 0)) / s, (m.get(0, 2) + m.get(2, 0)) / s,
             (m.get(2, 1) - m.get(1, 2)) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m.get(0, 1) + m.get(1, 0)) / s, 0.25f * s, (m.get(1, 2) + m.get(2, 1)) / s,
             (m.get(0, 2) - m.get(2, 0)) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m.get(0, 2) + m.get(2, 0)) / s, (m.get(1, 2) + m.get(2, 1)) / s, 0.25f * s,
             (m.get(1, 0) - m.get(0, 1)) / s};
    }
    return q.normalized();
}

Quaternion Quaternion::normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-12f) return identity();
    return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    // q and -q are the same rotation; flipping b when the dot product is negative selects the
    // shorter arc.
    if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t}
        .normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    float d = Dot(a, b);
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // sin(theta) nears zero for close inputs and would spoil the divisions below.
    if (d > 0.9995f) return Lerp(a, b, t);
    float theta = std::acos(d);
    float sa = std::sin((1.0f - t) * theta) / std::sin(theta);
    float sb = std::sin(t * theta) / std::sin(theta);
    return Quaternion{a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb}
        .normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    float d = std::fmin(std::fabs(Dot(a, b)), 1.0f);
    // The dot product is the cosine of half the angle, hence the doubling: 0.7071 gives 90
    // degrees. RotateTowards depends on the exact 0 to avoid dividing by a tiny angle.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // With 90 degrees to go and a limit of 30, t is 1/3.
    return Slerp(from, to, std::fmin(1.0f, maxDegrees / angle));
}

Vector3 Quaternion::operator*(Vector3 v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    Vector3 q{x, y, z};
    Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
}

Vector3 Quaternion::eulerAngles() const {
    Matrix4x4 m = Matrix4x4::Rotate(*this);
    // With R = Ry Rx Rz: m12 = -sin(x), m02 = sin(y)cos(x), m22 = cos(y)cos(x), m10 = cos(x)sin(z),
    // m11 = cos(x)cos(z).
    float sx = Mathf::Clamp(-m.get(1, 2), -1.0f, 1.0f);
    float ex = std::asin(sx);
    float ey, ez;
    // Near 90 degrees of pitch cos(x) vanishes, and with it all four entries used here, so atan2
    // would return noise.
    if (std::fabs(sx) < 0.9999f) {
        ey = std::atan2(m.get(0, 2), m.get(2, 2));
        ez = std::atan2(m.get(1, 0), m.get(1, 1));
    } else {
        // Gimbal lock: put all of the yaw-roll into y.
        ey = std::atan2(-m.get(2, 0), m.get(0, 0));
        ez = 0.0f;
    }
    return {Mathf::WrapAngle360(ex * Mathf::Rad2Deg), Mathf::WrapAngle360(ey * Mathf::Rad2Deg),
            Mathf::WrapAngle360(ez * Mathf::Rad2Deg)};
}

}  // namespace engine

/*
 * Builds, combines and applies 4×4 transforms for column vectors: translation sits in column 3,
 * and in a product A * B, B acts on the point first. The builders write only the entries they
 * need, over an identity or a new matrix. Points go through MultiplyPoint, which adds the divide
 * by w that projections need, or through MultiplyPoint3x4 when the last row is known to be 0, 0,
 * 0, 1; directions go through MultiplyVector.
 */
#include "engine/core/Matrix4x4.h"

#include <cmath>

#include "engine/core/Mathf.h"

namespace engine {

Matrix4x4 Matrix4x4::identity() {
    // Only the diagonal is written, so this counts on a new matrix being all zero, as Perspective
    // does.
    Matrix4x4 r;
    r.set(0, 0, 1), r.set(1, 1, 1), r.set(2, 2, 1), r.set(3, 3, 1);
    return r;
}

Matrix4x4 Matrix4x4::Translate(Vector3 t) {
    Matrix4x4 r = identity();
    r.set(0, 3, t.x), r.set(1, 3, t.y), r.set(2, 3, t.z);
    return r;
}

// Expects a unit quaternion, as nothing here normalises it; another length would add scale and
// skew. A quarter turn about z has z = w = 0.7071, which gives 0 at (0, 0), -1 at (0, 1) and 1 at
// (1, 0), so +x turns to +y.
Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    float x = q.x, y = q.y, z = q.z, w = q.w;
    Matrix4x4 r = identity();
    r.set(0, 0, 1 - 2 * (y * y + z * z)), r.set(0, 1, 2 * (x * y - z * w)), r.set(0, 2, 2 * (x * z + y * w));
    r.set(1, 0, 2 * (x * y + z * w)), r.set(1, 1, 1 - 2 * (x * x + z * z)), r.set(1, 2, 2 * (y * z - x * w));
    r.set(2, 0, 2 * (x * z - y * w)), r.set(2, 1, 2 * (y * z + x * w)), r.set(2, 2, 1 - 2 * (x * x + y * y));
    return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
    Matrix4x4 r = identity();
    r.set(0, 0, s.x), r.set(1, 1, s.y), r.set(2, 2, s.z);
    return r;
}

// Equals Translate(t) * Rotate(q) * Scale(s) without the two products: scaling first means
// multiplying each rotation column by its axis's scale, and the translation then fills column 3
// unscaled.
Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
    Matrix4x4 r = Rotate(q);
    for (int row = 0; row < 3; ++row) {
        r.set(row, 0, r.get(row, 0) * s.x);
        r.set(row, 1, r.get(row, 1) * s.y);
        r.set(row, 2, r.get(row, 2) * s.z);
    }
    r.set(0, 3, t.x), r.set(1, 3, t.y), r.set(2, 3, t.z);
    return r;
}

// The camera looks down -z, and depth maps to -1 at zNear and 1 at zFar. With zNear 1 and zFar 3
// the depth entries are -2 and -3: z = -1 gives -1 / 1 = -1, and z = -3 gives 3 / 3 = 1. The
// aspect must not be 0, and the two planes must differ.
Matrix4x4 Matrix4x4::Perspective(float fovYDeg, float aspect, float zNear, float zFar) {
    float f = 1.0f / std::tan(fovYDeg * Mathf::Deg2Rad * 0.5f);
    Matrix4x4 r;
    r.set(0, 0, f / aspect);
    r.set(1, 1, f);
    r.set(2, 2, (zFar + zNear) / (zNear - zFar));
    r.set(2, 3, 2 * zFar * zNear / (zNear - zFar));
    // Makes w equal to -z, the distance in front of the camera, so the divide in MultiplyPoint
    // shrinks far things.
    r.set(3, 2, -1);
    return r;
}

// Maps the box to -1..1 on each axis. With left 0 and right 800, x is scaled by 0.0025 and shifted
// by -1, so 0 goes to -1 and 800 to 1. Opposite sides must differ; swapping bottom and top flips
// y.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 r = identity();
    r.set(0, 0, 2 / (right - left));
    r.set(1, 1, 2 / (top - bottom));
    r.set(2, 2, -2 / (zFar - zNear));
    r.set(0, 3, -(right + left) / (right - left));
    r.set(1, 3, -(top + bottom) / (top - bottom));
    r.set(2, 3, -(zFar + zNear) / (zFar - zNear));
    return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    // The result is built apart from both operands, so m = m * o is fine.
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += get(row, k) * o.get(k, col);
            r.set(row, col, s);
        }
    return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    Vector3 v = MultiplyPoint3x4(p);
    float w = get(3, 0) * p.x + get(3, 1) * p.y + get(3, 2) * p.z + get(3, 3);
    // When w is 0 the point has no finite image, and the undivided coordinates are returned. For
    // matrices from TRS w is 1 and the divide changes nothing.
    return w != 0.0f ? v / w : v;
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return {get(0, 0) * p.x + get(0, 1) * p.y + get(0, 2) * p.z + get(0, 3),
            get(1, 0) * p.x + get(1, 1) * p.y + get(1, 2) * p.z + get(1, 3),
            get(2, 0) * p.x + get(2, 1) * p.y + get(2, 2) * p.z + get(2, 3)};
}

// Leaves out column 3, so moving an object does not change its directions. Scale still applies, so
// a unit vector may come out with another length.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {get(0, 0) * v.x + get(0, 1) * v.y + get(0, 2) * v.z,
            get(1, 0) * v.x + get(1, 1) * v.y + get(1, 2) * v.z,
            get(2, 0) * v.x + get(2, 1) * v.y + get(2, 2) * v.z};
}

// For a pure rotation this is also the inverse, at far less cost.
Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) r.set(row, col, get(col, row));
    return r;
}

Matrix4x4 Matrix4x4::inverse() const {
    // Cofactor expansion on the column-major array.
    const auto& a = m;
    // Holds the adjugate, the inverse before the division by the determinant. An entry's index is
    // row + 4 × column, so each group of four below, stepping by 4, fills one row.
    std::array<float, 16> inv{};
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    // For a pure translation by 5 on x, a[12] is 5 and only the term -a[12] * a[5] * a[10] is
    // left, giving -5, the move back.
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Reuses the first row just computed: its entries are the cofactors of a[0] to a[3], the
    // matrix's first column.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Matrix4x4 r;
    // A matrix that cannot be inverted yields a default-constructed one, with no other sign of
    // failure, so callers that may pass a zero scale must allow for it. The limit is absolute: a
    // uniform scale of 1e-7 has a determinant of 1e-21 and is treated as singular too.
    if (std::fabs(det) < 1e-20f) return r;
    for (size_t i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
    return r;
}

}  // namespace engine

#include "render/PrimitiveMeshes.h"

#include "render/CropLooks.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <utility>
#include <vector>

namespace hayride::render {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

struct Builder {
    MeshData data;

    uint16_t Vertex(float px, float py, float pz, float nx, float ny, float nz, float u, float v) {
        data.vertices.push_back({{px, py, pz}, {nx, ny, nz}, {u, v}});
        return static_cast<uint16_t>(data.vertices.size() - 1);
    }
    void Triangle(uint16_t a, uint16_t b, uint16_t c) { data.indices.insert(data.indices.end(), {a, b, c}); }
    void QuadIndices(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    // Turns every triangle so that its winding agrees with its vertices' normals: the builders below
    // only have to get the normals right.
    MeshData Finish() {
        auto& v = data.vertices;
        for (size_t i = 0; i + 2 < data.indices.size(); i += 3) {
            const float* a = v[data.indices[i]].position;
            const float* b = v[data.indices[i + 1]].position;
            const float* c = v[data.indices[i + 2]].position;
            float e1[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
            float e2[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
            float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                          e1[0] * e2[1] - e1[1] * e2[0]};
            float want[3] = {0, 0, 0};
            for (int k = 0; k < 3; ++k)
                for (int j = 0; j < 3; ++j) want[j] += v[data.indices[i + static_cast<size_t>(k)]].normal[j];
            if (n[0] * want[0] + n[1] * want[1] + n[2] * want[2] < 0)
                std::swap(data.indices[i + 1], data.indices[i + 2]);
        }
        return std::move(data);
    }
};

MeshData Box() {
    Builder b;
    // Each face: normal, and two in-plane axes.
    const float faces[6][9] = {
        {1, 0, 0, 0, 0, 1, 0, 1, 0},   {-1, 0, 0, 0, 0, -1, 0, 1, 0}, {0, 1, 0, 1, 0, 0, 0, 0, 1},
        {0, -1, 0, 1, 0, 0, 0, 0, -1}, {0, 0, 1, -1, 0, 0, 0, 1, 0},  {0, 0, -1, 1, 0, 0, 0, 1, 0},
    };
    for (auto& f : faces) {
        uint16_t first = 0;
        for (int k = 0; k < 4; ++k) {
            float su = (k == 1 || k == 2) ? 0.5f : -0.5f;
            float sv = (k >= 2) ? 0.5f : -0.5f;
            float p[3];
            for (int j = 0; j < 3; ++j) p[j] = f[j] * 0.5f + f[3 + j] * su + f[6 + j] * sv;
            uint16_t id = b.Vertex(p[0], p[1], p[2], f[0], f[1], f[2], su + 0.5f, sv + 0.5f);
            if (k == 0) first = id;
        }
        b.QuadIndices(first, static_cast<uint16_t>(first + 1), static_cast<uint16_t>(first + 2),
                      static_cast<uint16_t>(first + 3));
    }
    return b.Finish();
}

// A ring of side vertices from (y0, r0) to (y1, r1) with normals tilted for the slope.
void Side(Builder& b, int segments, float y0, float r0, float y1, float r1) {
    float slope = (r0 - r1) / (y1 - y0);
    float len = std::sqrt(1 + slope * slope);
    uint16_t first = static_cast<uint16_t>(b.data.vertices.size());
    for (int i = 0; i <= segments; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        float c = std::cos(a), s = std::sin(a);
        float u = static_cast<float>(i) / static_cast<float>(segments);
        b.Vertex(c * r0, y0, s * r0, c / len, slope / len, s / len, u, 0);
        b.Vertex(c * r1, y1, s * r1, c / len, slope / len, s / len, u, 1);
    }
    for (int i = 0; i < segments; ++i) {
        auto k = static_cast<uint16_t>(first + 2 * i);
        b.QuadIndices(k, static_cast<uint16_t>(k + 1), static_cast<uint16_t>(k + 3),
                      static_cast<uint16_t>(k + 2));
    }
}

void Cap(Builder& b, int segments, float y, float r, float ny) {
    uint16_t centre = b.Vertex(0, y, 0, 0, ny, 0, 0.5f, 0.5f);
    for (int i = 0; i <= segments; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        b.Vertex(std::cos(a) * r, y, std::sin(a) * r, 0, ny, 0, 0.5f + 0.5f * std::cos(a),
                 0.5f + 0.5f * std::sin(a));
    }
    for (int i = 0; i < segments; ++i)
        b.Triangle(centre, static_cast<uint16_t>(centre + 1 + i), static_cast<uint16_t>(centre + 2 + i));
}

// Latitude bands of a sphere of radius r centred at (0, cy, 0), from latitude lat0 to lat1 (radians).
void SphereBand(Builder& b, int segments, int rings, float r, float cy, float lat0, float lat1) {
    uint16_t first = static_cast<uint16_t>(b.data.vertices.size());
    for (int j = 0; j <= rings; ++j) {
        float lat = lat0 + (lat1 - lat0) * static_cast<float>(j) / static_cast<float>(rings);
        float y = std::sin(lat), rr = std::cos(lat);
        for (int i = 0; i <= segments; ++i) {
            float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
            float nx = std::cos(a) * rr, nz = std::sin(a) * rr;
            b.Vertex(nx * r, cy + y * r, nz * r, nx, y, nz,
                     static_cast<float>(i) / static_cast<float>(segments), 0.5f + lat / kPi);
        }
    }
    for (int j = 0; j < rings; ++j)
        for (int i = 0; i < segments; ++i) {
            auto k = static_cast<uint16_t>(first + j * (segments + 1) + i);
            auto up = static_cast<uint16_t>(k + segments + 1);
            b.QuadIndices(k, up, static_cast<uint16_t>(up + 1), static_cast<uint16_t>(k + 1));
        }
}

// A solid of revolution through profile points (y, radius) from the bottom up, its rings shared between
// neighbouring bands (smooth shading, each vertex lit once): a point of radius 0 is a single tip
// vertex. sides: the corners of each ring. accent: the vertices' accent flag.
void Lathe(Builder& b, int sides, std::initializer_list<std::pair<float, float>> profile, float accent) {
    const std::vector<std::pair<float, float>> p(profile);
    std::vector<uint16_t> ringStart;
    for (size_t j = 0; j < p.size(); ++j) {
        auto [y, r] = p[j];
        // The normal's slope: the mean of the slopes of the bands below and above this ring.
        auto bandSlope = [&](size_t lower) {
            return (p[lower].second - p[lower + 1].second) / (p[lower + 1].first - p[lower].first);
        };
        float slope = j == 0              ? bandSlope(0)
                      : j + 1 == p.size() ? bandSlope(j - 1)
                                          : 0.5f * (bandSlope(j - 1) + bandSlope(j));
        ringStart.push_back(static_cast<uint16_t>(b.data.vertices.size()));
        if (r == 0) {
            b.Vertex(0, y, 0, 0, 1, 0, 0.5f, 1);
            b.data.vertices.back().accent = accent;
            continue;
        }
        float len = std::sqrt(1 + slope * slope);
        for (int i = 0; i < sides; ++i) {
            float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(sides);
            float c = std::cos(a), s = std::sin(a);
            b.Vertex(c * r, y, s * r, c / len, slope / len, s / len,
                     static_cast<float>(i) / static_cast<float>(sides), y + 0.5f);
            b.data.vertices.back().accent = accent;
        }
    }
    for (size_t j = 0; j + 1 < p.size(); ++j) {
        uint16_t lo = ringStart[j], hi = ringStart[j + 1];
        bool tip = p[j + 1].second == 0;
        for (int i = 0; i < sides; ++i) {
            auto a = static_cast<uint16_t>(lo + i), a2 = static_cast<uint16_t>(lo + (i + 1) % sides);
            if (tip) {
                b.Triangle(a, a2, hi);
            } else {
                b.QuadIndices(a, static_cast<uint16_t>(hi + i), static_cast<uint16_t>(hi + (i + 1) % sides),
                              a2);
            }
        }
    }
}

// A crop item in the unit cube: a thin stalk (accent colour) from the bottom to two thirds up, under an
// ear (main colour) that widens, runs straight and closes to a point at the top. The distant form is
// the card of render/Shaders.cpp's crop card, which draws the outline render/CropLooks.cpp gives it.
MeshData Crop() {
    Builder b;
    Lathe(b, 3, {{-0.5f, 0.2f}, {0.19f, 0.2f}}, 1);
    Lathe(b, 6, {{0.16f, 0.22f}, {0.26f, 0.5f}, {0.41f, 0.5f}, {0.5f, 0.0f}}, 0);
    return b.Finish();
}

// A flower: a thin stalk (accent) up to a flat head facing the sky, its petals (main colour) round a
// domed heart (accent) at the top.
MeshData CropDisc() {
    Builder b;
    Lathe(b, 3, {{-0.5f, 0.07f}, {0.36f, 0.07f}}, 1);
    Lathe(b, 8, {{0.34f, 0.08f}, {0.4f, 0.5f}, {0.45f, 0.5f}, {0.47f, 0.26f}}, 0);
    Lathe(b, 8, {{0.46f, 0.27f}, {0.49f, 0.16f}, {0.5f, 0.0f}}, 1);
    return b.Finish();
}

// A gourd: a squat round fruit (main colour) sitting on the ground, under a short stem (accent).
MeshData CropGourd() {
    Builder b;
    Lathe(b, 8, {{-0.5f, 0.2f}, {-0.4f, 0.42f}, {-0.22f, 0.5f}, {0.0f, 0.44f}, {0.14f, 0.24f}, {0.2f, 0.0f}},
          0);
    Lathe(b, 4, {{0.12f, 0.07f}, {0.45f, 0.06f}, {0.5f, 0.0f}}, 1);
    return b.Finish();
}

// A distant crop's card, in x-y facing -Z: the look's rows, each a pair of corners, joined by quads.
MeshData CropCard(engine::PrimitiveMesh farForm) {
    Builder b;
    const CropLook* look = FindCropLook(farForm);
    for (const CropCardRow& row : look->rows)
        for (float side : {-1.0f, 1.0f})
            b.Vertex(side * row.halfWidth, row.y, 0, 0, 0, -1, side * row.halfWidth + 0.5f, row.y + 0.5f);
    for (size_t i = 0; i + 1 < look->rows.size(); ++i) {
        auto k = static_cast<uint16_t>(2 * i);
        b.QuadIndices(k, static_cast<uint16_t>(k + 1), static_cast<uint16_t>(k + 3),
                      static_cast<uint16_t>(k + 2));
    }
    return b.Finish();
}

MeshData Flat(bool quad) {
    Builder b;
    for (int k = 0; k < 4; ++k) {
        float su = (k == 1 || k == 2) ? 0.5f : -0.5f;
        float sv = (k >= 2) ? 0.5f : -0.5f;
        if (quad)
            b.Vertex(su, sv, 0, 0, 0, -1, su + 0.5f, sv + 0.5f);
        else
            b.Vertex(su, 0, sv, 0, 1, 0, su + 0.5f, sv + 0.5f);
    }
    b.QuadIndices(0, 1, 2, 3);
    return b.Finish();
}

}  // namespace

MeshData BuildPrimitiveMesh(engine::PrimitiveMesh mesh) {
    constexpr int kSegments = 16;
    switch (mesh) {
        case engine::PrimitiveMesh::Box:
            return Box();
        case engine::PrimitiveMesh::Cylinder: {
            Builder b;
            Side(b, kSegments, -0.5f, 0.5f, 0.5f, 0.5f);
            Cap(b, kSegments, 0.5f, 0.5f, 1);
            Cap(b, kSegments, -0.5f, 0.5f, -1);
            return b.Finish();
        }
        case engine::PrimitiveMesh::Sphere: {
            Builder b;
            SphereBand(b, kSegments, 10, 0.5f, 0, -kPi / 2, kPi / 2);
            return b.Finish();
        }
        case engine::PrimitiveMesh::Capsule: {
            Builder b;
            SphereBand(b, kSegments, 5, 0.25f, 0.25f, 0, kPi / 2);
            Side(b, kSegments, -0.25f, 0.25f, 0.25f, 0.25f);
            SphereBand(b, kSegments, 5, 0.25f, -0.25f, -kPi / 2, 0);
            return b.Finish();
        }
        case engine::PrimitiveMesh::Cone: {
            Builder b;
            Side(b, kSegments, -0.5f, 0.5f, 0.5f, 0.0f);
            Cap(b, kSegments, -0.5f, 0.5f, -1);
            return b.Finish();
        }
        case engine::PrimitiveMesh::Plane:
            return Flat(false);
        case engine::PrimitiveMesh::Quad:
            return Flat(true);
        case engine::PrimitiveMesh::Crop:
            return Crop();
        case engine::PrimitiveMesh::CropDisc:
            return CropDisc();
        case engine::PrimitiveMesh::CropGourd:
            return CropGourd();
        case engine::PrimitiveMesh::CropFar:
        case engine::PrimitiveMesh::CropDiscFar:
        case engine::PrimitiveMesh::CropGourdFar:
            return CropCard(mesh);
    }
    return Box();
}

}  // namespace hayride::render

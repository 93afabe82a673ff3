#pragma once
// The vertex data of the built-in shapes of engine/anim/MeshRenderer.h, built in code. Each shape fits
// a unit cube centred on the origin. For every triangle (b - a) x (c - a) points outward, which GL sees
// as clockwise once the view matrix flips the left-handed z (glFrontFace(GL_CW)).

#include <cstdint>
#include <vector>

#include "engine/anim/MeshRenderer.h"

namespace hayride::render {

struct MeshVertex {
    float position[3];
    float normal[3];
    float uv[2];
    float accent = 0;  // 1 where the material's accent colour applies instead of its main colour
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;  // triangles
};

// The number of shapes in engine::PrimitiveMesh.
constexpr int kPrimitiveMeshCount = 13;

// Builds one shape. Round shapes use few segments: a field holds thousands of them.
MeshData BuildPrimitiveMesh(engine::PrimitiveMesh mesh);

}  // namespace hayride::render

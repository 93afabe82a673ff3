#pragma once
// What one frame draws, gathered from the world in a single walk of the loaded scenes: mesh instances
// batched by (mesh, texture, lit) (line renderers' segments and confetti flakes join the box batch),
// blob shadows, live particles and the root canvases. The walk skips
// inactive subtrees, composes world matrices top-down (no per-object walk to the root) and drops
// instances outside the view. Reads the scene only; buffers keep their capacity from frame to frame.

#include <string>
#include <vector>

#include "engine/anim/MeshRenderer.h"
#include "engine/core/Matrix4x4.h"
#include "render/CameraView.h"
#include "render/UiBatch.h"

namespace engine {
class Canvas;
class Transform;
class World;
}  // namespace engine

namespace hayride::render {

// Floats per mesh instance: the world matrix (16, column-major), the colour (4), the texture's scale
// and offset (4), and the accent colour (4).
constexpr int kInstanceFloats = 28;
// Floats per blob shadow: centre (x, z), half axes on the ground (ax, az, bx, bz), strength, unused.
constexpr int kShadowFloats = 8;
// Floats per particle: position (3), size, colour (4).
constexpr int kParticleFloats = 8;

struct InstanceBatch {
    engine::PrimitiveMesh mesh = engine::PrimitiveMesh::Box;
    std::string texture;
    bool unlit = false;
    bool transparent = false;  // some instance has alpha below 1: drawn after the opaque batches
    std::vector<float> data;   // kInstanceFloats per instance
    size_t count() const { return data.size() / kInstanceFloats; }
};

struct SceneFrame {
    CameraView camera;
    std::vector<InstanceBatch> batches;  // only those with instances are drawn
    std::vector<float> shadows;
    std::vector<float> particles;
    std::vector<engine::Canvas*> canvases;  // root canvases, hierarchy order
    std::vector<WorldLabel> labels;         // world texts, hierarchy order
    size_t meshRenderers = 0;               // active renderers seen
    size_t culled = 0;                      // of those, outside the view

    void Clear();
};

// The ground height blob shadows lie on.
constexpr float kShadowGroundY = 0.0f;

// Fills frame from world (cleared first); aspect is the viewport's width / height.
void GatherScene(const engine::World& world, float aspect, SceneFrame& frame);

}  // namespace hayride::render

#pragma once
// What one frame draws: the kept mesh instances in view (InstanceChunks, brought up to date with what
// changed) copied into one batch per look, so that the draws follow the looks in view and not the
// tiles; crops in one of three forms by distance (round, a card, or their tile's far surface beyond a
// budget of instances); instances made afresh each frame (line renderers' segments and confetti
// flakes, in the box batch), the blob shadows of the chunks in view, live particles, world texts and
// the root canvases. The moving parts are found through the scenes' per-type component lists, so nothing here
// walks the whole scene. Reads the scene only (and its change feed); buffers keep their capacity.

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/MeshRenderer.h"
#include "engine/core/Matrix4x4.h"
#include "render/CameraView.h"
#include "render/InstanceChunks.h"
#include "render/UiBatch.h"

namespace engine {
class Canvas;
class Scene;
class World;
}  // namespace engine

namespace hayride::render {

// Floats per particle: position (3), size, colour (4).
constexpr int kParticleFloats = 8;

// A crop's form by the size on screen (rows of pixels a metre) of its tile's nearest point: round from
// kCropCardPixels up (where a card would look different), its card down to kCropSurfacePixels, and
// below that its tile's far surface (render/FieldSurfaces.h); nearer tiles too once the crops drawn one
// by one in a frame have reached kCropInstanceBudget (the nearest tiles take it first). The budget is
// about level 1's whole field (850 crops), so a bigger field costs level 1's crops and its surfaces:
// on a software rasteriser every crop drawn one by one costs its pixels (the cards overlap many times
// over in a field seen at a slant), a surface a fraction of that.
constexpr float kCropCardPixels = 48;
constexpr float kCropSurfacePixels = 20;
constexpr size_t kCropInstanceBudget = 1200;
// Opaque chunks in view of at least kWholeChunkInstances are drawn whole from their kept buffers, the
// first kWholeChunkDraws of them in a frame (others are copied into their look's batch).
constexpr size_t kWholeChunkInstances = 64;
constexpr size_t kWholeChunkDraws = 12;

// Instances made afresh each frame, one batch per (mesh, texture, lit).
struct InstanceBatch {
    engine::PrimitiveMesh mesh = engine::PrimitiveMesh::Box;
    std::string texture;
    bool unlit = false;
    bool transparent = false;  // some instance has alpha below 1: drawn after the opaque batches
    std::vector<float> data;   // kInstanceFloats per instance
    // The batch's own GPU buffer, owned by the renderer: one buffer rewritten twice in a frame would make
    // a software rasteriser finish the frame so far first.
    unsigned buffer = 0;
    // The nearest of its chunks (the distance from the camera to their bounds) and the widest, which
    // order the opaque draws near to far and small to large (infinity and 0 for instances made afresh).
    float nearest = 0, extent = 0;
    size_t count() const { return data.size() / kInstanceFloats; }
};

// A kept chunk in view and the form to draw it in (crops far off take their cheaper form).
struct ChunkDraw {
    InstanceChunk* chunk;
    engine::PrimitiveMesh mesh;
};

// The light the 3D pass shades with: the scene's Environment's, or its defaults.
struct SceneLight {
    engine::Vector3 sunDirection{-0.45f, 1.0f, 0.3f};  // unit, toward the sun
    engine::Color sun{0.55f, 0.534f, 0.495f, 1};
    engine::Color skyAmbient{0.484f, 0.521f, 0.589f, 1};
    engine::Color groundAmbient{0.384f, 0.36f, 0.322f, 1};
};

// The kept instances of one loaded scene.
struct SceneInstances {
    const engine::Scene* scene = nullptr;
    std::unique_ptr<InstanceChunks> chunks;
};

struct SceneFrame {
    CameraView camera;  // its background and fog as the scene's Environment sets them
    SceneLight light;
    std::vector<ChunkDraw> chunks;         // in view, drawn whole from their kept buffers
    std::vector<InstanceBatch> batches;    // only those with instances are drawn
    std::vector<InstanceChunk*> surfaces;  // tiles of crops far off, drawn as their far surface
    size_t cropInstances = 0;              // crops drawn one by one (what the surfaces' budget counts)
    size_t wholeDraws = 0;                 // opaque chunks drawn whole
    std::vector<float> shadows;
    std::vector<float> particles;
    std::vector<engine::Canvas*> canvases;  // root canvases, hierarchy order
    std::vector<WorldLabel> labels;         // world texts, hierarchy order
    size_t meshRenderers = 0;               // active renderers kept
    size_t culled = 0;                      // of those, not drawn: out of view or past the draw distance
    size_t rewritten = 0;                   // renderers read again this frame
    // The gather's own, kept for their capacity: the chunks of a scene near the view and those of them
    // in view, which instances of a chunk are in view, and the crop chunks in view by their distance.
    std::vector<uint32_t> near, seen;
    std::vector<uint8_t> inView;
    std::vector<std::pair<float, uint32_t>> crops;

    void Clear();
};

// Brings kept up to date with world's loaded scenes (a scene new to it is read whole, the others
// take their change feeds); entries of scenes no longer loaded move to dropped, whose chunk buffers
// the caller releases. Returns the renderers read.
size_t RefreshScenes(const engine::World& world, std::vector<SceneInstances>& kept,
                     std::vector<SceneInstances>& dropped);

// Fills frame from world (cleared first) for a viewport of width x height pixels. kept holds the
// instances of each scene across frames (RefreshScenes first).
void GatherScene(const engine::World& world, int width, int height, SceneFrame& frame,
                 std::vector<SceneInstances>& kept, std::vector<SceneInstances>& dropped);

}  // namespace hayride::render

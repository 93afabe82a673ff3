#pragma once
// The mesh instances of one scene kept from frame to frame, in chunks: one per look (mesh, texture,
// lighting) and tile of the ground (kChunkSize metres square). After the first frame reads the whole
// scene, a frame reads only the subtrees whose transforms changed and the renderers destroyed (the
// scene's change feed) and rewrites just those instances; the renderer uploads the rewritten range of
// each chunk and culls whole chunks by their bounds. The chunks are indexed by tile, so that a frame
// looks only at those under the view's footprint and not at every chunk of the field.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/MeshRenderer.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Object.h"
#include "render/CameraView.h"

namespace engine {
class Scene;
class Transform;
}  // namespace engine

namespace hayride::render {

// Floats per mesh instance: the world matrix (16, column-major), the colour (4), the texture's scale
// and offset (4), and the accent colour (4).
constexpr int kInstanceFloats = 28;
// Floats per instance's bounds: the centre (x, y, z) and the radius of the sphere the instance fits in.
constexpr int kSphereFloats = 4;
// Floats per blob shadow: centre (x, z), half axes on the ground (ax, az, bx, bz), strength, unused.
constexpr int kShadowFloats = 8;
// The side of a chunk's ground tile, metres.
constexpr float kChunkSize = 6.0f;
// The ground height blob shadows lie on.
constexpr float kShadowGroundY = 0.0f;
// The largest bounds (radius, metres) of a chunk found through its tile; a wider chunk is looked at
// in every view.
constexpr float kTileChunkRadius = kChunkSize;

struct InstanceChunk {
    engine::PrimitiveMesh mesh = engine::PrimitiveMesh::Box;
    std::string texture;
    bool unlit = false;
    std::vector<float> data;       // kInstanceFloats per instance
    std::vector<float> spheres;    // kSphereFloats per instance: what culling reads, packed tight
    std::vector<uint32_t> owners;  // the slot of each instance
    std::vector<float> shadows;    // kShadowFloats per shadow of this chunk's renderers
    std::vector<uint32_t> shadowOwners;
    size_t transparent = 0;  // instances with alpha below 1: the chunk is drawn after the opaque ones
    // Bounds of the instances' spheres, kept up to date by Refresh.
    engine::Vector3 centre;
    float radius = 0;
    float reach = 0;  // the largest instance's sphere
    // Instances rewritten since the renderer last uploaded: [dirtyBegin, dirtyEnd).
    size_t dirtyBegin = 0, dirtyEnd = 0;
    // The tile of the ground the chunk's instances stand in: its corner is (tileX, tileZ) * kChunkSize.
    int tileX = 0, tileZ = 0;
    // Counts every change to the instances (placed, rewritten, removed): a far surface painted from
    // them is repainted when this has moved on.
    uint32_t version = 0;
    // The GPU copy, owned by the renderer: buffer name and its room in instances.
    unsigned buffer = 0;
    size_t capacity = 0;
    // The far surface's place in the renderer's atlas (render/FieldSurfaces.h), -1 for none, and the
    // version it was painted from.
    int surfaceSlot = -1;
    uint32_t surfaceVersion = 0;
    float surfaceHeight = 0;
    bool boundsStale = false;

    size_t count() const { return owners.size(); }
};

// What a frame reads first of a chunk, kept side by side for every chunk: near a big field's view a
// frame looks at hundreds of chunks and draws few, and reading each chunk itself costs a cache miss.
struct ChunkBounds {
    engine::Vector3 centre;  // as the chunk's own
    float radius = 0;
    bool empty = true;     // no instances
    bool shadows = false;  // some renderer of it casts a blob shadow
};

class InstanceChunks {
public:
    InstanceChunks() = default;
    InstanceChunks(const InstanceChunks&) = delete;
    InstanceChunks& operator=(const InstanceChunks&) = delete;

    // Brings the chunks up to date with scene: reads it whole when this cache is not its feed's reader
    // (first frame, another reader in between), otherwise only what the feed lists. Returns the number
    // of renderers read.
    size_t Refresh(engine::Scene& scene);

    const std::vector<std::unique_ptr<InstanceChunk>>& chunks() const { return chunks_; }
    // Chunks are never removed (an emptied one keeps its buffer for what comes back to its tile).
    std::vector<std::unique_ptr<InstanceChunk>>& chunks() { return chunks_; }
    // Each chunk's bounds (by its index into chunks()), up to date after Refresh.
    const std::vector<ChunkBounds>& bounds() const { return bounds_; }
    // Renderers with an instance.
    size_t instances() const { return live_; }
    // Fills out with the indices (into chunks(), ascending) of every chunk whose bounds grown by margin
    // metres cam.SphereVisible may accept: those of the tiles under the view's footprint and the wide
    // ones. Other chunks may be among them; empty chunks too.
    void ChunksNear(const CameraView& cam, float margin, std::vector<uint32_t>& out) const;

private:
    struct Slot {
        engine::ObjectId renderer;
        uint32_t chunk = kNone;
        uint32_t at = 0;
        uint32_t shadowAt = kNone;
    };
    static constexpr uint32_t kNone = 0xffffffffu;

    void Clear();
    void Visit(const engine::Transform& t, const engine::Matrix4x4& parent);
    void RemoveSubtree(const engine::Transform& t);
    void Place(const engine::MeshRenderer& r, const engine::Matrix4x4& world);
    void Remove(engine::ObjectId renderer);
    void RemoveInstance(Slot& slot);
    void RemoveShadow(Slot& slot);
    uint32_t ChunkFor(engine::PrimitiveMesh mesh, const engine::Material& m, engine::Vector3 at);
    void Touch(uint32_t chunk, size_t at);
    void MarkStale(uint32_t chunk);
    void FitBounds(uint32_t chunk);

    struct Key {
        int mesh, cx, cz;
        uint32_t texture;
        bool unlit;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };

    std::vector<std::unique_ptr<InstanceChunk>> chunks_;
    std::unordered_map<Key, uint32_t, KeyHash> chunkOf_;
    std::vector<uint32_t> stale_;  // chunks whose bounds are to be fitted again
    std::vector<ChunkBounds> bounds_;

    // The tile index: the chunks grouped by tile over the rectangle of tiles that holds them, one row of
    // tiles along x after another (tileStart_ has an offset into tileChunks_ per tile, and one more),
    // rebuilt after chunks are added. Left empty when the rectangle is too sparse to be worth it: then
    // every chunk is near.
    struct Tile {
        int x, z;
    };
    void IndexTiles();
    std::vector<Tile> tileOf_;  // by chunk
    int gridX_ = 0, gridZ_ = 0, gridWidth_ = 0, gridDepth_ = 0;
    std::vector<uint32_t> tileStart_, tileChunks_;
    bool tilesStale_ = false;
    // The chunks wider than kTileChunkRadius, which the tile index leaves to this list.
    std::vector<uint32_t> wide_;
    std::vector<bool> isWide_;  // by chunk
    // The heights the centres of the chunks found by tile have had since the scene was read.
    float centreLow_ = 0, centreHigh_ = -1;
    std::unordered_map<std::string, uint32_t> textureIds_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<uint32_t> slotOf_;  // by the renderer's object id index: its slot + 1, 0 for none
    std::vector<engine::Transform*> changed_;
    std::vector<engine::ObjectId> destroyed_;
    size_t live_ = 0;
    size_t read_ = 0;
};

}  // namespace hayride::render

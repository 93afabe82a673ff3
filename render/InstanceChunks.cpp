/*
 * Mirrors a scene's mesh renderers into chunks of instance data, grouped by ground tile, mesh,
 * texture and unlit flag, and finds the chunks a camera may see. Refresh drives it: Visit composes
 * world matrices down the hierarchy, and Place and Remove edit one renderer's instance. A slot
 * records a renderer's chunk and its position there, and the chunk's owners lead back to the slot,
 * so both sides must change together. Edits only mark chunks stale; Refresh refits their bounds
 * and the tile index at its end, so ChunksNear is to be called after it.
 */
#include "render/InstanceChunks.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"

namespace hayride::render {
namespace {

// Half the diagonal of the unit cube every shape fits in, scaled by the largest axis.
float InstanceRadius(const float* m) {
    auto len = [&](int c) {
        return std::sqrt(m[c * 4] * m[c * 4] + m[c * 4 + 1] * m[c * 4 + 1] + m[c * 4 + 2] * m[c * 4 + 2]);
    };
    // Half the diagonal is sqrt(3) / 2 = 0.866, rounded up to 0.87; axes of length 2, 1 and 1 give
    // a radius of 1.74.
    return 0.87f * std::max({len(0), len(1), len(2)});
}

// The sixteen floats of the matrix come first, then red, green and blue: 16 + 3 = 19.
constexpr int kAlpha = 19;  // the colour's alpha within an instance

// A canvas subtree holds only UI, which the UI pass draws.
bool HoldsCanvas(const engine::GameObject& go) {
    for (const auto& c : go.components())
        if (const engine::Component& o = *c; o.enabled() && typeid(o) == typeid(engine::Canvas)) return true;
    return false;
}

// The tile a ground coordinate lies in, clamped to [lo, hi] (a coordinate that is not a number to lo).
int TileAt(float v, int lo, int hi) {
    float t = std::floor(v / kChunkSize);
    // Clamped as a float before the cast, since casting a float outside int's range is undefined.
    // The negated comparison is what sends a value that is not a number to lo.
    return !(t >= static_cast<float>(lo)) ? lo : t > static_cast<float>(hi) ? hi : static_cast<int>(t);
}

// Tiles as far out as an object can sensibly be; anything further shares the outermost.
constexpr int kFarthestTile = 1 << 22;

}  // namespace

size_t InstanceChunks::KeyHash::operator()(const Key& k) const {
    size_t h = static_cast<size_t>(k.mesh) * 0x9e3779b97f4a7c15ull;
    // The tiles go through uint32_t so that a negative one does not spread its sign over the upper
    // bits.
    h ^= static_cast<size_t>(static_cast<uint32_t>(k.cx)) * 0xc2b2ae3d27d4eb4full + (h << 6) + (h >> 2);
    h ^= static_cast<size_t>(static_cast<uint32_t>(k.cz)) * 0x165667b19e3779f9ull + (h << 6) + (h >> 2);
    h ^= (static_cast<size_t>(k.texture) << 1 | (k.unlit ? 1 : 0)) + (h << 6) + (h >> 2);
    return h;
}

// Empties the chunks but keeps them with their keys, so that chunk numbers stay valid and
// chunkOf_, bounds_ and tileOf_ still match. Marking each one stale raises its version and has its
// bounds refitted.
void InstanceChunks::Clear() {
    for (uint32_t i = 0; i < chunks_.size(); ++i) {
        InstanceChunk& c = *chunks_[i];
        c.data.clear();
        c.spheres.clear();
        c.owners.clear();
        c.shadows.clear();
        c.shadowOwners.clear();
        c.transparent = 0;
        c.dirtyBegin = c.dirtyEnd = 0;
        MarkStale(i);
    }
    // A low above the high means that no chunk's centre has been counted yet.
    centreLow_ = 0;
    centreHigh_ = -1;
    slots_.clear();
    freeSlots_.clear();
    std::fill(slotOf_.begin(), slotOf_.end(), 0u);
    live_ = 0;
}

size_t InstanceChunks::Refresh(engine::Scene& scene) {
    read_ = 0;
    const engine::Matrix4x4 identity = engine::Matrix4x4::identity();
    // Unless this object is the one reading the scene's changes, what it holds cannot be brought
    // up to date piecemeal, so it claims them and reads the whole scene.
    if (scene.changesReader() != this) {
        Clear();
        scene.ClaimChanges(this);
        for (const engine::Transform* root : scene.roots()) Visit(*root, identity);
    } else {
        scene.TakeChanges(changed_, destroyed_);
        // Removal comes first because Place finds a slot by id.index alone: a new renderer with a
        // destroyed one's index would otherwise take over its slot with the old id still in it.
        for (engine::ObjectId id : destroyed_) Remove(id);
        for (const engine::Transform* t : changed_) {
            // Visit checks the object itself and those below it, so whatever hides it from above
            // has to be looked for here.
            bool drawn = true;
            for (const engine::Transform* p = t->parent(); p && drawn; p = p->parent()) {
                const engine::GameObject& go = p->gameObject();
                drawn = go.activeSelf() && !go.isDestroying() && !HoldsCanvas(go);
            }
            if (drawn)
                Visit(*t, t->parent() ? t->parent()->localToWorldMatrix() : identity);
            else
                RemoveSubtree(*t);
        }
    }
    // Bounds are fitted once per chunk after all edits, however many of its instances changed.
    for (uint32_t c : stale_) FitBounds(c);
    stale_.clear();
    if (tilesStale_) IndexTiles();
    return read_;
}

// parent is the world matrix of t's parent, so a whole subtree is placed without walking up again
// for each object.
void InstanceChunks::Visit(const engine::Transform& t, const engine::Matrix4x4& parent) {
    const engine::GameObject& go = t.gameObject();
    if (!go.activeSelf() || go.isDestroying() || HoldsCanvas(go)) {
        RemoveSubtree(t);
        return;
    }
    engine::Matrix4x4 world =
        parent * engine::Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
    const auto& components = go.components();
    for (size_t i = 1; i < components.size(); ++i) {  // the first is the transform
        const engine::Component* c = components[i].get();
        // An exact type match, which also makes the static_cast below valid; a class derived from
        // MeshRenderer would be passed over.
        if (typeid(*c) != typeid(engine::MeshRenderer)) continue;
        const auto& r = *static_cast<const engine::MeshRenderer*>(c);
        if (r.enabled())
            Place(r, r.hasMeshPose() ? world * r.meshMatrix() : world);
        else
            Remove(c->id());
    }
    for (const engine::Transform* child : t.children()) Visit(*child, world);
}

// Hidden objects are walked too, as they may have been drawn until now. Remove ignores a renderer
// without a slot, so going over a subtree already removed is harmless.
void InstanceChunks::RemoveSubtree(const engine::Transform& t) {
    for (const auto& c : t.gameObject().components())
        if (const engine::Component& o = *c; typeid(o) == typeid(engine::MeshRenderer)) Remove(o.id());
    for (const engine::Transform* child : t.children()) RemoveSubtree(*child);
}

uint32_t InstanceChunks::ChunkFor(engine::PrimitiveMesh mesh, const engine::Material& m, engine::Vector3 at) {
    // The size is taken before the insertion, so a new texture gets the next unused number; the
    // chunk numbers below work the same way.
    auto [tex, added] = textureIds_.try_emplace(m.texture, static_cast<uint32_t>(textureIds_.size()));
    Key key{static_cast<int>(mesh), TileAt(at.x, -kFarthestTile, kFarthestTile),
            TileAt(at.z, -kFarthestTile, kFarthestTile), tex->second, m.unlit};
    auto [it, inserted] = chunkOf_.try_emplace(key, static_cast<uint32_t>(chunks_.size()));
    // chunks_, isWide_, bounds_ and tileOf_ are all indexed by chunk number and must grow
    // together.
    if (inserted) {
        auto c = std::make_unique<InstanceChunk>();
        c->mesh = mesh;
        c->texture = m.texture;
        c->unlit = m.unlit;
        c->tileX = key.cx;
        c->tileZ = key.cz;
        chunks_.push_back(std::move(c));
        isWide_.push_back(false);
        bounds_.push_back({});
        tileOf_.push_back({key.cx, key.cz});
        tilesStale_ = true;
    }
    return it->second;
}

// Sorts the chunks by tile with a counting sort, so that a tile's chunks are the entries of
// tileChunks_ from its tileStart_ up to the next tile's. Needs at least one chunk.
void InstanceChunks::IndexTiles() {
    tilesStale_ = false;
    int x0 = tileOf_[0].x, x1 = x0, z0 = tileOf_[0].z, z1 = z0;
    for (Tile t : tileOf_) {
        x0 = std::min(x0, t.x);
        x1 = std::max(x1, t.x);
        z0 = std::min(z0, t.z);
        z1 = std::max(z1, t.z);
    }
    const size_t width = static_cast<size_t>(x1 - x0) + 1, depth = static_cast<size_t>(z1 - z0) + 1;
    // Something far from the rest would spread the rectangle over mostly empty tiles.
    if (width * depth > 16 * tileOf_.size() + 4096) {
        // A width of zero makes ChunksNear return every chunk. With 100 chunks the rectangle may
        // hold 16 * 100 + 4096 = 5696 tiles before this happens.
        gridWidth_ = gridDepth_ = 0;
        tileStart_.clear();
        tileChunks_.clear();
        return;
    }
    gridX_ = x0;
    gridZ_ = z0;
    gridWidth_ = static_cast<int>(width);
    gridDepth_ = static_cast<int>(depth);
    auto cell = [&](Tile t) { return static_cast<size_t>(t.z - z0) * width + static_cast<size_t>(t.x - x0); };
    // Counts are put one place late so that the running sum turns them into starts: for two tiles
    // holding one and two chunks, 0 1 2 becomes 0 1 3, and the second tile's chunks are entries 1
    // and 2.
    tileStart_.assign(width * depth + 1, 0);
    for (Tile t : tileOf_) ++tileStart_[cell(t) + 1];
    for (size_t i = 1; i < tileStart_.size(); ++i) tileStart_[i] += tileStart_[i - 1];
    tileChunks_.resize(tileOf_.size());
    // Write positions that advance per tile, leaving tileStart_ intact. Going through the chunks
    // in order keeps each tile's list ascending.
    std::vector<uint32_t> next(tileStart_.begin(), tileStart_.end() - 1);
    for (uint32_t c = 0; c < tileOf_.size(); ++c) tileChunks_[next[cell(tileOf_[c])]++] = c;
}

// Gives candidates, not an exact answer: empty chunks and ones just out of view can be among them.
void InstanceChunks::ChunksNear(const CameraView& cam, float margin, std::vector<uint32_t>& out) const {
    out.clear();
    if (gridWidth_ == 0) {
        for (uint32_t i = 0; i < chunks_.size(); ++i) out.push_back(i);
        return;
    }
    engine::Vector2 lo, hi;
    if (centreLow_ <= centreHigh_ &&
        cam.Footprint(centreLow_, centreHigh_, kTileChunkRadius + margin, lo, hi)) {
        // A chunk's centre lies in its tile, so the tiles under the footprint hold every chunk in view.
        const int x0 = TileAt(lo.x, gridX_, gridX_ + gridWidth_ - 1) - gridX_;
        // Clamping keeps the lookups inside the grid. A footprint wholly outside it yields the
        // border tiles, which adds chunks but loses none.
        const int x1 = TileAt(hi.x, gridX_, gridX_ + gridWidth_ - 1) - gridX_;
        const int z0 = TileAt(lo.y, gridZ_, gridZ_ + gridDepth_ - 1) - gridZ_;
        const int z1 = TileAt(hi.y, gridZ_, gridZ_ + gridDepth_ - 1) - gridZ_;
        for (int z = z0; z <= z1; ++z) {
            // Tiles of one row are consecutive in tileStart_, so the chunks from x0 to x1 form a
            // single run.
            const size_t row = static_cast<size_t>(z) * static_cast<size_t>(gridWidth_);
            for (uint32_t i = tileStart_[row + x0]; i < tileStart_[row + x1 + 1]; ++i)
                if (uint32_t c = tileChunks_[i]; !isWide_[c]) out.push_back(c);
        }
    }
    // Wide chunks can reach past what their tile suggests, so they are added wherever the camera
    // looks. The loop above skipped them, so none appears twice.
    out.insert(out.end(), wide_.begin(), wide_.end());
    std::sort(out.begin(), out.end());
}

// The version rises with each call, while boundsStale keeps a chunk from entering stale_ more than
// once.
void InstanceChunks::MarkStale(uint32_t chunk) {
    InstanceChunk& c = *chunks_[chunk];
    ++c.version;
    if (c.boundsStale) return;
    c.boundsStale = true;
    stale_.push_back(chunk);
}

// Widens the half-open range of instances whose data changed: touching 5 and then 2 gives 2 to 6.
// An empty range is one whose begin is not below its end.
void InstanceChunks::Touch(uint32_t chunk, size_t at) {
    InstanceChunk& c = *chunks_[chunk];
    if (c.dirtyBegin >= c.dirtyEnd) {
        c.dirtyBegin = at;
        c.dirtyEnd = at + 1;
    } else {
        c.dirtyBegin = std::min(c.dirtyBegin, at);
        c.dirtyEnd = std::max(c.dirtyEnd, at + 1);
    }
    MarkStale(chunk);
}

void InstanceChunks::Place(const engine::MeshRenderer& r, const engine::Matrix4x4& world) {
    ++read_;
    engine::ObjectId id = r.id();
    if (slotOf_.size() <= id.index) slotOf_.resize(std::max<size_t>(id.index + 1, slotOf_.size() * 2), 0u);
    uint32_t s = slotOf_[id.index];
    // slotOf_ holds the slot number plus one, so that the zeros it is filled with mean no slot;
    // freeSlots_ holds plain slot numbers.
    if (s == 0) {
        if (freeSlots_.empty()) {
            slots_.push_back({});
            s = static_cast<uint32_t>(slots_.size());
        } else {
            s = freeSlots_.back() + 1;
            freeSlots_.pop_back();
        }
        slots_[s - 1] = {id, kNone, 0, kNone};
        slotOf_[id.index] = s;
    }
    const uint32_t index = s - 1;
    const engine::Material& m = r.material();
    engine::Vector3 centre{world.get(0, 3), world.get(1, 3), world.get(2, 3)};
    uint32_t chunk = ChunkFor(r.mesh, m, centre);
    // A renderer that crossed into another tile or changed its mesh, texture or unlit flag leaves
    // its old chunk first. It keeps its slot, which is then filled like a new one.
    if (slots_[index].chunk != chunk && slots_[index].chunk != kNone) RemoveInstance(slots_[index]);
    Slot& slot = slots_[index];
    InstanceChunk& c = *chunks_[chunk];
    if (slot.chunk == kNone) {
        slot.chunk = chunk;
        slot.at = static_cast<uint32_t>(c.owners.size());
        c.owners.push_back(index);
        c.data.resize(c.data.size() + kInstanceFloats, 1.0f);  // alpha 1 until written
        c.spheres.resize(c.spheres.size() + kSphereFloats);
        ++live_;
    }
    float* d = c.data.data() + static_cast<size_t>(slot.at) * kInstanceFloats;
    // The old alpha leaves the transparent count before it is overwritten, and the new one is
    // counted after. A fresh instance reads as 1 here and so takes nothing out.
    if (d[kAlpha] < 0.999f) --c.transparent;
    std::copy(world.m.begin(), world.m.end(), d);
    const float look[12] = {m.color.r,        m.color.g,        m.color.b,         m.color.a,
                            m.textureScale.x, m.textureScale.y, m.textureOffset.x, m.textureOffset.y,
                            m.accentColor.r,  m.accentColor.g,  m.accentColor.b,   m.accentColor.a};
    std::copy(look, look + 12, d + 16);
    if (d[kAlpha] < 0.999f) ++c.transparent;
    // InstanceRadius reads the matrix just copied to the front of d, so this has to follow that
    // copy.
    const float sphere[kSphereFloats] = {centre.x, centre.y, centre.z, InstanceRadius(d)};
    std::copy(sphere, sphere + kSphereFloats,
              c.spheres.data() + static_cast<size_t>(slot.at) * kSphereFloats);
    Touch(chunk, slot.at);

    // The blob covers the object's footprint (its x and z axes on the ground) with a soft margin.
    constexpr float kMargin = 0.65f;
    float height = centre.y - kShadowGroundY;
    if (!r.castShadows || height < -0.5f) {
        RemoveShadow(slot);
        return;
    }
    if (slot.shadowAt == kNone) {
        slot.shadowAt = static_cast<uint32_t>(c.shadowOwners.size());
        c.shadowOwners.push_back(index);
        c.shadows.resize(c.shadows.size() + kShadowFloats);
    }
    // Fades with height: full on the ground, 0.75 at height 2, and no weaker than 0.25, which is
    // reached at 6.
    float strength = std::clamp(1.0f - height / 8.0f, 0.25f, 1.0f);
    const float shadow[kShadowFloats] = {centre.x,
                                         centre.z,
                                         world.get(0, 0) * kMargin,
                                         world.get(2, 0) * kMargin,
                                         world.get(0, 2) * kMargin,
                                         world.get(2, 2) * kMargin,
                                         strength,
                                         0};
    std::copy(shadow, shadow + kShadowFloats,
              c.shadows.data() + static_cast<size_t>(slot.shadowAt) * kShadowFloats);
}

void InstanceChunks::Remove(engine::ObjectId renderer) {
    if (renderer.index >= slotOf_.size()) return;
    uint32_t s = slotOf_[renderer.index];
    // Compares the whole id, not just its index, so an outdated id cannot remove the renderer that
    // now has the same index.
    if (s == 0 || !(slots_[s - 1].renderer == renderer)) return;
    RemoveInstance(slots_[s - 1]);
    slotOf_[renderer.index] = 0;
    freeSlots_.push_back(s - 1);
}

// Fills the gap with the last shadow, so that shadows stay packed; their order is separate from
// the instances'. It does not mark the chunk stale, which both callers do themselves.
void InstanceChunks::RemoveShadow(Slot& slot) {
    if (slot.shadowAt == kNone) return;
    InstanceChunk& c = *chunks_[slot.chunk];
    size_t last = c.shadowOwners.size() - 1;
    if (slot.shadowAt != last) {
        std::copy_n(c.shadows.begin() + static_cast<std::ptrdiff_t>(last * kShadowFloats), kShadowFloats,
                    c.shadows.begin() + static_cast<std::ptrdiff_t>(slot.shadowAt) * kShadowFloats);
        c.shadowOwners[slot.shadowAt] = c.shadowOwners[last];
        slots_[c.shadowOwners[slot.shadowAt]].shadowAt = slot.shadowAt;
    }
    c.shadowOwners.pop_back();
    c.shadows.resize(last * kShadowFloats);
    slot.shadowAt = kNone;
}

void InstanceChunks::RemoveInstance(Slot& slot) {
    if (slot.chunk == kNone) return;
    // Has to run while slot.chunk still names the chunk, since that is where RemoveShadow looks.
    RemoveShadow(slot);
    InstanceChunk& c = *chunks_[slot.chunk];
    size_t last = c.owners.size() - 1;
    float* d = c.data.data() + static_cast<size_t>(slot.at) * kInstanceFloats;
    if (d[kAlpha] < 0.999f) --c.transparent;
    // The last instance moves into the gap and its slot is told. Removing number 1 of five copies
    // number 4 over it, sets that slot's at to 1 and leaves four.
    if (slot.at != last) {
        std::copy_n(c.data.data() + last * kInstanceFloats, kInstanceFloats, d);
        std::copy_n(c.spheres.data() + last * kSphereFloats, kSphereFloats,
                    c.spheres.data() + static_cast<size_t>(slot.at) * kSphereFloats);
        c.owners[slot.at] = c.owners[last];
        slots_[c.owners[slot.at]].at = slot.at;
        Touch(slot.chunk, slot.at);
    }
    c.owners.pop_back();
    c.data.resize(last * kInstanceFloats);
    c.spheres.resize(last * kSphereFloats);
    // Needed even when the last instance goes and nothing is moved, as the bounds and version
    // change all the same.
    MarkStale(slot.chunk);
    slot.chunk = kNone;
    --live_;
}

// The sphere is centred on the box round the instances' centres, with the largest instance radius
// added. Centres (0, 0, 0) and (6, 0, 8) with radii 1 and 2 give half the diagonal, 5, plus 2 = 7.
void InstanceChunks::FitBounds(uint32_t chunk) {
    InstanceChunk& c = *chunks_[chunk];
    c.boundsStale = false;
    ChunkBounds& b = bounds_[chunk];
    b.empty = c.owners.empty();
    b.shadows = !c.shadows.empty();
    if (c.owners.empty()) {
        c.radius = c.reach = b.radius = 0;
        return;
    }
    engine::Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    float reach = 0;
    for (size_t i = 0; i < c.owners.size(); ++i) {
        const float* s = c.spheres.data() + i * kSphereFloats;
        lo = {std::min(lo.x, s[0]), std::min(lo.y, s[1]), std::min(lo.z, s[2])};
        hi = {std::max(hi.x, s[0]), std::max(hi.y, s[1]), std::max(hi.z, s[2])};
        reach = std::max(reach, s[3]);
    }
    c.centre = b.centre = (lo + hi) * 0.5f;
    c.radius = b.radius = (hi - lo).magnitude() * 0.5f + reach;
    c.reach = reach;

    // ChunksNear widens the footprint by kTileChunkRadius only, so a chunk larger than that could
    // be missed through its tile and goes on the wide_ list instead.
    bool wide = c.radius > kTileChunkRadius;
    if (wide != isWide_[chunk]) {
        isWide_[chunk] = wide;
        if (wide)
            wide_.push_back(chunk);
        else
            wide_.erase(std::find(wide_.begin(), wide_.end(), chunk));
    }
    if (!wide) {
        // The range of centre heights only grows until Clear, so it can be larger than the present
        // chunks need.
        if (centreLow_ > centreHigh_) centreLow_ = centreHigh_ = c.centre.y;
        centreLow_ = std::min(centreLow_, c.centre.y);
        centreHigh_ = std::max(centreHigh_, c.centre.y);
    }
}

}  // namespace hayride::render

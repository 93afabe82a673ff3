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
    return 0.87f * std::max({len(0), len(1), len(2)});
}

constexpr int kAlpha = 19;  // the colour's alpha within an instance

// A canvas subtree holds only UI, which the UI pass draws.
bool HoldsCanvas(const engine::GameObject& go) {
    for (const auto& c : go.components())
        if (const engine::Component& o = *c; o.enabled() && typeid(o) == typeid(engine::Canvas)) return true;
    return false;
}

}  // namespace

size_t InstanceChunks::KeyHash::operator()(const Key& k) const {
    size_t h = static_cast<size_t>(k.mesh) * 0x9e3779b97f4a7c15ull;
    h ^= static_cast<size_t>(static_cast<uint32_t>(k.cx)) * 0xc2b2ae3d27d4eb4full + (h << 6) + (h >> 2);
    h ^= static_cast<size_t>(static_cast<uint32_t>(k.cz)) * 0x165667b19e3779f9ull + (h << 6) + (h >> 2);
    h ^= (static_cast<size_t>(k.texture) << 1 | (k.unlit ? 1 : 0)) + (h << 6) + (h >> 2);
    return h;
}

void InstanceChunks::Clear() {
    for (auto& c : chunks_) {
        c->data.clear();
        c->owners.clear();
        c->shadows.clear();
        c->shadowOwners.clear();
        c->transparent = 0;
        c->dirtyBegin = c->dirtyEnd = 0;
        c->boundsStale = true;
    }
    slots_.clear();
    freeSlots_.clear();
    std::fill(slotOf_.begin(), slotOf_.end(), 0u);
    live_ = 0;
}

size_t InstanceChunks::Refresh(engine::Scene& scene) {
    read_ = 0;
    const engine::Matrix4x4 identity = engine::Matrix4x4::identity();
    if (scene.changesReader() != this) {
        Clear();
        scene.ClaimChanges(this);
        for (const engine::Transform* root : scene.roots()) Visit(*root, identity);
    } else {
        scene.TakeChanges(changed_, destroyed_);
        for (engine::ObjectId id : destroyed_) Remove(id);
        for (const engine::Transform* t : changed_) {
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
    for (auto& c : chunks_)
        if (c->boundsStale) FitBounds(*c);
    return read_;
}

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
        if (typeid(*c) != typeid(engine::MeshRenderer)) continue;
        const auto& r = *static_cast<const engine::MeshRenderer*>(c);
        if (r.enabled())
            Place(r, r.hasMeshPose() ? world * r.meshMatrix() : world);
        else
            Remove(c->id());
    }
    for (const engine::Transform* child : t.children()) Visit(*child, world);
}

void InstanceChunks::RemoveSubtree(const engine::Transform& t) {
    for (const auto& c : t.gameObject().components())
        if (const engine::Component& o = *c; typeid(o) == typeid(engine::MeshRenderer)) Remove(o.id());
    for (const engine::Transform* child : t.children()) RemoveSubtree(*child);
}

uint32_t InstanceChunks::ChunkFor(engine::PrimitiveMesh mesh, const engine::Material& m, engine::Vector3 at) {
    auto [tex, added] = textureIds_.try_emplace(m.texture, static_cast<uint32_t>(textureIds_.size()));
    Key key{static_cast<int>(mesh), static_cast<int>(std::floor(at.x / kChunkSize)),
            static_cast<int>(std::floor(at.z / kChunkSize)), tex->second, m.unlit};
    auto [it, inserted] = chunkOf_.try_emplace(key, static_cast<uint32_t>(chunks_.size()));
    if (inserted) {
        auto c = std::make_unique<InstanceChunk>();
        c->mesh = mesh;
        c->texture = m.texture;
        c->unlit = m.unlit;
        chunks_.push_back(std::move(c));
    }
    return it->second;
}

void InstanceChunks::Touch(InstanceChunk& c, size_t at) {
    if (c.dirtyBegin >= c.dirtyEnd) {
        c.dirtyBegin = at;
        c.dirtyEnd = at + 1;
    } else {
        c.dirtyBegin = std::min(c.dirtyBegin, at);
        c.dirtyEnd = std::max(c.dirtyEnd, at + 1);
    }
    c.boundsStale = true;
}

void InstanceChunks::Place(const engine::MeshRenderer& r, const engine::Matrix4x4& world) {
    ++read_;
    engine::ObjectId id = r.id();
    if (slotOf_.size() <= id.index) slotOf_.resize(std::max<size_t>(id.index + 1, slotOf_.size() * 2), 0u);
    uint32_t s = slotOf_[id.index];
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
    if (slots_[index].chunk != chunk && slots_[index].chunk != kNone) RemoveInstance(slots_[index]);
    Slot& slot = slots_[index];
    InstanceChunk& c = *chunks_[chunk];
    if (slot.chunk == kNone) {
        slot.chunk = chunk;
        slot.at = static_cast<uint32_t>(c.owners.size());
        c.owners.push_back(index);
        c.data.resize(c.data.size() + kInstanceFloats, 1.0f);  // alpha 1 until written
        ++live_;
    }
    float* d = c.data.data() + static_cast<size_t>(slot.at) * kInstanceFloats;
    if (d[kAlpha] < 0.999f) --c.transparent;
    std::copy(world.m.begin(), world.m.end(), d);
    const float look[12] = {m.color.r,        m.color.g,        m.color.b,         m.color.a,
                            m.textureScale.x, m.textureScale.y, m.textureOffset.x, m.textureOffset.y,
                            m.accentColor.r,  m.accentColor.g,  m.accentColor.b,   m.accentColor.a};
    std::copy(look, look + 12, d + 16);
    if (d[kAlpha] < 0.999f) ++c.transparent;
    Touch(c, slot.at);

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
    if (s == 0 || !(slots_[s - 1].renderer == renderer)) return;
    RemoveInstance(slots_[s - 1]);
    slotOf_[renderer.index] = 0;
    freeSlots_.push_back(s - 1);
}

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
    RemoveShadow(slot);
    InstanceChunk& c = *chunks_[slot.chunk];
    size_t last = c.owners.size() - 1;
    float* d = c.data.data() + static_cast<size_t>(slot.at) * kInstanceFloats;
    if (d[kAlpha] < 0.999f) --c.transparent;
    if (slot.at != last) {
        std::copy_n(c.data.data() + last * kInstanceFloats, kInstanceFloats, d);
        c.owners[slot.at] = c.owners[last];
        slots_[c.owners[slot.at]].at = slot.at;
        Touch(c, slot.at);
    }
    c.owners.pop_back();
    c.data.resize(last * kInstanceFloats);
    c.boundsStale = true;
    slot.chunk = kNone;
    --live_;
}

void InstanceChunks::FitBounds(InstanceChunk& c) {
    c.boundsStale = false;
    if (c.owners.empty()) {
        c.radius = c.reach = 0;
        return;
    }
    engine::Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    float reach = 0;
    for (size_t i = 0; i < c.owners.size(); ++i) {
        const float* m = c.data.data() + i * kInstanceFloats;
        lo = {std::min(lo.x, m[12]), std::min(lo.y, m[13]), std::min(lo.z, m[14])};
        hi = {std::max(hi.x, m[12]), std::max(hi.y, m[13]), std::max(hi.z, m[14])};
        reach = std::max(reach, InstanceRadius(m));
    }
    c.centre = (lo + hi) * 0.5f;
    c.radius = (hi - lo).magnitude() * 0.5f + reach;
    c.reach = reach;
}

}  // namespace hayride::render

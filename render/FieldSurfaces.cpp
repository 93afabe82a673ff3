#include "render/FieldSurfaces.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>

namespace hayride::render {
namespace {

// Slots across the atlas: its width is kColumns * kSurfaceTexels texels; it grows in rows of slots,
// up to kMaxRows.
constexpr int kColumns = 32;
constexpr int kMaxRows = 128;
constexpr int kMaskBytes = kSurfaceTexels * kSurfaceTexels * 4;

float Length3(const float* v) {
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

// A number in [0, 1) that follows a position on the ground and nothing else.
float Hash(float x, float z) {
    // Multiplied as unsigned, which wraps: the signed products overflow a few cells from the origin.
    auto cell = [](float v) { return static_cast<uint32_t>(static_cast<int32_t>(std::floor(v * 64))); };
    uint32_t bits = cell(x) * 73856093u ^ cell(z) * 19349663u;
    bits = (bits ^ (bits >> 13)) * 0x5bd1e995u;
    return static_cast<float>((bits ^ (bits >> 15)) & 0xffffu) / 65536.0f;
}

uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

float PaintSurfaceMask(const InstanceChunk& c, const CropLook& look, uint8_t* rgba) {
    constexpr int n = kSurfaceTexels;
    constexpr float step = kSurfaceSpan / (n - 1), ramp = 0.05f;
    const float x0 = static_cast<float>(c.tileX) * kChunkSize - kSurfaceMargin;
    const float z0 = static_cast<float>(c.tileZ) * kChunkSize - kSurfaceMargin;
    std::fill(rgba, rgba + kMaskBytes, uint8_t{0});
    const CropOutline& o = look.outline;
    float heights = 0;
    for (size_t i = 0; i < c.count(); ++i) {
        const float* d = c.data.data() + i * kInstanceFloats;
        const float x = d[12], z = d[14];
        const float width = Length3(d), up = Length3(d + 4);
        heights += d[13] + up * o.earCentre;
        const float ear = width * o.earHalfWidth;
        // Past the cover, texels no crop covers take the colour too: the filtered colour at the
        // cover's edge is then the crop's, not darkened by the empty texels' black.
        const float reach = std::max(kSurfaceReach, ear * 1.2f), core = o.core * ear;
        const float lift = 0.94f + 0.12f * Hash(x, z);
        const float outer = reach + ramp + step;
        const int i0 = std::max(0, static_cast<int>(std::ceil((x - outer - x0) / step)));
        const int i1 = std::min(n - 1, static_cast<int>(std::floor((x + outer - x0) / step)));
        const int j0 = std::max(0, static_cast<int>(std::ceil((z - outer - z0) / step)));
        const int j1 = std::min(n - 1, static_cast<int>(std::floor((z + outer - z0) / step)));
        // By squared distances alone: near the cover's edge, where it matters, reach - r is
        // (reach^2 - r^2) / (2 reach) to within a hundredth of the ramp.
        const float outer2 = outer * outer, reach2 = reach * reach, core2 = core * core;
        const float coverScale = 1 / (4 * reach * ramp), tScale = 1 / reach2;
        for (int j = j0; j <= j1; ++j) {
            const float dz = z0 + static_cast<float>(j) * step - z;
            uint8_t* row = rgba + static_cast<size_t>(j) * n * 4;
            for (int k = i0; k <= i1; ++k) {
                const float dx = x0 + static_cast<float>(k) * step - x, r2 = dx * dx + dz * dz;
                if (r2 >= outer2) continue;
                uint8_t* texel = row + static_cast<size_t>(k) * 4;
                const uint8_t cover = Byte(0.5f + (reach2 - r2) * coverScale);
                if (cover < texel[3] ||
                    (cover == texel[3] && (cover > 0 || texel[0] || texel[1] || texel[2])))
                    continue;
                // The ear's colour toward the accent's (the stalks the cards show between the ears)
                // and darker toward the edge, no further than halfway to a neighbour (where tiles
                // meet, a crop's rim shows in place of its neighbour's); each crop a little lighter or
                // darker than the next, as the cards' ears are.
                const float t2 = std::min(r2 * tScale, 0.75f * 0.75f), accent = r2 < core2 ? 1 : 0.9f * t2;
                const float shade = (0.9f - 0.3f * t2) * lift;
                for (int k3 = 0; k3 < 3; ++k3)
                    texel[k3] = Byte((d[16 + k3] + (d[24 + k3] - d[16 + k3]) * accent) * shade);
                texel[3] = cover;
            }
        }
    }
    return c.count() ? heights / static_cast<float>(c.count()) : 0.0f;
}

FieldSurfaces::~FieldSurfaces() {
    if (texture_) glDeleteTextures(1, &texture_);
}

void FieldSurfaces::Create() {
    glGenTextures(1, &texture_);
    Grow(8);
}

void FieldSurfaces::Grow(int rows) {
    rows_ = rows;
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kColumns * kSurfaceTexels, rows_ * kSurfaceTexels, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    for (int slot = 0; slot < used_; ++slot) Upload(slot);
}

void FieldSurfaces::Upload(int slot) const {
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, (slot % kColumns) * kSurfaceTexels, (slot / kColumns) * kSurfaceTexels,
                    kSurfaceTexels, kSurfaceTexels, GL_RGBA, GL_UNSIGNED_BYTE,
                    masks_.data() + static_cast<size_t>(slot) * kMaskBytes);
}

bool FieldSurfaces::Paint(InstanceChunk& c, const CropLook& look) {
    if (c.surfaceSlot < 0) {
        if (!free_.empty()) {
            c.surfaceSlot = free_.back();
            free_.pop_back();
        } else {
            if (used_ == kColumns * kMaxRows) return false;
            if (used_ == kColumns * rows_) Grow(rows_ * 2);
            c.surfaceSlot = used_++;
            masks_.resize(static_cast<size_t>(used_) * kMaskBytes);
        }
        c.surfaceVersion = c.version - 1;
    }
    if (c.surfaceVersion != c.version) {
        c.surfaceVersion = c.version;
        c.surfaceHeight =
            PaintSurfaceMask(c, look, masks_.data() + static_cast<size_t>(c.surfaceSlot) * kMaskBytes);
        Upload(c.surfaceSlot);
        ++painted_;
    }
    return true;
}

void FieldSurfaces::PaintAll(InstanceChunks& chunks) {
    if (!texture_) return;
    auto needed = [](const InstanceChunk& c) {
        return c.count() > 0 && !c.transparent && FindCropLook(c.mesh) != nullptr;
    };
    // The slots taken once every tile has one: the free ones first, then new ones.
    int fresh = 0;
    for (const auto& c : chunks.chunks()) fresh += needed(*c) && c->surfaceSlot < 0 ? 1 : 0;
    const int slots = used_ + std::max(0, fresh - static_cast<int>(free_.size()));
    int rows = rows_;
    while (rows < kMaxRows && slots > kColumns * rows) rows *= 2;
    if (rows != rows_) Grow(std::min(rows, kMaxRows));
    for (const auto& c : chunks.chunks())
        if (needed(*c) && !Paint(*c, *FindCropLook(c->mesh))) return;
}

bool FieldSurfaces::Add(InstanceChunk& c, std::vector<float>& out) {
    const CropLook* look = FindCropLook(c.mesh);
    if (!look || !texture_ || !Paint(c, *look)) return false;
    // The plane mesh (a unit square in x and z) stretched over the mask's span; its texture coordinates
    // from the first texel's centre to the last's within the slot.
    const float w = static_cast<float>(kColumns * kSurfaceTexels),
                h = static_cast<float>(rows_ * kSurfaceTexels);
    const float sx = static_cast<float>((c.surfaceSlot % kColumns) * kSurfaceTexels);
    const float sy = static_cast<float>((c.surfaceSlot / kColumns) * kSurfaceTexels);
    const float x = (static_cast<float>(c.tileX) + 0.5f) * kChunkSize,
                z = (static_cast<float>(c.tileZ) + 0.5f) * kChunkSize;
    const float instance[kInstanceFloats] = {kSurfaceSpan,
                                             0,
                                             0,
                                             0,
                                             0,
                                             1,
                                             0,
                                             0,
                                             0,
                                             0,
                                             kSurfaceSpan,
                                             0,
                                             x,
                                             c.surfaceHeight,
                                             z,
                                             1,
                                             1,
                                             1,
                                             1,
                                             1,
                                             (kSurfaceTexels - 1) / w,
                                             (kSurfaceTexels - 1) / h,
                                             (sx + 0.5f) / w,
                                             (sy + 0.5f) / h,
                                             1,
                                             1,
                                             1,
                                             1};
    out.insert(out.end(), instance, instance + kInstanceFloats);
    return true;
}

void FieldSurfaces::Release(InstanceChunk& c) {
    if (c.surfaceSlot < 0) return;
    free_.push_back(c.surfaceSlot);
    c.surfaceSlot = -1;
}

}  // namespace hayride::render

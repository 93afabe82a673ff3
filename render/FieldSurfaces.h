#pragma once
// The farthest form of a tile of crops: one low surface over the tile at the height of the crops' ears,
// showing the patch of ground each standing crop covers from a mask (colour and cover per texel)
// painted from the tile's instances, so that a cut crop leaves its patch bare and the cut path shows.
// The masks share one atlas texture; a tile's mask is painted again when its instances have changed
// (a harvest removes them), and the surfaces of every tile are drawn as one batch of instances.

#include <cstdint>
#include <utility>
#include <vector>

#include "render/CropLooks.h"
#include "render/InstanceChunks.h"

namespace hayride::render {

// A mask's side in texels. The mask spans the tile and kSurfaceMargin metres round it, where its own
// crops' cover reaches past its edge (the neighbours' surfaces overlap there), so that no seam shows
// between the tiles; its first and last texels lie on the span's edges.
constexpr int kSurfaceTexels = 32;
// How far from its stalk a standing crop covers the ground in its far surface, metres: on the fields'
// spacing of 0.45 m, small gaps are left between four crops, as between rows of crops seen from afar.
constexpr float kSurfaceReach = 0.3f;
constexpr float kSurfaceMargin = kSurfaceReach + 0.1f;
constexpr float kSurfaceSpan = kChunkSize + 2 * kSurfaceMargin;

// Paints the mask of chunk c (of crop look look) into rgba (kSurfaceTexels squared texels of four bytes,
// x across a row, rows along z): each texel takes the colour of the nearest crop whose reach it lies
// in, shaded darker toward its edge, and an alpha that is one half at the reach and ramps to 0 and 1
// within a tenth of a metre of it (a surface shows where the filtered alpha is at least one half).
// Returns the surface's height: the crops' mean ear height (0 for no crops).
float PaintSurfaceMask(const InstanceChunk& c, const CropLook& look, uint8_t* rgba);

// The atlas of masks (GL, needs the context current).
class FieldSurfaces {
public:
    FieldSurfaces() = default;
    FieldSurfaces(const FieldSurfaces&) = delete;
    FieldSurfaces& operator=(const FieldSurfaces&) = delete;
    ~FieldSurfaces();

    void Create();
    // The texture to bind (GL_TEXTURE_2D).
    unsigned texture() const { return texture_; }
    // Brings c's mask up to date (a slot taken on first use, painted again when c has changed) and
    // appends its surface's instance (kInstanceFloats, for the plane mesh) to out. False when c is no
    // crop look or the atlas is full: draw it another way.
    bool Add(InstanceChunk& c, std::vector<float>& out);
    // Brings the mask of every tile of crops in chunks up to date, as Add would (the atlas grown once
    // for them all): at a scene's load, so that its frames paint only the tiles harvested since.
    void PaintAll(InstanceChunks& chunks);
    // Masks painted since the last call.
    size_t TakePainted() { return std::exchange(painted_, 0); }
    // Gives up c's slot (its scene is gone).
    void Release(InstanceChunk& c);

private:
    // Whether c's mask is up to date (painted now if not).
    bool Paint(InstanceChunk& c, const CropLook& look);
    void Grow(int rows);
    void Upload(int slot) const;

    unsigned texture_ = 0;
    int rows_ = 0;                // slot rows the texture holds
    std::vector<uint8_t> masks_;  // every slot's mask, kept to fill a grown texture
    std::vector<int> free_;       // slots given up
    int used_ = 0;                // slots ever taken
    size_t painted_ = 0;
};

}  // namespace hayride::render

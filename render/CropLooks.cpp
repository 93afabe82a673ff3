#include "render/CropLooks.h"

namespace hayride::render {
namespace {

using engine::PrimitiveMesh;

// The outlines match the lathe profiles of render/PrimitiveMeshes.cpp; the lift (about 0.6 of the
// half width) is what makes the cards cover what the round forms cover from the game's camera.
const CropLook kLooks[] = {
    // An ear, 0.3 high around y 0.33, on a stalk 0.4 wide up to y 0.3.
    {PrimitiveMesh::Crop,
     PrimitiveMesh::CropFar,
     {0.33f, 0.15f, 0.5f, 0.3f, 0.2f, -0.6f, 0.3f},
     {{-0.5f, 0.2f}, {0.0f, 0.5f}, {0.5f, 0.5f}}},
    // A flat head around y 0.42 whose dark heart is half its width, on a thin stalk.
    {PrimitiveMesh::CropDisc,
     PrimitiveMesh::CropDiscFar,
     {0.42f, 0.07f, 0.5f, 0.3f, 0.07f, -0.6f, 0.38f, 0.48f, 0.8f},
     {{-0.5f, 0.1f}, {0.0f, 0.5f}, {0.5f, 0.5f}}},
    // A squat round fruit on the ground under a short stem.
    {PrimitiveMesh::CropGourd,
     PrimitiveMesh::CropGourdFar,
     {-0.02f, 0.46f, 0.5f, 0.12f, 0.07f, 0.1f, 0.5f, 0.0f, 0.35f},
     {{-0.5f, 0.5f}, {0.5f, 0.5f}}},
};

}  // namespace

const CropLook* FindCropLook(engine::PrimitiveMesh mesh) {
    for (const CropLook& look : kLooks)
        if (look.nearForm == mesh || look.farForm == mesh) return &look;
    return nullptr;
}

bool IsCropCard(engine::PrimitiveMesh mesh) {
    const CropLook* look = FindCropLook(mesh);
    return look && look->farForm == mesh;
}

}  // namespace hayride::render

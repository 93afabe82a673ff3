#pragma once
// The crop looks the renderer draws in two forms: near, a lathe mesh (render/PrimitiveMeshes.cpp); far,
// a card that faces the camera, cut in its fragment shader to the near form's outline as that outline
// is given here (render/Shaders.cpp's crop card). A look is data: its card's rows and outline, so every
// distant look costs the same few triangles and one shader.

#include <vector>

#include "engine/anim/MeshRenderer.h"

namespace hayride::render {

// A crop's outline in the card's units (the unit box's x and y, the bottom at -0.5): an ellipse in the
// main colour (the ear, head or fruit), whose half height grows by lift for every unit of the view's
// slope (render/Shaders.cpp's vTop: seen from above, a round section shows more), and a bar in the
// accent colour (stalk or stem) from bottom to top. The ellipse's heart, out to core of its radius, is
// drawn in the accent colour too (0: none). flat turns the ellipse's light from a round ear's (0) to a
// level disc's, facing the sky (1).
struct CropOutline {
    float earCentre, earHalfHeight, earHalfWidth, lift;
    float stalkHalfWidth, stalkBottom, stalkTop;
    float core = 0;
    float flat = 0;
};

// The card's shape: rows of (y, half width) from the bottom up; the last row is the top, which the
// card's shader raises to the outline's top for the view (rows below it lie at or under y = 0.25).
struct CropCardRow {
    float y, halfWidth;
};

struct CropLook {
    engine::PrimitiveMesh nearForm, farForm;
    CropOutline outline;
    std::vector<CropCardRow> rows;
};

// The look whose near or far form mesh is; nullptr for a mesh that is no crop.
const CropLook* FindCropLook(engine::PrimitiveMesh mesh);
// Whether mesh is a crop's far form (drawn with the card shader).
bool IsCropCard(engine::PrimitiveMesh mesh);

}  // namespace hayride::render

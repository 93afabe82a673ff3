#pragma once
// Pictures that Image sprites name by a small design language instead of an image file, drawn as a
// few flat layers over the image's rectangle:
//   "flag:h:#C1,#C2,#C3"        horizontal stripes, top to bottom (two or more colours)
//   "flag:v:#C1,#C2,#C3"        vertical stripes, left to right
//   "flag:cross:#FIELD,#CROSS"  an off-centre cross towards the hoist
//   "flag:plus:#FIELD,#CROSS"   a centred cross
//   "flag:saltire:#FIELD,#X"    a diagonal cross, corner to corner
//   "look:#BODY,#TRIM"          a side view of the harvesting vehicle in the look's colours
// The image's colour tints every layer.

#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"

namespace hayride::render {

struct SpriteLayer {
    enum class Shape { Quad, Disc } shape = Shape::Quad;
    engine::Vector2 corners[4];  // unit square of the image: bottom-left, top-left, top-right, bottom-right
    engine::Color color;
};

// Whether a sprite name is one of the designs above (its layers may still be empty when it is malformed).
bool IsPaintedSprite(std::string_view sprite);
// The layers of a design, back to front; nullopt for a name that is not a well-formed design.
std::optional<std::vector<SpriteLayer>> PaintSprite(std::string_view sprite);

}  // namespace hayride::render

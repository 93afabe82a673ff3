#pragma once
// The textures the renderer knows by name, painted in code (no image files): "sea" (water that tiles
// and scrolls), "grass", "soil", "wood" and "hay". Materials name them in engine::Material::texture.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace hayride::render {

struct TextureImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows bottom-up, 4 bytes a pixel; tiles seamlessly
};

// The image of a known texture name; nullopt for an unknown name (drawn as plain colour).
std::optional<TextureImage> PaintTexture(std::string_view name);

// Names of every texture PaintTexture knows.
std::vector<std::string_view> KnownTextureNames();

}  // namespace hayride::render

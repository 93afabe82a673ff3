/*
 * Reads and writes the main texture's offset by property name; other names read as a default
 * Vector2.
 */
#include "engine/anim/Material.h"

namespace engine {

void Material::SetTextureOffset(std::string_view property, Vector2 offset) {
    if (property == kMainTexture) textureOffset = offset;
}

Vector2 Material::GetTextureOffset(std::string_view property) const {
    return property == kMainTexture ? textureOffset : Vector2{};
}

}  // namespace engine

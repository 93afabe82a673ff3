#pragma once
// The look of a surface as data for the renderer: a colour and an optional texture whose offset and
// scale may be changed at run time (a scrolling sea). Each mesh renderer owns its own instance.

#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"

namespace engine {

struct Material {
    // The texture property every material has; the only one this renderer knows.
    static constexpr std::string_view kMainTexture = "_MainTex";

    Color color = Color::white();
    Color accentColor = Color::white();  // the second part of a two-part shape (a crop's stalk)
    std::string texture;                 // a texture name known to the renderer; empty for plain colour
    Vector2 textureScale{1, 1};
    Vector2 textureOffset{0, 0};
    bool unlit = false;

    // Offsets of a named texture property; names other than kMainTexture are ignored.
    void SetTextureOffset(std::string_view property, Vector2 offset);
    Vector2 GetTextureOffset(std::string_view property) const;
};

}  // namespace engine

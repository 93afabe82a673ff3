#pragma once
// A label that hangs at a point of the 3D world (a sign over a building): drawn in the game's font,
// always facing the screen, sized in world units so that it shrinks with distance. Drawn under every
// canvas; data for the renderer.

#include <string>

#include "engine/core/Color.h"
#include "engine/scene/Component.h"

namespace engine {

class WorldText : public Component {
public:
    ENGINE_COMPONENT_TYPE(WorldText, Component);
    std::string text;
    float fontSize = 1.0f;  // world units: the height of one line
    Color color = Color::white();
    bool bold = true;
};

}  // namespace engine

#pragma once
// Clips the graphics of its object's descendants to its own rectangle on screen (a scroll view's
// viewport). Rectangles are taken as axis-aligned on screen. Data for the renderer.

#include "engine/scene/Component.h"

namespace engine {

class RectMask : public Component {
public:
    ENGINE_COMPONENT_TYPE(RectMask, Component);
};

}  // namespace engine

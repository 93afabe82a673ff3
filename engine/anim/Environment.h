#pragma once
// The light and air of a scene for the renderer: the sun (the direction toward it, its colour), the
// ambient light from the sky above and the ground below, the sky's colour (the clear colour, which
// the fog fades to, in place of the main camera's background) and the distances over which the fog
// thickens. The first active one of the loaded scenes is used; a scene without one is lit as the
// defaults below (a clear midday).

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

class Environment : public Component {
public:
    ENGINE_COMPONENT_TYPE(Environment, Component);
    Vector3 sunDirection{-0.45f, 1.0f, 0.3f};  // toward the sun, world space; need not be unit length
    Color sunColor{0.55f, 0.534f, 0.495f,
                   1};  // the light a surface facing the sun gets on top of the ambient
    Color skyAmbient{0.484f, 0.521f, 0.589f, 1};    // the ambient light on a surface facing up
    Color groundAmbient{0.384f, 0.36f, 0.322f, 1};  // the ambient light on a surface facing down
    Color skyColor{0.55f, 0.78f, 0.95f, 1};
    float fogStart = 49.0f;  // metres from the camera where the fog begins
    float fogEnd =
        140.0f;  // where it hides everything (also the draw distance, within the camera's far plane)
};

}  // namespace engine

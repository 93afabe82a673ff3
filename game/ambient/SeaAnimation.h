#pragma once
// Scrolls the sea's texture diagonally: one full texture width (and height) every `speed` seconds.
// The offsets wrap into [0, 1) so that hours of play lose no precision (the texture repeats); a
// speed of 0 keeps the sea still.

#include "engine/scene/Component.h"

namespace engine {
struct Material;
}

namespace hayride {

class SeaAnimation : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(SeaAnimation, engine::Component);
    float speed = 0;  // seconds per texture width; 0 keeps the sea still

    // Takes the material of the mesh renderer on this object.
    void Start() override;
    void Update() override;

    float x() const { return x_; }
    float y() const { return y_; }

private:
    void SeaFunction();

    engine::Material* mat_ = nullptr;
    float x_ = 0, y_ = 0;
};

}  // namespace hayride

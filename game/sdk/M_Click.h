#pragma once
// Sets up the publisher's analytics SDK when its object wakes.

#include "engine/scene/Component.h"

namespace hayride {

class M_Click : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(M_Click, engine::Component);
    void Awake() override;
};

}  // namespace hayride

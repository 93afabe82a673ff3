#pragma once
// Marks a pop-up's backdrop: while the object's own graphic catches touches (active, enabled, a
// raycast target), every touch over it lands on it or on its descendants (the panel), whatever the
// canvas order of the graphics around it, so no control outside the pop-up acts through it. Read by
// the EventSystem's ray casts.

#include "engine/scene/Component.h"

namespace engine {

class Backdrop : public Component {
public:
    ENGINE_COMPONENT_TYPE(Backdrop, Component);
};

}  // namespace engine

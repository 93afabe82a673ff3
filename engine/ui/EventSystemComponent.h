#pragma once
// The scene object that stands for a UI event system ("EventSystem" in scene data). Routing runs in
// the world's EventSystem whether or not one is live; scenes keep one so that code can ask whether an
// event system is present (EventSystemComponent::current) and bring a reserved one in when none is.

#include "engine/scene/Component.h"

namespace engine {

class EventSystemComponent : public Component {
public:
    ENGINE_COMPONENT_TYPE(EventSystemComponent, Component);
    // The first live (active and enabled) event system component of world, or nullptr.
    static EventSystemComponent* current(const World& world);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine

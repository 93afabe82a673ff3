/*
 * Keeps each enabled component listed in its world's EventSystem and looks up the current one
 * there, giving nullptr when the world has no such system.
 */
#include "engine/ui/EventSystemComponent.h"

#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"

namespace engine {

EventSystemComponent* EventSystemComponent::current(const World& world) {
    auto* es = world.findSystem<EventSystem>();
    return es ? es->current() : nullptr;
}

void EventSystemComponent::OnEnable() {
    world().system<EventSystem>().Register(*this);
}

void EventSystemComponent::OnDisable() {
    if (auto* es = world().findSystem<EventSystem>()) es->Unregister(*this);
}

}  // namespace engine

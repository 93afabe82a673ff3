#pragma once
// Routes pointer input to the UI: at the input step of every frame it drains its PointerInput queue,
// ray-casts each event's position against the live raycast-target graphics and delivers the handler
// calls of EventHandlers.h. One per World (world.system<EventSystem>()).
//
// Sections: routing rules; ray casts; registration (called by Graphic and EventSystemComponent).
//
// Routing, per pointer id:
//   down   the topmost graphic under the point is the press hit. The nearest object from it upward
//          with a down handler gets OnPointerDown and becomes pointerPress (failing that, the nearest
//          click handler becomes pointerPress without a call). The nearest drag handler becomes
//          pointerDrag and gets OnInitializePotentialDrag.
//   move   once the pointer has moved past pixelDragThreshold from the press (or at once without the
//          threshold), pointerDrag gets OnBeginDrag, then OnDrag on every move. A drag that starts on
//          an object other than pointerPress releases the press (OnPointerUp) and cancels its click.
//   up     pointerPress gets OnPointerUp; if the nearest click handler above the graphic now under the
//          point is pointerPress, it gets OnPointerClick; a begun drag gets OnEndDrag.
//   cancel as up, without the click.
// Handlers must be active and enabled at the moment of each call; others are skipped. Moves of a
// pointer that is not pressed are ignored (no hover).

#include <map>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/scene/Event.h"
#include "engine/scene/Object.h"
#include "engine/scene/WorldSystem.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerInput.h"

namespace engine {

class Graphic;
class EventSystemComponent;
class World;

class EventSystem : public WorldSystem {
public:
    explicit EventSystem(World& world) : world_(world) {}

    // The queue the platform fills.
    PointerInput& input() { return input_; }
    // Every raw pointer event, as it is drained and before the UI routes it (for presses on the 3D
    // world, which the UI does not see).
    Event<const PointerEvent&> onPointer;
    // Pixels a press must travel before a drag begins.
    float pixelDragThreshold = 10.0f;

    void ProcessInput() override;

    // The topmost raycast target under a screen point: highest canvas sorting order first, then later
    // in hierarchy order (later siblings and children draw over earlier ones). Under a live Backdrop
    // only the graphics of its own subtree count. nullptr over nothing.
    Graphic* Raycast(Vector2 screenPoint) const;
    // Every raycast target under the point, topmost first.
    std::vector<Graphic*> RaycastAll(Vector2 screenPoint) const;

    // The record of a pressed pointer, nullptr when that pointer is up.
    const PointerEventData* pressedPointer(int pointerId) const;

    // The first live event system component, nullptr when none.
    EventSystemComponent* current() const;

    // Live graphics and event system components (non-owning; kept from OnEnable to OnDisable).
    void Register(Graphic& g);
    void Unregister(Graphic& g);
    void Register(EventSystemComponent& c);
    void Unregister(EventSystemComponent& c);

private:
    void Press(int pointerId, Vector2 position);
    void Move(int pointerId, Vector2 position);
    void Release(int pointerId, Vector2 position, bool cancelled);
    GameObject* RaycastObject(Vector2 screenPoint) const;

    World& world_;
    PointerInput input_;
    std::map<int, PointerEventData> pointers_;
    std::vector<Handle<Graphic>> graphics_;
    std::vector<Handle<EventSystemComponent>> components_;
};

}  // namespace engine

#pragma once
// What a UI handler learns about the pointer that calls it. One record per pressed pointer lives in the
// EventSystem from the press to the release; handlers get it by reference for the length of the call.

#include "engine/core/Vector2.h"
#include "engine/scene/GameObject.h"

namespace engine {

struct PointerEventData {
    int pointerId = 0;
    Vector2 position;       // screen pixels, origin bottom-left
    Vector2 delta;          // movement since the previous event of this pointer, pixels
    Vector2 pressPosition;  // where the press began

    Handle<GameObject> currentRaycast;  // the topmost raycast target under position (empty over nothing)
    Handle<GameObject> pressRaycast;    // the topmost raycast target under the press
    Handle<GameObject> pointerPress;    // the object that took the press (or would take the click)
    Handle<GameObject> pointerDrag;     // the object that takes the drag

    bool dragging = false;          // a drag has begun
    bool eligibleForClick = false;  // still a candidate for a click on release
    bool useDragThreshold = true;   // a drag begins only past the event system's pixel threshold
};

}  // namespace engine

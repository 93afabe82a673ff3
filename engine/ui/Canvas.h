#pragma once
// A screen-space overlay canvas: the root of a UI tree drawn over the 3D view. Its RectTransform covers
// the screen; canvas units map to pixels by one scale factor (from a CanvasScaler on the same object,
// else 1). Canvases with a higher sortingOrder draw, and take touches, on top.

#include "engine/scene/Component.h"

namespace engine {

class RectTransform;

class Canvas : public Component {
public:
    ENGINE_COMPONENT_TYPE(Canvas, Component);
    int sortingOrder = 0;          // draw and touch order among canvases; higher is on top
    bool overrideSorting = false;  // a nested canvas uses its own sortingOrder instead of its root's

    // Pixels per canvas unit, taken from the root canvas's scaler.
    float scaleFactor() const;
    // The outermost canvas above (or this).
    Canvas* rootCanvas() const;
    bool isRootCanvas() const { return rootCanvas() == this; }
    // The sortingOrder that ranks this canvas's graphics: its own when root or overriding, else its
    // parent canvas's.
    int effectiveSortingOrder() const;
    // The object's transform as a RectTransform (nullptr if the object was made without one).
    RectTransform* rectTransform() const;
};

}  // namespace engine

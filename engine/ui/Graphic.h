#pragma once
// The base of everything a canvas draws (images, text): a tint colour and whether it catches touches.
// While active and enabled it is known to its world's EventSystem, which ray-casts the graphics whose
// raycastTarget is set. The pixels are the renderer's; this is data.

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/scene/Component.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    ENGINE_COMPONENT_TYPE(Graphic, Component);
    Color color = Color::white();  // tint, alpha included
    bool raycastTarget = true;     // catches touches over its rectangle

    // The object's transform as a RectTransform; nullptr on an object made with a plain Transform.
    RectTransform* rectTransform() const;
    // The nearest canvas above; a graphic outside any canvas is neither drawn nor hit.
    Canvas* canvas() const;
    // Whether a screen point (pixels, origin bottom-left) lands on this graphic.
    virtual bool HitTest(Vector2 screenPoint) const;
    // color.a times the alpha of the canvas groups above.
    float EffectiveAlpha() const;

    // Subclasses that override these must call them.
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine

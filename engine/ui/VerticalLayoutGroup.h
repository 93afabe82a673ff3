#pragma once
// Lays out the active children of its rectangle top to bottom in child order: each child spans the
// width (less the padding) and keeps its own height; the rectangle's height grows to hold them all.
// Runs every LateUpdate, or at once through Layout / LayoutAll (after children moved this frame).

#include "engine/scene/Component.h"

namespace engine {

class RectTransform;

class VerticalLayoutGroup : public Component {
public:
    ENGINE_COMPONENT_TYPE(VerticalLayoutGroup, Component);
    float spacing = 0;  // canvas units between children
    float paddingTop = 0, paddingBottom = 0, paddingLeft = 0, paddingRight = 0;
    bool fitHeight = true;  // set the own height to the children's total

    void LateUpdate() override;
    // Places the children now.
    void Layout();
    // Lays out every active group of the world, parents before children.
    static void LayoutAll(World& world);
};

}  // namespace engine

#pragma once
// A vertical scroll view: a viewport rectangle (which clips what it holds when it carries a RectMask)
// and a content rectangle inside it, moved up and down by dragging. The content's anchored y is the
// scroll: 0 shows its top; dragging keeps it between 0 and the content's overhang.

#include "engine/scene/Component.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class RectTransform;

class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    ENGINE_COMPONENT_TYPE(ScrollRect, Component);
    Handle<RectTransform> content;
    Handle<RectTransform> viewport;  // this object's rectangle when unset

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

    // How far the content reaches below the viewport's bottom when scrolled to its top (canvas units).
    float overhang() const;
};

}  // namespace engine

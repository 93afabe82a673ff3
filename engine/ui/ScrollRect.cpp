/*
 * Turns drag movement into a clamped vertical offset of the content, reading both rectangles
 * afresh on each drag so that size changes take effect at once.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float ScrollRect::overhang() const {
    RectTransform* c = content.get();
    RectTransform* v = viewport.get() ? viewport.get() : ComponentCast<RectTransform>(&transform());
    if (!c || !v) return 0;
    // Content shorter than the viewport yields 0, which pins the scroll and keeps the clamp's
    // bounds in order.
    return std::max(0.0f, c->rect().height - v->rect().height);
}

void ScrollRect::OnBeginDrag(PointerEventData&) {}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    RectTransform* c = content.get();
    if (!c) return;
    Canvas* canvas = c->canvas();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    Vector2 at = c->anchoredPosition();
    // Pixels become canvas units: 30 pixels up at scale 2 adds 15, cut to 10 if the overhang is
    // 10.
    at.y = std::clamp(at.y + eventData.delta.y / (scale > 0 ? scale : 1.0f), 0.0f, overhang());
    c->setAnchoredPosition(at);
}

void ScrollRect::OnEndDrag(PointerEventData&) {}

}  // namespace engine

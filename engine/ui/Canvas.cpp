/*
 * Answers scale and sorting queries by walking up the transform hierarchy on each call, with
 * nothing cached, so a reparented canvas needs no update step.
 */
#include "engine/ui/Canvas.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
Canvas* ParentCanvas(const Canvas& c) {
    Transform* p = c.transform().parent();
    return p ? p->gameObject().GetComponentInParent<Canvas>() : nullptr;
}
}  // namespace

Canvas* Canvas::rootCanvas() const {
    const Canvas* c = this;
    while (Canvas* up = ParentCanvas(*c)) c = up;
    return const_cast<Canvas*>(c);
}

float Canvas::scaleFactor() const {
    Canvas* root = rootCanvas();
    if (auto* scaler = root->gameObject().GetComponent<CanvasScaler>(); scaler && scaler->enabled())
        return scaler->ScaleFactor();
    return 1.0f;
}

int Canvas::effectiveSortingOrder() const {
    const Canvas* c = this;
    // Stops at the first overriding canvas or at the root: with root order 0, an overriding canvas
    // of 5 below it and a plain canvas of 9 innermost, the innermost ranks as 5.
    while (!c->overrideSorting) {
        Canvas* up = ParentCanvas(*c);
        if (!up) break;
        c = up;
    }
    return c->sortingOrder;
}

RectTransform* Canvas::rectTransform() const {
    return ComponentCast<RectTransform>(&transform());
}

}  // namespace engine

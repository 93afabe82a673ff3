/*
 * Ties each drawable component to its world's EventSystem while it is enabled, and answers hit,
 * canvas and alpha queries from its RectTransform and parent objects at each call, caching
 * nothing.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return ComponentCast<RectTransform>(&transform());
}

Canvas* Graphic::canvas() const {
    return gameObject().GetComponentInParent<Canvas>();
}

bool Graphic::HitTest(Vector2 screenPoint) const {
    RectTransform* r = rectTransform();
    return r && r->ContainsScreenPoint(screenPoint);
}

float Graphic::EffectiveAlpha() const {
    return color.a * CanvasGroup::GroupAlpha(gameObject());
}

void Graphic::OnEnable() {
    world().system<EventSystem>().Register(*this);
}

void Graphic::OnDisable() {
    // The lookup may come back null, and then there is no list to leave.
    if (auto* es = world().findSystem<EventSystem>()) es->Unregister(*this);
}

}  // namespace engine

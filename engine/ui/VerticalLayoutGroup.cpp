/*
 * Stacks child rectangles by walking them once with a running offset y, which starts at the top
 * padding and grows by each height and gap. Children that are inactive or being destroyed take
 * neither height nor spacing.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void VerticalLayoutGroup::LateUpdate() {
    Layout();
}

void VerticalLayoutGroup::Layout() {
    auto* own = ComponentCast<RectTransform>(&transform());
    if (!own) return;
    float y = paddingTop;
    bool first = true;
    for (int i = 0; i < own->childCount(); ++i) {
        auto* child = ComponentCast<RectTransform>(own->GetChild(i));
        if (!child || !child->gameObject().activeSelf() || child->gameObject().isDestroying()) continue;
        if (!first) y += spacing;
        first = false;
        const float height = child->sizeDelta().y;
        child->setAnchorMin({0, 1});
        child->setAnchorMax({1, 1});
        child->setPivot({0.5f, 1});
        // With anchors at both sides, the width is relative to the parent's. Paddings of 10 left
        // and 30 right give -40, and the next line shifts the child by -10.
        child->setSizeDelta({-(paddingLeft + paddingRight), height});
        child->setAnchoredPosition({(paddingLeft - paddingRight) * 0.5f, -y});
        y += height;
    }
    if (fitHeight) own->setSizeDelta({own->sizeDelta().x, y + paddingBottom});
}

void VerticalLayoutGroup::LayoutAll(World& world) {
    // FindObjectsOfType walks in hierarchy order: a parent group sizes before its children read it.
    for (VerticalLayoutGroup* group : world.FindObjectsOfType<VerticalLayoutGroup>()) group->Layout();
}

}  // namespace engine

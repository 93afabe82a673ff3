#pragma once
// Settings shared by a UI subtree: an alpha multiplied into every graphic below, whether the controls
// below take input, and whether the graphics below catch touches. Groups nest; one with
// ignoreParentGroups stops the walk up.

#include "engine/scene/Component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
public:
    ENGINE_COMPONENT_TYPE(CanvasGroup, Component);
    float alpha = 1.0f;          // 0..1, multiplied with the groups above
    bool interactable = true;    // false disables the controls below
    bool blocksRaycasts = true;  // false lets touches pass through the graphics below
    bool ignoreParentGroups = false;

    // The combined settings of the enabled groups on go and its ancestors.
    static float GroupAlpha(const GameObject& go);
    static bool AllowsInteraction(const GameObject& go);
    static bool AllowsRaycasts(const GameObject& go);
};

}  // namespace engine

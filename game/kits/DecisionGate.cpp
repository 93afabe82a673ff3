/*
 * Sets up a gate's picture and label once on wake, and computes what the gate makes of a number.
 * GetNewValue changes nothing, so the caller must store the result and call Destroy when the gate
 * is used up. The label isn't refreshed if the amount or operation changes later.
 */
#include "game/kits/DecisionGate.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace hayride {

// Scene data has no editor to refresh the gate when a field changes: it is set from its fields on load.
void DecisionGate::Awake() {
    // An empty gateSprite leaves the image's own sprite in place.
    if (engine::Image* img = image.get(); img && !gateSprite.empty() && img->sprite != gateSprite)
        img->sprite = gateSprite;
    if (engine::WorldText* label = gateText.get())
        label->text = GetMathOperationText() + std::to_string(gateAmount);
}

float DecisionGate::GetNewValue(float currentValue) const {
    switch (mathOperation) {
        case MathOperation::Addition:
            // With an amount of 10 and a current value of 5, the three operations give 15, -5 and
            // 50.
            return static_cast<float>(gateAmount) + currentValue;
        case MathOperation::Subtraction:
            return currentValue - static_cast<float>(gateAmount);
        case MathOperation::Multiplication:
            return static_cast<float>(gateAmount) * currentValue;
    }
    return 0.0f;
}

std::string DecisionGate::GetMathOperationText() const {
    switch (mathOperation) {
        case MathOperation::Addition:
            return "+";
        case MathOperation::Subtraction:
            return "-";
        case MathOperation::Multiplication:
            return "x";
    }
    return "";
}

void DecisionGate::Destroy() {
    engine::Transform* parent = transform().parent();
    engine::Transform* grandparent = parent ? parent->parent() : nullptr;
    // The parent is among these children, so sibling gates go with it. Without a grandparent, only
    // this gate is destroyed.
    if (grandparent)
        for (engine::Transform* child : grandparent->children())
            if (&child->gameObject() != &gameObject()) world().Destroy(child->gameObject());
    world().Destroy(gameObject());
}

}  // namespace hayride

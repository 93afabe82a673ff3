#pragma once
// A runner gate that changes a running number: adds, subtracts or multiplies by gateAmount. Its label
// reads the operation and the amount (+10, -3, x2). Destroy() removes its whole group of gates.

#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/WorldText.h"

namespace hayride {

enum class MathOperation { Addition = 0, Subtraction = 1, Multiplication = 2 };

class DecisionGate : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(DecisionGate, engine::Component);
    // Components
    engine::Handle<engine::WorldText> gateText;
    engine::Handle<engine::Image> image;
    // Settings
    std::string gateSprite;
    int gateAmount = 1;  // 1 to 100
    MathOperation mathOperation = MathOperation::Addition;

    void Awake() override;
    float GetNewValue(float currentValue) const;
    // Destroys every child of the gate's grandparent (its own parent included), then the gate.
    void Destroy();
    std::string GetMathOperationText() const;
};

}  // namespace hayride

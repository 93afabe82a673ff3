/*
 * Derives the object's position from the game clock and its start position, and adds spin frame by
 * frame, so translation gathers no drift.
 */
#include "game/ambient/Oscillator.h"

#include <cmath>
#include <limits>

#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace hayride {

void Oscillator::Start() {
    startingPos_ = transform().position();
}

void Oscillator::Update() {
    if (enableTranslation) Translate();
    // moveOnce may have disabled the component: that ends the rotation too.
    if (enabled() && enableRotation) Rotate();
}

void Oscillator::Translate() {
    if (positionPeriod <= std::numeric_limits<float>::denorm_min()) return;
    const float cycles = world().clock().now() / positionPeriod;
    // Maps the sine's -1..1 to 0..1: with a period of 3, time 0 gives 0.5, 0.75 gives 1 (the far
    // end) and 2.25 gives 0.
    movementFactor_ = std::sin(cycles * 6.2831855f) * 0.5f + 0.5f;
    const engine::Vector3 position = startingPos_ + movementVector * movementFactor_;
    transform().setPosition(position);
    if (moveOnce && (position - (startingPos_ + movementVector)).sqrMagnitude() < 9.9999994e-11f)
        setEnabled(false);
}

void Oscillator::Rotate() {
    transform().Rotate(rotationVector * rotaionSpeed * world().clock().delta());
}

}  // namespace hayride

/*
 * Advances two wrapped texture offsets by the frame time, x upwards and y downwards, and writes
 * them to the material taken at start.
 */
#include "game/ambient/SeaAnimation.h"

#include <cmath>

#include "engine/anim/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace hayride {
namespace {

// Into [0, 1); a value that rounds up to 1 counts as 0.
float Wrap(float v) {
    // Subtracting the floor also wraps negatives: -0.25 becomes 0.75. A tiny negative can round to
    // exactly 1, which the next line catches.
    const float w = v - std::floor(v);
    return w >= 1.0f ? 0.0f : w;
}

}  // namespace

void SeaAnimation::Start() {
    if (auto* renderer = gameObject().GetComponent<engine::MeshRenderer>()) mat_ = &renderer->material();
}

void SeaAnimation::Update() {
    SeaFunction();
}

void SeaAnimation::SeaFunction() {
    if (speed == 0) return;
    const float step = world().clock().delta() / speed;
    x_ = Wrap(x_ + step);
    y_ = Wrap(y_ - step);
    if (mat_) mat_->SetTextureOffset(engine::Material::kMainTexture, {x_, y_});
}

}  // namespace hayride

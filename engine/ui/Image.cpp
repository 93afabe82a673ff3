/*
 * Limits an image's shown fraction to between 0 and 1.
 */
#include "engine/ui/Image.h"

#include "engine/core/Mathf.h"

namespace engine {

void Image::setFillAmount(float amount) {
    fillAmount_ = Mathf::Clamp01(amount);
}

}  // namespace engine

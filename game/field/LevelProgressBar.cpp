/*
 * Passes the progress on unchanged, and does nothing without a fill image.
 */
#include "game/field/LevelProgressBar.h"

#include "engine/ui/Image.h"

namespace hayride {

void LevelProgressBar::SetProgress(float progress) {
    if (fillImage) fillImage->setFillAmount(progress);
}

}  // namespace hayride

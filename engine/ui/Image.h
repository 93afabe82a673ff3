#pragma once
// A sprite drawn in its rectangle: which sprite (by asset name), how it fills the rectangle, and how
// much of it shows (fillAmount, for progress bars and radial timers). Data for the renderer.

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
public:
    ENGINE_COMPONENT_TYPE(Image, Graphic);
    std::string sprite;                       // sprite asset name; empty draws a plain rectangle of color
    ImageType imageType = ImageType::Simple;  // "imageType" in scene data ("type" names the component)
    FillMethod fillMethod = FillMethod::Radial360;
    // Where the fill starts: for Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; radial modes
    // 0 bottom, 1 right, 2 top, 3 left (corners for Radial90).
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    // The shown fraction for type Filled, 0..1.
    float fillAmount() const { return fillAmount_; }
    // Clamps into 0..1.
    void setFillAmount(float amount);

private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine

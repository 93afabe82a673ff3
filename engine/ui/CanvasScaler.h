#pragma once
// Scales a canvas to the screen: with ScaleWithScreenSize the reference resolution (portrait
// 1080 x 1920) is stretched to the screen, matching its width, its height, or a blend in between
// (blended on a log scale, so halving one side and doubling the other cancel out at 0.5).

#include "engine/core/Vector2.h"
#include "engine/scene/Component.h"

namespace engine {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class CanvasScaler : public Component {
public:
    ENGINE_COMPONENT_TYPE(CanvasScaler, Component);
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080.0f, 1920.0f};  // canvas units the layout is authored in
    float matchWidthOrHeight = 0.0f;                // 0 matches width, 1 matches height
    float scaleFactor = 1.0f;                       // pixels per unit in ConstantPixelSize

    // Pixels per canvas unit for the current Screen size.
    float ScaleFactor() const;
};

}  // namespace engine

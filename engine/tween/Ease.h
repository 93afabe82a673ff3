#pragma once
// Easing curves: map the linear progress of a tween, t in [0, 1], to the eased progress. Every curve
// gives exactly 0 at t <= 0 and exactly 1 at t >= 1, so a tween ends on its target value. The back
// curves overshoot with the constant 1.70158 (1.70158 * 1.525 for InOutBack).

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,  // the default of every property tween
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The eased progress of t under ease; t outside [0, 1] is clamped.
float EaseValue(Ease ease, float t);

}  // namespace engine

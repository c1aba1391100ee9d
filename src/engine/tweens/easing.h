#pragma once

#include <cstdint>

namespace Engine {

// The standard easing curves. Each maps progress 0..1 to eased progress, starting at
// exactly 0 and ending at exactly 1; Back and Elastic leave 0..1 on the way.
enum class Ease : std::uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,     // draws back below 0 first (overshoot 1.70158)
    OutBack,    // overshoots above 1, then settles
    InOutBack,  // both, with overshoot 1.70158 * 1.525
    InBounce,
    OutBounce,
    InOutBounce,
};

// Eased progress for t, which is clamped to 0..1.
float Evaluate(Ease ease, float t);

}  // namespace Engine

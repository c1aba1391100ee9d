/*
 * Turns linear progress into eased progress. Evaluate clamps its input and picks one formula per
 * curve; small helpers hold the shapes that several curves share. Most Out curves are the In curve
 * mirrored as 1 - f(1 - t), and the InOut curves join two half-size pieces that meet at 0.5.
 * Nothing here keeps state, so a result depends on the arguments alone.
 */
#include "engine/tweens/easing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Sets how deep the Back curves dip: with this value InBackCurve reaches about -0.1 near t = 0.42.
constexpr float kBack = 1.70158f;
// InOutBack halves the curve's height, which would also halve the dip. The larger constant dips to
// about -0.2, so after halving it is near -0.1 again.
constexpr float kBackInOut = kBack * 1.525f;
// One swing takes 3 units of 10 t, or 0.3 of the progress. The phase 0.75 is a quarter swing, so
// OutElastic starts from 1 * sin(-pi/2) + 1 = 0.
constexpr float kElastic = 2.0f * kPi / 3.0f;
constexpr float kElasticInOut = 2.0f * kPi / 4.5f;

float Power(float t, int n) {
    float r = t;
    for (int i = 1; i < n; ++i) r *= t;
    return r;
}

float InPower(float t, int n) { return Power(t, n); }
float OutPower(float t, int n) { return 1.0f - Power(1.0f - t, n); }
float InOutPower(float t, int n) {
    // Both halves give 0.5 in the middle. For n = 2, t = 0.25 gives 2 * 0.0625 = 0.125 and t =
    // 0.75 gives 1 - 0.25 * 0.5 = 0.875.
    if (t < 0.5f) return Power(2.0f, n - 1) * Power(t, n);
    return 1.0f - Power(2.0f - 2.0f * t, n) * 0.5f;
}

// The Back curves are written around the end they must hit, t^2 (t + c (t - 1)) rather than
// (c + 1) t^3 - c t^2, so that the far end comes out as exactly 1 in float arithmetic.
float InBackCurve(float t, float c) { return t * t * (t + c * (t - 1.0f)); }

// Bounce arcs are (2.75 t - k)^2 + h: 2.75 squared is the usual 7.5625 and the last arc ends
// at exactly 1.
float OutBounce(float t) {
    // Neighbouring arcs meet at height 1: at y = 2 the second gives 0.25 + 0.75 and the third
    // 0.0625 + 0.9375.
    const float y = 2.75f * t;
    if (y < 1.0f) return y * y;
    if (y < 2.0f) return (y - 1.5f) * (y - 1.5f) + 0.75f;
    if (y < 2.5f) return (y - 2.25f) * (y - 2.25f) + 0.9375f;
    return (y - 2.625f) * (y - 2.625f) + 0.984375f;
}

}  // namespace

float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine:
            return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine:
            return (1.0f - std::cos(t * kPi)) * 0.5f;
        case Ease::InQuad:
            return InPower(t, 2);
        case Ease::OutQuad:
            return OutPower(t, 2);
        case Ease::InOutQuad:
            return InOutPower(t, 2);
        case Ease::InCubic:
            return InPower(t, 3);
        case Ease::OutCubic:
            return OutPower(t, 3);
        case Ease::InOutCubic:
            return InOutPower(t, 3);
        case Ease::InQuart:
            return InPower(t, 4);
        case Ease::OutQuart:
            return OutPower(t, 4);
        case Ease::InOutQuart:
            return InOutPower(t, 4);
        case Ease::InQuint:
            return InPower(t, 5);
        case Ease::OutQuint:
            return OutPower(t, 5);
        case Ease::InOutQuint:
            return InOutPower(t, 5);
        case Ease::InExpo:
            // The formula alone gives 2^-10, about 0.001, at t = 0, so the start is returned as an
            // exact 0.
            return t <= 0.0f ? 0.0f : std::exp2(10.0f * t - 10.0f);
        case Ease::OutExpo:
            return t >= 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo:
            if (t <= 0.0f || t >= 1.0f) return t;
            if (t < 0.5f) return std::exp2(20.0f * t - 10.0f) * 0.5f;
            return (2.0f - std::exp2(10.0f - 20.0f * t)) * 0.5f;
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            if (t < 0.5f) return (1.0f - std::sqrt(1.0f - 4.0f * t * t)) * 0.5f;
            return (std::sqrt(1.0f - (2.0f - 2.0f * t) * (2.0f - 2.0f * t)) + 1.0f) * 0.5f;
        case Ease::InElastic:
            if (t <= 0.0f || t >= 1.0f) return t;
            return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * kElastic);
        case Ease::OutElastic:
            if (t <= 0.0f || t >= 1.0f) return t;
            return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * kElastic) + 1.0f;
        case Ease::InOutElastic:
            if (t <= 0.0f || t >= 1.0f) return t;
            // At t = 0.5 the sine's argument is -1.125 * 2 pi / 4.5 = -pi/2, so both halves give
            // 0.5 there.
            if (t < 0.5f) return -std::exp2(20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * kElasticInOut) * 0.5f;
            return std::exp2(10.0f - 20.0f * t) * std::sin((20.0f * t - 11.125f) * kElasticInOut) * 0.5f + 1.0f;
        case Ease::InBack:
            return InBackCurve(t, kBack);
        case Ease::OutBack:
            return 1.0f - InBackCurve(1.0f - t, kBack);
        case Ease::InOutBack:
            if (t < 0.5f) return InBackCurve(2.0f * t, kBackInOut) * 0.5f;
            return 1.0f - InBackCurve(2.0f - 2.0f * t, kBackInOut) * 0.5f;
        case Ease::InBounce:
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            if (t < 0.5f) return (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f;
            return (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
    }
    // Reached only when ease holds a value that is none of the enumerators; progress then stays
    // linear.
    return t;
}

}  // namespace Engine

#pragma once

#include "base/math.h"

// The blacksmith's pictures as the art draws them: each picture's size and its joint points
// in pixels from its top-left corner. The forge and the costume previews put him together
// from these: the head's neck on the body's neck, the arm's shoulder on the body's shoulder,
// the hammer's grip in the arm's hand.
namespace BlacksmithPictures {

inline constexpr Engine::Vector2 kBodySize{192, 224};
inline constexpr Engine::Vector2 kBodyNeck{100, 30};
inline constexpr Engine::Vector2 kBodyShoulder{128, 70};
inline constexpr Engine::Vector2 kHeadSize{164, 164};
inline constexpr Engine::Vector2 kHeadNeck{80, 142};
inline constexpr Engine::Vector2 kArmSize{96, 176};
inline constexpr Engine::Vector2 kArmShoulder{48, 26};
inline constexpr Engine::Vector2 kArmHand{48, 146};
inline constexpr Engine::Vector2 kHammerSize{256, 256};
inline constexpr Engine::Vector2 kHammerGrip{128, 196};

// Where a picture's point lies from the picture's centre, in its pixels, y up.
constexpr Engine::Vector2 FromCentre(Engine::Vector2 size, Engine::Vector2 point) {
    return {point.x - size.x * 0.5f, size.y * 0.5f - point.y};
}

}  // namespace BlacksmithPictures

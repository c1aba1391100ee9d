#pragma once

#include "base/math.h"

namespace Engine {

// Something with a colour that tweens can drive: images, texts and sprites. The class that
// implements it must also be a Component, so that its tweens end when it is destroyed.
class ColorTarget {
public:
    virtual ~ColorTarget() = default;
    virtual Color GetTweenColor() const = 0;
    virtual void SetTweenColor(Color color) = 0;

protected:
    ColorTarget() = default;
    ColorTarget(const ColorTarget&) = default;
    ColorTarget& operator=(const ColorTarget&) = default;
};

}  // namespace Engine

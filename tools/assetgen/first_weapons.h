#pragma once

#include "image.h"

namespace Assetgen {

// The first levels have weapons drawn one by one rather than from the shared plan, so that a
// new player sees a new blade at every level up.
inline constexpr int kFirstWeaponCount = 12;

// The weapon of a level below kFirstWeaponCount: 256 x 256, hilt at the lower left, tip at
// the upper right, filling most of the diagonal.
Image RenderFirstWeapon(int level);

}  // namespace Assetgen

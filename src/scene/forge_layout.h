#pragma once

#include "base/math.h"

// Where the forge's actors stand, in world units (the view is 10 high and 5.6 wide at
// rest, y up, centred on the origin). They are placed together: the hammer's head comes
// down at the blow point, the weapon lies across the anvil under it, and the hits, the
// sparks and the hearts follow from these. The stage sits in the middle band of the
// screen, between the chance panel above and the hammer button below.
namespace ForgeLayout {

// The floor runs from the actors' feet to below the view's lower edge.
inline constexpr Engine::Vector3 kFloor{0.0f, -2.92f, 0.0f};
inline constexpr float kFloorHeightScale = 1.33f;
inline constexpr Engine::Vector3 kFurnace{1.75f, 0.7f, 0.0f};
inline constexpr Engine::Vector3 kGroundShadow{-0.6f, -1.5f, 0.0f};
inline constexpr Engine::Vector3 kAnvil{0.3f, -0.5f, 0.0f};
inline constexpr float kAnvilScale = 0.7f;
// The weapon rests on the anvil's face, its tip raised a little toward the furnace.
inline constexpr Engine::Vector3 kWeapon{0.35f, 0.45f, 0.0f};
inline constexpr float kWeaponTilt = -30.0f;  // degrees from the pictures' diagonal
inline constexpr float kWeaponScale = 1.15f;
// The hearts stand on the anvil's front, under the weapon (relative to the weapon).
inline constexpr Engine::Vector3 kHearts{-0.05f, -1.25f, 0.0f};
inline constexpr float kHeartScale = 0.8f;
inline constexpr float kHeartSpacing = 0.31f;
// The blacksmith left of the anvil; with the arm at its struck angle the hammer's head
// meets the weapon at the blow point.
inline constexpr Engine::Vector3 kBlacksmith{-1.9f, 0.15f, 0.0f};
inline constexpr Engine::Vector3 kBlowPoint{-0.17f, 0.09f, 0.0f};

}  // namespace ForgeLayout

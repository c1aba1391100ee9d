/*
 * Holds the shared colours as compile-time constants: single colours for outlines, panels, fire
 * and plain materials, and Metal records that bundle the shades of one worked material with its
 * aura. The constants are inline, so every source file that includes them shares one definition,
 * and a changed value reaches each picture drawn from it once that is rebuilt.
 */
#pragma once

#include "color.h"

// The game's colours: warm forge light, dark wood-and-leather UI with gold trim. Every
// family draws from here so that the pictures belong together.
namespace Assetgen::Palette {

// Darker in every channel than kPanelDark, so an outline still separates from the darkest panel.
inline constexpr Color kOutline = Hex(0x1C120D);
inline constexpr Color kOutlineSoft = Hex(0x3A241A);

inline constexpr Color kGoldLight = Hex(0xFFE59A);
inline constexpr Color kGold = Hex(0xF1B33B);
inline constexpr Color kGoldDark = Hex(0x9A5B17);

inline constexpr Color kPanelDark = Hex(0x221813);
inline constexpr Color kPanel = Hex(0x35261F);
inline constexpr Color kPanelLight = Hex(0x4E3A2F);
inline constexpr Color kParchment = Hex(0xF3E2BE);
inline constexpr Color kParchmentDark = Hex(0xD1B584);

// Red is full in all four; the green channel sets how hot they look, rising from kFlame (4A)
// through kEmber (7A) and kFire (B3) to kHotWhite (F4), which is not the order of declaration.
inline constexpr Color kEmber = Hex(0xFF7A1E);
inline constexpr Color kFire = Hex(0xFFB347);
inline constexpr Color kFlame = Hex(0xFF4A12);
inline constexpr Color kHotWhite = Hex(0xFFF4D6);

inline constexpr Color kWood = Hex(0x8A5A34);
inline constexpr Color kWoodDark = Hex(0x55341D);
inline constexpr Color kWoodLight = Hex(0xB98352);
inline constexpr Color kLeather = Hex(0x6E3F24);
inline constexpr Color kLeatherDark = Hex(0x432514);

inline constexpr Color kStone = Hex(0x6C625C);
inline constexpr Color kStoneDark = Hex(0x3E3733);
inline constexpr Color kIron = Hex(0x8C929A);

inline constexpr Color kRed = Hex(0xE0413A);
inline constexpr Color kRedDark = Hex(0x8E1F1F);
inline constexpr Color kGreen = Hex(0x5CC447);
inline constexpr Color kGreenDark = Hex(0x2D7426);
inline constexpr Color kBlue = Hex(0x3F8FE0);
inline constexpr Color kBlueDark = Hex(0x1F4C8E);
inline constexpr Color kCyan = Hex(0x5FF0FF);
inline constexpr Color kPurple = Hex(0x9B59E8);

// A worked material: shadow, body, highlight, the bright sharpened edge, and the colour
// and strength of its aura.
struct Metal {
    // The records below are filled by position and five fields share one type, so swapping two of
    // them here would still compile and silently recolour every material. From dark to edge no
    // channel falls in any record; keep that when adding one, or the shading turns uneven.
    Color dark;
    Color mid;
    Color light;
    Color edge;
    Color glow;
    // Runs from 0 to 1 in the records below. Where it is 0, as for wood or stone, a glow colour is
    // still filled in.
    float glowAmount;
};

// The suffix keeps this apart from the plain kWood in the same namespace. Its mid shade repeats
// the value of kWood rather than referring to it, so a change to one does not reach the other.
inline constexpr Metal kWoodMetal = {Hex(0x4A2C17), Hex(0x8A5A34), Hex(0xC08A58), Hex(0xD9A878), Hex(0xFFB060), 0.0f};
inline constexpr Metal kStoneMetal = {Hex(0x39332F), Hex(0x6E655E), Hex(0x9C938A), Hex(0xB8AFA6), Hex(0xFFFFFF), 0.0f};
inline constexpr Metal kRustyIron = {Hex(0x4A3027), Hex(0x7D6050), Hex(0xA88D78), Hex(0xC9B8A6), Hex(0xFF9040), 0.0f};
inline constexpr Metal kCopper = {Hex(0x5E2A14), Hex(0xB0603A), Hex(0xE39A6E), Hex(0xFFD0AE), Hex(0xFF9A5A), 0.05f};
// From here to kCelestial the aura grows with each record, from 0 to 1.
inline constexpr Metal kIronMetal = {Hex(0x3B3F46), Hex(0x757C86), Hex(0xB3B9C1), Hex(0xE9EDF2), Hex(0xCFE4FF), 0.0f};
inline constexpr Metal kSteel = {Hex(0x33404F), Hex(0x6D8196), Hex(0xB6C9DA), Hex(0xF4FAFF), Hex(0xAFD6FF), 0.1f};
inline constexpr Metal kBronze = {Hex(0x5C3312), Hex(0xB07A37), Hex(0xE6B66E), Hex(0xFFE3B0), Hex(0xFFC36A), 0.15f};
inline constexpr Metal kSilver = {Hex(0x5B6170), Hex(0xAEB6C6), Hex(0xE6ECF5), Hex(0xFFFFFF), Hex(0xCFE6FF), 0.25f};
inline constexpr Metal kGoldMetal = {Hex(0x7A4608), Hex(0xE1A52C), Hex(0xFFE07A), Hex(0xFFF6CC), Hex(0xFFD24A), 0.35f};
inline constexpr Metal kEmerald = {Hex(0x0B4A32), Hex(0x1FA36A), Hex(0x7DF0B2), Hex(0xD9FFE9), Hex(0x4DFFA6), 0.45f};
inline constexpr Metal kCrystal = {Hex(0x2B5E9A), Hex(0x68BDEB), Hex(0xC9F2FF), Hex(0xFFFFFF), Hex(0x7FE8FF), 0.55f};
inline constexpr Metal kFlameMetal = {Hex(0x6A0E04), Hex(0xE0480E), Hex(0xFFC04A), Hex(0xFFF2B0), Hex(0xFF6A1A), 0.7f};
inline constexpr Metal kVoid = {Hex(0x17082B), Hex(0x4E2287), Hex(0xA66BFF), Hex(0xE6D2FF), Hex(0xB35CFF), 0.8f};
inline constexpr Metal kCelestial = {Hex(0x8C6A2E), Hex(0xF2DFA8), Hex(0xFFFFF2), Hex(0xFFFFFF), Hex(0xFFF0A0), 1.0f};
// The rise ends before this one: the last three have auras of 0.3, 0.5 and 0.45, so position in
// the list does not tell strength.
inline constexpr Metal kObsidian = {Hex(0x0E0B12), Hex(0x2C2636), Hex(0x6E6383), Hex(0xB9A9D6), Hex(0x8E6BFF), 0.3f};
inline constexpr Metal kRuby = {Hex(0x5A0612), Hex(0xC8203A), Hex(0xFF7A8A), Hex(0xFFD6DC), Hex(0xFF3A5A), 0.5f};
inline constexpr Metal kMithril = {Hex(0x3A5A6E), Hex(0x8FD0E0), Hex(0xE0FBFF), Hex(0xFFFFFF), Hex(0x9FF6FF), 0.45f};

}  // namespace Assetgen::Palette

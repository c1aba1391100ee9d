#pragma once

#include <cstdint>

class PlayerDataClass;

// The hammer button of the forging screen. For now it holds the chance model of a
// forging attempt; the charge-and-release input joins it with its component.
//
// Every formula takes the record it reads as its first parameter and changes nothing.
// The forms without a record (GetUpgradeMinPercent(), GetUpgradePercent(charge), ...)
// read the live record and call these, so the arithmetic lives in one place.
class UpgradeButton {
public:
    // The charge of the gauge, 0 to 100; held at its release value until the attempt reads it.
    static inline float graphPercent = 0.0f;

    // Success chance in per cent of an attempt at swordLevel without charge: one decimal,
    // rounded down, not capped at 100 (a chance of 100 or more always succeeds). Reads
    // hammerLevel, hammerTransLevel, swordDurability, the owned costumes and ascension
    // items and abilityEffects[0] from the record.
    static float GetUpgradeMinPercent(const PlayerDataClass& data, std::int32_t swordLevel);
    // The same at the record's swordLevel.
    static float GetUpgradeMinPercent(const PlayerDataClass& data);
    // The chance at the record's level with a charge of 0 to 100 (clamped): a full charge
    // adds 5 percentage points, and the sum is not rounded again.
    static float GetUpgradePercent(const PlayerDataClass& data, float chargingPercent);

    // The same on the live record (SaveManager::data); the last one with graphPercent.
    static float GetUpgradeMinPercent(std::int32_t swordLevel);
    static float GetUpgradeMinPercent();
    static float GetUpgradePercent(float chargingPercent);
    static float GetUpgradePercent();
};

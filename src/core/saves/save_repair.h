#pragma once

class PlayerDataClass;

// Brings a record read from any version of the save file up to the current shape, and
// puts back in range what no play can reach (an edited or damaged file): the repairs
// that loading applies before the record goes live and before anything is saved, and
// that the tools apply so they compute what the game would.
class SaveRepair {
public:
    // Shape: costumeUnlocked padded with false to the costume count and costume 0 owned;
    // abilityList padded with empty slots to six; abilityEffects padded with the neutral
    // values to the effect count; the ability effect totals recomputed last.
    // Range: swordDurability at least 1; weapon, record and preserved levels, counts and
    // currencies below 0 become 0; the hammer level is clamped to its table; the
    // transcendence level is at least 0; costume indexes outside their tables return to
    // the default; ability slots outside the ability tables become empty; money that is
    // infinite or not a number becomes 0. Constellation points may be negative and stay.
    static void Repair(PlayerDataClass& data);

    static constexpr int kAbilitySlots = 6;
};

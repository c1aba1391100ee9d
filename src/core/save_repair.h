#pragma once

class PlayerDataClass;

// Brings a record read from any version of the save file up to the current shape: the
// repairs that loading applies before the record goes live, and that the tools apply
// so they compute what the game would.
class SaveRepair {
public:
    // In this order: costumeUnlocked padded with false to the costume count and costume
    // 0 owned; swordDurability at least 1; abilityList padded with empty slots to six;
    // abilityEffects padded with the neutral values to the effect count; the ability
    // effect totals recomputed.
    static void Repair(PlayerDataClass& data);

    static constexpr int kAbilitySlots = 6;
};

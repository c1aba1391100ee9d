#pragma once

#include <cstdint>

// One ability slot of the player record. In the save file it is the object
// {"Item1": rank, "Item2": kind, "Item3": locked}; (0, 0, false) is an empty slot.
struct AbilitySlot {
    std::int32_t rank = 0;  // 1 to 4 ("Item1")
    std::int32_t kind = 0;  // effect kind 1 to 8 ("Item2")
    bool locked = false;    // kept through rerolls ("Item3")

    bool operator==(const AbilitySlot&) const = default;
};

#pragma once

#include <cstdint>
#include <string>

// What a touched collection entry hands its detail dialog: which list and which entry.
struct CollectionDetailPopupArgs {
    static constexpr const char* kSword = "sword";
    static constexpr const char* kHammer = "hammer";

    std::string collectionType;     // kSword or kHammer
    std::int32_t collectionId = 0;  // the weapon level or the hammer tier
};

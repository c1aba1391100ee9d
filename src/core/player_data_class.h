#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/ability_slot.h"
#include "core/ordered_string_int_map.h"
#include "core/ordered_string_set.h"

// The one record of the player's progress. Fields are public and are read and
// written directly by the game's components. The declaration order is the order of
// the members in the save file; PlayerDataFields lists the same fields by name, and
// the two must stay in step (a test checks the JSON text of a new record).
class PlayerDataClass {
public:
    double money = 100.0;
    std::int32_t gem = 0;
    std::int32_t altagra = 0;
    std::int32_t swordLevel = 0;
    std::int32_t hammerLevel = 0;
    std::int32_t weaponFragment = 0;
    std::int32_t swordDurability = 1;
    std::int32_t swordMaxDurability = 1;
    std::int32_t hammerCostumeIndex = -1;  // -1: the picture of the current hammer tier
    std::int32_t playerCostumeIndex = 0;
    std::int32_t highestSwordLevel = 0;           // since the last ascension
    std::int32_t preservedHighestSwordLevel = 0;  // all-time record, never reset
    std::int32_t preservedHighestHammerLevel = 0;
    bool isReviewed = false;
    bool skipDirection = false;
    bool skipHammerDirection = false;
    bool canWatchRewardAndRevive = true;
    std::int32_t watchGoldAdCount = 0;
    std::int32_t watchRestoreAdCount = 0;
    std::vector<bool> costumeUnlocked;
    OrderedStringSet altagraShopItemBought;
    std::int32_t ascensionCount = 0;
    std::int32_t lastAttendance = 0;  // year * 10000 + month * 100 + day
    std::int32_t watchAdsToGetGemCount = 0;
    bool canShare = true;
    bool muteSFX = false;
    bool muteBGM = false;
    std::int32_t tutorialIndex = 0;
    std::int32_t questIndex = 0;
    bool isSellTry = false;
    bool initLambPoint = true;
    bool initBearPoint = true;
    std::vector<AbilitySlot> abilityList;
    std::vector<float> abilityEffects;  // element k is effect kind k + 1
    OrderedStringIntMap constellationPoint;
    OrderedStringSet constellationBought;
    std::int32_t hammerTransLevel = 0;

    // Adds count (which may be zero or negative) to the id's points, inserting the id
    // at the end of the map when it is new.
    void AddConstellationPoint(std::string_view constellationId, std::int32_t count);
    // The daily attendance for today (year * 10000 + month * 100 + day): the daily gem
    // bonus available again, sharing paid again, a "Lamb" point. Nothing when the record
    // has attended today or later (a clock set back gives nothing until that day has
    // passed again). Returns whether it attended.
    bool Attend(std::int32_t today);
    // The id's points, or 0 when the id has none.
    std::int32_t GetConstellationPoint(std::string_view constellationId) const;
    bool GetAscensionItemEnabled(std::string_view itemId) const;
    // The same for an id the code names: the rules' path.
    bool OwnsItem(const OrderedStringSet::Key& itemId) const { return altagraShopItemBought.ContainsKey(itemId); }
    // Recomputes abilityEffects from abilityList in single precision: factor kinds
    // compound (1 + strength / 100), sum kinds add the strength.
    void UpdateAbilityEffect();
    // Number of owned costumes (costume 0 included).
    std::int32_t GetCostumeUnlockCount() const;

    // Field-wise equality (NaN money compares unequal, as doubles do).
    bool operator==(const PlayerDataClass&) const = default;
};

#pragma once

#include <cstdint>

// The dialog slots of the game scene; the value is the index into the manager's slot table.
enum class GameScenePopupIndex : std::int32_t {
    RestoreWeapon_Popup = 0,        // argument: std::int32_t, the weapon level before the break
    Get10x_Popup = 1,               // argument: the selling button's transform
    CollectionDetail_Popup = 2,     // its own argument record, or none
    Alert_Popup = 3,                // argument: PopupTermList
    TwoWay_Popup = 4,               // argument: PopupTermList
    AscensionItemDetail_Popup = 5,  // its own argument record
    Console_Popup = 6,              // none
    Setting_Popup = 7,              // none
    EventShop_Popup = 8,            // argument: PopupTermList
};
inline constexpr int kGameScenePopupCount = 9;

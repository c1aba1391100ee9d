#pragma once

#include <string_view>

namespace Brannoc::Assist {

// Names of the global events. The bus keys events by these texts; the members are
// named as the texts they hold.
struct GlobalEventModule_EventNames {
    struct InGame {
        // End of every forging attempt.
        static constexpr std::string_view OnEndWeaponUpgrade = "OnEndWeaponUpgrade";
        // A costume was bought and saved.
        static constexpr std::string_view OnCostumeBought = "OnCostumeBought";
        // Auto upgrade was switched on or off.
        static constexpr std::string_view OnChangedAutoUpgradeStatus = "OnChangedAutoUpgradeStatus";
    };
};

}  // namespace Brannoc::Assist

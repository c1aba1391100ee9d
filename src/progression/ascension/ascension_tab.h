#pragma once

#include "ui/tabs/under_tab.h"

// The ascension's sliding tab. Until the first ascension it does not open while the
// fragments fall short of the requirement: an alert says why instead.
class AscensionTab : public Brannoc::Reflection::UI::UnderTab {
public:
    static constexpr const char* kOpenSound = "Sounds/SFX/pop";
    static constexpr const char* kLockedTitleTerm = "AscensionTabLockedAlertTitle";
    static constexpr const char* kLockedContextTerm = "AscensionTabLockedAlertContext";

    // The pop first, also when refused; then the first-ascension gate, then the base show.
    void ShowTab() override;
};

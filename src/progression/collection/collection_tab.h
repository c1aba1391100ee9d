#pragma once

#include "ui/tabs/under_tab.h"

// The collection's sliding tab: every weapon and every hammer reached in this run, opened
// with the money sound. Its lists draw themselves when shown, so it has nothing to refresh.
class CollectionTab : public Brannoc::Reflection::UI::UnderTab {
public:
    static constexpr const char* kOpenSound = "Sounds/SFX/MoneyTabOpen";

    void ShowTab() override;
    void UpdateUI() override {}
};

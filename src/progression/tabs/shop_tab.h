#pragma once

#include "ui/tabs/under_tab.h"

// The shop's sliding tab: it opens with the money sound. Its contents are laid out in the
// scene.
class ShopTab : public Brannoc::Reflection::UI::UnderTab {
public:
    void ShowTab() override;
    void UpdateUI() override {}
};

#pragma once

#include "ui/tabs/under_tab.h"

// The collection's sliding tab: every weapon reached in this run (and, later, every
// hammer), opened with the money sound.
class CollectionTab : public Brannoc::Reflection::UI::UnderTab {
public:
    void ShowTab() override;
    void UpdateUI() override {}
};

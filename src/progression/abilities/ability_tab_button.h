#pragma once

#include "ui/tabs/under_tab_category_button.h"

// The ascension tab group's button of the abilities view: it opens only once the ascension
// item "AbilitySpellBook" is owned; a locked press shows an alert instead.
class AbilityTabButton : public Brannoc::Reflection::UI::UnderTabCategoryButton {
public:
    static constexpr const char* kUnlockItem = "AbilitySpellBook";
    static constexpr const char* kLockedTitleTerm = "AbilityLockedTitle";
    static constexpr const char* kLockedContextTerm = "AbilityLockedContext";

    bool OpenTabCondition() override;
    void OnOpenTabFailedByCondition() override;
};

#pragma once

#include "ui/tabs/under_tab_category_button.h"

// The ascension tab group's button of the transcendence view: it opens only once the
// ascension item "HammerTransRuby" is owned; a locked press shows an alert instead.
class HammerTransTab_Button : public Brannoc::Reflection::UI::UnderTabCategoryButton {
public:
    static constexpr const char* kUnlockItem = "HammerTransRuby";
    static constexpr const char* kLockedTitleTerm = "HammerTransLockedTitle";
    static constexpr const char* kLockedContextTerm = "HammerTransLockedContext";

    bool OpenTabCondition() override;
    void OnOpenTabFailedByCondition() override;
};

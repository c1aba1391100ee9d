#pragma once

#include "engine/text/localization.h"
#include "services/settings/language_setter.h"
#include "support/fresh_game_state.h"

// The game as the settings tests start it: past the first quest, no tutorial, auto off,
// English, and no language pinned from a command line; the language is English again
// afterwards.
struct SettingsGameState : FreshGameState {
    SettingsGameState() : FreshGameState(QuietGameAfterTheFirstQuest("English")) {
        LanguageSetter::commandLineLanguage.clear();
    }
    ~SettingsGameState() {
        LanguageSetter::commandLineLanguage.clear();
        Engine::Localization::SetLanguage("English");
    }
    SettingsGameState(const SettingsGameState&) = delete;
    SettingsGameState& operator=(const SettingsGameState&) = delete;
};

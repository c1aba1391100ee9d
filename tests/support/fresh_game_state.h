#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "assist/audio_source_setting.h"
#include "core/player_data_class.h"
#include "core/saves/save_manager.h"
#include "engine/audio/audio_system.h"
#include "engine/resources/resources.h"
#include "engine/text/localization.h"
#include "engine/text/number_format.h"
#include "forging/attempt/auto_upgrade_button.h"
#include "forging/attempt/upgrade_button.h"
#include "support/built_assets.h"
#include "ui/tabs/openned_tab_save_loader.h"
#include "ui/tabs/under_tab.h"
#include "ui/tutorial/tutorial_manager.h"

// What a scene test asks of the state that outlives a scene: the live record, the resources,
// the terms, the number locale, the tutorial in progress, the open tab, the remembered tabs
// and the auto switches. Whatever is asked is set before the scene is built and put back when
// the test ends, so no test sees what an earlier one left.
struct FreshGameOptions {
    // A sound system without a device, with the cached clips dropped at both ends.
    bool quietAudio = false;
    // The built assets with a clean cache (cleared again at the end), and a root of the
    // test's own in front of them when one is named.
    bool builtAssets = true;
    std::filesystem::path frontRoot{};
    // The game's terms, then a language chosen (a language alone keeps the terms loaded).
    bool gameTerms = false;
    const char* language = nullptr;
    // Drops the terms at the end.
    bool unloadTerms = false;
    // Numbers in the en_US way; the environment's locale again at the end.
    bool usLocale = false;
    // The record starts anew with these (0 keeps the new record's own).
    std::int32_t questIndex = 0;
    std::int32_t ascensionCount = 0;
    // No tutorial in progress (at both ends) and no open tab.
    bool noTutorial = false;
    // No tab group remembers a tab (at both ends).
    bool noOpenedTabs = false;
    // The auto upgrade and hold-to-upgrade switches off (at both ends).
    bool autoUpgradeOff = false;
};

// The state most full-game tests start from: no sound device, the game's terms (in the
// language named, if one is), numbers the en_US way, past the first guide quest, no
// tutorial and auto upgrade off.
inline FreshGameOptions QuietGameAfterTheFirstQuest(const char* language = nullptr) {
    return {.quietAudio = true,
            .gameTerms = true,
            .language = language,
            .usLocale = true,
            .questIndex = 1,
            .noTutorial = true,
            .autoUpgradeOff = true};
}

class FreshGameState {
public:
    explicit FreshGameState(FreshGameOptions options);
    ~FreshGameState();
    FreshGameState(const FreshGameState&) = delete;
    FreshGameState& operator=(const FreshGameState&) = delete;

private:
    static void SwitchAutoUpgradeOff() {
        AutoUpgradeButton::useAutoUpgrade = false;
        UpgradeButton::autoUpgradeOnHold = false;
    }

    FreshGameOptions options_;
    std::unique_ptr<Engine::AudioSystem> audio_;
};

inline FreshGameState::FreshGameState(FreshGameOptions options) : options_(std::move(options)) {
    if (options_.quietAudio) {
        audio_ = std::make_unique<Engine::AudioSystem>(Engine::AudioSettings{.noSound = true});
        Brannoc::Assist::AudioSourceSetting::cachedClips.clear();
    }
    SaveManager::data = PlayerDataClass{};
    if (options_.questIndex != 0) SaveManager::data.questIndex = options_.questIndex;
    if (options_.ascensionCount != 0) SaveManager::data.ascensionCount = options_.ascensionCount;
    if (options_.noTutorial) {
        Brannoc::Reflection::UI::Tutorial::TutorialManager::targetGroupId.clear();
        Brannoc::Reflection::UI::UnderTab::openedTab = nullptr;
    }
    if (options_.autoUpgradeOff) SwitchAutoUpgradeOff();
    if (options_.noOpenedTabs) Brannoc::Reflection::UI::OpennedTabSaveLoader::opennedTabs.clear();
    if (options_.usLocale) Engine::NumberFormat::SetLocale("en_US");
    if (options_.builtAssets) {
        UseBuiltAssets();
        if (!options_.frontRoot.empty()) {
            std::vector<std::filesystem::path> roots = Engine::Resources::roots();
            roots.insert(roots.begin(), options_.frontRoot);
            Engine::Resources::SetRoots(roots);
        }
    }
    if (options_.gameTerms) Engine::Localization::Load();
    if (options_.language != nullptr) Engine::Localization::SetLanguage(options_.language);
}

inline FreshGameState::~FreshGameState() {
    if (options_.noTutorial) Brannoc::Reflection::UI::Tutorial::TutorialManager::targetGroupId.clear();
    if (options_.autoUpgradeOff) SwitchAutoUpgradeOff();
    if (options_.noOpenedTabs) Brannoc::Reflection::UI::OpennedTabSaveLoader::opennedTabs.clear();
    if (options_.quietAudio) Brannoc::Assist::AudioSourceSetting::cachedClips.clear();
    if (options_.unloadTerms) Engine::Localization::Unload();
    if (options_.builtAssets) Engine::Resources::Clear(true);
    if (options_.usLocale) Engine::NumberFormat::UseEnvironmentLocale();
}

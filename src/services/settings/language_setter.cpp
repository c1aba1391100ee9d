/*
 * Applies a display language at the start of a scene and later when the player picks one. Start
 * gathers the candidates, lets StartLanguage pick by precedence and only then checks the pick
 * against the table of texts; ChooseLanguage checks, switches and stores. Both switch through
 * Localization, whose listener, added in Awake, redraws the upgrade tab.
 */
#include "services/settings/language_setter.h"

#include <algorithm>

#include "base/log.h"
#include "engine/text/localization.h"
#include "forging/screen/upgrade_tab_manager.h"
#include "platform/application.h"
#include "platform/desktop_settings.h"

namespace {

// The name must match exactly, including upper and lower case.
bool IsTableLanguage(const std::string& language) {
    const auto& languages = Engine::Localization::languages();
    return std::find(languages.begin(), languages.end(), language) != languages.end();
}

}  // namespace

// The pick is not checked here, and a name missing from the table does not fall through to the
// next source: Start then keeps the current language. A forced build with an empty name does go on
// to the command line.
LanguageSetter::Choice LanguageSetter::StartLanguage(bool force, const std::string& forceName,
                                                     const std::string& commandLine, const std::string& remembered) {
    if (force && !forceName.empty()) return {forceName, "forced"};
    if (!commandLine.empty()) return {commandLine, "command line"};
    if (!remembered.empty()) return {remembered, "remembered"};
    return {};
}

bool LanguageSetter::ChooseLanguage(const std::string& language) {
    // The table is asked first, so an unknown name never reaches SetLanguage.
    if (!IsTableLanguage(language) || !Engine::Localization::SetLanguage(language)) {
        Engine::Log::Warning("No language \"{}\" in the texts; the language stays {}", language,
                             Engine::Localization::currentLanguage());
        return false;
    }
    const std::filesystem::path folder = Engine::Application::persistentDataPath();
    // The settings are loaded whole and one field is changed, so storing them keeps the others.
    // Choosing the remembered language again writes nothing.
    Engine::DesktopSettingsValues values = Engine::DesktopSettings::Load(folder);
    if (values.language != language) {
        values.language = language;
        Engine::DesktopSettings::Store(folder, values);
    }
    return true;
}

void LanguageSetter::Awake() {
    if (instance == nullptr) instance = this;
    // The name plate is written from a term once per refresh, not kept by term.
    languageListener_ = Engine::Localization::AddLanguageChangedListener([] {
        // The tab is looked up at each change rather than captured, so a scene without one is
        // simply skipped.
        if (UpgradeTabManager* tab = UpgradeTabManager::instance) tab->UpdateUI();
    });
}

// Nothing is stored here, so a forced or command line language holds for this run and the
// remembered one stays in the settings.
void LanguageSetter::Start() {
    const Engine::DesktopSettingsValues remembered =
        Engine::DesktopSettings::Load(Engine::Application::persistentDataPath());
    const Choice choice = StartLanguage(forceLanguage, forceLanguageName, commandLineLanguage, remembered.language);
    if (choice.language.empty()) {
        Engine::Log::Info("Language: {} (the system's)", Engine::Localization::currentLanguage());
        return;
    }
    if (!IsTableLanguage(choice.language)) {
        Engine::Log::Warning("The {} language \"{}\" is not in the texts; showing {}", choice.source, choice.language,
                             Engine::Localization::currentLanguage());
        return;
    }
    if (choice.language != Engine::Localization::currentLanguage()) Engine::Localization::SetLanguage(choice.language);
    Engine::Log::Info("Language: {} ({})", choice.language, choice.source);
}

void LanguageSetter::OnDestroy() {
    // The listener outlives this object unless it is removed by its id; 0 means none was added.
    if (languageListener_ != 0) Engine::Localization::RemoveLanguageChangedListener(languageListener_);
    if (instance == this) instance = nullptr;
}

#pragma once

#include <string>

#include "engine/objects/component.h"

// Chooses the display language when the scene starts and keeps the player's choice. The
// order: a build that pins the language (forceLanguage), then the command line's
// --language, then the choice remembered in the desktop settings, then the system's
// language (what the texts' table starts with). While it lives it also redraws the texts
// that are written from terms once instead of following the language (the weapon's
// name plate), so a switch changes every text on screen at once.
class LanguageSetter : public Engine::Component {
public:
    static inline LanguageSetter* instance = nullptr;
    // The --language of this run, set by the app before the scene loads; empty: none.
    static inline std::string commandLineLanguage;

    bool forceLanguage = false;
    std::string forceLanguageName;  // a language name of the texts' table

    // The language a start shows by the order above and where it came from ("forced",
    // "command line", "remembered"); an empty language keeps the table's own choice (the
    // system's).
    struct Choice {
        std::string language;
        const char* source = "system";
    };
    static Choice StartLanguage(bool force, const std::string& forceName, const std::string& commandLine,
                                const std::string& remembered);
    // Switches to language (a name of the table) and remembers it for the next start;
    // false, changing nothing, for a name the table does not have.
    static bool ChooseLanguage(const std::string& language);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    int languageListener_ = 0;
};

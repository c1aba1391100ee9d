// libFuzzer target for the localisation table: any bytes as the terms CSV must load
// or be refused, and every lookup on what loaded (terms, languages, placeholders)
// must answer; never a crash, a hang or a sanitizer report.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/log.h"
#include "engine/text/localization.h"

namespace {

using Engine::Localization;

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

// Keys and languages of the real table, and names it lacks.
constexpr std::string_view kKeys[] = {"DemoTitle", "DemoStrike", "DemoSuccess", "PopupButtonOk", "", "NoSuchTerm"};
constexpr std::string_view kLanguages[] = {"English", "Korean", "", "Klingon"};
// Lookups per table stay bounded, so a long or wide table does not slow every run.
constexpr std::size_t kMaxLookedUp = 8;

void LookUp(std::string_view key, const Engine::TermParams& params) {
    const std::string term = Localization::GetTerm(key);
    Check(Localization::HasTerm(key) || term == key);
    for (const std::string_view language : kLanguages) Localization::GetTranslation(key, language);
    const std::vector<std::string>& languages = Localization::languages();
    for (std::size_t i = 0; i < languages.size() && i < kMaxLookedUp; ++i) {
        Localization::GetTranslation(key, languages[i]);
    }
    Localization::GetTermWithParams(key, params);
    // Without values every placeholder stays as written.
    Check(Localization::ApplyParams(term, {}) == term);
    for (const std::string& name : Localization::ParameterNames(term)) Check(!name.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Faults in a table are logged; thousands of runs a second must not print them all.
    static const bool quiet = [] {
        Engine::Log::SetConsoleLevel(Engine::LogLevel::Error);
        return true;
    }();
    (void)quiet;
    const std::string_view csv(reinterpret_cast<const char*>(data), size);

    for (const std::vector<std::string>& row : Localization::ParseCsv(csv)) Check(!row.empty());

    const bool loaded = Localization::LoadFromCsv(csv, "fuzz.csv");
    Check(loaded == !Localization::languages().empty());
    if (loaded) {
        const std::vector<std::string>& languages = Localization::languages();
        Check(std::find(languages.begin(), languages.end(), Localization::currentLanguage()) != languages.end());
    }

    const Engine::TermParams params = {{"value", "12"}, {"total", "{[value]}"}};
    for (const std::string_view key : kKeys) LookUp(key, params);
    const std::vector<std::string> terms = Localization::terms();
    for (std::size_t i = 0; i < terms.size() && i < kMaxLookedUp; ++i) {
        Check(Localization::HasTerm(terms[i]));
        LookUp(terms[i], params);
    }
    for (const std::string_view language : kLanguages) {
        const bool known = std::find(Localization::languages().begin(), Localization::languages().end(), language) !=
                           Localization::languages().end();
        Check(Localization::SetLanguage(language) == known);
        if (!terms.empty()) LookUp(terms.front(), params);
    }
    Localization::ApplyParams(csv, params);
    Localization::ParameterNames(csv);
    // Each run leaves no table behind: a language chosen here would stay for the next
    // input, and what a run allocates it frees, as the leak check expects.
    Localization::Unload();
    return 0;
}

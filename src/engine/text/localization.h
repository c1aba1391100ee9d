#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

// Named values put into a term's text: {"value", "12"} replaces every "{[value]}".
using TermParams = std::vector<std::pair<std::string, std::string>>;

// The localisation table: every text shown to the player, by term key, in every language.
// It is read from the resource "localization/terms", a CSV file (UTF-8, with or without a
// byte order mark) whose header row is "Key,English,Korean,..." and which has one row per
// term. The current language is chosen by name; until one is chosen it is the system's
// language, or English when the table has no column for it.
//
// The table is loaded on first use. A missing term shows its key, and a term without a
// text in the current language shows its English text; each such fault is logged once.
class Localization {
public:
    // Loads (or reloads) the table from "localization/terms". False if it is missing or empty.
    static bool Load();
    // Replaces the table with CSV text; source names it in log lines.
    static bool LoadFromCsv(std::string_view csv, std::string_view source = "terms.csv");
    // Forgets the table, the language and the faults already logged; the next use loads again.
    static void Unload();

    // The languages of the table's header, in column order.
    static const std::vector<std::string>& languages();
    static const std::string& currentLanguage();
    // Switches to a language of the table by name ("Korean") and tells the listeners.
    // An unknown name is logged and changes nothing (returns false).
    static bool SetLanguage(std::string_view language);

    static bool HasTerm(std::string_view key);
    // The term's text in the current language (English if it has none there; the key itself
    // if the term does not exist).
    static std::string GetTerm(std::string_view key);
    static std::string GetTermWithParams(std::string_view key, const TermParams& params);
    // The exact text of a cell, without any fallback; empty if absent.
    static std::string_view GetTranslation(std::string_view key, std::string_view language);
    // Every term key, in the table's order.
    static std::vector<std::string> terms();

    // Replaces each "{[name]}" whose name has a value; other placeholders stay as written.
    // Values are put in as they are (a value holding "{[x]}" is not expanded again).
    static std::string ApplyParams(std::string_view text, const TermParams& params);
    // The names of the placeholders of a text, in order of first appearance, without repeats.
    static std::vector<std::string> ParameterNames(std::string_view text);

    // Splits CSV text (RFC 4180: fields separated by commas, quoted fields may hold commas,
    // line breaks and doubled quotes) into rows of fields. A leading byte order mark is
    // dropped, CRLF and LF both end rows, CRLF inside a quoted field becomes LF, and blank
    // lines are skipped.
    static std::vector<std::vector<std::string>> ParseCsv(std::string_view csv);

    // Called after the current language changed or the table was reloaded. The id removes it.
    static int AddLanguageChangedListener(std::function<void()> listener);
    static void RemoveLanguageChangedListener(int id);
};

}  // namespace Engine

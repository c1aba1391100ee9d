/*
 * Parses CSV text into rows of texts indexed by key, keeps track of the language being shown, and
 * serves lookups with placeholders filled in. The table, the language and the listeners live in
 * one static State; parsing and placeholder handling do not touch it. Lookups first make sure that
 * a load has been tried. Loading and switching languages notify the listeners last, because
 * listeners read the table straight away and must find it complete.
 */
#include "engine/text/localization.h"

#include <algorithm>
#include <map>
#include <set>

#include "base/log.h"
#include "engine/resources/resources.h"
#include "platform/application.h"

namespace Engine {
namespace {

// assets/localization/terms.csv, copied into the asset root as it is.
constexpr std::string_view kTablePath = "localization/terms";
constexpr std::string_view kEnglish = "English";

struct State {
    // Set even when loading fails, so a missing table is not sought again at every lookup.
    // LoadFromCsv sets it too, which keeps the first lookup from replacing a table supplied
    // directly.
    bool loadAttempted = false;
    std::vector<std::string> languages;
    std::vector<std::string> keys;                          // table order
    std::map<std::string, std::size_t, std::less<>> index;  // key -> row
    // Each row holds exactly as many texts as there are languages, so a column found by
    // LanguageIndex is in range in every row.
    std::vector<std::vector<std::string>> texts;            // row -> one text per language
    // Kept as a name, not a column number, so it still holds when a reloaded table orders its
    // columns differently.
    std::string current;
    bool chosen = false;                          // the language was set by name, not defaulted
    std::set<std::string, std::less<>> reported;  // faults already logged
    std::vector<std::pair<int, std::function<void()>>> listeners;
    // Ids start at 1, which leaves 0 free to mean "not registered", as LocalizedText uses it.
    int nextListenerId = 1;
};

State& TheState() {
    static State state;
    return state;
}

void EnsureLoaded() {
    if (!TheState().loadAttempted) Localization::Load();
}

int LanguageIndex(const State& s, std::string_view language) {
    const auto it = std::find(s.languages.begin(), s.languages.end(), language);
    return it == s.languages.end() ? -1 : static_cast<int>(it - s.languages.begin());
}

// Logs a fault the first time it happens; the same missing text asked for every frame
// must not flood the log.
template <class... Args>
void WarnOnce(std::string id, fmt::format_string<Args...> format, Args&&... args) {
    State& s = TheState();
    // The insert reports false when the id is already there, which means the fault was logged
    // before.
    if (!s.reported.insert(std::move(id)).second) return;
    Log::Warning(format, std::forward<Args>(args)...);
}

void NotifyListeners() {
    // A copy: a listener may add or remove listeners.
    const auto listeners = TheState().listeners;
    for (const auto& [id, fn] : listeners) fn();
}

std::string Trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(first, last - first + 1));
}

// Where the placeholder starting at "{[" at pos ends (just past "]}"), with its name; npos if
// there is none there. Names never hold brackets, so "{[{[x]}" is literal text then "{[x]}".
std::size_t PlaceholderEnd(std::string_view text, std::size_t pos, std::string_view& name) {
    // For "HP {[v]}/9" and pos 3, the close is found at 6, the name is the one character at 5, and
    // the result is 8.
    const std::size_t close = text.find("]}", pos + 2);
    if (close == std::string_view::npos) return std::string_view::npos;
    name = text.substr(pos + 2, close - pos - 2);
    // The name is already written when a candidate is refused here, so callers must check the
    // result before using it.
    if (name.empty() || name.find_first_of("{}[]") != std::string_view::npos) return std::string_view::npos;
    return close + 2;
}

}  // namespace

// Walks the text once with one character of lookahead, either inside or outside quotes. The input
// "a""b",c gives the two fields a"b and c: the doubled quote adds one quote, the next single quote
// closes the field, and the comma ends it.
std::vector<std::vector<std::string>> Localization::ParseCsv(std::string_view csv) {
    if (csv.starts_with("\xEF\xBB\xBF")) csv.remove_prefix(3);
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string field;
    bool inQuotes = false;
    // Tells an empty quoted field from no field at all: a line holding only "" is a row with one
    // empty field, while a blank line is dropped.
    bool quoted = false;  // the current field began with a quote
    const auto endField = [&] {
        row.push_back(std::move(field));
        field.clear();
        quoted = false;
    };
    const auto endRow = [&] {
        // Must be worked out before endField, which clears the field and the quoted flag. A line
        // with a single comma is not blank and gives two empty fields.
        const bool blank = row.empty() && field.empty() && !quoted;
        endField();
        if (!blank) rows.push_back(std::move(row));
        row.clear();
    };
    for (std::size_t i = 0; i < csv.size();) {
        const char c = csv[i];
        const char next = i + 1 < csv.size() ? csv[i + 1] : '\0';
        if (inQuotes) {
            if (c == '"' && next == '"') {
                field += '"';
                i += 2;
            } else if (c == '"') {
                inQuotes = false;
                ++i;
            } else if (c == '\r' && next == '\n') {
                field += '\n';
                i += 2;
            } else {
                field += c;
                ++i;
            }
            continue;
        }
        if (c == '"' && field.empty() && !quoted) {
            inQuotes = true;
            quoted = true;
        } else if (c == ',') {
            endField();
        } else if (c == '\n' || c == '\r') {
            endRow();
            if (c == '\r' && next == '\n') ++i;
        } else {
            field += c;  // a stray quote inside an unquoted field is kept as written
        }
        ++i;
    }
    if (inQuotes) Log::Warning("CSV: a quoted field is not closed before the end of the text");
    // Ends a last row that has no line break after it. When the text ends with a line break
    // nothing is pending, and no extra row appears.
    if (!row.empty() || !field.empty() || quoted) endRow();
    return rows;
}

bool Localization::Load() {
    State& s = TheState();
    s.loadAttempted = true;
    const auto asset = Resources::Load<TextAsset>(kTablePath);
    // The old table stays in use when the asset is missing, since clearing happens only in
    // LoadFromCsv.
    if (!asset) return false;  // Resources has logged why
    return LoadFromCsv(asset->text, kTablePath);
}

bool Localization::LoadFromCsv(std::string_view csv, std::string_view source) {
    State& s = TheState();
    s.loadAttempted = true;
    s.languages.clear();
    s.keys.clear();
    s.index.clear();
    s.texts.clear();
    s.reported.clear();

    auto rows = ParseCsv(csv);
    // At least one language column is required, which lets the code below take languages.front()
    // as a last resort.
    if (rows.empty() || rows.front().size() < 2) {
        Log::Error("The localisation table {} has no header row with languages", source);
        s.current.clear();
        NotifyListeners();
        return false;
    }
    // Only the header names are trimmed. Keys and texts keep their spaces as written.
    for (std::size_t c = 1; c < rows.front().size(); ++c) s.languages.push_back(Trimmed(rows.front()[c]));
    const std::size_t columns = s.languages.size();
    for (std::size_t r = 1; r < rows.size(); ++r) {
        auto& row = rows[r];
        if (row.front().empty()) {
            // Spreadsheets save empty rows as a line of commas; only a row with texts is a fault.
            if (std::any_of(row.begin(), row.end(), [](const std::string& f) { return !f.empty(); })) {
                // Rows are counted from 1 with the header as row 1, so r = 1 is reported as row 2.
                // Blank lines dropped by the parser are not counted.
                Log::Warning("The localisation table {}: row {} has no key and is ignored", source, r + 1);
            }
            continue;
        }
        if (row.size() > columns + 1) {
            Log::Warning("The localisation table {}: row {} ({}) has more fields than languages", source, r + 1,
                         row.front());
        }
        if (s.index.contains(row.front())) {
            Log::Warning("The localisation table {}: term {} appears twice; the first row is used", source,
                         row.front());
            continue;
        }
        // Pads a short row with empty texts and cuts off surplus fields. With three languages, the
        // row "ok,Yes" becomes ok, Yes and two empty texts, which GetTerm later treats as
        // untranslated.
        row.resize(columns + 1);
        // The row number is the size of texts before the new row is added, so the index must be
        // filled before texts grows.
        s.index.emplace(row.front(), s.texts.size());
        s.keys.push_back(row.front());
        s.texts.emplace_back(std::make_move_iterator(row.begin() + 1), std::make_move_iterator(row.end()));
    }

    // A language chosen by name survives a reload if the new table has it. Otherwise the choice is
    // dropped, and the order is the system's language, English, then the first column.
    if (!s.chosen || LanguageIndex(s, s.current) < 0) {
        s.chosen = false;
        const std::string system = Application::systemLanguage();
        if (LanguageIndex(s, system) >= 0) {
            s.current = system;
        } else if (LanguageIndex(s, kEnglish) >= 0) {
            s.current = kEnglish;
        } else {
            s.current = s.languages.front();
        }
    }
    Log::Info("Localisation: {} terms in {} languages from {}; showing {}", s.keys.size(), columns, source, s.current);
    NotifyListeners();
    return true;
}

// Listeners and the id counter outlive the table. Starting the ids over could let an old id remove
// somebody else's listener. Nobody is notified here; the next lookup loads the table, and a
// successful load tells the listeners.
void Localization::Unload() {
    State& s = TheState();
    auto listeners = std::move(s.listeners);
    const int nextId = s.nextListenerId;
    s = State{};
    s.listeners = std::move(listeners);
    s.nextListenerId = nextId;
}

const std::vector<std::string>& Localization::languages() {
    EnsureLoaded();
    return TheState().languages;
}

const std::string& Localization::currentLanguage() {
    EnsureLoaded();
    return TheState().current;
}

bool Localization::SetLanguage(std::string_view language) {
    EnsureLoaded();
    State& s = TheState();
    if (LanguageIndex(s, language) < 0) {
        Log::Warning("Localisation: the table has no language \"{}\"; {} stays", language, s.current);
        return false;
    }
    // Set before the comparison, so picking the language already shown still counts as a choice
    // and keeps a later reload from returning to the system's language.
    s.chosen = true;
    if (s.current == language) return true;
    s.current = language;
    Log::Info("Localisation: language {}", s.current);
    NotifyListeners();
    return true;
}

bool Localization::HasTerm(std::string_view key) {
    EnsureLoaded();
    return TheState().index.contains(key);
}

std::string Localization::GetTerm(std::string_view key) {
    EnsureLoaded();
    State& s = TheState();
    const auto it = s.index.find(key);
    if (it == s.index.end()) {
        // The id starts with the kind of fault. The two ids below also hold the language, so the
        // same gap is logged again for another language.
        WarnOnce(fmt::format("missing\n{}", key), "Localisation: missing term \"{}\"", key);
        return std::string(key);
    }
    const auto& texts = s.texts[it->second];
    const int current = LanguageIndex(s, s.current);
    if (current >= 0 && !texts[static_cast<std::size_t>(current)].empty()) {
        return texts[static_cast<std::size_t>(current)];
    }
    const int english = LanguageIndex(s, kEnglish);
    if (english >= 0 && !texts[static_cast<std::size_t>(english)].empty()) {
        WarnOnce(fmt::format("fallback\n{}\n{}", key, s.current),
                 "Localisation: term \"{}\" has no {} text; showing English", key, s.current);
        return texts[static_cast<std::size_t>(english)];
    }
    // Also reached when English itself is the current language and its text is empty.
    WarnOnce(fmt::format("empty\n{}\n{}", key, s.current), "Localisation: term \"{}\" has no {} text", key, s.current);
    return std::string(key);
}

std::string Localization::GetTermWithParams(std::string_view key, const TermParams& params) {
    return ApplyParams(GetTerm(key), params);
}

// The view points into the table and is valid only until the next load or Unload.
std::string_view Localization::GetTranslation(std::string_view key, std::string_view language) {
    EnsureLoaded();
    const State& s = TheState();
    const auto it = s.index.find(key);
    const int column = LanguageIndex(s, language);
    if (it == s.index.end() || column < 0) return {};
    return s.texts[it->second][static_cast<std::size_t>(column)];
}

std::vector<std::string> Localization::terms() {
    EnsureLoaded();
    return TheState().keys;
}

// Copies the text piece by piece, moving only forward through the original, so inserted values are
// never searched. For "Lv {[n]}!" with n = 12, "Lv " is copied, 12 is added, the position jumps
// from 3 to 8, and the tail "!" gives "Lv 12!".
std::string Localization::ApplyParams(std::string_view text, const TermParams& params) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t open = text.find("{[", pos);
        if (open == std::string_view::npos) break;
        out.append(text.substr(pos, open - pos));
        std::string_view name;
        const std::size_t end = PlaceholderEnd(text, open, name);
        if (end == std::string_view::npos) {
            // Only these two characters are passed over, so a placeholder that begins inside the
            // refused stretch is still found.
            out.append("{[");
            pos = open + 2;
            continue;
        }
        // If a name is listed twice in the parameters, the first value is used.
        const auto param = std::find_if(params.begin(), params.end(), [&](const auto& p) { return p.first == name; });
        if (param != params.end()) {
            out.append(param->second);
        } else {
            out.append(text.substr(open, end - open));
        }
        pos = end;
    }
    if (pos < text.size()) out.append(text.substr(pos));
    return out;
}

// Shares PlaceholderEnd with ApplyParams, so it lists exactly the names that ApplyParams would
// look up.
std::vector<std::string> Localization::ParameterNames(std::string_view text) {
    std::vector<std::string> names;
    std::size_t pos = 0;
    while ((pos = text.find("{[", pos)) != std::string_view::npos) {
        std::string_view name;
        const std::size_t end = PlaceholderEnd(text, pos, name);
        if (end == std::string_view::npos) {
            pos += 2;
            continue;
        }
        if (std::find(names.begin(), names.end(), name) == names.end()) names.emplace_back(name);
        pos = end;
    }
    return names;
}

// Neither loads the table nor calls the listener at once; a caller that needs the present text
// must fetch it itself.
int Localization::AddLanguageChangedListener(std::function<void()> listener) {
    State& s = TheState();
    const int id = s.nextListenerId++;
    s.listeners.emplace_back(id, std::move(listener));
    return id;
}

// An unknown id, or one already removed, changes nothing.
void Localization::RemoveLanguageChangedListener(int id) {
    auto& listeners = TheState().listeners;
    std::erase_if(listeners, [id](const auto& l) { return l.first == id; });
}

}  // namespace Engine

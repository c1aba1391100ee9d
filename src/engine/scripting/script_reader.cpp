/*
 * Parses script text into events without touching the game. ReadScript cuts the text into lines,
 * drops blanks and comments, and gives each other line to ReadLine, which peels off the frame and
 * the action and reads the argument as that action requires. Pointer actions go on to ReadTarget,
 * which tells classes, points and paths apart. A failure travels up as a message and becomes an
 * error entry with its line number, while reading goes on with the next line. The pieces are views
 * into the caller's text; what an event keeps is copied into its own strings.
 */
#include "engine/scripting/script_reader.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

namespace Engine {
namespace {

// Leaves room for "the frame after the last one" in an int.
constexpr int kMaxFrame = std::numeric_limits<int>::max() - 1;

// The keys the SDL back end turns into game input, by SDL's names (SDL_GetKeyName).
struct KeyName {
    std::string_view name;
    KeyCode key;
};
// Names are matched without regard to case, and the spelling here is what ends up in keyName. Two
// names may share a key, as Escape and AC Back do. A new key also belongs in the list inside
// ReadLine's "reads no key" message, which is written by hand.
constexpr std::array<KeyName, 15> kKeys = {{
    {"Space", KeyCode::Space},
    {"Escape", KeyCode::Escape},
    {"AC Back", KeyCode::Escape},
    {"Return", KeyCode::Return},
    {"Backspace", KeyCode::Backspace},
    {"`", KeyCode::BackQuote},
    // The desktop's hotkeys.
    {"S", KeyCode::S},
    {"G", KeyCode::G},
    {"A", KeyCode::A},
    {"1", KeyCode::Digit1},
    {"2", KeyCode::Digit2},
    {"3", KeyCode::Digit3},
    {"4", KeyCode::Digit4},
    {"5", KeyCode::Digit5},
    {"F12", KeyCode::F12},
}};

// Whether s is whole UTF-8 (no stray continuation byte, no cut or overlong sequence).
bool IsUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t n = 1;
        if (b >= 0x80) {
            // The lead byte's high bits give the length, and 0 marks a byte that cannot start a
            // sequence, such as a stray continuation byte. E2 82 AC, for example, has a lead byte
            // for 3 and two continuation bytes, so i moves on by 3.
            n = (b & 0xE0u) == 0xC0u ? 2 : (b & 0xF0u) == 0xE0u ? 3 : (b & 0xF8u) == 0xF0u ? 4 : 0;
            // C0 and C1 could only encode values below 0x80, which belong in one byte. The length
            // check comes before the loop so that it never reads past the end.
            if (n == 0 || b == 0xC0 || b == 0xC1 || i + n > s.size()) return false;
            for (std::size_t k = 1; k < n; ++k) {
                if ((static_cast<unsigned char>(s[i + k]) & 0xC0u) != 0x80u) return false;
            }
        }
        i += n;
    }
    return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// The first blank-separated word of s, and the trimmed rest.
std::pair<std::string_view, std::string_view> SplitWord(std::string_view s) {
    std::size_t end = 0;
    while (end < s.size() && !IsBlank(s[end])) ++end;
    // With no blank in s the word is all of s and the rest is empty, which callers take as
    // "nothing follows".
    return {s.substr(0, end), Trim(s.substr(end))};
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// SDL matches key names without regard to case.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

bool EndsWithPng(std::string_view file) {
    // The size must exceed 4, so a bare ".png" without a name in front is refused.
    return file.size() > 4 && SameIgnoringCase(file.substr(file.size() - 4), ".png");
}

std::optional<int> WholeNumber(std::string_view text, int max) {
    // The digit check comes first because from_chars would accept a minus sign. Leading zeros are
    // fine: "007" gives 7.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number too large for int fails through ec, one that fits but exceeds the caller's limit
    // through max.
    if (ec != std::errc() || end != text.data() + text.size() || value > max) return std::nullopt;
    return value;
}

// A plain decimal: digits with an optional sign and fraction; no exponent, no "inf" or "nan".
std::optional<float> Decimal(std::string_view text) {
    // Trimming here allows blanks around the comma of a point, so "540 , 960" reads like
    // "540,960".
    text = Trim(text);
    if (text.empty() || text.find_first_not_of("+-.0123456789") != std::string_view::npos) return std::nullopt;
    // from_chars takes a leading minus but no plus, so the plus is removed by hand.
    if (text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The character check lets "1.2.3" through; parsing stops at the second dot, and the leftover
    // text makes it fail here.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return static_cast<float>(value);
}

bool IsClassNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// A target, or the reason it is none.
struct TargetRead {
    ScriptTarget target;
    std::string error;
};

// text must not be empty, since its first character is read at once; ReadLine handles the empty
// argument itself. The order of the tests decides the kind: '@' means a class, a comma without a
// leading slash suggests a point, and everything else is a path.
TargetRead ReadTarget(std::string_view text) {
    TargetRead r;
    if (text.front() == '@') {
        std::string_view name = text.substr(1);
        const std::size_t hash = name.find('#');
        if (hash != std::string_view::npos) {
            const std::string_view count = name.substr(hash + 1);
            // "@Button#2" gives the count "2" and the name "Button". "@Button#" gives an empty
            // count, which is an error, while "@Button" keeps the default index 1.
            const std::optional<int> index = WholeNumber(count, std::numeric_limits<int>::max());
            if (!index || *index < 1) {
                r.error = fmt::format("{} counts from 1: write @Type#N with N a whole number from 1 (got {})",
                                      QuotedForLine(text), QuotedForLine(count));
                return r;
            }
            r.target.index = *index;
            name = name.substr(0, hash);
        }
        // Tested before the general name check, which would also refuse the colons but with a less
        // helpful message.
        if (name.find("::") != std::string_view::npos) {
            r.error = fmt::format("{}: name the class without its namespace", QuotedForLine(text));
            return r;
        }
        if (name.empty() || (name.front() >= '0' && name.front() <= '9') ||
            !std::all_of(name.begin(), name.end(), IsClassNameChar)) {
            r.error = fmt::format("{} is no class name (write @Type or @Type#N)", QuotedForLine(text));
            return r;
        }
        r.target.kind = ScriptTarget::Kind::Type;
        r.target.name = std::string(name);
        return r;
    }
    const std::size_t comma = text.find(',');
    // A leading slash forces a path, so an object whose name looks like a point can still be
    // reached as "/1,2".
    if (text.front() != '/' && comma != std::string_view::npos) {
        const std::optional<float> x = Decimal(text.substr(0, comma));
        const std::optional<float> y = Decimal(text.substr(comma + 1));
        if (x && y) {
            // The edges count as inside: "0,0" and "1080,1920" are both accepted.
            if (*x < 0.0f || *x > kScriptCanvasWidth || *y < 0.0f || *y > kScriptCanvasHeight) {
                r.error = fmt::format("the point {} is outside the canvas (x from 0 to {}, y from 0 to {})",
                                      QuotedForLine(text), kScriptCanvasWidth, kScriptCanvasHeight);
                return r;
            }
            r.target.kind = ScriptTarget::Kind::Point;
            r.target.point = {*x, *y};
            return r;
        }
        // Something like a point that is not one is a typo, not an object named "1,2".
        const char first = text.front();
        // Text that starts like a number gets the point error; "Shop,Left" starts with a letter
        // and falls through to be read as a path.
        if ((first >= '0' && first <= '9') || first == '-' || first == '+' || first == '.') {
            r.error = fmt::format("the point {} takes two plain numbers, x,y", QuotedForLine(text));
            return r;
        }
    }
    // The slash is dropped because a path target stores its name without one;
    // ScriptTarget::ToString puts it back.
    std::string_view path = text.front() == '/' ? text.substr(1) : text;
    if (path.empty() || path.back() == '/' || path.find("//") != std::string_view::npos) {
        r.error = fmt::format("the path {} has an empty name in it", QuotedForLine(text));
        return r;
    }
    r.target.kind = ScriptTarget::Kind::Path;
    r.target.name = std::string(path);
    return r;
}

// Used only in messages. The words that are really accepted stand in the table inside ReadLine, so
// the two must be changed together.
constexpr std::string_view kActions = "down, move, up, tap, key, text, screenshot, quit";

// One non-comment line as an event, or the reason it is none.
std::optional<ScriptEvent> ReadLine(std::string_view line, int number, std::string& error) {
    // Runs before any splitting, so no field can carry a control byte. Tabs pass because they
    // count as blanks between fields.
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\t') || byte == 0x7f) {
            error = fmt::format("a control character (\\x{:02x}) in the line", byte);
            return std::nullopt;
        }
    }
    ScriptEvent event;
    event.line = number;
    // The line arrives trimmed and not empty, so there is a first word. "120 tap @Button#2" splits
    // into "120", "tap" and "@Button#2".
    const auto [frameText, afterFrame] = SplitWord(line);
    const std::optional<int> frame = WholeNumber(frameText, kMaxFrame);
    if (!frame) {
        error =
            fmt::format("the frame must be a whole number from 0 to {} (got {})", kMaxFrame, QuotedForLine(frameText));
        return std::nullopt;
    }
    event.frame = *frame;
    const auto [action, argument] = SplitWord(afterFrame);
    if (action.empty()) {
        error = fmt::format("an action must follow the frame ({})", kActions);
        return std::nullopt;
    }
    const struct {
        std::string_view word;
        ScriptAction action;
    } actions[] = {{"down", ScriptAction::Down},
                   {"move", ScriptAction::Move},
                   {"up", ScriptAction::Up},
                   {"tap", ScriptAction::Tap},
                   {"key", ScriptAction::Key},
                   {"text", ScriptAction::Text},
                   {"screenshot", ScriptAction::Screenshot},
                   {"quit", ScriptAction::Quit}};
    bool known = false;
    for (const auto& a : actions) {
        // Unlike key names, action words must match in case: "Tap" is unknown.
        if (a.word == action) {
            event.action = a.action;
            known = true;
        }
    }
    if (!known) {
        error = fmt::format("unknown action {} (the actions: {})", QuotedForLine(action), kActions);
        return std::nullopt;
    }
    switch (event.action) {
        case ScriptAction::Down:
        case ScriptAction::Move:
        case ScriptAction::Tap:
        case ScriptAction::Up: {
            if (argument.empty()) {
                // The target keeps kind None, which makes the player lift the pointer where it is.
                if (event.action == ScriptAction::Up) return event;
                error = fmt::format("{} needs a target: x,y, an object path or @Type", action);
                return std::nullopt;
            }
            TargetRead target = ReadTarget(argument);
            if (!target.error.empty()) {
                error = std::move(target.error);
                return std::nullopt;
            }
            event.target = std::move(target.target);
            return event;
        }
        case ScriptAction::Key: {
            // Split at the last blank, because a key name may hold blanks itself: "AC Back down"
            // gives the name "AC Back" and the direction "down". A lone "down" becomes a direction
            // without a name and gets the second error below.
            const std::size_t lastBlank = argument.find_last_of(" \t");
            const std::string_view direction =
                lastBlank == std::string_view::npos ? argument : argument.substr(lastBlank + 1);
            const std::string_view name =
                lastBlank == std::string_view::npos ? std::string_view() : Trim(argument.substr(0, lastBlank));
            if (direction != "down" && direction != "up") {
                error = "key takes a key name and down or up (key Space down)";
                return std::nullopt;
            }
            if (name.empty()) {
                error = "key needs a key name before down or up (key Space down)";
                return std::nullopt;
            }
            for (const KeyName& k : kKeys) {
                if (SameIgnoringCase(k.name, name)) {
                    event.key = k.key;
                    event.keyName = std::string(k.name);
                }
            }
            // An empty keyName means that no table entry matched.
            if (event.keyName.empty()) {
                error = fmt::format(
                    "the game reads no key {} (Space, Escape, AC Back, Return, Backspace, `, S, G, A, 1-5, F12)",
                    QuotedForLine(name));
                return std::nullopt;
            }
            event.keyDown = direction == "down";
            return event;
        }
        case ScriptAction::Text:
            if (argument.empty()) {
                error = "text needs the text to type (text hello)";
                return std::nullopt;
            }
            if (!IsUtf8(argument)) {
                error = "text must be UTF-8";
                return std::nullopt;
            }
            // Blanks inside the text are kept, but those at either end are gone, since the line
            // and the argument were trimmed.
            event.text = std::string(argument);
            return event;
        case ScriptAction::Screenshot:
            if (!EndsWithPng(argument)) {
                error = fmt::format("screenshot takes a file name ending in .png (got {})", QuotedForLine(argument));
                return std::nullopt;
            }
            event.file = std::string(argument);
            return event;
        case ScriptAction::Quit:
            if (!argument.empty()) {
                error = fmt::format("quit takes nothing after it (got {})", QuotedForLine(argument));
                return std::nullopt;
            }
            return event;
    }
    // Each action above returns by itself; this only satisfies the function's return type.
    return std::nullopt;
}

}  // namespace

ScriptReading ReadScript(std::string_view text) {
    ScriptReading reading;
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    // A UTF-8 byte order mark would otherwise stick to the first word and spoil the frame number
    // or hide a leading '#'.
    if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());
    int number = 0;
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        // The rest is cut off before the line is examined, so each pass gets shorter and the loop
        // ends, even on a last line without a newline.
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        ++number;
        // Files with CRLF line ends leave a '\r' here. It must go before Trim, which removes only
        // blanks and tabs, or ReadLine would refuse it as a control character.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        line = Trim(line);
        if (line.empty() || line.front() == '#') continue;
        std::string error;
        if (std::optional<ScriptEvent> event = ReadLine(line, number, error)) {
            reading.events.push_back(std::move(*event));
        } else {
            reading.errors.push_back({number, std::move(error)});
        }
    }
    return reading;
}

}  // namespace Engine

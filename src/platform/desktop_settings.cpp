/*
 * Reads, checks and writes the small key=value file of per-computer settings, and finds and
 * prepares the folder for the cloud slot. Load reads the file and hands its bytes to Parse, which
 * keeps what is valid and turns the rest into warnings for the log; Store writes back the text
 * that Format builds. Parse and Format share the same Is... checks, so both agree on what a valid
 * value is. The folder functions share CloudFolderProblem, whose empty answer means that the
 * folder will do.
 */
#include "platform/desktop_settings.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <system_error>

#include "base/log.h"
#include "platform/file_io.h"

namespace Engine::DesktopSettings {

namespace fs = std::filesystem;

namespace {

// Length of the UTF-8 sequence that starts at text[i], or 0 when it is not a whole,
// shortest-form sequence of a scalar value.
std::size_t SequenceLength(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
    const std::uint8_t lead = byte(i);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    std::uint32_t value = 0;
    // The high bits of the lead byte give the length: 110 starts two bytes, 1110 three and 11110
    // four. The bits below them begin the value.
    if ((lead & 0xe0) == 0xc0) {
        length = 2;
        value = lead & 0x1f;
    } else if ((lead & 0xf0) == 0xe0) {
        length = 3;
        value = lead & 0x0f;
    } else if ((lead & 0xf8) == 0xf0) {
        length = 4;
        value = lead & 0x07;
    } else {
        // A continuation byte with no lead before it, or a byte from 0xf8 up, which starts no
        // sequence.
        return 0;
    }
    if (i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xc0) != 0x80) return 0;
        // Each continuation byte adds six bits: for C3 A9, 3 becomes (3 << 6) | 0x29 = 0xE9.
        value = (value << 6) | (byte(i + k) & 0x3f);
    }
    // Indexed by length, the smallest value that needs that many bytes. C0 AF decodes to 0x2F,
    // below 0x80, so a slash spelled in two bytes is refused; surrogates and values past 0x10ffff
    // are refused as well.
    static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kSmallest[length] || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff)) return 0;
    return length;
}

// Valid UTF-8 without control characters.
bool IsPrintableUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<std::uint8_t>(text[i]);
        if (c < 0x20 || c == 0x7f) return false;
        const std::size_t length = SequenceLength(text, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::optional<std::string> Environment(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to nothing counts as not set.
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

// The path with links followed as far as it exists; the path itself when that fails.
fs::path Resolved(const fs::path& path) {
    std::error_code ec;
    fs::path resolved = fs::weakly_canonical(path, ec);
    if (ec) resolved = path.lexically_normal();
    // "a/b/" and "a/b" are the same folder.
    if (!resolved.has_filename() && resolved.has_parent_path() && resolved != resolved.root_path()) {
        resolved = resolved.parent_path();
    }
    return resolved;
}

}  // namespace

// The allowed characters leave out "=", "#" and line breaks, so a name that passes always fits on
// one line of the file.
bool IsLanguageName(std::string_view text) {
    if (text.empty() || text.size() > kMaxLanguageBytes) return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' ||
               c == '_' || c == '(' || c == ')';
    });
}

bool IsCloudFolderText(std::string_view text) {
    // Refusing control characters also keeps line breaks out, which would split the value over two
    // lines when Format writes it.
    if (text.empty() || text.size() > kMaxPathBytes || text.front() != '/' || !IsPrintableUtf8(text)) return false;
    // Plain components only: no ".", "..", or empty ones between slashes, so that the
    // folder is what it reads as.
    std::string_view rest = text.substr(1);
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
        // In "/a/" the slash after "a" leaves nothing behind it, which the loop condition alone
        // would take for a proper end.
        if (rest.empty()) return false;  // a trailing slash
    }
    return true;
}

bool IsNotationName(std::string_view text) {
    for (const char* name : kNotationNames) {
        if (text == name) return true;
    }
    return false;
}

bool IsUiScale(int percent) {
    return percent >= kUiScaleMin && percent <= kUiScaleMax && (percent - kUiScaleMin) % kUiScaleStep == 0;
}

// Adding half a step before the whole division rounds to the nearest step. If the minimum were 100
// and the step 25, 113 would give (13 + 12) / 25 = 1 step, so 125, and 112 would stay at 100. The
// range must be a whole number of steps, or a value near the maximum could round to one that
// IsUiScale refuses.
int NearestUiScale(int percent) {
    const int clamped = std::clamp(percent, kUiScaleMin, kUiScaleMax);
    return kUiScaleMin + (clamped - kUiScaleMin + kUiScaleStep / 2) / kUiScaleStep * kUiScaleStep;
}

namespace {

// A plain decimal whole number of at most four digits (no sign, no blanks), or nothing.
std::optional<int> SmallWholeNumber(std::string_view text) {
    // The limit of four digits keeps the value at 9999 or less, so the sum below cannot overflow.
    // Leading zeros are accepted: "0125" reads as 125.
    if (text.empty() || text.size() > 4) return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

// Does not fail as a whole: a bad line costs only itself and a warning, and a key that is missing
// or refused leaves its field at the default.
DesktopSettingsReading Parse(std::string_view bytes) {
    DesktopSettingsReading reading;
    if (bytes.size() > kMaxBytes) {
        reading.warnings.push_back(fmt::format("larger than {} bytes; using the defaults", kMaxBytes));
        return reading;
    }
    // Some editors put a UTF-8 byte order mark at the start; left in place, it would become part
    // of the first key.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    bool languageSeen = false;
    bool cloudSeen = false;
    bool notationSeen = false;
    bool scaleSeen = false;
    int lineNumber = 0;
    while (!bytes.empty()) {
        ++lineNumber;
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        // The last line may have no line break. Then end is npos, and end + 1 would wrap to 0,
        // remove nothing and loop for ever.
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        // Accepts files with Windows line ends; the carriage return would otherwise end up in the
        // value.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Blanks are not trimmed, here or around "=": a "#" after a space does not start a
        // comment, and "key =" is not the same as "key=".
        if (line.empty() || line.front() == '#') continue;
        // Splits at the first "=", so a folder path may itself contain one.
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            reading.warnings.push_back(fmt::format("line {}: no key=value", lineNumber));
            continue;
        }
        const std::string_view key = line.substr(0, equals);
        const std::string_view value = line.substr(equals + 1);
        if (key == kLanguageKey) {
            // The seen flag is set even when the value is refused, so the first mention decides: a
            // bad language followed by a good one still leaves the default.
            if (languageSeen) {
                reading.warnings.push_back(fmt::format("line {}: the language is given twice", lineNumber));
            } else if (!IsLanguageName(value)) {
                reading.warnings.push_back(fmt::format("line {}: the language is not a language name", lineNumber));
            } else {
                reading.values.language = std::string(value);
            }
            languageSeen = true;
        } else if (key == kCloudFolderKey) {
            if (cloudSeen) {
                reading.warnings.push_back(fmt::format("line {}: the cloud folder is given twice", lineNumber));
            } else if (!value.empty() && !IsCloudFolderText(value)) {
                reading.warnings.push_back(
                    fmt::format("line {}: the cloud folder is not a plain absolute path "
                                "of at most {} bytes",
                                lineNumber, kMaxPathBytes));
            } else {
                reading.values.cloudFolder = fs::path(std::string(value));
            }
            cloudSeen = true;
        } else if (key == kNotationKey) {
            if (notationSeen) {
                reading.warnings.push_back(fmt::format("line {}: the notation is given twice", lineNumber));
            } else if (!IsNotationName(value)) {
                reading.warnings.push_back(fmt::format("line {}: the notation is not a known notation", lineNumber));
            } else {
                reading.values.notation = std::string(value);
            }
            notationSeen = true;
        } else if (key == kUiScaleKey) {
            const std::optional<int> percent = SmallWholeNumber(value);
            if (scaleSeen) {
                reading.warnings.push_back(fmt::format("line {}: the UI scale is given twice", lineNumber));
            } else if (!percent) {
                // Load looks for "; using " in a warning to tell whether it already names the
                // value used instead, so the two must be reworded together.
                reading.warnings.push_back(
                    fmt::format("line {}: the UI scale is not a whole percent; using {}", lineNumber, kUiScaleDefault));
            } else if (!IsUiScale(*percent)) {
                // A number off the steps is moved to the nearest valid one and kept, unlike text
                // that is no number, which falls back to the default.
                reading.values.uiScale = NearestUiScale(*percent);
                reading.warnings.push_back(
                    fmt::format("line {}: the UI scale {} is not one of {} to {} in steps of {}; "
                                "using {}",
                                lineNumber, *percent, kUiScaleMin, kUiScaleMax, kUiScaleStep, reading.values.uiScale));
            } else {
                reading.values.uiScale = *percent;
            }
            scaleSeen = true;
        } else {
            reading.warnings.push_back(fmt::format("line {}: unknown key", lineNumber));
        }
    }
    return reading;
}

// Leaves out any value that its check refuses, so it writes no line whose value Parse would turn
// down. A default scale is left out too, and its absence reads back as the default.
std::string Format(const DesktopSettingsValues& values) {
    std::string text = "# Ferrowin's settings for this computer (the progress is in \"save\")\n";
    if (IsLanguageName(values.language)) text += fmt::format("{}={}\n", kLanguageKey, values.language);
    const std::string folder = values.cloudFolder.string();
    if (IsCloudFolderText(folder)) text += fmt::format("{}={}\n", kCloudFolderKey, folder);
    if (IsNotationName(values.notation)) text += fmt::format("{}={}\n", kNotationKey, values.notation);
    if (IsUiScale(values.uiScale) && values.uiScale != kUiScaleDefault)
        text += fmt::format("{}={}\n", kUiScaleKey, values.uiScale);
    return text;
}

// Returns usable settings in every case. A missing file gives the defaults without a log line,
// while an unreadable or oversized one is logged first.
DesktopSettingsValues Load(const fs::path& folder) {
    const std::string path = (folder / kFileName).string();
    const FileReadResult file = ReadFile(path, kMaxBytes);
    if (file.status == FileReadStatus::Missing) return {};
    if (file.status != FileReadStatus::Ok) {
        if (file.tooLarge) {
            Log::Warning("The settings file {} is larger than {} bytes; using the default settings", path, kMaxBytes);
        } else {
            Log::Warning("Cannot read the settings file {} ({}); using the default settings", path, file.error);
        }
        return {};
    }
    DesktopSettingsReading reading = Parse(file.bytes);
    for (const std::string& warning : reading.warnings) {
        // A warning that says what is used instead is whole; the others drop their line.
        const bool replaced = warning.find("; using ") != std::string::npos;
        Log::Warning("The settings file {}: {}{}", path, warning, replaced ? "" : "; that line is ignored");
    }
    // The move is spelled out because values is a member of a local, which a plain return would
    // copy.
    return std::move(reading.values);
}

// Replaces the whole file with what Format builds, so comments and unknown lines added by hand are
// lost. The caller passes the full set of values, not just the changed one.
bool Store(const fs::path& folder, const DesktopSettingsValues& values) {
    const std::string path = (folder / kFileName).string();
    const FileWriteResult written = WriteFileAtomically(path, Format(values));
    if (!written.ok) {
        Log::Warning("Cannot write the settings file {}: {}", path, written.error);
        return false;
    }
    return true;
}

// Compares resolved paths component by component, so "/data2" is not inside "/data", while a
// folder is inside itself.
bool IsSameOrInside(const fs::path& inner, const fs::path& folder) {
    const fs::path a = Resolved(inner);
    const fs::path b = Resolved(folder);
    auto ai = a.begin();
    for (auto bi = b.begin(); bi != b.end(); ++bi, ++ai) {
        if (ai == a.end() || *ai != *bi) return false;
    }
    return true;
}

// An empty text means no problem. The folder need not exist yet, since PrepareCloudFolder can make
// it. The checks on the text come before the last one, which asks the file system.
std::string CloudFolderProblem(const fs::path& folder, const fs::path& dataFolder) {
    if (folder.empty()) return "no folder";
    if (!folder.is_absolute()) return "not an absolute path";
    if (!IsCloudFolderText(folder.string())) return "not a plain path";
    if (!dataFolder.empty() && IsSameOrInside(folder, dataFolder)) return "it is the local data folder or inside it";
    return {};
}

// Only proposes folders: a root must already exist, but the subfolder below it may not, and
// nothing is created here. The order of the roots is the order of the candidates, with the fixed
// names under home first.
std::vector<fs::path> CloudFolderCandidates(const fs::path& home, const std::vector<fs::path>& extraRoots,
                                            const fs::path& dataFolder) {
    std::vector<fs::path> roots;
    if (!home.empty()) {
        for (const char* name : {"Dropbox", "Nextcloud", "OneDrive", "Sync", "Google Drive"})
            roots.push_back(home / name);
    }
    roots.insert(roots.end(), extraRoots.begin(), extraRoots.end());

    std::vector<fs::path> candidates;
    for (const fs::path& root : roots) {
        std::error_code ec;
        if (root.empty() || !fs::is_directory(root, ec)) continue;
        const fs::path folder = (Resolved(root) / kCloudSubfolder);
        if (!CloudFolderProblem(folder, dataFolder).empty()) continue;
        // Roots are resolved before the subfolder is added, so two that link to the same place
        // give one candidate.
        if (std::find(candidates.begin(), candidates.end(), folder) == candidates.end()) candidates.push_back(folder);
    }
    return candidates;
}

std::vector<fs::path> CloudFolderCandidates(const fs::path& dataFolder) {
    std::vector<fs::path> extra;
    if (std::optional<std::string> root = Environment(kCloudDirVariable)) extra.emplace_back(*root);
    const std::optional<std::string> home = Environment("HOME");
    // With HOME unset an empty path is passed, which skips the fixed names and leaves only the
    // folder from the variable.
    return CloudFolderCandidates(home ? fs::path(*home) : fs::path(), extra, dataFolder);
}

// Checks before creating anything, so a refused path leaves no folders behind, and again
// afterwards, when links can be followed along the whole path. Returns an empty text on success.
std::string PrepareCloudFolder(const fs::path& folder, const fs::path& dataFolder) {
    if (std::string problem = CloudFolderProblem(folder, dataFolder); !problem.empty()) return problem;
    std::error_code ec;
    // A folder that already exists is not an error here.
    fs::create_directories(folder, ec);
    if (ec) return "cannot make it: " + ec.message();
    if (!fs::is_directory(folder, ec)) return "it is not a folder";
    // Made through a link into the data folder after all?
    return CloudFolderProblem(folder, dataFolder);
}

// Keeps the end of the path, the part that tells folders apart: "/home/me/Sync" with maxChars 5
// becomes an ellipsis and "Sync". A maxChars of 0 means no limit.
std::string ShortenPath(std::string_view path, std::size_t maxChars) {
    // Characters, not bytes: count UTF-8 lead bytes.
    auto isLead = [](char c) { return (static_cast<std::uint8_t>(c) & 0xc0) != 0x80; };
    const auto chars = static_cast<std::size_t>(std::count_if(path.begin(), path.end(), isLead));
    if (chars <= maxChars || maxChars == 0) return std::string(path);
    std::size_t keep = maxChars - 1;  // one for the ellipsis
    std::size_t start = path.size();
    // Walks back from the end and counts only lead bytes, so start comes to rest on the first byte
    // of a character and none is cut in half. With maxChars 1, keep is 0 and only the ellipsis
    // remains.
    while (keep > 0 && start > 0) {
        --start;
        if (isLead(path[start])) --keep;
    }
    while (start < path.size() && !isLead(path[start])) ++start;
    return "\xE2\x80\xA6" + std::string(path.substr(start));
}

}  // namespace Engine::DesktopSettings

#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The choices that belong to this computer rather than to the progress: the display
// language and the folder a sync service carries for the cloud slot. They live in their
// own file beside the save, so that a save copied from another machine (a cloud load)
// never changes them.
struct DesktopSettingsValues {
    std::string language;               // a language name of the texts' table; empty: none chosen
    std::filesystem::path cloudFolder;  // absolute; empty: no cloud folder
    std::string notation = {};          // a kNotationNames entry; empty: the letter units
    int uiScale = 100;                  // percent, kUiScaleMin to kUiScaleMax in kUiScaleStep steps

    bool operator==(const DesktopSettingsValues&) const = default;
};

struct DesktopSettingsReading {
    DesktopSettingsValues values;
    std::vector<std::string> warnings;  // one line each, naming line numbers, never the bytes
};

// The file "settings" in the data folder: UTF-8 lines of key=value ("language=Korean",
// "cloudFolder=/home/me/Dropbox/Ferrowin"); "#" starts a comment line, blank lines are
// skipped, a byte order mark and CRLF endings are accepted. Another program or a person
// may write it, so it is read as outside input: at most kMaxBytes, and a line with an
// unknown key, a repeated key or a value out of form is dropped with a warning (the
// other lines still count).
namespace DesktopSettings {

inline constexpr const char* kFileName = "settings";
inline constexpr std::size_t kMaxBytes = std::size_t{16} << 10;
inline constexpr std::size_t kMaxLanguageBytes = 40;
inline constexpr std::size_t kMaxPathBytes = 1024;
inline constexpr const char* kLanguageKey = "language";
inline constexpr const char* kCloudFolderKey = "cloudFolder";
// How amounts are written: "letters" (the default), "scientific" or "engineering".
inline constexpr const char* kNotationKey = "notation";
inline constexpr const char* kNotationNames[] = {"letters", "scientific", "engineering"};
// How large the interface is drawn, in percent ("uiScale=120"). A whole number off the
// offered steps is brought to the nearest one with a warning; anything else reads as 100.
inline constexpr const char* kUiScaleKey = "uiScale";
inline constexpr int kUiScaleMin = 90;
inline constexpr int kUiScaleMax = 130;
inline constexpr int kUiScaleStep = 10;
inline constexpr int kUiScaleDefault = 100;
// The folder made inside a sync service's folder for the game's cloud slot.
inline constexpr const char* kCloudSubfolder = "Ferrowin";
// The environment variable that offers one more sync folder.
inline constexpr const char* kCloudDirVariable = "FERROWIN_CLOUD_DIR";

// Pure reading and writing of the file's text. Format writes only values that Parse
// accepts back unchanged (a value out of form is left out).
DesktopSettingsReading Parse(std::string_view bytes);
std::string Format(const DesktopSettingsValues& values);
bool IsLanguageName(std::string_view text);
bool IsCloudFolderText(std::string_view text);
bool IsNotationName(std::string_view text);
// Whether percent is one of the offered scales.
bool IsUiScale(int percent);
// The offered scale nearest to percent (halves round up).
int NearestUiScale(int percent);

// The file in folder: missing reads as the defaults quietly; unreadable or larger than
// kMaxBytes reads as the defaults, and bad lines are dropped, each with a warning in the
// log.
DesktopSettingsValues Load(const std::filesystem::path& folder);
// Replaces the file whole (atomically); false after logging why.
bool Store(const std::filesystem::path& folder, const DesktopSettingsValues& values);

// Why folder cannot hold the cloud slot, or empty when it can: it must be absolute and
// neither the data folder nor inside it (the cloud entry "save" would be the local save).
// Links are followed as far as the path exists.
std::string CloudFolderProblem(const std::filesystem::path& folder, const std::filesystem::path& dataFolder);
// Whether inner is folder or lies inside it, after following links as far as they exist.
bool IsSameOrInside(const std::filesystem::path& inner, const std::filesystem::path& folder);

// The cloud folders this machine offers, in this order: home's "Dropbox", "Nextcloud",
// "OneDrive", "Sync" and "Google Drive", then extraRoots, each + "/Ferrowin"; a root
// counts only when it is an existing folder and its "Ferrowin" passes
// CloudFolderProblem. No repeats.
std::vector<std::filesystem::path> CloudFolderCandidates(const std::filesystem::path& home,
                                                         const std::vector<std::filesystem::path>& extraRoots,
                                                         const std::filesystem::path& dataFolder);
// The same for this process: $HOME, then $FERROWIN_CLOUD_DIR as the extra root.
std::vector<std::filesystem::path> CloudFolderCandidates(const std::filesystem::path& dataFolder);
// Makes a chosen cloud folder (and checks it again); the problem, or empty when it is ready.
std::string PrepareCloudFolder(const std::filesystem::path& folder, const std::filesystem::path& dataFolder);

// A path shortened for a label of maxChars characters: the end is kept (it names the
// folder) and the front is replaced by "…". UTF-8 sequences are never cut.
std::string ShortenPath(std::string_view path, std::size_t maxChars);

}  // namespace DesktopSettings

}  // namespace Engine

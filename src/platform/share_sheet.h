#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// The platform's share sheet: phones hand the image and message to the system's sheet.
class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    // False when the image could not be handed on (nothing was shared).
    virtual bool Share(const std::filesystem::path& image, const std::string& message, const std::string& subject) = 0;
};

// The desktop has no share sheet: the image is copied into the user's Pictures folder under
// Ferrowin/, with a new name each time, and onShared hears where it went (the notice shows
// the path, a copy-path button and an open-folder button).
class DesktopShareSheet : public ShareSheet {
public:
    // Starts a program with its arguments, no shell; true once it is started.
    using Opener = std::function<bool(const std::string& program, const std::string& argument)>;

    // picturesFolder overrides the user's Pictures folder (tests).
    explicit DesktopShareSheet(std::optional<std::filesystem::path> picturesFolder = std::nullopt);

    bool Share(const std::filesystem::path& image, const std::string& message, const std::string& subject) override;

    std::function<void(const std::filesystem::path& saved, const std::string& message)> onShared;
    // xdg-open, started without a shell and reaped; tests put a double here.
    Opener opener;

    // The folder the images go to: <Pictures>/Ferrowin.
    std::filesystem::path ShareFolder() const;
    // Opens the folder holding file in the file manager.
    bool OpenFolder(const std::filesystem::path& file) const;
    // Puts the path on the clipboard (needs SDL's video).
    static bool CopyPath(const std::filesystem::path& file);

    // The user's Pictures folder: XDG_PICTURES_DIR from the text of user-dirs.dirs, with
    // "$HOME/" expanded, when it names an absolute folder; else home/Pictures.
    static std::filesystem::path PicturesFolder(std::string_view userDirs, const std::filesystem::path& home);
    // Copies source into folder as stem.gif, or stem-2.gif, stem-3.gif, ... whichever does
    // not exist yet, created exclusively so that no file is ever overwritten.
    static std::optional<std::filesystem::path> CopyExclusive(const std::filesystem::path& source,
                                                              const std::filesystem::path& folder,
                                                              const std::string& stem, std::string* error);
    // Starts program with argument as its one argument and reaps it on a thread of its own.
    static bool Spawn(const std::string& program, const std::string& argument);

private:
    std::optional<std::filesystem::path> picturesFolder_;
};

}  // namespace Engine

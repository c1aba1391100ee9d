#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/saves/save_file.h"
#include "platform/file_io.h"
#include "platform/local_date.h"

// Why a save did not replace the file. Each has its own notice for the player.
enum class SaveProblem {
    None,
    DiskFull,          // no space left on the device
    ReadOnly,          // the folder or the device refuses writing
    PermissionDenied,  // the system refuses access to the folder or a file in it
    WriteError,        // any other failure of a file operation
    ReadError,         // a file that exists could not be read: saving is off until the next start
    Unverified,        // the bytes about to be written did not read back as a record
};

std::string_view SaveProblemName(SaveProblem problem);
// The problem an errno of a file operation stands for.
SaveProblem SaveProblemFromErrno(int error);

struct SaveOutcome {
    SaveProblem problem = SaveProblem::None;
    std::string detail;  // a sentence for the log

    bool ok() const { return problem == SaveProblem::None; }
};

// What a save put in place and the identity the file had right after: while the file
// keeps that identity, its content is known without reading and decoding it.
struct WrittenSave {
    std::filesystem::path path;
    Engine::FileIdentity identity;
    std::string bytes;
};

// One save, from encoded bytes to the file, in one place: the bytes are read back with
// the reader (and its size cap) so that no writer can put an unreadable file in place of
// a readable one, the current good "save" is copied to "save.bak", and the new bytes
// replace "save" durably. At every instant "save" or "save.bak" holds a whole record. A
// "save" that no longer reads is kept aside first, never overwritten.
class SavePipeline {
public:
    SavePipeline(std::filesystem::path savePath, std::filesystem::path backupPath, SaveFileOptions options);

    // lastWrite holds what the previous save wrote (nullopt when unknown) and receives what
    // this one wrote. askedAt, when the save was asked for, names a file kept aside.
    SaveOutcome Write(std::string bytes, const Engine::LocalDateTime& askedAt,
                      std::optional<WrittenSave>* lastWrite) const;

    // Moves an unreadable file out of the way under "<name>.unreadable-YYYYMMDD-HHMMSS"
    // of the local time now, or of at (with "-2", "-3", ... when taken), so that nothing
    // written later replaces it. Returns false when it is still in place.
    static bool KeepAside(const std::filesystem::path& path);
    static bool KeepAside(const std::filesystem::path& path, const Engine::LocalDateTime& at);

private:
    SaveOutcome RefreshBackup(const Engine::LocalDateTime& askedAt, const std::optional<WrittenSave>& lastWrite) const;

    std::filesystem::path savePath_;
    std::filesystem::path backupPath_;
    SaveFileOptions options_;
};

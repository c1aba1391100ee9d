#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/player_data_class.h"
#include "core/save_file.h"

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

// One save, from the record to the file, in one place: the bytes are encoded, read
// back with the reader (and its size cap) so that no writer can put an unreadable file
// in place of a readable one, the current good "save" is copied to "save.bak", and the
// new bytes replace "save" durably. At every instant "save" or "save.bak" holds a whole
// record. A "save" that no longer reads is kept aside first, never overwritten.
class SavePipeline {
public:
    SavePipeline(std::filesystem::path savePath, std::filesystem::path backupPath, SaveFileOptions options);

    SaveOutcome Run(const PlayerDataClass& record) const;

    // Moves an unreadable file out of the way under "<name>.unreadable-YYYYMMDD-HHMMSS"
    // (with "-2", "-3", ... when taken), so that nothing written later replaces it.
    // Returns false when it is still in place.
    static bool KeepAside(const std::filesystem::path& path);

private:
    SaveOutcome RefreshBackup() const;

    std::filesystem::path savePath_;
    std::filesystem::path backupPath_;
    SaveFileOptions options_;
};

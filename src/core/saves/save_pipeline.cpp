#include "core/saves/save_pipeline.h"

#include <fmt/format.h>

#include <cerrno>
#include <system_error>
#include <utility>

#include "base/log.h"
#include "platform/file_io.h"
#include "platform/local_date.h"

using namespace Engine;

std::string_view SaveProblemName(SaveProblem problem) {
    switch (problem) {
        case SaveProblem::None:
            return "none";
        case SaveProblem::DiskFull:
            return "disk full";
        case SaveProblem::ReadOnly:
            return "read-only";
        case SaveProblem::PermissionDenied:
            return "permission denied";
        case SaveProblem::WriteError:
            return "write error";
        case SaveProblem::ReadError:
            return "read error";
        case SaveProblem::Unverified:
            return "did not read back";
    }
    return "unknown";
}

SaveProblem SaveProblemFromErrno(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
            return SaveProblem::DiskFull;
        case EROFS:
            return SaveProblem::ReadOnly;
        case EACCES:
        case EPERM:
            return SaveProblem::PermissionDenied;
        default:
            return SaveProblem::WriteError;
    }
}

namespace {

SaveOutcome Problem(SaveProblem problem, std::string detail) { return SaveOutcome{problem, std::move(detail)}; }

}  // namespace

SavePipeline::SavePipeline(std::filesystem::path savePath, std::filesystem::path backupPath, SaveFileOptions options)
    : savePath_(std::move(savePath)), backupPath_(std::move(backupPath)), options_(std::move(options)) {}

bool SavePipeline::KeepAside(const std::filesystem::path& path) { return KeepAside(path, LocalDate::Now()); }

bool SavePipeline::KeepAside(const std::filesystem::path& path, const LocalDateTime& at) {
    const std::string base = fmt::format("{}.unreadable-{:04}{:02}{:02}-{:02}{:02}{:02}", path.string(), at.year,
                                         at.month, at.day, at.hour, at.minute, at.second);
    std::filesystem::path target = base;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(target, ec)); ++n) {
        target = base + "-" + std::to_string(n);
    }

    std::filesystem::rename(path, target, ec);
    if (ec) {
        // A folder that refuses renames may still take a copy; the original then stays,
        // and the copy keeps what was in it.
        std::error_code copyError;
        if (!std::filesystem::copy_file(path, target, copyError) || copyError) {
            Log::Error("Cannot keep the unreadable file {} ({})", path.string(), ec.message());
            return false;
        }
        std::filesystem::remove(path, ec);
    }
    Log::Warning("The unreadable file {} was kept as {}", path.string(), target.string());
    return true;
}

// Before "save" is replaced, its content becomes the backup if it is a whole, readable
// record. Both writes are atomic, so while the backup is written "save" still has the
// last good record, and while "save" is written the backup has it.
SaveOutcome SavePipeline::RefreshBackup(const LocalDateTime& askedAt,
                                        const std::optional<WrittenSave>& lastWrite) const {
    // A file that is still the one the last save wrote holds bytes that were read back
    // before they went in; reading and decoding it again would only cost a derivation.
    if (lastWrite && lastWrite->path == savePath_) {
        if (const std::optional<Engine::FileIdentity> now = FileIdentityOf(savePath_);
            now && *now == lastWrite->identity) {
            const FileWriteResult written = WriteFileAtomically(backupPath_.string(), lastWrite->bytes);
            if (!written.ok) Log::Warning("Cannot update the save backup: {}", written.error);
            return {};
        }
    }

    const FileReadResult current = ReadFile(savePath_.string(), SaveFile::kMaxFileBytes);
    if (current.status == FileReadStatus::Missing) return {};
    if (current.status == FileReadStatus::Error && !current.tooLarge) {
        // Not damage: the file may be good, so it is neither replaced nor moved.
        return Problem(current.errorCode == EACCES || current.errorCode == EPERM ? SaveProblem::PermissionDenied
                                                                                 : SaveProblem::ReadError,
                       "cannot read the current save before replacing it: " + current.error);
    }
    if (current.status == FileReadStatus::Ok && SaveFile::Decode(current.bytes, options_).ok()) {
        const FileWriteResult written = WriteFileAtomically(backupPath_.string(), current.bytes);
        // "save" itself is replaced atomically, so it stays whole without a fresh backup;
        // the save goes on, and a failure that also stops it is reported by its write.
        if (!written.ok) Log::Warning("Cannot update the save backup: {}", written.error);
        return {};
    }
    if (!KeepAside(savePath_, askedAt)) {
        return Problem(SaveProblem::WriteError,
                       "the current save does not read and cannot be kept aside, so it is not replaced");
    }
    return {};
}

SaveOutcome SavePipeline::Write(std::string bytes, const LocalDateTime& askedAt,
                                std::optional<WrittenSave>* lastWrite) const {
    const SaveReadResult check = SaveFile::CheckBytes(bytes, options_);
    if (!check.ok()) {
        return Problem(SaveProblem::Unverified, fmt::format("the new save would not read back ({}: {})",
                                                            SaveReadCauseName(check.cause), check.detail));
    }

    if (SaveOutcome backup = RefreshBackup(askedAt, *lastWrite); !backup.ok()) return backup;

    const FileWriteResult written = WriteFileAtomically(savePath_.string(), bytes);
    // A failed write may still have replaced the file (a crash after the rename), so what
    // was known about it is dropped either way.
    lastWrite->reset();
    if (!written.ok) return Problem(SaveProblemFromErrno(written.errorCode), written.error);
    if (const std::optional<Engine::FileIdentity> identity = FileIdentityOf(savePath_)) {
        *lastWrite = WrittenSave{.path = savePath_, .identity = *identity, .bytes = std::move(bytes)};
    }
    return {};
}

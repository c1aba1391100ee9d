#include "core/save_manager.h"

#include <fmt/format.h>

#include <limits>
#include <optional>
#include <string>
#include <system_error>

#include "core/saturating.h"
#include "core/save_file.h"
#include "core/save_repair.h"
#include "core/save_settings.h"
#include "effects/gem_ui_text.h"
#include "forging/sword_durability_manager.h"
#include "platform/application.h"
#include "platform/file_io.h"
#include "platform/game_object.h"
#include "platform/local_date.h"
#include "platform/log.h"
#include "platform/push_service.h"

using namespace Engine;

PlayerDataClass SaveManager::data;
SaveManager* SaveManager::instance = nullptr;
std::int32_t SaveManager::preservedGem = 0;

namespace {

// Set when an unreadable file could not be moved aside: writing would destroy it, so
// saving stops until the next start.
bool writesBlocked = false;

SaveFileOptions CurrentOptions() {
    return SaveFileOptions{.encoded = SaveManager::EncodeFlag(), .password = SaveSettings::Password()};
}

std::string Stamp() {
    const LocalDateTime now = LocalDate::Now();
    return fmt::format("{:04}{:02}{:02}-{:02}{:02}{:02}", now.year, now.month, now.day, now.hour, now.minute,
                       now.second);
}

// Moves an unreadable file out of the way under "<name>.unreadable-<date>-<time>", so
// that nothing written later replaces it. Returns false when it is still in place.
bool KeepAside(const std::filesystem::path& path) {
    const std::string base = path.string() + ".unreadable-" + Stamp();
    std::filesystem::path target = base;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(target, ec); ++n) target = base + "-" + std::to_string(n);

    std::filesystem::rename(path, target, ec);
    if (ec) {
        // A folder that refuses renames may still take a copy; the original then stays,
        // and the copy keeps what was in it.
        std::error_code copyError;
        if (!std::filesystem::copy_file(path, target, copyError) || copyError) {
            Log::Error("Cannot keep the unreadable file {} ({}); saving is off until the next start", path.string(),
                       ec.message());
            writesBlocked = true;
            return false;
        }
        std::filesystem::remove(path, ec);
    }
    Log::Warning("The unreadable file {} was kept as {}", path.string(), target.string());
    return true;
}

enum class FileState { Missing, Readable, Unreadable };

FileState ReadInto(const std::filesystem::path& path, const SaveFileOptions& options,
                   std::optional<PlayerDataClass>* record) {
    SaveReadResult result = SaveFile::Read(path.string(), options);
    if (result.cause == SaveReadCause::FileMissing) return FileState::Missing;
    if (!result.ok()) return FileState::Unreadable;
    *record = std::move(result.record);
    return FileState::Readable;
}

// What steps 1 and 2 of loading read, with the unreadable files kept: "save", else the
// backup, else nothing (the caller then uses a new record, or keeps the one in memory
// when there was no file at all).
struct LoadedRecord {
    std::optional<PlayerDataClass> record;
    bool anyFile = false;
};

LoadedRecord ReadSaveOrBackup() {
    const SaveFileOptions options = CurrentOptions();
    LoadedRecord loaded;
    const FileState save = ReadInto(SaveManager::SavePath(), options, &loaded.record);
    if (save == FileState::Readable) {
        loaded.anyFile = true;
        return loaded;
    }
    if (save == FileState::Unreadable) {
        loaded.anyFile = true;
        KeepAside(SaveManager::SavePath());
    }
    std::error_code ec;
    if (!std::filesystem::exists(SaveManager::BackupPath(), ec)) {
        if (loaded.anyFile) Log::Warning("No readable save or backup; starting from a new record");
        return loaded;
    }
    const FileState backup = ReadInto(SaveManager::BackupPath(), options, &loaded.record);
    if (backup == FileState::Readable) {
        Log::Warning("Loaded the last good save from {}", SaveManager::BackupPath().string());
        loaded.anyFile = true;
        return loaded;
    }
    if (backup == FileState::Unreadable) {
        loaded.anyFile = true;
        KeepAside(SaveManager::BackupPath());
    }
    if (loaded.anyFile) Log::Warning("No readable save or backup; starting from a new record");
    return loaded;
}

// Before "save" is replaced, its content becomes the backup if it is a whole, readable
// record. Both writes are atomic, so at every instant at least one of the two files
// holds the last good record: while the backup is written "save" still has it, and while
// "save" is written the backup has it. A "save" that does not read is kept aside first.
bool RefreshBackup(const SaveFileOptions& options) {
    const std::filesystem::path savePath = SaveManager::SavePath();
    FileReadResult current = ReadFile(savePath.string(), 1u << 20);
    if (current.status == FileReadStatus::Missing) return true;
    if (current.status == FileReadStatus::Ok && SaveFile::Decode(current.bytes, options).ok()) {
        const FileWriteResult written = WriteFileAtomically(SaveManager::BackupPath().string(), current.bytes);
        if (!written.ok) Log::Warning("Cannot update the save backup: {}", written.error);
        return true;
    }
    return KeepAside(savePath);
}

}  // namespace

bool SaveManager::EncodeFlag(bool developMode, bool isEditor, bool onWindows) {
    return !(developMode && isEditor && onWindows);
}

bool SaveManager::EncodeFlag() {
    const bool developMode = instance != nullptr && instance->isDevelopMode;
    return EncodeFlag(developMode, Application::isEditor(), Application::platform() == RuntimePlatform::WindowsEditor);
}

std::filesystem::path SaveManager::SavePath() {
    return Application::persistentDataPath() / std::string(SaveFile::kFileName);
}

std::filesystem::path SaveManager::BackupPath() {
    return Application::persistentDataPath() / (std::string(SaveFile::kFileName) + ".bak");
}

void SaveManager::Save() {
    if (writesBlocked) {
        Log::Error("Not saving: an unreadable save file could not be kept aside");
        return;
    }
    const SaveFileOptions options = CurrentOptions();
    if (!RefreshBackup(options)) return;
    const SaveWriteResult written = SaveFile::Write(SavePath().string(), data, options);
    if (!written.ok) Log::Error("Saving failed: {}", written.error);
}

void SaveManager::Load() {
    LoadedRecord loaded = ReadSaveOrBackup();
    if (loaded.record) {
        data = std::move(*loaded.record);
    } else if (loaded.anyFile) {
        data = PlayerDataClass{};
    }
    // With no file at all, the record in memory stays.

    SaveRepair::Repair(data);

    if (SwordDurabilityManager::instance != nullptr) {
        SwordDurabilityManager::instance->UpdateSwordMaxDurability();
        SwordDurabilityManager::instance->InitSwordDurability();
    } else {
        Log::Error("No SwordDurabilityManager when loading the save; durability is not rebuilt");
    }

    if (preservedGem > 0) {
        if (GemUIText::instance != nullptr) {
            GemUIText::instance->AddMoney(instance != nullptr ? instance->weaponUiTransform : nullptr);
        }
        data.gem = SaturatingAdd(data.gem, preservedGem);
        Save();
        preservedGem = 0;
    }

    if (data.money == std::numeric_limits<double>::infinity()) data.money = 0.0;
}

void SaveManager::AddGem(std::int32_t gemCount) {
    if (instance == nullptr) {
        preservedGem = SaturatingAdd(preservedGem, gemCount);
        return;
    }
    data.gem = SaturatingAdd(data.gem, gemCount);
    if (GemUIText::instance != nullptr) GemUIText::instance->AddMoney(instance->weaponUiTransform);
    Save();
}

void SaveManager::CheckAttendance() {
    const LocalDateTime now = LocalDate::Today();
    const std::int32_t today = now.year * 10000 + now.month * 100 + now.day;
    // >=: a clock set back in time gives nothing until the stored day has passed again.
    if (data.lastAttendance >= today) return;
    data.lastAttendance = today;
    data.watchAdsToGetGemCount = 0;
    data.canShare = true;
    data.AddConstellationPoint("Lamb", 1);
    data.initLambPoint = false;
    Save();
}

void SaveManager::InitConstellations() {
    if (data.initLambPoint) {
        data.initLambPoint = false;
        data.AddConstellationPoint("Lamb", 1);
    }
    if (data.initBearPoint) {
        data.initBearPoint = false;
        // One point per odd record level from 15 on, as forging grants them.
        const std::int32_t record = data.preservedHighestSwordLevel;
        const std::int32_t points = record >= 13 ? (record - 13) / 2 : 0;
        data.AddConstellationPoint("BigBear", points);
    }
}

void SaveManager::Awake() {
    if (instance != nullptr && instance != this) {
        DestroyImmediate(gameObject());
        return;
    }
    instance = this;
    Load();
    CheckAttendance();
    InitConstellations();
    DontDestroyOnLoad(gameObject());
}

void SaveManager::Start() {
    if (instance == this) RequestPushToken();
}

void SaveManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

namespace {

Routine AwaitPushToken() {
    const std::optional<std::string> token = co_await PushService::Current().GetTokenAsync();
    // The token is only registered with the provider; it is not kept or logged here.
    if (token) {
        Log::Info("Push-notification token received");
    } else {
        Log::Warning("The push-notification token request failed");
    }
}

}  // namespace

void SaveManager::RequestPushToken() { StartRoutine(AwaitPushToken()); }

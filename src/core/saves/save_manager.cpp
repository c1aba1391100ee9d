#include "core/saves/save_manager.h"

#include <optional>
#include <string>
#include <utility>

#include "base/log.h"
#include "core/saturating.h"
#include "core/saves/save_file.h"
#include "core/saves/save_repair.h"
#include "core/saves/save_settings.h"
#include "engine/objects/game_object.h"
#include "engine/objects/runtime.h"
#include "platform/application.h"
#include "platform/local_date.h"
#include "platform/push_service.h"

using namespace Engine;

PlayerDataClass SaveManager::data;
SaveManager* SaveManager::instance = nullptr;
std::int32_t SaveManager::preservedGem = 0;

std::function<void(SaveProblem, const std::filesystem::path&)> SaveManager::onSaveProblem;
std::function<void()> SaveManager::onRecordLoaded;
std::function<void(Engine::Transform*)> SaveManager::onGemsCredited;

namespace {

enum class FileState { Missing, Readable, Unreadable, ReadError };

FileState ReadInto(const std::filesystem::path& path, const SaveFileOptions& options,
                   std::optional<PlayerDataClass>* record) {
    SaveReadResult result = SaveFile::Read(path.string(), options);
    switch (result.cause) {
        case SaveReadCause::Ok:
            *record = std::move(result.record);
            return FileState::Readable;
        case SaveReadCause::FileMissing:
            return FileState::Missing;
        case SaveReadCause::ReadError:
            return FileState::ReadError;
        default:
            return FileState::Unreadable;
    }
}

// What the first two steps of loading read, with the unreadable files kept: "save",
// else the backup, else nothing (the caller then uses a new record, or keeps the one
// in memory when there was no file at all).
struct LoadedRecord {
    std::optional<PlayerDataClass> record;
    bool anyFile = false;
    bool stopSaving = false;  // a file stays in place that a save could replace
};

// Reads one of the two files; false when the caller should try the next one.
bool TryFile(const std::filesystem::path& path, const SaveFileOptions& options, LoadedRecord* loaded) {
    switch (ReadInto(path, options, &loaded->record)) {
        case FileState::Readable:
            loaded->anyFile = true;
            return true;
        case FileState::Missing:
            return false;
        case FileState::Unreadable:
            loaded->anyFile = true;
            if (!SavePipeline::KeepAside(path)) loaded->stopSaving = true;
            return false;
        case FileState::ReadError:
            // Not damage: the file may hold good progress that a later start can read.
            loaded->anyFile = true;
            loaded->stopSaving = true;
            Log::Error("{} could not be read and stays where it is; saving is off until the next start", path.string());
            return false;
    }
    return false;
}

LoadedRecord ReadSaveOrBackup() {
    const SaveFileOptions options = SaveManager::FileOptions();
    LoadedRecord loaded;
    if (TryFile(SaveManager::SavePath(), options, &loaded)) return loaded;
    if (TryFile(SaveManager::BackupPath(), options, &loaded)) {
        Log::Warning("Loaded the last good save from {}", SaveManager::BackupPath().string());
        return loaded;
    }
    if (loaded.anyFile) Log::Warning("No readable save or backup; starting from a new record");
    return loaded;
}

}  // namespace

bool SaveManager::EncodeFlag(bool developMode, bool isEditor, bool onWindows) {
    return !(developMode && isEditor && onWindows);
}

SaveFileOptions SaveManager::FileOptions() {
    return SaveFileOptions{.encoded = EncodeFlag(), .password = SaveSettings::Password()};
}

bool SaveManager::EncodeFlag() {
    const bool developMode = instance != nullptr && instance->isDevelopMode;
    return EncodeFlag(developMode, Application::isEditor(), Application::platform() == RuntimePlatform::WindowsEditor);
}

bool SaveManager::ReplaceFileWith(const std::string& text, std::string_view what) {
    if (instance != nullptr && instance->savingOff) {
        Log::Error("Not replacing the save with the {}: a save file that could not be read stays in place", what);
        return false;
    }
    Flush();
    const SavePipeline pipeline(SavePath(), BackupPath(), SaveManager::FileOptions());
    std::optional<WrittenSave> lastWrite;
    const SaveOutcome outcome = pipeline.Write(text, LocalDate::Now(), &lastWrite);
    if (!outcome.ok()) {
        Log::Error("The {} could not replace the local save ({}): {}", what, SaveProblemName(outcome.problem),
                   outcome.detail);
        return false;
    }
    return true;
}

std::filesystem::path SaveManager::SavePath() {
    return Application::persistentDataPath() / std::string(SaveFile::kFileName);
}

std::filesystem::path SaveManager::BackupPath() {
    return Application::persistentDataPath() / (std::string(SaveFile::kFileName) + ".bak");
}

SaveWriter& SaveManager::Writer() {
    // Made at the first use and stopped at exit, after it has written what was asked.
    static SaveWriter writer([] { ReportFinished(); });
    return writer;
}

SaveWriter::Counts SaveManager::WriterCounts() { return Writer().counts(); }

void SaveManager::Save() {
    ReportFinished();
    if (instance != nullptr && instance->savingOff) {
        Report(SaveProblem::ReadError, "not saving: a save file that could not be read stays in place",
               Application::persistentDataPath());
        return;
    }
    SaveFileOptions options = SaveManager::FileOptions();
    std::string bytes;
    if (options.encoded) {
        std::optional<SaveKeys> keys = Writer().TakeKeys(options.password);
        if (!keys) keys = SaveFile::NewKeys(options.password);
        if (!keys) {
            Report(SaveProblem::WriteError, "the cryptographic random source failed",
                   Application::persistentDataPath());
            return;
        }
        bytes = SaveFile::EncodeWithKeys(data, *keys);
    } else {
        SaveFile::Encode(data, options, &bytes);  // the plain form needs no random source
    }
    Runtime* runtime = Runtime::instance();
    Writer().Submit(SaveWriter::Request{.savePath = SavePath(),
                                        .backupPath = BackupPath(),
                                        .options = std::move(options),
                                        .bytes = std::move(bytes),
                                        .askedAt = LocalDate::Now(),
                                        .queue = runtime != nullptr ? runtime->mainThread() : nullptr});
}

void SaveManager::Flush() {
    Writer().Wait();
    ReportFinished();
}

void SaveManager::ReportFinished() {
    for (const SaveWriter::Failure& failure : Writer().TakeFailures()) {
        Report(failure.outcome.problem, failure.outcome.detail, failure.folder);
    }
}

void SaveManager::Report(SaveProblem problem, const std::string& detail, const std::filesystem::path& folder) {
    const bool first = instance == nullptr || instance->reported_.insert(problem).second;
    if (!first) return;
    // Logged once per problem: a save that keeps failing would otherwise log every attempt.
    Log::Error("Saving failed ({}): {}", SaveProblemName(problem), detail);
    if (instance != nullptr && onSaveProblem) onSaveProblem(problem, folder);
}

void SaveManager::Load() {
    // The files are read and may be moved here: nothing may be writing them meanwhile,
    // and the next save must look at them afresh.
    Flush();
    Writer().ForgetLastWrite();
    LoadedRecord loaded = ReadSaveOrBackup();
    if (loaded.stopSaving && instance != nullptr) {
        instance->savingOff = true;
        Report(SaveProblem::ReadError, "a save file could not be read at start", Application::persistentDataPath());
    }
    if (const SaveFileOptions options = SaveManager::FileOptions(); options.encoded)
        Writer().PrepareKeys(options.password);
    if (loaded.record) {
        data = std::move(*loaded.record);
    } else if (loaded.anyFile) {
        data = PlayerDataClass{};
    }
    // With no file at all, the record in memory stays.

    SaveRepair::Repair(data);

    if (onRecordLoaded) {
        onRecordLoaded();
    } else {
        Log::Error("SaveManager::onRecordLoaded is not set: nothing rebuilds what shows the loaded record");
    }

    if (preservedGem > 0) {
        if (onGemsCredited) onGemsCredited(instance != nullptr ? instance->weaponUiTransform : nullptr);
        data.gem = SaturatingAdd(data.gem, preservedGem);
        Save();
        preservedGem = 0;
    }
}

void SaveManager::AddGem(std::int32_t gemCount) {
    if (instance == nullptr) {
        preservedGem = SaturatingAdd(preservedGem, gemCount);
        return;
    }
    data.gem = SaturatingAdd(data.gem, gemCount);
    if (onGemsCredited) onGemsCredited(instance->weaponUiTransform);
    Save();
}

void SaveManager::CheckAttendance() {
    const LocalDateTime now = LocalDate::Today();
    const std::int32_t today = now.year * 10000 + now.month * 100 + now.day;
    if (data.Attend(today)) Save();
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
    // A scene load waits for the saves in flight, so that the next scene starts from the
    // files as they stand.
    if (Runtime* runtime = Runtime::instance()) {
        sceneLoadHook_ = runtime->AddHook(FramePhase::SceneLoad, [] { Flush(); });
    }
    Load();
    CheckAttendance();
    InitConstellations();
    DontDestroyOnLoad(gameObject());
}

void SaveManager::Start() {
    if (instance == this) RequestPushToken();
}

void SaveManager::OnDestroy() {
    if (instance != this) return;
    // The end of the run (quitting included) waits for the last saves.
    Flush();
    if (Runtime* runtime = Runtime::instance(); runtime != nullptr && sceneLoadHook_ != 0) {
        runtime->RemoveHook(sceneLoadHook_);
    }
    instance = nullptr;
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

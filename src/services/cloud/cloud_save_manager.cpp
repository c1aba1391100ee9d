/*
 * Copies the local save to a cloud store and back, for one signed-in platform account. SaveAsync
 * flushes, reads and decodes the local file, then uploads its text; Load downloads the entry,
 * decodes it and only then replaces the local file and reloads. Both share operationRunning_, so
 * an upload and a download cannot overlap. Each has its own throttle, closed after a success and
 * reopened by a real-time routine. Refusals come back as result codes, and a missing sign-in also
 * starts a login.
 */
#include "services/cloud/cloud_save_manager.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/log.h"
#include "core/saves/save_file.h"
#include "core/saves/save_manager.h"
#include "core/saves/save_pipeline.h"
#include "core/saves/save_settings.h"
#include "engine/objects/game_object.h"
#include "engine/objects/runtime.h"
#include "platform/application.h"
#include "platform/cloud_store.h"
#include "platform/file_io.h"
#include "platform/local_date.h"

using namespace Engine;

namespace {

// Serves twice: as the key of the cloud entry and as the file name Load hands to WriteFile, which
// takes the save store's route only when it equals SaveFile::kFileName.
constexpr const char* kSaveEntry = "save";

// A file name of the data folder: one plain name, so that no caller reaches outside it.
bool IsPlainFileName(std::string_view name) {
    // Refuses "..", "a/b" and an empty name, while "..x" passes. A NUL is refused because a
    // C-style file call would end the name there.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

// The local save as it would be uploaded: its text when it reads as a whole record.
struct LocalSave {
    bool ok = false;
    std::string text;
    std::string problem;  // why not, for the log
};

// Every failure fills problem and leaves ok false. The bytes are moved into text only after
// decoding has accepted them, so text is never a half-checked save.
LocalSave ReadLocalSave(const std::filesystem::path& path, const SaveFileOptions& options) {
    LocalSave local;
    FileReadResult read = Engine::ReadFile(path.string(), SaveFile::kMaxFileBytes);
    if (read.status == FileReadStatus::Missing) {
        local.problem = "there is no local save file";
        return local;
    }
    if (read.status != FileReadStatus::Ok) {
        local.problem = read.error;
        return local;
    }
    const SaveReadResult check = SaveFile::Decode(read.bytes, options);
    if (!check.ok()) {
        local.problem =
            "the local save file does not read as a save (" + std::string(SaveReadCauseName(check.cause)) + ")";
        return local;
    }
    local.ok = true;
    local.text = std::move(read.bytes);
    return local;
}

// Without a runtime the file is read at once on the caller's thread and a finished task is
// returned. Otherwise a worker reads it; path and options are taken by value and moved into the
// closure, since the caller's copies may be gone by then.
Task<LocalSave> ReadLocalSaveAsync(std::filesystem::path path, SaveFileOptions options) {
    Runtime* runtime = Runtime::instance();
    if (runtime == nullptr) {
        TaskSource<LocalSave> source;
        source.SetResult(ReadLocalSave(path, options));
        return source.task();
    }
    return RunOnWorker<LocalSave>(runtime->mainThread(), [path = std::move(path), options = std::move(options)] {
        return ReadLocalSave(path, options);
    });
}

}  // namespace

void CloudSaveManager::Awake() {
    if (instance != nullptr && instance != this) {
        // A duplicate removes its whole game object and returns before the login, so the first
        // manager keeps its sign-in and throttles.
        DestroyImmediate(gameObject());
        return;
    }
    instance = this;
    DontDestroyOnLoad(gameObject());
    if (useAutoLogin) LoginWithProperPlatform();
}

// The wait starts over in full, whatever part of it had passed before the component was switched
// off.
void CloudSaveManager::OnEnable() {
    if (instance != this) return;
    // Routines end when the component is switched off; a throttle cut short that way
    // starts again rather than staying shut for good.
    if (!canSave && !saveDelay_) saveDelay_ = StartRoutine(SaveDelay());
    if (!canLoad && !loadDelay_) loadDelay_ = StartRoutine(LoadDelay());
}

void CloudSaveManager::OnDestroy() {
    // A duplicate being destroyed must not clear the pointer to the manager that stays.
    if (instance == this) instance = nullptr;
}

void CloudSaveManager::LoginWithProperPlatform() {
    switch (Application::platform()) {
        case RuntimePlatform::Android:
            LoginPlatform(PlatformLoginTypes::GooglePlay);
            break;
        case RuntimePlatform::IPhonePlayer:
        case RuntimePlatform::OSXPlayer:
            LoginPlatform(PlatformLoginTypes::GameCenter);
            break;
        default:
            // The desktop signs in only when the scene gave it a module.
            LoginPlatform(PlatformLoginTypes::Desktop);
            break;
    }
}

void CloudSaveManager::LoginPlatform(PlatformLoginTypes targetKey) {
    const auto found = loginModules.find(targetKey);
    // With no module for the platform, loginnedKey keeps its earlier value and SignedIn goes on
    // asking the earlier module, if there was one.
    if (found == loginModules.end()) return;
    IPlatformLoginModule* module = found->second.get();
    if (module == nullptr) return;
    loginnedKey = targetKey;
    module->Login();
}

// The module is asked on each call rather than the answer being stored, so a login that finishes
// later, or a sign-out, is noticed.
bool CloudSaveManager::SignedIn() {
    if (loginnedKey == PlatformLoginTypes::None) return false;
    const auto found = loginModules.find(loginnedKey);
    if (found == loginModules.end()) return false;
    IPlatformLoginModule* module = found->second.get();
    return module != nullptr && module->IsLoginned();
}

// The checks run in a fixed order: busy, local save, sign-in, throttle, store. The first to fail
// decides the code, so a bad local save is reported even when signed out. Each exit after the flag
// is raised must lower it again, or all later cloud operations would be refused as busy; only the
// exits for a destroyed component leave it.
Task<int> CloudSaveManager::SaveAsync() {
    if (operationRunning_) {
        Log::Info("Cloud save refused: another cloud operation is under way");
        co_return kResultBusy;
    }
    operationRunning_ = true;
    // Checked after every wait: a component destroyed meanwhile is never touched again.
    const Ref<CloudSaveManager> self(this);

    // A save still on its way to the disk would make the upload one record behind.
    SaveManager::Flush();
    const LocalSave local = co_await ReadLocalSaveAsync(SaveManager::SavePath(), SaveManager::FileOptions());
    if (!self) co_return kResultServiceError;
    if (!local.ok) {
        // Uploading it would later put a text that is no save over another device's save.
        Log::Warning("Cloud save refused: {}", local.problem);
        operationRunning_ = false;
        co_return kResultBadSave;
    }

    if (!SignedIn()) {
        // The login is started but not waited for: this call still fails, and the caller has to
        // ask again once signed in.
        LoginWithProperPlatform();
        operationRunning_ = false;
        co_return kResultNotSignedIn;
    }
    if (!canSave) {
        operationRunning_ = false;
        co_return kResultThrottled;
    }
    if (!cloudStore) {
        Log::Error("CloudSaveManager has no cloud store: nothing can be uploaded");
        operationRunning_ = false;
        co_return kResultServiceError;
    }

    Log::Info("Save ({} bytes)", local.text.size());
    std::map<std::string, std::string> entries;
    entries.emplace(kSaveEntry, local.text);
    const CloudStoreResult stored = co_await cloudStore->ForceSaveAsync(std::move(entries));
    if (!self) co_return kResultServiceError;
    operationRunning_ = false;
    if (!stored.ok) {
        Log::Warning("Cloud save failed: {}", stored.error);
        co_return kResultServiceError;
    }
    // The throttle closes only after a successful upload, so a failed one can be repeated at once.
    canSave = false;
    saveDelay_ = StartRoutine(SaveDelay());
    co_return kResultDone;
}

// Unlike SaveAsync, the early checks run without any wait in between, so the flag goes up only for
// the download and these returns have nothing to undo.
Task<int> CloudSaveManager::Load() {
    if (operationRunning_) {
        Log::Info("Cloud load refused: another cloud operation is under way");
        co_return kResultBusy;
    }
    // An unset isGameBusy counts as not busy.
    if (isGameBusy && isGameBusy()) {
        Log::Info("Cloud load refused: an attempt, auto upgrade or the ascension is under way");
        co_return kResultBusy;
    }
    if (!SignedIn()) {
        LoginWithProperPlatform();
        co_return kResultNotSignedIn;
    }
    if (!canLoad) co_return kResultThrottled;
    if (!cloudStore) {
        Log::Error("CloudSaveManager has no cloud store: nothing can be downloaded");
        co_return kResultServiceError;
    }

    operationRunning_ = true;
    const Ref<CloudSaveManager> self(this);
    const CloudLoadResult loaded = co_await cloudStore->LoadAsync();
    if (!self) co_return kResultServiceError;
    // Lowered as soon as the download ends; the rest runs without another wait, so no second
    // operation can slip in between.
    operationRunning_ = false;
    Log::Info("load");
    if (!loaded.ok) {
        Log::Warning("Cloud load failed: {}", loaded.error);
        co_return kResultServiceError;
    }
    const auto entry = loaded.entries.find(kSaveEntry);
    if (entry == loaded.entries.end()) co_return kResultNotSignedIn;
    const std::string& text = entry->second;
    Log::Info("yeah ({} bytes)", text.size());

    // The whole text is read as a record before anything is written: a damaged entry
    // leaves the local save as it is.
    const SaveReadResult check = SaveFile::Decode(text, SaveManager::FileOptions());
    if (!check.ok()) {
        Log::Warning("Cloud load refused: the cloud save does not read as a save ({}); the local save is kept",
                     SaveReadCauseName(check.cause));
        co_return kResultBadSave;
    }
    // The game may have started an attempt while the entry was on its way.
    if (isGameBusy && isGameBusy()) {
        Log::Info("Cloud load refused: an attempt, auto upgrade or the ascension started meanwhile");
        co_return kResultBusy;
    }
    // The file is replaced before SaveManager::Load runs. If the write fails there is no reload,
    // and the throttle stays open for another try.
    if (!WriteFile(kSaveEntry, text)) co_return kResultServiceError;
    SaveManager::Load();
    canLoad = false;
    loadDelay_ = StartRoutine(LoadDelay());
    co_return kResultDone;
}

bool CloudSaveManager::WriteFile(const std::string& fileName, const std::string& context) {
    if (!IsPlainFileName(fileName)) {
        Log::Error("Not writing \"{}\": not a file name of the data folder", fileName);
        return false;
    }
    const std::filesystem::path folder = Application::persistentDataPath();
    // The save store's own way: the text read back as a record, the good save kept as the backup.
    if (fileName == SaveFile::kFileName) return SaveManager::ReplaceFileWith(context, "cloud save");
    // Other files are written as they come, without being decoded as a save.
    const FileWriteResult written = WriteFileAtomically((folder / fileName).string(), context);
    if (!written.ok) {
        Log::Error("Cannot write {}: {}", fileName, written.error);
        return false;
    }
    return true;
}

// A refused name, a missing file and a failed read all return kMissingFileText. Only the log tells
// them apart, and a plain missing file is not logged.
std::string CloudSaveManager::ReadFile(const std::string& fileName) {
    if (!IsPlainFileName(fileName)) {
        Log::Error("Not reading \"{}\": not a file name of the data folder", fileName);
        return kMissingFileText;
    }
    FileReadResult read =
        Engine::ReadFile((Application::persistentDataPath() / fileName).string(), SaveFile::kMaxFileBytes);
    if (read.status == FileReadStatus::Ok) return std::move(read.bytes);
    if (read.status == FileReadStatus::Error) Log::Warning("Cannot read {}: {}", fileName, read.error);
    return kMissingFileText;
}

// Counts real time, so a paused or slowed game clock does not lengthen the throttle.
Routine CloudSaveManager::SaveDelay() {
    co_await WaitForSecondsRealtime{static_cast<float>(kThrottleSeconds)};
    canSave = true;
}

Routine CloudSaveManager::LoadDelay() {
    co_await WaitForSecondsRealtime{static_cast<float>(kThrottleSeconds)};
    canLoad = true;
}

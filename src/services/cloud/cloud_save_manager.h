#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "base/object.h"
#include "engine/objects/component.h"
#include "engine/time/routine.h"
#include "engine/time/task.h"
#include "services/cloud/i_platform_login_module.h"
#include "services/cloud/platform_login_types.h"

namespace Engine {
class CloudStore;
}  // namespace Engine

// Copies the local save file to the cloud slot (entry "save") and back, after a platform
// sign-in. Each operation is throttled to once per 300 s of real time after a success.
// One instance lives in `instance`; a second one destroys its object at creation.
class CloudSaveManager : public Engine::Component {
public:
    // Results of SaveAsync and Load.
    static constexpr int kResultNotSignedIn = 0;   // sign-in started again; for Load also "no cloud entry"
    static constexpr int kResultThrottled = 1;     // succeeded less than kThrottleSeconds ago
    static constexpr int kResultDone = 2;          // uploaded / downloaded, written and reloaded
    static constexpr int kResultServiceError = 3;  // the cloud store failed, or the local file could not be written
    static constexpr int kResultBusy = 4;          // another cloud operation runs, or (Load) the game is mid-attempt
    static constexpr int kResultBadSave = 5;       // the local save is missing or unreadable (SaveAsync), or the
                                                   // cloud entry is not a save (Load); nothing changed
    static constexpr double kThrottleSeconds = 300.0;
    // The placeholder ReadFile answers for a missing file.
    static constexpr const char* kMissingFileText = "파일이 없습니다.";

    static inline CloudSaveManager* instance = nullptr;

    // Whether the game is in the middle of something a cloud load must not replace the
    // record under (an attempt, auto upgrade, the ascension sequence). Wired by the scene.
    static inline std::function<bool()> isGameBusy;
    // The cloud folder the player chose for the desktop slot (empty: none). Wired by the
    // scene to the desktop settings.
    static inline std::function<std::filesystem::path()> cloudFolder;

    bool useAutoLogin = true;
    bool canSave = true;
    bool canLoad = true;
    // The available sign-ins (set by the scene).
    std::map<PlatformLoginTypes, Engine::Ref<IPlatformLoginModule>> loginModules;
    PlatformLoginTypes loginnedKey = PlatformLoginTypes::None;
    // The cloud slot (set by the scene; tests put a store of their own here).
    std::shared_ptr<Engine::CloudStore> cloudStore;

    // Starts the sign-in of the platform the game runs on: Google Play on Android, Game
    // Center on Apple platforms, the desktop sign-in elsewhere when it is in loginModules.
    void LoginWithProperPlatform();
    void LoginPlatform(PlatformLoginTypes targetKey);

    // The cloud save and the cloud load; results are the kResult* constants above.
    Engine::Task<int> SaveAsync();
    Engine::Task<int> Load();

    // The local file persistent data folder + "/" + fileName, replaced whole (atomically).
    // Returns whether it was written.
    bool WriteFile(const std::string& fileName, const std::string& context);
    // The whole text of that file, or kMissingFileText when it does not exist (or cannot
    // be read).
    std::string ReadFile(const std::string& fileName);

    // Whether a cloud operation is under way.
    bool isBusy() const { return operationRunning_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    Engine::Routine SaveDelay();
    Engine::Routine LoadDelay();
    bool SignedIn();

    bool operationRunning_ = false;
    Engine::RoutineHandle saveDelay_;
    Engine::RoutineHandle loadDelay_;
};

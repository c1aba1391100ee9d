#pragma once

#include <functional>
#include <string_view>

#include "engine/objects/component.h"
#include "engine/time/routine.h"
#include "platform/remote_config_service.h"
#include "services/remote_config/game_config_data_class.h"
#include "services/remote_config/user_config_data_class.h"

// The address the update question opens: a setting of the build (define it when
// configuring to change it), never a value of the remote settings.
#ifndef FERROWIN_STORE_PAGE_URL
#define FERROWIN_STORE_PAGE_URL "https://ferrowin.example/download"
#endif

// Asks the remote configuration service for its settings once, when the scene starts, and
// asks the player to update when "latestVersion" says a newer app exists. The fetch waits
// until the game-services layer is up (the analytics component starts it); only settings
// that came from the service itself are checked, not defaults or a cached copy.
class RemoteConfigManager : public Engine::Component {
public:
    static inline RemoteConfigManager* instance = nullptr;

    static constexpr const char* kLatestVersionKey = "latestVersion";
    static constexpr std::string_view kStorePageAddress = FERROWIN_STORE_PAGE_URL;
    static constexpr const char* kUpdateTitleTerm = "RequestUpdateTitle";
    static constexpr const char* kUpdateContentTerm = "RequestUpdateContext";

    // Opens an address in the browser or the store app (Application::OpenURL: no shell);
    // tests put a recorder here.
    static std::function<bool(std::string_view address)> openAddress;

    UserConfigDataClass userConfig;
    GameConfigDataClass gameConfig;

    // The handler of completed fetches.
    void ApplyRemoteSettings(const Engine::ConfigResponse& configResponse);
    // Compares the app's version with "latestVersion"; an unreadable version asks nothing
    // and logs nothing.
    void CheckVersion();
    // The update question; yes opens kStorePageAddress, no only closes it. Should the
    // question's slot be in use, it waits for it to close rather than replace that question.
    void RequestUpdate();

    Engine::Routine FetchWhenServicesReady();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Routine AskWhenQuestionFree();
    static void OpenStorePage();

    int subscription_ = 0;
};

/*
 * Fetches the remote settings once per scene and turns a newer version into a question for the
 * player. Awake subscribes, Start launches a routine that waits for the game services and then
 * fetches, and the answer arrives in ApplyRemoteSettings, which leads through CheckVersion and
 * RequestUpdate to a second routine that opens the popup. Both waits are coroutines, so the scene
 * keeps running meanwhile.
 */
#include "services/remote_config/remote_config_manager.h"

#include <string>

#include "base/log.h"
#include "core/game_scene_popup_index.h"
#include "platform/application.h"
#include "platform/game_services.h"
#include "services/remote_config/version_check.h"
#include "ui/popup_manager.h"
#include "ui/standard_popups.h"

using Engine::RemoteConfigService;
using Engine::Routine;

// OpenStorePage calls through this variable, so replacing it redirects the yes answer.
std::function<bool(std::string_view)> RemoteConfigManager::openAddress = &Engine::Application::OpenURL;

void RemoteConfigManager::Awake() {
    if (instance != nullptr && instance != this) {
        Engine::Log::Warning("A second RemoteConfigManager in the scene; it does nothing");
        return;
    }
    instance = this;
    // Subscribing here, before Start begins the fetch, has the handler in place when the response
    // comes. The callback captures this, so OnDestroy must unsubscribe.
    subscription_ = RemoteConfigService::Current().SubscribeFetchCompleted(
        [this](const Engine::ConfigResponse& response) { ApplyRemoteSettings(response); });
}

void RemoteConfigManager::Start() {
    if (instance == this) StartRoutine(FetchWhenServicesReady());
}

void RemoteConfigManager::OnDestroy() {
    // A second manager never subscribed and still has 0 here.
    if (subscription_ != 0) RemoteConfigService::Current().UnsubscribeFetchCompleted(subscription_);
    subscription_ = 0;
    if (instance == this) instance = nullptr;
}

Routine RemoteConfigManager::FetchWhenServicesReady() {
    const bool ready = co_await Engine::GameServices::Current().WhenReady();
    if (!ready) {
        Engine::Log::Warning("The remote settings are not fetched: the game services did not start");
        co_return;
    }
    RemoteConfigService::Current().FetchConfigs(userConfig.Attributes(), gameConfig.Attributes());
}

void RemoteConfigManager::ApplyRemoteSettings(const Engine::ConfigResponse& configResponse) {
    Engine::Log::Info("Remote settings fetched from {}", Engine::ConfigOriginName(configResponse.requestOrigin));
    if (configResponse.requestOrigin == Engine::ConfigOrigin::Remote) CheckVersion();
}

void RemoteConfigManager::CheckVersion() {
    const std::string latest = RemoteConfigService::Current().GetString(kLatestVersionKey, "");
    // UpToDate and Unreadable both end here without a question.
    if (VersionCheck::CompareWithLatest(Engine::Application::version(), latest) ==
        VersionCheck::Outcome::UpdateAvailable) {
        RequestUpdate();
    }
}

void RemoteConfigManager::RequestUpdate() { StartRoutine(AskWhenQuestionFree()); }

Routine RemoteConfigManager::AskWhenQuestionFree() {
    // Opening the slot while another question shows would replace it and lose its answer.
    co_await Engine::WaitUntil{[] {
        // A missing popup manager also keeps the routine waiting, which is why instance can be
        // used without a test once the wait is over.
        PopupManager* popups = PopupManager::instance;
        return popups != nullptr && !popups->IsOpen(GameScenePopupIndex::TwoWay_Popup);
    }};
    // OpenStorePage is static, so the answer needs nothing from this component. The no button has
    // no action of its own.
    PopupManager::instance->Popup(GameScenePopupIndex::TwoWay_Popup,
                                  PopupTermList{kUpdateTitleTerm, kUpdateContentTerm}, true,
                                  PopupAction(&RemoteConfigManager::OpenStorePage), nullptr);
}

void RemoteConfigManager::OpenStorePage() {
    // An empty function is tested first because calling one throws; it is reported like a failed
    // opening.
    if (!openAddress || !openAddress(kStorePageAddress)) {
        Engine::Log::Warning("The store page {} could not be opened", kStorePageAddress);
    }
}

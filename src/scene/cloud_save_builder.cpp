#include <filesystem>

#include "base/log.h"
#include "base/object.h"
#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"
#include "forging/attempt/auto_upgrade_button.h"
#include "forging/attempt/upgrade_button.h"
#include "platform/application.h"
#include "platform/cloud_store.h"
#include "progression/ascension/ascension_direction_panel.h"
#include "scene/scene_builders.h"
#include "services/cloud/cloud_save_manager.h"
#include "services/cloud/desktop_login_module.h"
#include "services/cloud/game_center_login_module.h"
#include "services/cloud/google_play_login_module.h"

using namespace Engine;

namespace {

std::filesystem::path ChosenCloudFolder() {
    return CloudSaveManager::cloudFolder ? CloudSaveManager::cloudFolder() : std::filesystem::path();
}

}  // namespace

// The cloud manager is a root object, kept across scene changes with its login modules
// beside it. The chosen cloud folder comes from the desktop settings through
// CloudSaveManager::cloudFolder, read at each sign-in and each cloud operation.
void BuildCloudSave(GameSceneContext& ctx) {
    GameObject* holder = GameObject::Create("CloudSaveManager");
    auto* manager = holder->AddComponent<CloudSaveManager>();
    auto* googlePlay = holder->AddComponent<GooglePlayLoginModule>();
    auto* gameCenter = holder->AddComponent<GameCenterLoginModule>();
    auto* desktop = holder->AddComponent<DesktopLoginModule>();
    desktop->cloudFolder = ChosenCloudFolder;
    desktop->dataFolder = [] { return Application::persistentDataPath(); };
    manager->loginModules = {
        {PlatformLoginTypes::GooglePlay, googlePlay},
        {PlatformLoginTypes::GameCenter, gameCenter},
        {PlatformLoginTypes::Desktop, desktop},
    };
    manager->cloudStore =
        std::make_shared<DesktopCloudStore>(ChosenCloudFolder, [] { return Application::persistentDataPath(); });

    // A cloud load replaces the record: not while a paid attempt is in flight (the gauge
    // runs, or the hammer button is away until the attempt ends), auto mode presses, or
    // the ascension resets the run under its cover.
    Ref<AscensionDirection_Panel> ascension;
    if (ctx.canvas != nullptr) {
        if (Transform* panel = ctx.canvas->Find("AscensionDirection_Panel")) {
            ascension = panel->gameObject()->GetComponent<AscensionDirection_Panel>();
        }
    }
    if (!ascension) Log::Warning("No AscensionDirection_Panel: a cloud load cannot see the ascension");
    CloudSaveManager::isGameBusy = [ascension] {
        if (AutoUpgradeButton::useAutoUpgrade || UpgradeButton::autoUpgradeOnHold) return true;
        if (const UpgradeButton* button = UpgradeButton::instance) {
            if (button->graphHandle || !button->gameObject()->activeSelf()) return true;
        }
        const AscensionDirection_Panel* panel = ascension.get();
        return panel != nullptr && panel->IsPlaying();
    };
}

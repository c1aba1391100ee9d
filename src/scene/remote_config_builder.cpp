#include "engine/objects/game_object.h"
#include "platform/remote_config_service.h"
#include "scene/scene_builders.h"
#include "services/remote_config/remote_config_file.h"
#include "services/remote_config/remote_config_manager.h"

using namespace Engine;

// The remote settings component is a root object of its own. On the desktop its service
// reads the settings file of the data folder, unless another service was installed first.
void BuildRemoteConfig(GameSceneContext& /*ctx*/) {
    if (!RemoteConfigService::IsInstalled()) RemoteConfigService::SetCurrent(RemoteConfigFile::MakeDesktopService());
    GameObject::Create("RemoteConfigManager")->AddComponent<RemoteConfigManager>();
}

#include "engine/objects/game_object.h"
#include "platform/push_service.h"
#include "scene/scene_builders.h"
#include "services/notifications/notification_file.h"
#include "services/notifications/notification_manager.h"

using namespace Engine;

// The notification component is a root object of its own. On the desktop the push service
// is given the reader of its inbox files; a service installed by someone else is left as it is.
void BuildNotifications(GameSceneContext& /*ctx*/) {
    NotificationFile::InstallDesktopReader(PushService::Current());
    GameObject::Create("NotificationManager")->AddComponent<NotificationManager>();
}

#pragma once

#include "platform/remote_config_service.h"

// The user attributes sent with a remote settings fetch: none (no user data leaves the game).
struct UserConfigDataClass {
    Engine::RemoteConfigAttributes Attributes() const { return {}; }
};

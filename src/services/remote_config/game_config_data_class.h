#pragma once

#include <string>

#include "platform/remote_config_service.h"

// The app attributes sent with a remote settings fetch: none. latestVersion names the one
// setting the game reads; the check reads it from the service, never from here.
struct GameConfigDataClass {
    std::string latestVersion;

    Engine::RemoteConfigAttributes Attributes() const { return {}; }
};

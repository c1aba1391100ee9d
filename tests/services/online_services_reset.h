#pragma once

#include "platform/analytics_service.h"
#include "platform/game_services.h"
#include "platform/remote_config_service.h"

// Puts the default desktop services back, as a new run has them.
inline void ResetOnlineServices() {
    Engine::GameServices::SetCurrent(nullptr);
    Engine::AnalyticsService::SetCurrent(nullptr);
    Engine::RemoteConfigService::SetCurrent(nullptr);
}

#include "services/analytics/analytics_manager.h"

#include <string_view>

#include "base/log.h"
#include "core/saves/save_manager.h"
#include "platform/analytics_service.h"
#include "platform/game_services.h"

using Engine::AnalyticsService;
using Engine::Routine;

namespace {

// Records one event and sends it at once. An analytics failure must never reach the game.
void Send(std::string_view name, const AnalyticsService::Parameters& parameters) {
    AnalyticsService& service = AnalyticsService::Current();
    if (service.RecordEvent(name, parameters).ok) (void)service.Flush();
}

}  // namespace

void AnalyticsManager::Awake() {
    if (instance != nullptr && instance != this) {
        Engine::Log::Warning("A second AnalyticsManager in the scene; the first one reports");
        return;
    }
    instance = this;
}

void AnalyticsManager::Start() { StartRoutine(StartServices()); }

void AnalyticsManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

Routine AnalyticsManager::StartServices() {
    const Engine::ServiceResult started = co_await Engine::GameServices::Current().InitializeAsync();
    if (!started.ok) {
        Engine::Log::Error("The game services did not start: {}", started.error);
        co_return;
    }
    // Asked because the service must be asked before it sends anything; the desktop needs
    // no consent, and a failed check leaves the events to fail on their own.
    co_await AnalyticsService::Current().CheckForRequiredConsentsAsync();
}

void AnalyticsManager::LevelUpSword() {
    const PlayerDataClass& data = SaveManager::data;
    Send(kLevelUpSwordEvent, {{"highestSwordLevel", data.preservedHighestSwordLevel}});
}

void AnalyticsManager::CheckAscension() {
    const PlayerDataClass& data = SaveManager::data;
    Send(kAscensionEvent,
         {{"highestSwordLevel", data.preservedHighestSwordLevel}, {"ascensionCount", data.ascensionCount}});
}

void AnalyticsManager::CheckQuest() {
    const PlayerDataClass& data = SaveManager::data;
    Send(kQuestEvent, {{"questIndex", data.questIndex}});
}

#include "assist/global_event_module.h"

#include <map>
#include <vector>

#include "base/log.h"

namespace Brannoc::Assist {

namespace {

struct EventTable {
    // A key's list is created by its first AddEvent and never removed, even when empty,
    // so an emit can tell "no listener now" from "never declared".
    std::map<std::string, std::vector<EventActionFuncWrapper>, std::less<>> eventMap;
    std::int32_t eventIndex = 0;
};

EventTable& Table() {
    static EventTable table;
    return table;
}

}  // namespace

std::int32_t GlobalEventModule::AddEventByKey(std::string_view key, EventAction action) {
    EventTable& table = Table();
    auto list = table.eventMap.find(key);
    if (list == table.eventMap.end())
        list = table.eventMap.emplace(std::string(key), std::vector<EventActionFuncWrapper>{}).first;
    const std::int32_t id = table.eventIndex;
    list->second.push_back(EventActionFuncWrapper{id, std::move(action)});
    // Modular increment: defined even after 2^31 registrations, which no run reaches.
    table.eventIndex = static_cast<std::int32_t>(static_cast<std::uint32_t>(id) + 1u);
    return id;
}

bool GlobalEventModule::RemoveEventByKey(std::string_view key, std::int32_t eventId) {
    EventTable& table = Table();
    auto list = table.eventMap.find(key);
    if (list == table.eventMap.end()) return false;
    std::vector<EventActionFuncWrapper>& entries = list->second;
    for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
        if (entry->eventId == eventId) {
            entries.erase(entry);
            return true;
        }
    }
    return false;
}

void GlobalEventModule::EmitEventByKey(std::string_view key, const std::any& args) {
    EventTable& table = Table();
    auto list = table.eventMap.find(key);
    if (list == table.eventMap.end()) {
        Engine::Log::Warning("선언되지 않은 이벤트가 호출되었습니다. 이벤트를 구현해주세요 : {}", key);
        return;
    }
    // Map nodes are stable, so this reference survives listeners that add other events.
    std::vector<EventActionFuncWrapper>& entries = list->second;
    std::erase_if(entries, [](const EventActionFuncWrapper& entry) { return !entry.action.IsLive(); });

    // The walk runs over the live list, re-reading its length at every step: a listener
    // added now runs in this emit, one removed now shifts the later ones down. Each
    // listener is copied out before the call because the call may grow (and move) the list.
    for (std::size_t i = 0; i < entries.size(); ++i) {  // NOLINT(modernize-loop-convert): the list may grow
        const EventAction action = entries[i].action;
        // An owner destroyed by an earlier listener of this emit is not called.
        if (action.IsLive()) action(args);
    }
}

std::optional<std::size_t> GlobalEventModule::ListenerCountByKey(std::string_view key) {
    const EventTable& table = Table();
    auto list = table.eventMap.find(key);
    if (list == table.eventMap.end()) return std::nullopt;
    return list->second.size();
}

}  // namespace Brannoc::Assist

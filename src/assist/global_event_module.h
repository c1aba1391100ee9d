#pragma once

#include <any>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <fmt/format.h>

#include "assist/event_action.h"
#include "assist/event_action_func_wrapper.h"

namespace Brannoc::Assist {

// Anything with a text form names an event: texts directly (the members of
// GlobalEventModule_EventNames), other values by their formatted text. Two names with
// the same text are one event.
template <class T>
concept EventName = std::convertible_to<const T&, std::string_view> || fmt::is_formattable<T>::value;

// Process-wide publish/subscribe table of named events. Emitters and listeners never
// hold each other: a component registers a callback bound to itself under a name, and
// whoever makes the change emits the name. Listeners whose owner has been destroyed stay
// in their list until the next emit of that event removes them. Main thread only.
class GlobalEventModule {
public:
    // Registers action under the event and returns its id. Ids come from one counter for
    // the whole bus, starting at 0. The same callback added twice runs twice per emit.
    template <EventName Name>
    static std::int32_t AddEvent(const Name& eventName, EventAction action) {
        return WithKey(eventName, [&](std::string_view key) { return AddEventByKey(key, std::move(action)); });
    }

    // Removes the registration with that id from that event; false if the event has no
    // such id (an id of another event included).
    template <EventName Name>
    static bool RemoveEvent(const Name& eventName, std::int32_t eventId) {
        return WithKey(eventName, [&](std::string_view key) { return RemoveEventByKey(key, eventId); });
    }

    // Calls every live listener of the event, in registration order, with args. Listeners
    // added during the emit to the same event run in the same emit. An event that never had
    // a listener logs a warning and calls nothing.
    template <EventName Name>
    static void EmitEvent(const Name& eventName, const std::any& args = {}) {
        WithKey(eventName, [&](std::string_view key) { EmitEventByKey(key, args); });
    }

    // Registrations held for the event (dead ones included until the next emit), or none
    // if no listener was ever added under it.
    template <EventName Name>
    static std::optional<std::size_t> GetListenerCount(const Name& eventName) {
        return WithKey(eventName, [](std::string_view key) { return ListenerCountByKey(key); });
    }

private:
    // Calls f with the event's key; texts are passed through without a copy.
    template <EventName Name, class F>
    static decltype(auto) WithKey(const Name& eventName, F&& f) {
        if constexpr (std::is_convertible_v<const Name&, std::string_view>) {
            return f(std::string_view(eventName));
        } else {
            const std::string key = fmt::format("{}", eventName);
            return f(std::string_view(key));
        }
    }

    static std::int32_t AddEventByKey(std::string_view key, EventAction action);
    static bool RemoveEventByKey(std::string_view key, std::int32_t eventId);
    static void EmitEventByKey(std::string_view key, const std::any& args);
    static std::optional<std::size_t> ListenerCountByKey(std::string_view key);
};

}  // namespace Brannoc::Assist

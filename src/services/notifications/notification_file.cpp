/*
 * Turns the text of one inbox file into a notification for the push service, or into an error text
 * saying why it was refused. Decode checks the root and then walks its members once, filling the
 * result as it goes; a failure part way returns nothing, so a half-filled notification never
 * leaves it. InstallDesktopReader hands Decode to the desktop service as its reader.
 */
#include "services/notifications/notification_file.h"

#include <fmt/format.h>

#include "engine/resources/json.h"

namespace NotificationFile {

using Engine::JsonValue;

// On success error is left as the caller passed it, so the returned optional is the sign of
// failure, not the error text.
std::optional<Engine::DesktopPushService::InboxNotification> Decode(std::string_view text, std::string& error) {
    // A byte order mark is what some editors put first; it is not part of the JSON.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    // A valid file needs only two levels, the root object and "data"; the depth limit keeps deeper
    // nesting from being parsed.
    Engine::JsonParseResult parsed = Engine::ParseJson(text, kMaxDepth);
    if (!parsed.value) {
        error = parsed.error;
        return std::nullopt;
    }
    const JsonValue& root = *parsed.value;
    if (root.kind() != JsonValue::Kind::Object) {
        error = fmt::format("the file holds {}, not an object", Engine::JsonKindName(root.kind()));
        return std::nullopt;
    }
    Engine::DesktopPushService::InboxNotification result;
    bool typeSeen = false;
    bool actionSeen = false;
    bool dataSeen = false;
    // The flags make the first of a repeated key count: a second "type" matches no branch and is
    // passed over unchecked, so "local" followed by a second "type" of 5 still reads as local.
    for (const Engine::JsonMember& member : root.members()) {
        if (member.name == "type" && !typeSeen) {
            typeSeen = true;
            // The kind is tested before AsString, so a number or an object here falls through to
            // the error below.
            const bool local = member.value.kind() == JsonValue::Kind::String && member.value.AsString() == "local";
            const bool remote = member.value.kind() == JsonValue::Kind::String && member.value.AsString() == "remote";
            if (!local && !remote) {
                error = R"("type" is neither "local" nor "remote")";
                return std::nullopt;
            }
            result.kind = local ? Engine::NotificationKind::Local : Engine::NotificationKind::Remote;
        } else if (member.name == "actionId" && !actionSeen) {
            actionSeen = true;
            if (member.value.kind() != JsonValue::Kind::String) {
                error = "\"actionId\" is not a text";
                return std::nullopt;
            }
            // The limit counts bytes, not characters: 1024 bytes pass and 1025 do not.
            if (member.value.AsString().size() > kMaxTextBytes) {
                error = fmt::format("\"actionId\" is longer than {} bytes", kMaxTextBytes);
                return std::nullopt;
            }
            result.notification.actionId = member.value.AsString();
        } else if (member.name == "data" && !dataSeen) {
            dataSeen = true;
            if (member.value.kind() != JsonValue::Kind::Object) {
                error = "\"data\" is not an object";
                return std::nullopt;
            }
            for (const Engine::JsonMember& entry : member.value.members()) {
                // Push data is text to text; a number here is a mistake worth hearing about.
                if (entry.value.kind() != JsonValue::Kind::String) {
                    error = "a \"data\" value is not a text";
                    return std::nullopt;
                }
                if (entry.name.size() > kMaxTextBytes || entry.value.AsString().size() > kMaxTextBytes) {
                    error = fmt::format("a \"data\" entry is longer than {} bytes", kMaxTextBytes);
                    return std::nullopt;
                }
                // The count is tested before the insert, so 64 different keys fit and the 65th
                // refuses the whole file. A key already stored gets past the test, and emplace
                // leaves its first value in place.
                if (result.notification.data.size() >= kMaxDataEntries &&
                    !result.notification.data.contains(entry.name)) {
                    error = fmt::format("more than {} \"data\" entries", kMaxDataEntries);
                    return std::nullopt;
                }
                result.notification.data.emplace(entry.name, entry.value.AsString());
            }
        }
    }
    // Members may come in any order, so a missing "type" is known only after the loop.
    if (!typeSeen) {
        error = "no \"type\"";
        return std::nullopt;
    }
    return result;
}

void InstallDesktopReader(Engine::PushService& service) {
    // The cast gives null for a service of another type, which skips the call.
    if (auto* desktop = dynamic_cast<Engine::DesktopPushService*>(&service)) desktop->SetNotificationReader(&Decode);
}

}  // namespace NotificationFile

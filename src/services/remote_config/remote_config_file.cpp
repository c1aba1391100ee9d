/*
 * Reads the desktop's settings file into a map of names and values. Decode parses the text, checks
 * that the root is an object and copies its string members, giving up on the whole file at the
 * first one over a limit. MakeDesktopService builds the service around Decode and hands its
 * ownership to the caller.
 */
#include "services/remote_config/remote_config_file.h"

#include <fmt/format.h>

#include "engine/resources/json.h"

namespace RemoteConfigFile {

std::optional<Engine::RemoteSettings> Decode(std::string_view text, std::string& error) {
    // A byte order mark is what some editors put first; it is not part of the JSON.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    Engine::JsonParseResult parsed = Engine::ParseJson(text, kMaxDepth);
    if (!parsed.value) {
        error = parsed.error;
        return std::nullopt;
    }
    const Engine::JsonValue& root = *parsed.value;
    if (root.kind() != Engine::JsonValue::Kind::Object) {
        error = fmt::format("the file holds {}, not an object", Engine::JsonKindName(root.kind()));
        return std::nullopt;
    }
    Engine::RemoteSettings settings;
    for (const Engine::JsonMember& member : root.members()) {
        // This comes before the limits, so a member of another kind neither counts nor can refuse
        // the file, whatever the length of its name.
        if (member.value.kind() != Engine::JsonValue::Kind::String) continue;
        const std::string& value = member.value.AsString();
        if (member.name.size() > kMaxTextBytes || value.size() > kMaxTextBytes) {
            error = fmt::format("a setting is longer than {} bytes", kMaxTextBytes);
            return std::nullopt;
        }
        // The 257th different name refuses the file, while a repeated name passes and emplace
        // keeps its first value.
        if (settings.size() >= kMaxSettings && !settings.contains(member.name)) {
            error = fmt::format("more than {} settings", kMaxSettings);
            return std::nullopt;
        }
        settings.emplace(member.name, value);
    }
    return settings;
}

std::unique_ptr<Engine::RemoteConfigService> MakeDesktopService() {
    return std::make_unique<Engine::DesktopRemoteConfigService>(&Decode);
}

}  // namespace RemoteConfigFile

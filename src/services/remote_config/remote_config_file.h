#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/remote_config_service.h"

// The desktop's remote settings file (DesktopRemoteConfigService::kFileName in the data
// folder): one JSON object whose string members are the settings, e.g.
//   {"latestVersion": "1.3.0"}
// Members of other kinds are skipped; a repeated key keeps its first value. The text is
// untrusted: anything else (not JSON, not an object, nested too deep, a key or value
// longer than kMaxTextBytes, more than kMaxSettings settings) does not read at all.
namespace RemoteConfigFile {

inline constexpr std::size_t kMaxTextBytes = 1024;
inline constexpr std::size_t kMaxSettings = 256;
inline constexpr int kMaxDepth = 8;

std::optional<Engine::RemoteSettings> Decode(std::string_view text, std::string& error);

// The desktop service reading that file from the data folder.
std::unique_ptr<Engine::RemoteConfigService> MakeDesktopService();

}  // namespace RemoteConfigFile

// libFuzzer target for the desktop's remote settings file: any bytes must decode to settings
// within the reader's bounds or to a failure with a reason, never a crash, a hang or a
// sanitizer report; and whatever latestVersion they give, the version check answers.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "services/remote_config/remote_config_file.h"
#include "services/remote_config/version_check.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<Engine::RemoteSettings> settings = RemoteConfigFile::Decode(text, error);
    if (!settings) {
        Check(!error.empty());
        // The text itself is also tried as a version, as a hostile setting would be.
        (void)VersionCheck::CompareWithLatest("0.1.0", text);
        return 0;
    }
    Check(settings->size() <= RemoteConfigFile::kMaxSettings);
    for (const auto& [key, value] : *settings) {
        Check(key.size() <= RemoteConfigFile::kMaxTextBytes && value.size() <= RemoteConfigFile::kMaxTextBytes);
    }
    if (const auto latest = settings->find("latestVersion"); latest != settings->end()) {
        for (std::string_view app : {"0.1.0", "1.2", "2147483647.2147483647.2147483647", ""}) {
            const VersionCheck::Outcome outcome = VersionCheck::CompareWithLatest(app, latest->second);
            Check(outcome == VersionCheck::Outcome::UpdateAvailable || outcome == VersionCheck::Outcome::UpToDate ||
                  outcome == VersionCheck::Outcome::Unreadable);
        }
    }
    return 0;
}

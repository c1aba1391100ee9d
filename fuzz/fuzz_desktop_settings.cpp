// libFuzzer target for the desktop settings file: any bytes must read to values in form
// (a language name, an absolute plain path or nothing) and one-line warnings, never a
// crash; what is read writes back to the same values.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/desktop_settings.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Engine;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const DesktopSettingsReading reading = DesktopSettings::Parse(text);
    const DesktopSettingsValues& values = reading.values;
    Check(values.language.empty() || DesktopSettings::IsLanguageName(values.language));
    Check(values.cloudFolder.empty() || DesktopSettings::IsCloudFolderText(values.cloudFolder.string()));
    for (const std::string& warning : reading.warnings) {
        Check(!warning.empty() && warning.find('\n') == std::string::npos && warning.size() < 200);
    }
    const DesktopSettingsReading again = DesktopSettings::Parse(DesktopSettings::Format(values));
    Check(again.values == values && again.warnings.empty());
    (void)DesktopSettings::ShortenPath(text, 30);
    return 0;
}

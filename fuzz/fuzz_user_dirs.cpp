// libFuzzer target for the user's user-dirs.dirs, read to find the Pictures folder the
// shared clips go to: any bytes must give an absolute, normal folder (home/Pictures when
// nothing usable is named), never a crash.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "platform/share_sheet.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path home = "/home/player";
    const std::filesystem::path folder = Engine::DesktopShareSheet::PicturesFolder(text, home);
    Check(folder.is_absolute());
    Check(folder == folder.lexically_normal());
    Check(folder.string().find('\0') == std::string::npos);
    return 0;
}

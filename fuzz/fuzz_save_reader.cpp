// libFuzzer target for the save file reader: any bytes, read as an encoded and as an
// unencoded file, must give a record or a failure with its cause; never a crash, a
// hang or a sanitizer report. A record that was read must also write and read back
// as itself (the JSON form is stable).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/saves/save_file.h"
#include "core/saves/save_json.h"
#include "core/saves/save_settings.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

void ReadAs(std::string_view bytes, const SaveFileOptions& options) {
    const SaveReadResult result = SaveFile::Decode(bytes, options);
    Check(result.ok() == result.record.has_value());
    if (!result.ok()) {
        Check(!result.detail.empty());
        return;
    }
    const std::string json = SaveJson::Write(*result.record);
    const SaveJsonResult again = SaveJson::Read(json);
    Check(again.record.has_value());
    Check(SaveJson::Write(*again.record) == json);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const SaveFileOptions encoded{.encoded = true, .password = std::string(SaveSettings::kDefaultPassword)};
    static const SaveFileOptions plain{.encoded = false, .password = encoded.password};
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ReadAs(bytes, plain);
    ReadAs(bytes, encoded);
    return 0;
}

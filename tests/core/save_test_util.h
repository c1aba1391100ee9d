#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/saves/save_file.h"
#include "core/saves/save_settings.h"
#include "platform/base64.h"
#include "platform/pbkdf2.h"
#include "platform/rijndael.h"
#include "support/temp_folder.h"

// Helpers of the save file tests: a temporary folder, and the encoded layers built
// straight from the primitives, independently of SaveFile, so the tests can check the
// format and put any inner text (damaged JSON, no byte-order mark) into a valid file.
namespace SaveTest {

inline constexpr std::string_view kBom = "\xEF\xBB\xBF";

using TempFolder = ::TempFolder;

using ::Slurp;

// The encoded form with the current password, as the game writes it.
inline SaveFileOptions Options() { return SaveFileOptions{.encoded = true, .password = SaveSettings::Password()}; }

// The gem count of the record in a file, or -1 when it does not read.
inline int GemsIn(const std::filesystem::path& path) {
    const SaveReadResult read = SaveFile::Decode(Slurp(path), Options());
    return read.ok() ? read.record->gem : -1;
}

inline std::span<const std::uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline std::string AsText(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

inline std::vector<std::uint8_t> Fill(std::uint8_t value, std::size_t count) {
    std::vector<std::uint8_t> bytes(count, value);
    return bytes;
}

// Base64(salt + iv + cipher) where cipher encrypts plain with the derived key.
inline std::string Pack(std::string_view plain, std::string_view password, std::span<const std::uint8_t> salt,
                        std::span<const std::uint8_t> iv) {
    const std::vector<std::uint8_t> key = Engine::Pbkdf2HmacSha1(password, salt, 1000, 32);
    const std::vector<std::uint8_t> cipher = Engine::RijndaelCbcEncrypt(key, iv, AsBytes(plain), 32);
    std::vector<std::uint8_t> all(salt.begin(), salt.end());
    all.insert(all.end(), iv.begin(), iv.end());
    all.insert(all.end(), cipher.begin(), cipher.end());
    return Engine::Base64::Encode(all);
}

// An encoded save file holding innerText (the text that is Base64-encoded before
// encryption: normally the BOM and the JSON).
inline std::string WrapEncoded(std::string_view innerText, std::string_view password, bool outerBom = true) {
    const std::vector<std::uint8_t> salt = Fill(0x5A, 32);
    const std::vector<std::uint8_t> iv = Fill(0xA5, 32);
    const std::string plain = Engine::Base64::Encode(AsBytes(innerText));
    return (outerBom ? std::string(kBom) : std::string()) + Pack(plain, password, salt, iv);
}

}  // namespace SaveTest

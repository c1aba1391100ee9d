#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/player_data_class.h"
#include "core/saves/save_read_result.h"

struct SaveFileOptions {
    // Encoded: Base64 of salt, iv and the Rijndael cipher text of the Base64 of the
    // JSON. Unencoded (development only): the JSON itself. The content does not say
    // which form a file has; reading with the other form fails.
    bool encoded = true;
    std::string password;
};

// Everything of an encoded save that does not depend on the record: a fresh salt and iv
// and the key derived from the salt, so that a set can be made ahead of the save that
// uses it. A set serves one save only; a second use would repeat the salt and the iv.
struct SaveKeys {
    std::array<std::uint8_t, 32> salt{};
    std::array<std::uint8_t, 32> iv{};
    std::array<std::uint8_t, 32> key{};
};

struct SaveWriteResult {
    bool ok = false;
    std::string error;
};

// The save file of the player record, byte for byte:
//   file = BOM + Base64(salt[32] + iv[32] + Rijndael256-CBC-PKCS7(key, iv, Base64(BOM + JSON)))
// with key = PBKDF2-HMAC-SHA1(password, salt, 1000 iterations, 32 bytes), a fresh
// salt and iv for every save, and BOM the UTF-8 byte-order mark. The unencoded file
// is BOM + JSON. Readers accept every layer with or without its byte-order mark.
class SaveFile {
public:
    static constexpr std::string_view kFileName = "save";
    static constexpr int kKeyIterations = 1000;
    static constexpr std::size_t kSaltBytes = 32;
    static constexpr std::size_t kIvBytes = 32;
    static constexpr int kBlockBytes = 32;
    // The largest save any reader or writer accepts, game and tools alike. A record is
    // a few kilobytes; the cap keeps a hostile file from exhausting memory.
    static constexpr std::size_t kMaxFileBytes = 1u << 20;

    // folder + "/save".
    static std::string PathIn(const std::string& folder);

    // The file's bytes for the record. Fails only if the random source fails.
    static SaveWriteResult Encode(const PlayerDataClass& record, const SaveFileOptions& options, std::string* bytes);
    // The same with a given salt and iv (known answers and benchmarks).
    static std::string EncodeWith(const PlayerDataClass& record, std::string_view password,
                                  std::span<const std::uint8_t> salt, std::span<const std::uint8_t> iv);
    // A new set from the random source, with its key for the password; nullopt if the
    // source fails. The derivation is most of the cost of an encoded save.
    static std::optional<SaveKeys> NewKeys(std::string_view password);
    // The encoded file's bytes for the record with a set made by NewKeys: JSON, Base64 and
    // the cipher, no derivation.
    static std::string EncodeWithKeys(const PlayerDataClass& record, const SaveKeys& keys);

    // Reads a record from the file's bytes in memory; any bytes give a record or a
    // failure with its cause. White space around the text is ignored (an editor's
    // trailing newline). Logs nothing.
    static SaveReadResult Decode(std::string_view bytes, const SaveFileOptions& options);

    // Whether bytes about to be written read back as a record with the reader and its
    // size cap; every writer checks before it replaces a file.
    static SaveReadResult CheckBytes(std::string_view bytes, const SaveFileOptions& options);

    // Reads the file at path. A missing file gives FileMissing, one that cannot be read
    // ReadError, one over the cap TooLarge. Failures are logged as warnings.
    static SaveReadResult Read(const std::string& path, const SaveFileOptions& options);

    // Writes the file durably: the old file stays whole until the new one replaces it,
    // and is not replaced at all when the new bytes would not read back.
    static SaveWriteResult Write(const std::string& path, const PlayerDataClass& record,
                                 const SaveFileOptions& options);
};

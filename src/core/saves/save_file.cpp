/*
 * Converts a player record to the bytes of a save and back, and carries those bytes to and from
 * disk. Encoding wraps the JSON layer by layer, and decoding removes the layers from the outside
 * in, stopping at the first that fails and returning its cause. Writing runs its fresh bytes
 * through the same decoding before it touches the disk, so a change to the layout has to be made
 * on both sides together. No state is kept between calls: the options and keys come in as
 * arguments.
 */
#include "core/saves/save_file.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "base/log.h"
#include "core/saves/save_json.h"
#include "platform/base64.h"
#include "platform/file_io.h"
#include "platform/pbkdf2.h"
#include "platform/rijndael.h"
#include "platform/secure_random.h"

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
// 32 + 32 = 64 bytes, salt first. The cipher text starts at offset 64.
constexpr std::size_t kHeaderBytes = SaveFile::kSaltBytes + SaveFile::kIvBytes;

// A view of the same memory, not a copy, so the text must outlive the span.
std::span<const std::uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string_view Text(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

SaveReadResult Failure(SaveReadCause cause, std::string detail) {
    SaveReadResult result;
    result.cause = cause;
    result.detail = std::move(detail);
    return result;
}

// Text of nothing but space gives an empty view. Both indices are inclusive, hence the + 1: in "
// ab\n" first is 1 and last is 2, giving length 2.
std::string_view TrimAsciiSpace(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n";
    const std::size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// Each parser error becomes a read cause. An error without a case here would drop out of the
// switch and be returned as a success, so a new SaveJsonError needs its own case.
SaveReadResult FromJson(std::string_view json) {
    SaveJsonResult parsed = SaveJson::Read(json);
    switch (parsed.error) {
        case SaveJsonError::None:
            break;
        case SaveJsonError::Syntax:
            return Failure(SaveReadCause::JsonSyntax, parsed.detail);
        case SaveJsonError::LoneSurrogate:
            return Failure(SaveReadCause::LoneSurrogate, parsed.detail);
        case SaveJsonError::WrongType:
            return Failure(SaveReadCause::WrongType, parsed.detail);
    }
    SaveReadResult result;
    result.record = std::move(parsed.record);
    return result;
}

}  // namespace

// An empty folder gives the bare name, relative to the working directory. "a" and "a/" both give
// "a/save"; only a forward slash counts as a separator already present.
std::string SaveFile::PathIn(const std::string& folder) {
    if (folder.empty()) return std::string(kFileName);
    return folder.back() == '/' ? folder + std::string(kFileName) : folder + "/" + std::string(kFileName);
}

namespace {

std::string EncodeWithKey(const PlayerDataClass& record, std::span<const std::uint8_t> key,
                          std::span<const std::uint8_t> salt, std::span<const std::uint8_t> iv) {
    // Sizes for 1000 bytes of JSON: 1003 with the mark, 1340 as Base64, 1344 after padding to
    // 32-byte blocks, 1408 with salt and iv, and 1883 in the file.
    std::string inner(kBom);
    inner += SaveJson::Write(record);
    const std::string plain = Engine::Base64::Encode(Bytes(inner));

    const std::vector<std::uint8_t> cipher = Engine::RijndaelCbcEncrypt(key, iv, Bytes(plain), SaveFile::kBlockBytes);

    std::vector<std::uint8_t> packed;
    packed.reserve(salt.size() + iv.size() + cipher.size());
    // No lengths are stored, so Decode finds the parts only by this order and their fixed sizes.
    packed.insert(packed.end(), salt.begin(), salt.end());
    packed.insert(packed.end(), iv.begin(), iv.end());
    packed.insert(packed.end(), cipher.begin(), cipher.end());

    std::string file(kBom);
    file += Engine::Base64::Encode(packed);
    return file;
}

}  // namespace

// The same record, password, salt and iv give the same bytes. Salt and iv must be 32 bytes each:
// their sizes are not checked here, and other sizes would shift the offsets Decode cuts at.
std::string SaveFile::EncodeWith(const PlayerDataClass& record, std::string_view password,
                                 std::span<const std::uint8_t> salt, std::span<const std::uint8_t> iv) {
    const std::vector<std::uint8_t> key = Engine::Pbkdf2HmacSha1(password, salt, kKeyIterations, 32);
    return EncodeWithKey(record, key, salt, iv);
}

std::optional<SaveKeys> SaveFile::NewKeys(std::string_view password) {
    SaveKeys keys;
    std::array<std::uint8_t, kHeaderBytes> saltAndIv{};
    // One draw covers both values, so a failure returns no half-filled set.
    if (!Engine::SecureRandomBytes(saltAndIv)) return std::nullopt;
    std::copy_n(saltAndIv.begin(), kSaltBytes, keys.salt.begin());
    std::copy_n(saltAndIv.begin() + kSaltBytes, kIvBytes, keys.iv.begin());
    // Has to come after the salt is copied in, since Decode derives the key again from the salt
    // stored in the file.
    const std::vector<std::uint8_t> key = Engine::Pbkdf2HmacSha1(password, keys.salt, kKeyIterations, keys.key.size());
    std::copy_n(key.begin(), keys.key.size(), keys.key.begin());
    return keys;
}

std::string SaveFile::EncodeWithKeys(const PlayerDataClass& record, const SaveKeys& keys) {
    return EncodeWithKey(record, keys.key, keys.salt, keys.iv);
}

// On failure *bytes is left untouched and ok keeps its initial false. The bytes pointer is
// dereferenced without a check, so it must not be null.
SaveWriteResult SaveFile::Encode(const PlayerDataClass& record, const SaveFileOptions& options, std::string* bytes) {
    SaveWriteResult result;
    if (!options.encoded) {
        *bytes = std::string(kBom) + SaveJson::Write(record);
        result.ok = true;
        return result;
    }
    const std::optional<SaveKeys> keys = NewKeys(options.password);
    if (!keys) {
        result.error = "the cryptographic random source failed";
        return result;
    }
    *bytes = EncodeWithKeys(record, *keys);
    result.ok = true;
    return result;
}

SaveReadResult SaveFile::Decode(std::string_view bytes, const SaveFileOptions& options) {
    // Trimmed on both sides of the mark: the mark is only recognised at the very start, and white
    // space may also follow it.
    const std::string_view text = TrimAsciiSpace(StripUtf8Bom(TrimAsciiSpace(bytes)));
    if (!options.encoded) return FromJson(text);

    const std::optional<std::vector<std::uint8_t>> packed = Engine::Base64::Decode(text);
    if (!packed) return Failure(SaveReadCause::NotBase64, "the file's text is not Base64");
    // Checked before slicing, because first and subspan are undefined past the end. With 100
    // decoded bytes the cipher part is 36, which the block check below turns down; 96 bytes leave
    // exactly one block.
    if (packed->size() < kHeaderBytes) {
        return Failure(SaveReadCause::CipherTooShort, "the decoded file holds " + std::to_string(packed->size()) +
                                                          " bytes, fewer than the 64 of salt and iv");
    }
    const std::span<const std::uint8_t> all(*packed);
    const std::span<const std::uint8_t> salt = all.first(kSaltBytes);
    const std::span<const std::uint8_t> iv = all.subspan(kSaltBytes, kIvBytes);
    const std::span<const std::uint8_t> cipher = all.subspan(kHeaderBytes);
    // Needs its own test, since 0 % 32 is 0 and would pass the next one.
    if (cipher.empty()) return Failure(SaveReadCause::CipherTooShort, "no cipher block follows the salt and iv");
    if (cipher.size() % kBlockBytes != 0) {
        return Failure(SaveReadCause::NotWholeBlocks, "the cipher text of " + std::to_string(cipher.size()) +
                                                          " bytes is not a whole number of 32-byte blocks");
    }

    // A wrong password has no cause of its own. It yields a different key and garbled text, which
    // usually shows up as BadPadding, or as a failure of a layer further in.
    const std::vector<std::uint8_t> key = Engine::Pbkdf2HmacSha1(options.password, salt, kKeyIterations, 32);
    Engine::CbcError cbcError = Engine::CbcError::None;
    const std::optional<std::vector<std::uint8_t>> plain =
        Engine::RijndaelCbcDecrypt(key, iv, cipher, kBlockBytes, &cbcError);
    if (!plain) {
        if (cbcError == Engine::CbcError::NotWholeBlocks) {
            return Failure(SaveReadCause::NotWholeBlocks, "the cipher text is not a whole number of blocks");
        }
        return Failure(SaveReadCause::BadPadding, "the decrypted padding is malformed");
    }

    // Unlike the outer text, the decrypted text is not trimmed before decoding.
    const std::optional<std::vector<std::uint8_t>> inner = Engine::Base64::Decode(Text(*plain));
    if (!inner) return Failure(SaveReadCause::InnerNotBase64, "the decrypted text is not Base64");
    return FromJson(StripUtf8Bom(Text(*inner)));
}

// The cap is inclusive and applies to the finished file, not to the JSON. Encoding grows the data
// by about 16/9, so 600,000 bytes of JSON become 1,066,799 and exceed the 1,048,576 allowed.
SaveReadResult SaveFile::CheckBytes(std::string_view bytes, const SaveFileOptions& options) {
    if (bytes.size() > kMaxFileBytes) {
        return Failure(SaveReadCause::TooLarge, std::to_string(bytes.size()) + " bytes, more than the " +
                                                    std::to_string(kMaxFileBytes) + " a save may have");
    }
    return Decode(bytes, options);
}

SaveReadResult SaveFile::Read(const std::string& path, const SaveFileOptions& options) {
    Engine::FileReadResult file = Engine::ReadFile(path, kMaxFileBytes);
    switch (file.status) {
        case Engine::FileReadStatus::Missing:
            Engine::Log::Warning("No save file at {}", path);
            return Failure(SaveReadCause::FileMissing, "no file at " + path);
        case Engine::FileReadStatus::Error:
            // The reader reports an oversized file as a general error plus a flag; it is split off
            // here so that callers get TooLarge rather than ReadError.
            if (file.tooLarge) {
                Engine::Log::Warning("The save file {} is unreadable: {}", path, file.error);
                return Failure(SaveReadCause::TooLarge, file.error);
            }
            Engine::Log::Warning("Cannot read the save file: {}", file.error);
            return Failure(SaveReadCause::ReadError, file.error);
        case Engine::FileReadStatus::Ok:
            break;
    }
    // Decode is enough here, as ReadFile was already given the size cap.
    SaveReadResult result = Decode(file.bytes, options);
    if (!result.ok()) {
        Engine::Log::Warning("The save file {} is unreadable ({}): {}", path, SaveReadCauseName(result.cause),
                             result.detail);
    }
    return result;
}

SaveWriteResult SaveFile::Write(const std::string& path, const PlayerDataClass& record,
                                const SaveFileOptions& options) {
    std::string bytes;
    SaveWriteResult result = Encode(record, options, &bytes);
    if (!result.ok) return result;
    // For an encoded save this derives the key a second time, so a write costs about two
    // derivations. Encode has already set ok to true, so it must be reset on this path.
    if (const SaveReadResult check = CheckBytes(bytes, options); !check.ok()) {
        result.ok = false;
        result.error = "the new file would not read back (" + std::string(SaveReadCauseName(check.cause)) + ": " +
                       check.detail + "); nothing was replaced";
        return result;
    }
    const Engine::FileWriteResult written = Engine::WriteFileAtomically(path, bytes);
    // From here the result reflects the file operation alone, replacing what Encode reported.
    result.ok = written.ok;
    result.error = written.error;
    return result;
}

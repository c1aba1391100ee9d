#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Engine {

// The Rijndael block cipher for any block and key size of 16, 24 or 32 bytes.
// With a 16-byte block it is AES; the save file uses a 32-byte block, which no
// maintained library offers.
class Rijndael {
public:
    // key.size() and blockBytes must each be 16, 24 or 32 (else std::invalid_argument).
    Rijndael(std::span<const std::uint8_t> key, int blockBytes);

    int blockBytes() const { return blockBytes_; }
    // in and out hold blockBytes() bytes each; they may be the same buffer.
    void EncryptBlock(const std::uint8_t* in, std::uint8_t* out) const;
    void DecryptBlock(const std::uint8_t* in, std::uint8_t* out) const;

private:
    int blockBytes_;
    int rounds_;
    // Round keys as 32-bit columns, first row in the high byte: (rounds + 1) * blockBytes / 4
    // words. The decryption keys are for the equivalent inverse cipher: the encryption keys
    // in reverse round order, InvMixColumns applied to all but the outer two.
    std::array<std::uint32_t, 120> encryptKeys_{};
    std::array<std::uint32_t, 120> decryptKeys_{};
};

enum class CbcError { None, NotWholeBlocks, BadPadding };

// CBC with PKCS #7 padding; iv.size() must equal blockBytes (else std::invalid_argument).
std::vector<std::uint8_t> RijndaelCbcEncrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                             std::span<const std::uint8_t> plain, int blockBytes);
// Returns nullopt and sets *error when the cipher text is empty or not whole blocks,
// or when the padding is malformed. A wrong key shows up as bad padding, except by the
// odd chance (about 1 in 256) that its garbage ends in a valid pad.
std::optional<std::vector<std::uint8_t>> RijndaelCbcDecrypt(std::span<const std::uint8_t> key,
                                                            std::span<const std::uint8_t> iv,
                                                            std::span<const std::uint8_t> cipher, int blockBytes,
                                                            CbcError* error = nullptr);

}  // namespace Engine

/*
 * Checks the Rijndael block cipher and its CBC mode with PKCS #7 padding, for blocks and keys of
 * 16, 24 and 32 bytes. Fixed vectors cover the larger blocks, OpenSSL's AES serves as the
 * reference for the 16-byte block, and round trips and damaged cipher texts cover the rest. Bad
 * cipher text is reported through CbcError with an empty result, while sizes the cipher does not
 * support throw std::invalid_argument. The random tests use fixed seeds, so a failure repeats.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <memory>
#include <random>
#include <stdexcept>

#include "crypto_test_util.h"
#include "platform/rijndael.h"

using CryptoTest::Bytes;
using CryptoTest::Counting;
using CryptoTest::FromHex;
using CryptoTest::RandomBytes;
using CryptoTest::ToHex;
using Engine::CbcError;
using Engine::Rijndael;
using Engine::RijndaelCbcDecrypt;
using Engine::RijndaelCbcEncrypt;
using ByteVector = std::vector<std::uint8_t>;

namespace {

// In bytes, and used for keys and blocks alike. AES fixes the block at 16, so OpenSSL can be
// compared for that block size only.
constexpr int kSizes[] = {16, 24, 32};

// AES through OpenSSL: ECB without padding when iv is empty, else CBC with PKCS #7.
ByteVector OpenSslAes(const ByteVector& key, const ByteVector& iv, const ByteVector& in, bool encrypt) {
    const bool cbc = !iv.empty();
    const EVP_CIPHER* cipher = nullptr;
    switch (key.size()) {
        case 16:
            cipher = cbc ? EVP_aes_128_cbc() : EVP_aes_128_ecb();
            break;
        case 24:
            cipher = cbc ? EVP_aes_192_cbc() : EVP_aes_192_ecb();
            break;
        // Taken for 32-byte keys. OpenSSL then reads 32 bytes from key, so callers must pass one
        // of the three sizes.
        default:
            cipher = cbc ? EVP_aes_256_cbc() : EVP_aes_256_ecb();
            break;
    }
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    EXPECT_EQ(EVP_CipherInit_ex(ctx.get(), cipher, nullptr, key.data(), cbc ? iv.data() : nullptr, encrypt ? 1 : 0), 1);
    // Without this, ECB would pad too: encrypting 16 bytes would give 32, and decrypting a random
    // block would nearly always fail its padding check.
    EVP_CIPHER_CTX_set_padding(ctx.get(), cbc ? 1 : 0);
    // Padding adds at most one block: 32 bytes become 48, and 200 become 208.
    ByteVector out(in.size() + 16);
    int written = 0;
    int final = 0;
    const std::uint8_t none = 0;
    // The data pointer of an empty vector may be null, so a dummy byte stands in for it; with
    // length 0 it is not read.
    EXPECT_EQ(
        EVP_CipherUpdate(ctx.get(), out.data(), &written, in.empty() ? &none : in.data(), static_cast<int>(in.size())),
        1);
    // The final call appends the padded last block after what the update wrote, and the two counts
    // together give the true length.
    EXPECT_EQ(EVP_CipherFinal_ex(ctx.get(), out.data() + written, &final), 1);
    out.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(final));
    return out;
}

// CBC over whole blocks with no padding, so that tests can choose the last plain block.
ByteVector RawCbcEncrypt(const ByteVector& key, const ByteVector& iv, ByteVector plain) {
    // The iv's length sets the block size. The plain text must be a multiple of it, or the last
    // round of the loop would run past the end.
    const Rijndael cipher(key, static_cast<int>(iv.size()));
    const std::size_t block = iv.size();
    const std::uint8_t* previous = iv.data();
    for (std::size_t offset = 0; offset < plain.size(); offset += block) {
        for (std::size_t i = 0; i < block; ++i) plain[offset + i] ^= previous[i];
        cipher.EncryptBlock(plain.data() + offset, plain.data() + offset);
        // Chains to the cipher block just written in place. The vector is not resized in the loop,
        // so the pointer stays valid.
        previous = plain.data() + offset;
    }
    return plain;
}

const ByteVector kKey = Counting(0x00, 32);
const ByteVector kIv = Counting(0x20, 32);

}  // namespace

TEST(Rijndael, CbcKnownAnswersWith256BitBlock) {
    struct Case {
        const char* plain;
        const char* cipherHex;
    };
    // The 43-byte sentence is padded by 21 to 64 bytes. The second text fills its 32-byte block
    // exactly, so a whole block of padding follows and it also comes to 64.
    const Case cases[] = {
        {"The quick brown fox jumps over the lazy dog",
         "c3d05a66797a6e8f8865bc820a92879951a251b0dc594e9ff36ae46deee7d78c"
         "1b42a5e2c857c561f7d10f4061b3788ede04d3e6a854f175eb4278574cfadd3d"},
        {"0123456789abcdef0123456789ABCDEF",
         "275a7142c302dadaac90919dadf76716131b89acf00da63340eff70dc53f3dbd"
         "e5df00f50f161034de81bd9c4a03b17418d36da1f0e160bfb61be898855ab072"},
        {"", "623d2bd4ca3796dc3d02ecf2f37fb637fd3da58509cebb67ab9265b04db51e7d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(ToHex(RijndaelCbcEncrypt(kKey, kIv, Bytes(c.plain), 32)), c.cipherHex);
        // Starts at a value the call must change, so None afterwards shows that success is written
        // too.
        CbcError error = CbcError::BadPadding;
        const auto plain = RijndaelCbcDecrypt(kKey, kIv, FromHex(c.cipherHex), 32, &error);
        ASSERT_TRUE(plain.has_value());
        EXPECT_EQ(*plain, Bytes(c.plain));
        EXPECT_EQ(error, CbcError::None);
    }
}

TEST(Rijndael, CbcKnownAnswerWith128BitBlock) {
    const ByteVector iv = Counting(0x20, 16);
    const ByteVector plain = Bytes("The quick brown fox jumps over the lazy dog");
    // The same 43 bytes need only 5 bytes of padding here, which gives three blocks of 16.
    const char* expected =
        "61f8e00b4a0997a892f6362d2c02d4c02ff51561a26d99d957645caf3b307e672c7d6311aea3036807bf73a31bbd5347";
    EXPECT_EQ(ToHex(RijndaelCbcEncrypt(kKey, iv, plain, 16)), expected);
    EXPECT_EQ(RijndaelCbcDecrypt(kKey, iv, FromHex(expected), 16), plain);
}

// Single blocks: the two all-32-byte cases above, and Gladman's vectors (key 2b7e1516...,
// plain text the digits of pi) for the 192- and 256-bit blocks with every key size.
TEST(Rijndael, BlockKnownAnswers) {
    struct Case {
        const char* keyHex;
        const char* plainHex;
        const char* cipherHex;
    };
    const char* key16 = "2b7e151628aed2a6abf7158809cf4f3c";
    const char* key24 = "2b7e151628aed2a6abf7158809cf4f3c762e7160f38b4da5";
    const char* key32 = "2b7e151628aed2a6abf7158809cf4f3c762e7160f38b4da56a784d9045190cfe";
    const char* pi24 = "3243f6a8885a308d313198a2e03707344a4093822299f31d";
    const char* pi32 = "3243f6a8885a308d313198a2e03707344a4093822299f31d0082efa98ec4e6c8";
    // The first vector's cipher text is also the one-block CBC answer above: there a padding block
    // of 0x20 bytes, XORed with the iv 20 21 .. 3f, gives this plain text 00 01 .. 1f.
    const Case cases[] = {
        {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
         "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
         "623d2bd4ca3796dc3d02ecf2f37fb637fd3da58509cebb67ab9265b04db51e7d"},
        {"0000000000000000000000000000000000000000000000000000000000000000",
         "0000000000000000000000000000000000000000000000000000000000000000",
         "c6227e7740b7e53b5cb77865278eab0726f62366d9aabad908936123a1fc8af3"},
        {key16, pi24, "b24d275489e82bb8f7375e0d5fcdb1f481757c538b65148a"},
        {key24, pi24, "725ae43b5f3161de806a7c93e0bca93c967ec1ae1b71e1cf"},
        {key32, pi24, "0ebacf199e3315c2e34b24fcc7c46ef4388aa475d66c194c"},
        {key16, pi32, "7d15479076b69a46ffb3b3beae97ad8313f622f67fedb487de9f06b9ed9c8f19"},
        {key24, pi32, "5d7101727bb25781bf6715b0e6955282b9610e23a43c2eb062699f0ebf5887b2"},
        {key32, pi32, "a49406115dfb30a40418aafa4869b7c6a886ff31602a7dd19c889dc64f7e4e7a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keyHex) + " / " + c.plainHex);
        const ByteVector plain = FromHex(c.plainHex);
        // The plain text's length chooses the block size, so each key is paired with blocks of 24
        // and 32 bytes.
        const Rijndael cipher(FromHex(c.keyHex), static_cast<int>(plain.size()));
        ByteVector out(plain.size());
        cipher.EncryptBlock(plain.data(), out.data());
        EXPECT_EQ(ToHex(out), c.cipherHex);
        // In place, back again.
        cipher.DecryptBlock(out.data(), out.data());
        EXPECT_EQ(out, plain);
    }
}

TEST(Rijndael, With128BitBlockEqualsOpenSslAes) {
    std::mt19937 rng(1234);
    for (int keyBytes : kSizes) {
        SCOPED_TRACE(keyBytes);
        for (int n = 0; n < 300; ++n) {
            const ByteVector key = RandomBytes(rng, static_cast<std::size_t>(keyBytes));
            const ByteVector block = RandomBytes(rng, 16);
            const Rijndael cipher(key, 16);
            ByteVector out(16);
            cipher.EncryptBlock(block.data(), out.data());
            ASSERT_EQ(out, OpenSslAes(key, {}, block, true));
            // Decrypts the random block itself, not the cipher text from above, so that decryption
            // is held against OpenSSL on its own; an error shared by both directions would survive
            // a round trip.
            cipher.DecryptBlock(block.data(), out.data());
            ASSERT_EQ(out, OpenSslAes(key, {}, block, false));
        }
        for (int n = 0; n < 100; ++n) {
            const ByteVector key = RandomBytes(rng, static_cast<std::size_t>(keyBytes));
            const ByteVector iv = RandomBytes(rng, 16);
            // Both ends count, so lengths run from 0 to 200.
            const ByteVector plain = RandomBytes(rng, std::uniform_int_distribution<std::size_t>(0, 200)(rng));
            const ByteVector cipherText = RijndaelCbcEncrypt(key, iv, plain, 16);
            ASSERT_EQ(cipherText, OpenSslAes(key, iv, plain, true));
            ASSERT_EQ(RijndaelCbcDecrypt(key, iv, cipherText, 16), plain);
        }
    }
}

TEST(Rijndael, CbcRoundTripsEveryBlockAndKeySize) {
    std::mt19937 rng(99);
    for (int blockBytes : kSizes) {
        for (int keyBytes : kSizes) {
            SCOPED_TRACE(testing::Message() << "block " << blockBytes << ", key " << keyBytes);
            const auto block = static_cast<std::size_t>(blockBytes);
            // Every length up to 200 crosses several block boundaries of each size, where the
            // padding goes from one byte to a whole block.
            for (std::size_t length = 0; length <= 200; ++length) {
                const ByteVector key = RandomBytes(rng, static_cast<std::size_t>(keyBytes));
                const ByteVector iv = RandomBytes(rng, block);
                const ByteVector plain = RandomBytes(rng, length);
                const ByteVector cipherText = RijndaelCbcEncrypt(key, iv, plain, blockBytes);
                // At least one byte of padding is added, so a full block grows by another: with
                // 16-byte blocks, 15 bytes give 16 and 16 give 32.
                ASSERT_EQ(cipherText.size(), (length / block + 1) * block);
                CbcError error = CbcError::BadPadding;
                ASSERT_EQ(RijndaelCbcDecrypt(key, iv, cipherText, blockBytes, &error), plain);
                ASSERT_EQ(error, CbcError::None);
            }
        }
    }
}

TEST(RijndaelCbcDecrypt, RejectsEmptyAndRaggedCipherText) {
    for (int blockBytes : kSizes) {
        const auto block = static_cast<std::size_t>(blockBytes);
        const ByteVector iv(block, 0);
        // The lengths next to one and two blocks; for 16 these are 0, 1, 15, 17 and 31. Zero is a
        // multiple of the block, yet it is refused with the same error, since even an empty plain
        // text encrypts to one block.
        for (std::size_t length : {std::size_t{0}, std::size_t{1}, block - 1, block + 1, 2 * block - 1}) {
            SCOPED_TRACE(testing::Message() << "block " << blockBytes << ", length " << length);
            CbcError error = CbcError::None;
            EXPECT_FALSE(RijndaelCbcDecrypt(kKey, iv, ByteVector(length, 0x5A), blockBytes, &error).has_value());
            EXPECT_EQ(error, CbcError::NotWholeBlocks);
        }
    }
}

namespace {

struct PaddingCase {
    const char* name;
    ByteVector tail;  // the end of the last plain block; the rest of it is 0xAA
    int removed;      // bytes the decryption strips, or -1 for bad padding
};

// Gives the tails for one block size. The filler 0xAA is 170, larger than any block here and equal
// to no pad value, so it cannot pass for padding.
std::vector<PaddingCase> PaddingCases(std::uint8_t block) {
    // The parentheses matter: they give block bytes of value block, where braces would give just
    // two bytes.
    const ByteVector whole(block, block);
    ByteVector wholeFirstWrong = whole;
    // Spoils the pad byte farthest from the end, which a check that stops one short would miss.
    wholeFirstWrong[0] = static_cast<std::uint8_t>(block - 1);
    return {
        {"last byte zero", {0}, -1},
        {"pad one more than the block", {static_cast<std::uint8_t>(block + 1)}, -1},
        {"pad 0xFF", {0xFF}, -1},
        {"pad 1", {1}, 1},
        {"pad 3", {3, 3, 3}, 3},
        {"pad 3 after another 3 keeps that 3", {3, 3, 3, 3}, 3},
        {"pad 3, first pad byte wrong", {2, 3, 3}, -1},
        {"pad 3, middle pad byte wrong", {3, 4, 3}, -1},
        {"a whole block of padding", whole, block},
        {"a whole block, its first byte wrong", wholeFirstWrong, -1},
        {"a whole block of block size + 1", ByteVector(block, static_cast<std::uint8_t>(block + 1)), -1},
    };
}

}  // namespace

TEST(RijndaelCbcDecrypt, ChecksEveryPaddingByte) {
    for (int blockBytes : kSizes) {
        const auto block = static_cast<std::size_t>(blockBytes);
        const ByteVector iv = Counting(0x40, block);
        for (const PaddingCase& c : PaddingCases(static_cast<std::uint8_t>(blockBytes))) {
            SCOPED_TRACE(testing::Message() << "block " << blockBytes << ": " << c.name);
            // Two blocks, with the tail at the end of the second. Even when a whole block of
            // padding is stripped, the first block must remain.
            ByteVector plain(2 * block, 0xAA);
            std::copy(c.tail.begin(), c.tail.end(), plain.end() - static_cast<long>(c.tail.size()));
            CbcError error = CbcError::None;
            // RijndaelCbcEncrypt would add valid padding of its own and hide the tail under test,
            // so the raw helper is used.
            const auto result = RijndaelCbcDecrypt(kKey, iv, RawCbcEncrypt(kKey, iv, plain), blockBytes, &error);
            if (c.removed < 0) {
                EXPECT_FALSE(result.has_value());
                EXPECT_EQ(error, CbcError::BadPadding);
            } else {
                ASSERT_TRUE(result.has_value());
                // Just the pad goes: with 16-byte blocks, pad 3 leaves 29 of the 32 bytes, and a
                // whole block of padding leaves 16.
                EXPECT_EQ(*result, ByteVector(plain.begin(), plain.end() - c.removed));
                EXPECT_EQ(error, CbcError::None);
            }
        }
    }
}

// Padding is no proof of the key: a wrong one can by chance, about once in 256, leave a valid
// ending. These inputs are fixed, so the outcome here is too.
TEST(RijndaelCbcDecrypt, WrongKeyOrIvShowsAsBadPadding) {
    const ByteVector fox = FromHex(
        "c3d05a66797a6e8f8865bc820a92879951a251b0dc594e9ff36ae46deee7d78c"
        "1b42a5e2c857c561f7d10f4061b3788ede04d3e6a854f175eb4278574cfadd3d");
    ByteVector wrongKey = kKey;
    wrongKey[31] ^= 1;
    CbcError error = CbcError::None;
    EXPECT_FALSE(RijndaelCbcDecrypt(wrongKey, kIv, fox, 32, &error).has_value());
    EXPECT_EQ(error, CbcError::BadPadding);

    // With one block, the iv alters the padding itself: 0x20 becomes 0x21.
    const ByteVector empty = FromHex("623d2bd4ca3796dc3d02ecf2f37fb637fd3da58509cebb67ab9265b04db51e7d");
    ByteVector wrongIv = kIv;
    // The iv is XORed into the first block only, so the two-block text above would keep its
    // padding under a wrong iv. Here 0x21 is 33, more than the block holds.
    wrongIv[31] ^= 1;
    // The call before left BadPadding here, which would otherwise satisfy the check below.
    error = CbcError::None;
    EXPECT_FALSE(RijndaelCbcDecrypt(kKey, wrongIv, empty, 32, &error).has_value());
    EXPECT_EQ(error, CbcError::BadPadding);
}

// Random cipher texts of any length: an error or a plain text no longer than the input,
// never a read past it (the sanitizer build watches).
TEST(RijndaelCbcDecrypt, ArbitraryInputIsHandled) {
    std::mt19937 rng(7);
    for (int n = 0; n < 3000; ++n) {
        // Cycles through the three block sizes, a thousand rounds each.
        const int blockBytes = kSizes[n % 3];
        const ByteVector iv = RandomBytes(rng, static_cast<std::size_t>(blockBytes));
        const ByteVector junk = RandomBytes(rng, std::uniform_int_distribution<std::size_t>(0, 100)(rng));
        CbcError error = CbcError::None;
        const auto result = RijndaelCbcDecrypt(kKey, iv, junk, blockBytes, &error);
        if (junk.empty() || junk.size() % static_cast<std::size_t>(blockBytes) != 0) {
            ASSERT_EQ(error, CbcError::NotWholeBlocks);
        } else if (result.has_value()) {
            ASSERT_EQ(error, CbcError::None);
            // Between one byte and one block is stripped: 48 bytes in blocks of 16 must give 32 to
            // 47.
            ASSERT_LT(result->size(), junk.size());
            ASSERT_GE(result->size() + static_cast<std::size_t>(blockBytes), junk.size());
        } else {
            ASSERT_EQ(error, CbcError::BadPadding);
        }
    }
}

TEST(Rijndael, RejectsUnsupportedSizes) {
    const ByteVector key20(20, 0);
    const ByteVector iv16(16, 0);
    // One argument is wrong at a time: first a 20-byte key with a good block, then a good key with
    // blocks of 20 and 0.
    EXPECT_THROW(Rijndael(key20, 16), std::invalid_argument);
    EXPECT_THROW(Rijndael(kKey, 20), std::invalid_argument);
    EXPECT_THROW(Rijndael(kKey, 0), std::invalid_argument);
    // The iv must be as long as the block. The cipher text in the next call is one whole block, so
    // the iv alone makes it throw, rather than return with a CbcError.
    EXPECT_THROW(RijndaelCbcEncrypt(kKey, iv16, {}, 32), std::invalid_argument);
    EXPECT_THROW(RijndaelCbcDecrypt(kKey, iv16, ByteVector(32, 0), 32), std::invalid_argument);
}

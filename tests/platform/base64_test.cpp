#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <random>

#include "crypto_test_util.h"
#include "platform/base64.h"

using CryptoTest::Bytes;

namespace {

struct Vector {
    const char* plain;
    const char* encoded;
};

// RFC 4648, section 10.
constexpr Vector kRfcVectors[] = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
};

}  // namespace

TEST(Base64, RfcVectorsEncodeAndDecode) {
    for (const Vector& v : kRfcVectors) {
        SCOPED_TRACE(v.plain);
        EXPECT_EQ(Engine::Base64::Encode(Bytes(v.plain)), v.encoded);
        const auto decoded = Engine::Base64::Decode(v.encoded);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(*decoded, Bytes(v.plain));
    }
}

TEST(Base64, UsesPlusAndSlashForTheLastTwoValues) {
    const std::vector<std::uint8_t> bytes{0xFB, 0xEF, 0xFF};  // six-bit groups 62, 62, 63, 63
    EXPECT_EQ(Engine::Base64::Encode(bytes), "++//");
    EXPECT_EQ(Engine::Base64::Decode("++//"), bytes);
}

TEST(Base64, RejectsMalformedText) {
    const char* const cases[] = {
        "Zg",          // missing padding
        "Zm8",         // missing padding
        "Zm9vY",       // length not a multiple of four
        "Zm9v Yg==",   // space
        "Zm9v\nYg==",  // line break
        "Zm9vYg==\n",  // trailing line break
        "Zm9v\tYmFy",  // tab
        "Zm9-",        // URL-safe alphabet is not standard
        "Zm9_",
        "Zm9*",      // not in any alphabet
        "Zg==Zm8=",  // "=" in the middle
        "Z=9v",
        "Zm=v",  // padding not at the end of the quartet
        "Z===",  // at most two padding characters
        "====",
        "Zh==",  // left-over bits not zero
        "Zm9=",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Engine::Base64::Decode(text).has_value());
    }
    // A byte outside ASCII must not index past the table.
    EXPECT_FALSE(Engine::Base64::Decode(std::string("Zm9\xC3", 4)).has_value());
    EXPECT_FALSE(Engine::Base64::Decode(std::string("Zm\0v", 4)).has_value());
}

// OpenSSL's encoder is the oracle for the text; our decoder must give the bytes back.
TEST(Base64, RandomBytesMatchOpenSslAndRoundTrip) {
    std::mt19937 rng(20240601);
    for (std::size_t length = 0; length < 300; ++length) {
        const auto bytes = CryptoTest::RandomBytes(rng, length);
        const std::string text = Engine::Base64::Encode(bytes);
        std::string expected((length + 2) / 3 * 4 + 1, '\0');
        expected.resize(static_cast<std::size_t>(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(expected.data()),
                                                                 bytes.data(), static_cast<int>(bytes.size()))));
        ASSERT_EQ(text, expected);
        const auto back = Engine::Base64::Decode(text);
        ASSERT_TRUE(back.has_value()) << text;
        ASSERT_EQ(*back, bytes);
    }
}

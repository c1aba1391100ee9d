/*
 * Checks Pbkdf2HmacSha1 against fixed known keys and then against OpenSSL's PKCS5_PBKDF2_HMAC on
 * generated inputs. The fixed keys do not depend on another library, and the generated ones reach
 * many more combinations of lengths.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <random>
#include <string>

#include "crypto_test_util.h"
#include "platform/pbkdf2.h"

using CryptoTest::Bytes;
using CryptoTest::RandomBytes;
using CryptoTest::ToHex;

TEST(Pbkdf2HmacSha1, KnownAnswers) {
    struct Case {
        std::string password;
        std::string salt;
        int iterations;
        const char* keyHex;
    };
    using namespace std::string_literals;
    // The s suffix on the "pass\0word" row keeps the zero bytes, giving a 9-byte password and a
    // 5-byte salt; a plain literal would be cut at the zero.
    const Case cases[] = {
        // RFC 6070.
        {"password", "salt", 1, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {"pass\0word"s, "sa\0lt"s, 4096, "56fa6aa75548099dcc37d7f03425e0c3"},
        // The save file's form: a 32-byte key, two blocks, the second cut short.
        {"password", "saltsalt", 1000, "e9ffa90a101fb36aea8d31bc40ad653842254e2013fe054b414740f364d08f66"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.password << " / " << c.salt << " / " << c.iterations);
        // Two hex digits make a byte, so the expected text also sets the key length: 40 digits ask
        // for 20 bytes, 50 for 25.
        const std::size_t keyBytes = std::char_traits<char>::length(c.keyHex) / 2;
        EXPECT_EQ(ToHex(Engine::Pbkdf2HmacSha1(c.password, Bytes(c.salt), c.iterations, keyBytes)), c.keyHex);
    }
}

// Random passwords (past the 64-byte HMAC block, where the key is hashed first), salts,
// iteration counts and key lengths (not multiples of the 20-byte digest), against OpenSSL.
TEST(Pbkdf2HmacSha1, EqualsOpenSslOnRandomInputs) {
    // The fixed seed repeats the same inputs on every run with the same standard library, so a
    // failing round can be reproduced.
    std::mt19937 rng(4242);
    std::uniform_int_distribution<std::size_t> passwordLength(0, 100);
    std::uniform_int_distribution<std::size_t> saltLength(0, 70);
    std::uniform_int_distribution<int> iterations(1, 300);
    // 1 to 70 bytes take one to four digest blocks; 70 is three full blocks and 10 bytes of the
    // fourth.
    std::uniform_int_distribution<std::size_t> keyLength(1, 70);
    for (int n = 0; n < 200; ++n) {
        const auto passwordBytes = RandomBytes(rng, passwordLength(rng));
        const std::string password(passwordBytes.begin(), passwordBytes.end());
        const auto salt = RandomBytes(rng, saltLength(rng));
        const int count = iterations(rng);
        const std::size_t keyBytes = keyLength(rng);
        std::vector<std::uint8_t> expected(keyBytes);
        // OpenSSL returns 1 on success. The lengths are passed explicitly because the random bytes
        // may include zeros.
        ASSERT_EQ(PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                                    static_cast<int>(salt.size()), count, EVP_sha1(), static_cast<int>(keyBytes),
                                    expected.data()),
                  1);
        ASSERT_EQ(Engine::Pbkdf2HmacSha1(password, salt, count, keyBytes), expected)
            << "password " << password.size() << " bytes, salt " << salt.size() << " bytes, " << count
            << " iterations, key " << keyBytes << " bytes";
    }
}

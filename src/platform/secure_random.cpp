/*
 * Fills a buffer with random bytes from OpenSSL, chunk by chunk, and stops at the first failure,
 * logging OpenSSL's reason.
 */
#include "platform/secure_random.h"

#include <openssl/err.h>
#include <openssl/rand.h>

#include <algorithm>
#include <climits>

#include "base/log.h"

namespace Engine {

bool SecureRandomBytes(std::span<std::uint8_t> out) {
    // RAND_bytes takes an int length.
    constexpr std::size_t kChunk = INT_MAX;
    for (std::size_t offset = 0; offset < out.size(); offset += kChunk) {
        const std::size_t count = std::min(kChunk, out.size() - offset);
        if (RAND_bytes(out.data() + offset, static_cast<int>(count)) != 1) {
            char reason[256];
            ERR_error_string_n(ERR_get_error(), reason, sizeof reason);
            Log::Error("Secure random source failed: {}", reason);
            // Earlier chunks may already be filled, so a caller must discard the whole buffer on
            // false.
            return false;
        }
    }
    return true;
}

}  // namespace Engine

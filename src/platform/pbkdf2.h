#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace Engine {

// PBKDF2 with HMAC-SHA1 (RFC 2898). The HMAC inner and outer states are computed once
// per derivation, so each iteration costs only two SHA-1 compressions. An iteration count
// below 1 counts as 1.
std::vector<std::uint8_t> Pbkdf2HmacSha1(std::string_view password, std::span<const std::uint8_t> salt, int iterations,
                                         std::size_t keyBytes);

}  // namespace Engine

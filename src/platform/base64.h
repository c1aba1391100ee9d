#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Standard Base64 (RFC 4648 alphabet with "+" and "/", "=" padding, no line breaks).
namespace Engine::Base64 {

std::string Encode(std::span<const std::uint8_t> bytes);

// Strict decoding: the text must be padded to a multiple of four characters and hold
// only alphabet characters (no white space), with "=" only as padding at the end, and
// the bits that padding leaves over must be zero (as every encoder writes them), so each
// byte string has one accepted text. Returns nullopt for anything else.
std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);

}  // namespace Engine::Base64

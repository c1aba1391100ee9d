#pragma once

#include <cstdint>
#include <span>

namespace Engine {

// Fills out from the operating system's cryptographic random source. Returns false
// (and logs) if the source fails; callers must not fall back to a weaker source.
bool SecureRandomBytes(std::span<std::uint8_t> out);

}  // namespace Engine

#include "platform/base64.h"

#include <array>

namespace Engine::Base64 {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Valid values fit in six bits, so one OR of a quartet's values tells whether any is invalid.
constexpr std::uint8_t kInvalid = 0xFF;

// Character -> 6-bit value, kInvalid for everything outside the alphabet ("=" included:
// padding is handled apart, only at the end).
constexpr std::array<std::uint8_t, 256> kDecodeTable = [] {
    std::array<std::uint8_t, 256> table{};
    table.fill(kInvalid);
    for (int i = 0; i < 64; ++i) {
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
    }
    return table;
}();

std::uint8_t Value(char c) { return kDecodeTable[static_cast<unsigned char>(c)]; }

}  // namespace

std::string Encode(std::span<const std::uint8_t> bytes) {
    std::string text((bytes.size() + 2) / 3 * 4, '=');
    char* out = text.data();
    const auto put = [&out](std::uint32_t triple, int characters) {
        for (int k = 0; k < characters; ++k) {
            out[k] = kAlphabet[(triple >> (18 - 6 * k)) & 63];
        }
        out += 4;
    };
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        put((std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2], 4);
    }
    // One or two bytes left: two or three characters, the rest stays "=".
    if (bytes.size() - i == 1) {
        put(std::uint32_t{bytes[i]} << 16, 2);
    } else if (bytes.size() - i == 2) {
        put((std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8), 3);
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> Decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    if (text.empty()) {
        return bytes;
    }
    bytes.reserve(text.size() / 4 * 3);

    // Every quartet but the last is four alphabet characters.
    const std::size_t lastQuartet = text.size() - 4;
    for (std::size_t i = 0; i < lastQuartet; i += 4) {
        const std::uint8_t a = Value(text[i]), b = Value(text[i + 1]), c = Value(text[i + 2]), d = Value(text[i + 3]);
        if ((a | b | c | d) > 63) {
            return std::nullopt;
        }
        const std::uint32_t triple = (std::uint32_t{a} << 18) | (std::uint32_t{b} << 12) | (std::uint32_t{c} << 6) | d;
        bytes.push_back(static_cast<std::uint8_t>(triple >> 16));
        bytes.push_back(static_cast<std::uint8_t>(triple >> 8));
        bytes.push_back(static_cast<std::uint8_t>(triple));
    }

    // The last quartet is "xxxx", "xxx=" or "xx==". The bits a padded quartet leaves
    // over must be zero, as every encoder writes them: each byte string then has
    // exactly one accepted text.
    const std::string_view last = text.substr(lastQuartet);
    const int padding = last[3] != '=' ? 0 : (last[2] != '=' ? 1 : 2);
    const std::uint8_t a = Value(last[0]), b = Value(last[1]);
    const std::uint8_t c = padding >= 2 ? 0 : Value(last[2]);
    const std::uint8_t d = padding >= 1 ? 0 : Value(last[3]);
    if ((a | b | c | d) > 63) {
        return std::nullopt;
    }
    const std::uint32_t triple = (std::uint32_t{a} << 18) | (std::uint32_t{b} << 12) | (std::uint32_t{c} << 6) | d;
    if (padding == 2 && (triple & 0xFFFF) != 0) {
        return std::nullopt;
    }
    if (padding == 1 && (triple & 0xFF) != 0) {
        return std::nullopt;
    }
    bytes.push_back(static_cast<std::uint8_t>(triple >> 16));
    if (padding < 2) {
        bytes.push_back(static_cast<std::uint8_t>(triple >> 8));
    }
    if (padding < 1) {
        bytes.push_back(static_cast<std::uint8_t>(triple));
    }
    return bytes;
}

}  // namespace Engine::Base64

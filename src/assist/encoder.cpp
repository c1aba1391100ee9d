#include "assist/encoder.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/base64.h"

namespace Brannoc::Assist {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// How many bytes from bytes[i] form a whole UTF-8 character (0 if none does), and how many
// of them start one that is cut short or broken (at least 1): the bytes one U+FFFD stands
// for, as the Unicode standard's "maximal subpart" counts them.
struct Utf8Step {
    std::size_t whole = 0;
    std::size_t broken = 1;
};

Utf8Step StepAt(std::span<const std::uint8_t> bytes, std::size_t i) {
    const std::uint8_t lead = bytes[i];
    if (lead < 0x80) return {1, 0};
    std::size_t length = 0;
    std::uint8_t low = 0x80;  // the range of the first continuation byte
    std::uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
    } else {
        return {0, 1};
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (i + k >= bytes.size()) return {0, k};
        const std::uint8_t b = bytes[i + k];
        const std::uint8_t lo = k == 1 ? low : 0x80;
        const std::uint8_t hi = k == 1 ? high : 0xBF;
        if (b < lo || b > hi) return {0, k};
    }
    return {length, 0};
}

std::string TextOf(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const Utf8Step step = StepAt(bytes, i);
        if (step.whole > 0) {
            out.append(reinterpret_cast<const char*>(bytes.data() + i), step.whole);
            i += step.whole;
        } else {
            AppendUtf8(out, kReplacement);
            i += step.broken;
        }
    }
    return out;
}

bool IsAsciiAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Whether input holds an escape at i: a backslash, "u" and four letters or digits.
bool EscapeAt(std::string_view input, std::size_t i) {
    if (i + 6 > input.size() || input[i] != '\\' || input[i + 1] != 'u') return false;
    for (std::size_t k = 2; k < 6; ++k) {
        if (!IsAsciiAlnum(input[i + k])) return false;
    }
    return true;
}

// The code of the escape at i, or -1 when its four characters are not all hexadecimal.
std::int32_t EscapeCode(std::string_view input, std::size_t i) {
    std::int32_t code = 0;
    for (std::size_t k = 2; k < 6; ++k) {
        const int digit = HexValue(input[i + k]);
        if (digit < 0) return -1;
        code = code * 16 + digit;
    }
    return code;
}

bool IsHighSurrogate(std::int32_t code) { return code >= 0xD800 && code <= 0xDBFF; }
bool IsLowSurrogate(std::int32_t code) { return code >= 0xDC00 && code <= 0xDFFF; }

}  // namespace

std::string Encoder::EncodeBase64(std::string_view input) {
    return Engine::Base64::Encode(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(input.data()), input.size()));
}

EncoderResult Encoder::DecodeBase64(std::string_view input) {
    std::string packed;
    packed.reserve(input.size());
    for (const char c : input) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') packed += c;
    }
    const std::optional<std::vector<std::uint8_t>> bytes = Engine::Base64::Decode(packed);
    if (!bytes) return EncoderResult::Failure("The input is not a valid Base64 text");
    return EncoderResult::Text(TextOf(*bytes));
}

EncoderResult Encoder::ReplaceAllUnicodeToChar(std::string_view input) {
    std::string out;
    out.reserve(input.size());
    std::size_t i = 0;
    while (i < input.size()) {
        if (!EscapeAt(input, i)) {
            out += input[i];
            ++i;
            continue;
        }
        const std::int32_t code = EscapeCode(input, i);
        if (code < 0) {
            return EncoderResult::Failure("\"" + std::string(input.substr(i, 6)) + "\" at " + std::to_string(i) +
                                          " is not a hexadecimal character code");
        }
        i += 6;
        if (IsHighSurrogate(code) && EscapeAt(input, i)) {
            const std::int32_t next = EscapeCode(input, i);
            if (IsLowSurrogate(next)) {
                AppendUtf8(out, static_cast<char32_t>(0x10000 + ((code - 0xD800) << 10) + (next - 0xDC00)));
                i += 6;
                continue;
            }
            // Anything else after it is read as an escape of its own (a bad one fails there).
        }
        AppendUtf8(out, IsHighSurrogate(code) || IsLowSurrogate(code) ? kReplacement : static_cast<char32_t>(code));
    }
    return EncoderResult::Text(std::move(out));
}

}  // namespace Brannoc::Assist

#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Brannoc::Assist {

// What a decoding gives: the text, or the format error that stopped it. Errors are
// values, so a decoding can run inside a task (which may not throw).
struct EncoderResult {
    std::optional<std::string> text;
    std::string error;  // empty when text is set

    bool ok() const { return text.has_value(); }
    static EncoderResult Text(std::string value) { return {std::move(value), {}}; }
    static EncoderResult Failure(std::string why) { return {std::nullopt, std::move(why)}; }
};

// Text encodings. Texts are UTF-8.
class Encoder {
public:
    // Base64 (RFC 4648, with padding) of the bytes of input.
    static std::string EncodeBase64(std::string_view input);
    // The text of the decoded bytes; byte sequences that are not UTF-8 become U+FFFD.
    // Spaces, tabs and line breaks are skipped (Base64 is often wrapped over lines);
    // anything else that is not padded Base64 is a format error.
    static EncoderResult DecodeBase64(std::string_view input);
    // input with every backslash, "u" and four letters or digits replaced by the
    // character whose code the four read as hexadecimal. Two escapes in a row that make a
    // UTF-16 surrogate pair give the one character of the pair; any other surrogate
    // gives U+FFFD. A backslash and "u" followed by fewer than four letters or digits
    // is kept as it is; four that are not all hexadecimal make the whole text fail.
    static EncoderResult ReplaceAllUnicodeToChar(std::string_view input);
};

}  // namespace Brannoc::Assist

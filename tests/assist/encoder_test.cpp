#include "assist/encoder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using Brannoc::Assist::Encoder;
using Brannoc::Assist::EncoderResult;

namespace {

struct Base64Case {
    const char* name;
    // GoogleTest finds this by argument-dependent lookup and prints the case name instead of the
    // raw bytes of the struct.
    friend void PrintTo(const Base64Case& c, std::ostream* os) { *os << c.name; }
    std::string text;
    std::string base64;
};

class EncoderBase64 : public ::testing::TestWithParam<Base64Case> {};

TEST_P(EncoderBase64, EncodesAndDecodesBothWays) {
    const Base64Case& c = GetParam();
    EXPECT_EQ(Encoder::EncodeBase64(c.text), c.base64);
    const EncoderResult decoded = Encoder::DecodeBase64(c.base64);
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    EXPECT_EQ(*decoded.text, c.text);
    EXPECT_TRUE(decoded.error.empty());
}

// The length passed for nul_inside matters: built from the literal alone, the string would end at
// the NUL and hold just a.
INSTANTIATE_TEST_SUITE_P(KnownAnswers, EncoderBase64,
                         ::testing::Values(Base64Case{"empty", "", ""}, Base64Case{"one_byte", "f", "Zg=="},
                                           Base64Case{"two_bytes", "fo", "Zm8="}, Base64Case{"abc", "abc", "YWJj"},
                                           Base64Case{"korean", "\xED\x95\x9C", "7ZWc"},
                                           Base64Case{"nul_inside", std::string("a\0b", 3), "YQBi"}),
                         [](const ::testing::TestParamInfo<Base64Case>& info) { return std::string(info.param.name); });

struct DecodeCase {
    const char* name;
    friend void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }
    std::string base64;
    std::string text;  // what it decodes to
};

class EncoderDecode : public ::testing::TestWithParam<DecodeCase> {};

// Bytes that are not UTF-8 come out as U+FFFD, one for each maximal broken part.
TEST_P(EncoderDecode, GivesUtf8Text) {
    const EncoderResult decoded = Encoder::DecodeBase64(GetParam().base64);
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    EXPECT_EQ(*decoded.text, GetParam().text);
}

const std::string kFffd = "\xEF\xBF\xBD";

// A sequence cut short counts once while its bytes are still a valid beginning: 7ZU= is ED 95, one
// replacement. Where the second byte already rules the sequence out, each byte counts alone: 7aCA
// is ED A0 80, a surrogate, so three; 9JCAgA== is F4 90 80 80, above U+10FFFF, so four.
INSTANTIATE_TEST_SUITE_P(Bytes, EncoderDecode,
                         ::testing::Values(DecodeCase{"wrapped_over_lines", "RmVy\r\ncm93 aW4h\n", "Ferrowin!"},
                                           DecodeCase{"stray_byte", "/w==", kFffd},
                                           DecodeCase{"cut_short_character", "7ZU=", kFffd},
                                           DecodeCase{"cut_short_after_ascii", "YeKC", "a" + kFffd},
                                           DecodeCase{"overlong_form", "wK8=", kFffd + kFffd},
                                           DecodeCase{"encoded_surrogate", "7aCA", kFffd + kFffd + kFffd},
                                           DecodeCase{"past_the_last_code", "9JCAgA==", kFffd + kFffd + kFffd + kFffd}),
                         [](const ::testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

TEST(EncoderDecodeErrors, TextThatIsNotBase64IsAnErrorValue) {
    // Zh== has the right shape but leftover bits that are not zero: h is 33, binary 100001, and
    // its low four bits belong to no byte. Zg== in the table above leaves them zero. The others
    // break on length, a foreign character or misplaced padding.
    for (const char* bad : {"YWJ", "YWJj!", "Y=Jj", "====", "Zh==", "YWJj===="}) {
        const EncoderResult decoded = Encoder::DecodeBase64(bad);
        EXPECT_FALSE(decoded.ok()) << bad;
        EXPECT_FALSE(decoded.error.empty()) << bad;
    }
}

struct EscapeCase {
    const char* name;
    friend void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }
    std::string input;
    std::string output;
};

class EncoderEscapes : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(EncoderEscapes, ReplacesEachEscapeByItsCharacter) {
    const EncoderResult replaced = Encoder::ReplaceAllUnicodeToChar(GetParam().input);
    ASSERT_TRUE(replaced.ok()) << replaced.error;
    EXPECT_EQ(*replaced.text, GetParam().output);
}

// A high surrogate pairs just with a low one directly after it: d83d de00 gives 0x10000 + 0x3d *
// 0x400 + 0x200 = 0x1F600. In high_high_low the first is therefore alone and the second forms the
// pair. A backslash does not shield the next one: in escaped_backslash the first stays as text and
// the second starts the escape.
INSTANTIATE_TEST_SUITE_P(
    KnownAnswers, EncoderEscapes,
    ::testing::Values(
        EscapeCase{"letter_a", "\\u0041", "A"}, EscapeCase{"inside_text", "x\\u00e9y", "x\xC3\xA9y"},
        EscapeCase{"upper_case_digits", "\\uD55C\\uAE00", "\xED\x95\x9C\xEA\xB8\x80"},
        EscapeCase{"fifth_digit_is_text", "\\u00410", "A0"}, EscapeCase{"nul", "\\u0000", std::string(1, '\0')},
        EscapeCase{"surrogate_pair", "\\ud83d\\ude00", "\xF0\x9F\x98\x80"},
        EscapeCase{"lone_high_surrogate", "\\ud83d", kFffd}, EscapeCase{"lone_low_surrogate", "a\\ude00", "a" + kFffd},
        EscapeCase{"pair_in_wrong_order", "\\ude00\\ud83d", kFffd + kFffd},
        EscapeCase{"pair_split_by_text", "\\ud83dx\\ude00", kFffd + "x" + kFffd},
        EscapeCase{"high_then_letter", "\\ud83d\\u0041", kFffd + "A"},
        EscapeCase{"high_high_low", "\\ud83d\\ud83d\\ude00", kFffd + "\xF0\x9F\x98\x80"},
        EscapeCase{"escaped_backslash", "\\\\u0041", "\\A"},
        // Fewer than four letters or digits is no escape: kept as written.
        EscapeCase{"short", "\\u12", "\\u12"}, EscapeCase{"short_then_sign", "\\u12-4", "\\u12-4"},
        EscapeCase{"capital_u", "\\U0041", "\\U0041"},
        EscapeCase{"no_escapes", "plain \xED\x95\x9C", "plain \xED\x95\x9C"}, EscapeCase{"empty", "", ""}),
    [](const ::testing::TestParamInfo<EscapeCase>& info) { return std::string(info.param.name); });

TEST(EncoderEscapeErrors, FourLettersThatAreNotHexadecimalFailTheWholeText) {
    // A valid escape before or after the bad one does not rescue the text, and a high surrogate
    // ahead of it does not turn into U+FFFD.
    for (const char* bad : {"\\uzzzz", "ok \\u00g1 \\u0041", "\\ud83d\\uzzzz", "\\u0041\\uGHIJ"}) {
        const EncoderResult replaced = Encoder::ReplaceAllUnicodeToChar(bad);
        EXPECT_FALSE(replaced.ok()) << bad;
        EXPECT_FALSE(replaced.error.empty()) << bad;
    }
}

}  // namespace

#include "engine/resources/json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using Engine::JsonValue;
using Kind = JsonValue::Kind;

TEST(JsonParseTest, NumberKindsFollowTheirText) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const struct {
        const char* text;
        Kind kind;
        double value;
    } cases[] = {
        {"1", Kind::Integer, 1},
        {"-0", Kind::Integer, 0},
        {"-2147483649", Kind::Integer, -2147483649.0},
        {"9223372036854775807", Kind::Integer, 9223372036854775807.0},
        {"9223372036854775808", Kind::Double, 9223372036854775808.0},  // beyond 64 bits
        {"1.0", Kind::Double, 1},
        {"1e2", Kind::Double, 100},
        {"1E+20", Kind::Double, 1e20},
        {"0.1", Kind::Double, 0.1},
        {"Infinity", Kind::Double, kInf},
        {"-Infinity", Kind::Double, -kInf},
        // The 15-digit text of the largest double rounds past it: an infinity, not an error.
        {"1.79769313486232E+308", Kind::Double, kInf},
        {"-1.79769313486232E+308", Kind::Double, -kInf},
        {"1e-400", Kind::Double, 0},
        {"4.9406564584124654E-324", Kind::Double, 4.9406564584124654E-324},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Engine::JsonParseResult r = Engine::ParseJson(c.text);
        ASSERT_TRUE(r.value) << r.error;
        EXPECT_EQ(r.value->kind(), c.kind);
        EXPECT_EQ(r.value->AsNumber(), c.value);
    }
    const Engine::JsonParseResult nan = Engine::ParseJson("NaN");
    ASSERT_TRUE(nan.value);
    EXPECT_TRUE(std::isnan(nan.value->AsNumber()));
}

TEST(JsonParseTest, ObjectsKeepMemberOrderAndRepeats) {
    const Engine::JsonParseResult r = Engine::ParseJson(R"({"b":1,"a":[true,null,"x\u00e9\n"],"b":{}})");
    ASSERT_TRUE(r.value) << r.error;
    const auto& members = r.value->members();
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[0].name, "b");
    EXPECT_EQ(members[1].name, "a");
    EXPECT_EQ(members[2].value.kind(), Kind::Object);
    EXPECT_EQ(r.value->Find("b")->AsInteger(), 1);  // the first of a repeated name
    const auto& items = r.value->Find("a")->items();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_TRUE(items[0].AsBool());
    EXPECT_EQ(items[1].kind(), Kind::Null);
    EXPECT_EQ(items[2].AsString(), "x\xC3\xA9\n");
    EXPECT_EQ(r.value->Find("zzz"), nullptr);
}

TEST(JsonParseTest, RejectsWithWhatAndWhere) {
    using Engine::JsonError;
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const struct {
        std::string text;
        JsonError cause;
        std::size_t offset;
        std::string error;
    } cases[] = {
        {"", JsonError::Syntax, 0, "expected a value at byte 0"},
        {" \n", JsonError::Syntax, 2, "expected a value at byte 2"},
        {"{", JsonError::Syntax, 1, "expected a member name in double quotes at byte 1"},
        {"[1,]", JsonError::Syntax, 3, "expected a value at byte 3"},
        {"[1 2]", JsonError::Syntax, 3, "expected ',' or ']' after an array element at byte 3"},
        {R"({"a" 1})", JsonError::Syntax, 5, "expected ':' after a member name at byte 5"},
        {R"({"a":1 "b":2})", JsonError::Syntax, 7, "expected ',' or '}' after an object member at byte 7"},
        {"01", JsonError::Syntax, 1, "unexpected bytes after the document at byte 1"},
        {"1 2", JsonError::Syntax, 2, "unexpected bytes after the document at byte 2"},
        {std::string("{}\0", 3), JsonError::Syntax, 2, "unexpected bytes after the document at byte 2"},
        {std::string("\"a\0b\"", 5), JsonError::Syntax, 2, "NUL byte in a string at byte 2"},
        {"\"ab", JsonError::Syntax, 3, "string not closed at byte 3"},
        {"\"a\tb\"", JsonError::Syntax, 2, "unescaped control character in a string at byte 2"},
        {R"("a\qb")", JsonError::Syntax, 2, "invalid escape in a string at byte 2"},
        {R"(["\u12x4"])", JsonError::Syntax, 2, "expected four hex digits after \\u at byte 2"},
        {"\"\xC3\x28\"", JsonError::Syntax, 1, "invalid UTF-8 in a string at byte 1"},
        // A multi-byte sequence cut off by the end of the text (longer than the
        // short-string buffer, so that a read past the end meets the heap's guard).
        {"\"a long enough string to live on the heap \xEF", JsonError::Syntax, 42,
         "invalid UTF-8 in a string at byte 42"},
        {"{\"a\":\"another string long enough for the heap \xF0\x9F", JsonError::Syntax, 46,
         "invalid UTF-8 in a string at byte 46"},
        {"[1.]", JsonError::Syntax, 3, "expected a digit after the decimal point at byte 3"},
        {"[1e]", JsonError::Syntax, 3, "expected a digit in the exponent at byte 3"},
        {"[0,1e400]", JsonError::Syntax, 3, "number too large at byte 3"},
        {"infinity", JsonError::Syntax, 0, "expected a value at byte 0"},
        {std::string(65, '['), JsonError::TooDeep, 64, "nesting deeper than 64 levels at byte 64"},
        {deep, JsonError::TooDeep, 64, "nesting deeper than 64 levels at byte 64"},  // must not reach the C++ stack
        // The first fault in the text is the one reported.
        {"[1 " + deep, JsonError::Syntax, 3, "expected ',' or ']' after an array element at byte 3"},
        {R"({"a" 1,"\udc00":2})", JsonError::Syntax, 5, "expected ':' after a member name at byte 5"},
        {R"(["\udc00",)" + deep, JsonError::LoneSurrogate, 2, "lone surrogate \\udc00 at byte 2"},
        {std::string("{}\0\"\\udc00\"", 11), JsonError::Syntax, 2, "unexpected bytes after the document at byte 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 20));
        const Engine::JsonParseResult r = Engine::ParseJson(c.text);
        EXPECT_FALSE(r.value);
        EXPECT_EQ(r.cause, c.cause);
        EXPECT_EQ(r.offset, c.offset);
        EXPECT_EQ(r.error, c.error);
    }
    EXPECT_TRUE(Engine::ParseJson(std::string(64, '[') + std::string(64, ']')).value);
    // Offsets count from where the text starts in its file.
    const Engine::JsonParseResult shifted = Engine::ParseJson("[1,]", Engine::kJsonMaxDepth, 3);
    EXPECT_EQ(shifted.offset, 6u);
    EXPECT_EQ(shifted.error, "expected a value at byte 6");
}

// RapidJSON reads a lone low surrogate and writes it as bytes that are no UTF-8; both
// halves alone are refused here, wherever a string is.
TEST(JsonParseTest, SurrogateEscapesMustPair) {
    const struct {
        const char* text;
        std::size_t offset;
        const char* error;
    } lone[] = {
        {R"("\udc00")", 1, "lone surrogate \\udc00 at byte 1"},                     // low alone
        {R"(["x\udfff"])", 3, "lone surrogate \\udfff at byte 3"},                  // low alone, last of the range
        {R"("\ud83d")", 1, "lone surrogate \\ud83d at byte 1"},                     // high at the end of the string
        {R"("\ud800x")", 1, "lone surrogate \\ud800 at byte 1"},                    // high, then a plain character
        {R"("\ud83d\u0041")", 1, "lone surrogate \\ud83d at byte 1"},               // high, then another escape
        {R"("\udbff\ud83d\ude00")", 1, "lone surrogate \\udbff at byte 1"},         // high, then high
        {R"("\ud83d\\ude00")", 1, "lone surrogate \\ud83d at byte 1"},              // the next \ is escaped itself
        {R"("\ude00\ud83d")", 1, "lone surrogate \\ude00 at byte 1"},               // reversed pair
        {R"({"a\uDFFF":1})", 3, "lone surrogate \\uDFFF at byte 3"},                // in a member name
        {R"(["\ud83d\ude00","\ude80"])", 17, "lone surrogate \\ude80 at byte 17"},  // after a good pair
        {R"("\ud83d)", 1, "lone surrogate \\ud83d at byte 1"},                      // and then the text ends
    };
    for (const auto& c : lone) {
        SCOPED_TRACE(c.text);
        const Engine::JsonParseResult r = Engine::ParseJson(c.text);
        EXPECT_FALSE(r.value);
        EXPECT_EQ(r.cause, Engine::JsonError::LoneSurrogate);
        EXPECT_EQ(r.offset, c.offset);
        EXPECT_EQ(r.error, c.error);
    }

    const struct {
        const char* text;
        const char* utf8;
    } paired[] = {
        {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
        {R"("\uD834\uDD1E")", "\xF0\x9D\x84\x9E"},
        {R"("\ud800\udc00")", "\xF0\x90\x80\x80"},          // U+10000, the first beyond 16 bits
        {R"("\udbff\udfff")", "\xF4\x8F\xBF\xBF"},          // U+10FFFF, the last
        {R"("\ud7ff\ue000")", "\xED\x9F\xBF\xEE\x80\x80"},  // the neighbours of the surrogate range
        {R"("\\udc00")", "\\udc00"},                        // an escaped backslash, then plain text
    };
    for (const auto& c : paired) {
        SCOPED_TRACE(c.text);
        const Engine::JsonParseResult r = Engine::ParseJson(c.text);
        ASSERT_TRUE(r.value) << r.error;
        EXPECT_EQ(r.value->AsString(), c.utf8);
    }
    const Engine::JsonParseResult name = Engine::ParseJson(R"({"\ud83d\ude00":1})");
    ASSERT_TRUE(name.value) << name.error;
    EXPECT_EQ(name.value->members()[0].name, "\xF0\x9F\x98\x80");
}

TEST(JsonWriterTest, CompactWithEscapesAndRawNumbers) {
    Engine::JsonWriter w;
    w.StartObject();
    w.Key("s");
    w.String("q\"b\\n\n\t\x01\x1f\xEB\xB3\x84/");
    w.Key("a");
    w.StartArray();
    w.Integer(-5);
    w.RawNumber("1E+20");
    w.StartObject();
    w.EndObject();
    w.StartArray();
    w.EndArray();
    w.Null();
    w.Bool(false);
    w.EndArray();
    w.Key("k\"ey");
    w.Bool(true);
    w.EndObject();
    EXPECT_EQ(w.text(), R"({"s":"q\"b\\n\n\t\u0001\u001f)"
                        "\xEB\xB3\x84"
                        R"(/","a":[-5,1E+20,{},[],null,false],"k\"ey":true})");
    // What the writer escapes, the parser reads back.
    const Engine::JsonParseResult back = Engine::ParseJson(w.text());
    ASSERT_TRUE(back.value) << back.error;
    EXPECT_EQ(back.value->Find("s")->AsString(), "q\"b\\n\n\t\x01\x1f\xEB\xB3\x84/");
}

}  // namespace

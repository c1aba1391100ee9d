/*
 * Tests ParseJson and JsonWriter, the reading and the writing side of the same format. A parse
 * gives either a value or an error text, so the tests assert the value, with the error as the
 * message, before they look into it. The cases cover the kind a number gets, the order of object
 * members, texts that must be refused, and the writer's exact output, which is then parsed back.
 */
#include "platform/json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using Engine::JsonValue;
using Kind = JsonValue::Kind;

// A whole number that fits 64 signed bits is an Integer; a fraction, an exponent or a larger value
// makes it a Double. So "1" is an Integer, while "1.0" and "1e2" are Doubles although their values
// are whole.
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
        // As doubles, 9223372036854775807 and 9223372036854775808 are the same number, so for
        // those two cases only the kind check above tells them apart.
        EXPECT_EQ(r.value->AsNumber(), c.value);
    }
    // Kept out of the table because NaN compares unequal to itself and EXPECT_EQ would fail.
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

TEST(JsonParseTest, RejectsWithAMessage) {
    // The brackets balance, so the depth is the only reason to refuse this text.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The explicit lengths 3 and 5 keep the zero bytes in the strings. Without the 3, the text
    // would end at the zero and be a valid "{}".
    const std::string cases[] = {
        "", "{", "[1,]", "{\"a\" 1}", "01", "1 2", std::string("{}\0", 3), std::string("\"a\0b\"", 5),
        "\"\xC3\x28\"",  // invalid UTF-8 in a string
        // A multi-byte sequence cut off by the end of the text (longer than the
        // short-string buffer, so that a read past the end meets the heap's guard).
        "\"a long enough string to live on the heap \xEF", "{\"a\":\"another string long enough for the heap \xF0\x9F",
        "1e400", "infinity",
        deep,  // must not reach the C++ stack
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 20));
        const Engine::JsonParseResult r = Engine::ParseJson(text);
        EXPECT_FALSE(r.value);
        EXPECT_FALSE(r.error.empty());
    }
    EXPECT_NE(Engine::ParseJson(deep).error.find("nesting"), std::string::npos);
    // 64 levels must still parse, so the depth limit may not be set below that.
    EXPECT_TRUE(Engine::ParseJson(std::string(64, '[') + std::string(64, ']')).value);
}

TEST(JsonWriterTest, CompactWithEscapesAndRawNumbers) {
    Engine::JsonWriter w;
    w.StartObject();
    w.Key("s");
    w.String("q\"b\\n\n\t\x01\x1f\xEB\xB3\x84/");
    w.Key("a");
    w.StartArray();
    w.Integer(-5);
    // The number's text goes out exactly as given, so 1E+20 keeps its spelling.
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

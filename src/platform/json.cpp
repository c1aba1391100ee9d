/*
 * Holds JSON as a tree of values, reads text into such a tree through RapidJSON's event parser,
 * and writes text directly without a tree. ParseJson measures the nesting first, then lets the
 * parser send events to TreeBuilder, which keeps the containers still open on a stack and hands
 * each finished one to its parent. Numbers reach the builder as text and are converted here. The
 * writer is independent: its calls append to out_ in document order, while hasItems_ and afterKey_
 * decide where commas go, so its caller must balance starts and ends and follow each key with a
 * value.
 */
#include "platform/json.h"

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cstdio>
#include <limits>

namespace Engine {

JsonValue JsonValue::MakeBool(bool value) {
    JsonValue v;
    v.kind_ = Kind::Bool;
    v.bool_ = value;
    return v;
}

JsonValue JsonValue::MakeInteger(std::int64_t value) {
    JsonValue v;
    v.kind_ = Kind::Integer;
    v.integer_ = value;
    return v;
}

JsonValue JsonValue::MakeDouble(double value) {
    JsonValue v;
    v.kind_ = Kind::Double;
    v.double_ = value;
    return v;
}

JsonValue JsonValue::MakeString(std::string value) {
    JsonValue v;
    v.kind_ = Kind::String;
    v.string_ = std::move(value);
    return v;
}

JsonValue JsonValue::MakeArray() {
    JsonValue v;
    v.kind_ = Kind::Array;
    return v;
}

JsonValue JsonValue::MakeObject() {
    JsonValue v;
    v.kind_ = Kind::Object;
    return v;
}

bool JsonValue::AsBool() const {
    assert(kind_ == Kind::Bool);
    return bool_;
}

// A Double is refused even when it is whole: 1.0 in the text is a Double, so code that accepts
// both uses AsNumber. The assert is the only check, so test kind() first.
std::int64_t JsonValue::AsInteger() const {
    assert(kind_ == Kind::Integer);
    return integer_;
}

// An Integer beyond 2^53 in magnitude may be rounded here, as a double has 53 bits of precision.
double JsonValue::AsNumber() const {
    assert(IsNumber());
    return kind_ == Kind::Integer ? static_cast<double>(integer_) : double_;
}

const std::string& JsonValue::AsString() const {
    assert(kind_ == Kind::String);
    return string_;
}

const std::vector<JsonValue>& JsonValue::items() const {
    assert(kind_ == Kind::Array);
    return items_;
}

const std::vector<JsonMember>& JsonValue::members() const {
    assert(kind_ == Kind::Object);
    return members_;
}

// Searches in insertion order, so the first of several equal names wins; AddMember keeps them all.
// A non-object gives null just like a missing name. The pointer aims into members_, so a later
// AddMember on the same object can leave it dangling.
const JsonValue* JsonValue::Find(std::string_view name) const {
    if (kind_ != Kind::Object) return nullptr;
    for (const JsonMember& member : members_) {
        if (member.name == name) return &member.value;
    }
    return nullptr;
}

void JsonValue::Append(JsonValue item) {
    assert(kind_ == Kind::Array);
    items_.push_back(std::move(item));
}

void JsonValue::AddMember(std::string name, JsonValue value) {
    assert(kind_ == Kind::Object);
    members_.push_back({std::move(name), std::move(value)});
}

std::string_view JsonKindName(JsonValue::Kind kind) {
    switch (kind) {
        case JsonValue::Kind::Null:
            return "null";
        case JsonValue::Kind::Bool:
            return "boolean";
        case JsonValue::Kind::Integer:
            return "integer";
        case JsonValue::Kind::Double:
            return "number with a fraction or exponent";
        case JsonValue::Kind::String:
            return "string";
        case JsonValue::Kind::Array:
            return "array";
        case JsonValue::Kind::Object:
            return "object";
    }
    return "value";
}

namespace {

// Whether the value of a decimal number text is at least 1 in magnitude, judged from
// its digits and exponent alone (to tell an overflow from an underflow).
bool MagnitudeAtLeastOne(std::string_view text) {
    std::size_t i = (!text.empty() && text[0] == '-') ? 1 : 0;
    long long magnitude = 0;
    bool seen = false;
    long long integerDigits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (!seen && text[i] != '0') {
            seen = true;
            integerDigits = 0;
        }
        if (seen) ++integerDigits;
    }
    // magnitude is the power of ten of the first non-zero digit: 2 for "123", and -3 for "0.001"
    // in the fraction loop below. Leading zeros do not count.
    if (seen) magnitude = integerDigits - 1;
    if (i < text.size() && text[i] == '.') {
        ++i;
        for (long long position = 1; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++position) {
            if (!seen && text[i] != '0') {
                seen = true;
                magnitude = -position;
            }
        }
    }
    if (!seen) return false;
    long long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        const bool negative = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            // Stops growing once it has six digits, so an exponent of any length cannot overflow;
            // it stays at or below 999999.
            if (exponent < 100000) exponent = exponent * 10 + (text[i] - '0');
        }
        if (negative) exponent = -exponent;
    }
    // For "0.001e400" this is -3 + 400, so true; for "12e-400" it is 1 - 400, so false.
    return magnitude + exponent >= 0;
}

// Numbers arrive as their text. Numbers written with ".", "e", "E" and the words
// Infinity and NaN are doubles, correctly rounded; an overflow becomes an infinity,
// an underflow zero. Other numbers are integers.
JsonValue NumberFromText(std::string_view text) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (text.find_first_of(".eEIN") == std::string_view::npos) {
        std::int64_t integer = 0;
        const std::from_chars_result r = std::from_chars(first, last, integer);
        // An integer too large for 64 bits, such as 9223372036854775808, fails here and goes on to
        // become a double.
        if (r.ec == std::errc() && r.ptr == last) return JsonValue::MakeInteger(integer);
    }
    double value = 0.0;
    const std::from_chars_result r = std::from_chars(first, last, value);
    // from_chars reports overflow and underflow with the same code and leaves value untouched, so
    // the text decides: "-1e400" becomes minus infinity and "1e-400" becomes zero.
    if (r.ec == std::errc::result_out_of_range) {
        const bool negative = text.front() == '-';
        const double limit = MagnitudeAtLeastOne(text) ? std::numeric_limits<double>::infinity() : 0.0;
        value = negative ? -limit : limit;
    }
    return JsonValue::MakeDouble(value);
}

// Builds the tree from RapidJSON's SAX events; refuses to open more than maxDepth
// containers.
class TreeBuilder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, TreeBuilder> {
public:
    explicit TreeBuilder(int maxDepth) : maxDepth_(maxDepth) {}

    bool Null() { return Add(JsonValue()); }
    bool Bool(bool b) { return Add(JsonValue::MakeBool(b)); }
    bool RawNumber(const char* s, rapidjson::SizeType length, bool) {
        return Add(NumberFromText(std::string_view(s, length)));
    }
    bool String(const char* s, rapidjson::SizeType length, bool) {
        return Add(JsonValue::MakeString(std::string(s, length)));
    }
    bool StartObject() { return Open(JsonValue::MakeObject()); }
    bool Key(const char* s, rapidjson::SizeType length, bool) {
        // Kept until the value is complete, which may be a whole container later. The slot belongs
        // to the innermost open object.
        keys_.back().assign(s, length);
        return true;
    }
    bool EndObject(rapidjson::SizeType) { return Close(); }
    bool StartArray() { return Open(JsonValue::MakeArray()); }
    bool EndArray(rapidjson::SizeType) { return Close(); }

    bool tooDeep() const { return tooDeep_; }
    std::optional<JsonValue>& root() { return root_; }

private:
    bool Add(JsonValue value) {
        if (open_.empty()) {
            root_ = std::move(value);
            return true;
        }
        JsonValue& top = open_.back();
        if (top.kind() == JsonValue::Kind::Array) {
            top.Append(std::move(value));
        } else {
            top.AddMember(std::move(keys_.back()), std::move(value));
        }
        return true;
    }
    bool Open(JsonValue container) {
        // Counts the containers already open: with maxDepth 2, "[[1]]" passes and the third
        // bracket of "[[[1]]]" is refused. Returning false makes the parser stop.
        if (static_cast<int>(open_.size()) >= maxDepth_) {
            tooDeep_ = true;
            return false;
        }
        open_.push_back(std::move(container));
        // An array gets a slot it never uses, so that keys_ and open_ stay the same length.
        keys_.emplace_back();
        return true;
    }
    bool Close() {
        // Both stacks are popped before Add, so that their backs are the parent and its waiting
        // key. In {"a":[1]} the closed array finds the object on top and "a" still in its slot.
        JsonValue done = std::move(open_.back());
        open_.pop_back();
        keys_.pop_back();
        return Add(std::move(done));
    }

    int maxDepth_;
    bool tooDeep_ = false;
    std::vector<JsonValue> open_;
    std::vector<std::string> keys_;
    std::optional<JsonValue> root_;
};

}  // namespace

// The deepest nesting of arrays and objects outside strings. It bounds the depth the
// recursive parser reaches on any prefix of the text it accepts, so checking it first
// keeps hostile input off the C++ stack.
int NestingDepth(std::string_view text) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            // A stray closing bracket can take this below zero, but the parser stops there at the
            // latest, so what follows no longer matters.
            --depth;
        }
    }
    return deepest;
}

JsonParseResult ParseJson(std::string_view text, int maxDepth) {
    JsonParseResult result;
    if (NestingDepth(text) > maxDepth) {
        result.error = "nesting deeper than " + std::to_string(maxDepth) + " levels";
        return result;
    }
    // In-situ parsing of a private copy, numbers as text: this way RapidJSON 1.1.0 never
    // touches its internal stack, whose first growth does arithmetic on a null pointer
    // (undefined behaviour that the sanitizers report), and never converts a number
    // itself (its full-precision conversion of the largest doubles is wrong).
    constexpr unsigned kFlags = rapidjson::kParseInsituFlag | rapidjson::kParseNanAndInfFlag |
                                rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseValidateEncodingFlag;
    // RapidJSON's UTF-8 validation takes a multi-byte sequence's continuation bytes
    // without looking for the end: three more NULs keep a sequence cut off by the end
    // of the text inside the buffer.
    std::string buffer;
    buffer.reserve(text.size() + 4);
    buffer.append(text).append(3, '\0');
    rapidjson::InsituStringStream stream(buffer.data());
    rapidjson::Reader reader;
    // The parser decodes strings in place and passes pointers into buffer; the builder copies
    // them, so the tree can outlive buffer.
    TreeBuilder builder(maxDepth);
    const rapidjson::ParseResult parsed = reader.Parse<kFlags>(stream, builder);

    // Asked before IsError: a refusal by the builder reaches the parser as a general termination
    // error, whose text would not name the depth limit.
    if (builder.tooDeep()) {
        result.error = "nesting deeper than " + std::to_string(maxDepth) + " levels";
        return result;
    }
    if (parsed.IsError()) {
        result.error = std::string(rapidjson::GetParseError_En(parsed.Code())) + " (at byte " +
                       std::to_string(parsed.Offset()) + ")";
        return result;
    }
    // The stream reads a NUL byte as its end, which would let "{}\0junk" pass.
    if (stream.Tell() != text.size()) {
        result.error = "unexpected bytes after the document (at byte " + std::to_string(stream.Tell()) + ")";
        return result;
    }
    // A parse without an error has delivered one complete outermost value, so root() is set here;
    // empty text has already failed above.
    result.value = std::move(builder.root());
    return result;
}

// Runs before each key and value. hasItems_ has one entry per open container, telling whether the
// next item needs a comma. A value after a key only clears afterKey_, since the key has already
// dealt with the comma: in {"a":1,"b":2} the only comma comes from Key("b").
void JsonWriter::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (hasItems_.empty()) return;
    if (hasItems_.back()) out_ += ',';
    hasItems_.back() = true;
}

void JsonWriter::StartObject() {
    BeforeValue();
    out_ += '{';
    hasItems_.push_back(false);
}

void JsonWriter::EndObject() {
    assert(!hasItems_.empty() && !afterKey_);
    hasItems_.pop_back();
    out_ += '}';
}

void JsonWriter::StartArray() {
    BeforeValue();
    out_ += '[';
    hasItems_.push_back(false);
}

void JsonWriter::EndArray() {
    assert(!hasItems_.empty() && !afterKey_);
    hasItems_.pop_back();
    out_ += ']';
}

void JsonWriter::Key(std::string_view name) {
    assert(!hasItems_.empty() && !afterKey_);
    // Must run while afterKey_ is still false, so that the comma lands before the name.
    BeforeValue();
    AppendEscaped(name);
    out_ += ':';
    afterKey_ = true;
}

void JsonWriter::Null() {
    BeforeValue();
    out_ += "null";
}

void JsonWriter::Bool(bool value) {
    BeforeValue();
    out_ += value ? "true" : "false";
}

void JsonWriter::Integer(std::int64_t value) {
    BeforeValue();
    out_ += std::to_string(value);
}

// The text goes out unquoted and unchecked, so it must already be a JSON number.
void JsonWriter::RawNumber(std::string_view text) {
    BeforeValue();
    out_ += text;
}

void JsonWriter::String(std::string_view value) {
    BeforeValue();
    AppendEscaped(value);
}

void JsonWriter::AppendEscaped(std::string_view value) {
    out_ += '"';
    for (const char c : value) {
        switch (c) {
            case '"':
                out_ += "\\\"";
                break;
            case '\\':
                out_ += "\\\\";
                break;
            case '\b':
                out_ += "\\b";
                break;
            case '\f':
                out_ += "\\f";
                break;
            case '\n':
                out_ += "\\n";
                break;
            case '\r':
                out_ += "\\r";
                break;
            case '\t':
                out_ += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                    out_ += escaped;
                } else {
                    out_ += c;
                }
        }
    }
    out_ += '"';
}

}  // namespace Engine

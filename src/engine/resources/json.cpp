#include "engine/resources/json.h"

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

std::int64_t JsonValue::AsInteger() const {
    assert(kind_ == Kind::Integer);
    return integer_;
}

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
            if (exponent < 100000) exponent = exponent * 10 + (text[i] - '0');
        }
        if (negative) exponent = -exponent;
    }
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
        if (r.ec == std::errc() && r.ptr == last) return JsonValue::MakeInteger(integer);
    }
    double value = 0.0;
    const std::from_chars_result r = std::from_chars(first, last, value);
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
        if (static_cast<int>(open_.size()) >= maxDepth_) {
            tooDeep_ = true;
            return false;
        }
        open_.push_back(std::move(container));
        keys_.emplace_back();
        return true;
    }
    bool Close() {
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

// The first fault that RapidJSON does not see itself, found by a pass over the raw
// text: a lone surrogate escape (RapidJSON takes a low one alone and writes it back as
// UTF-8 it then refuses) or a container opened past the depth limit (which must be
// found before the recursive parser reaches it, to keep hostile input off the C++
// stack). The pass follows strings only as far as the text is valid JSON, so its
// finding counts only where the parser got that far.
struct ScanFault {
    JsonError cause = JsonError::None;
    std::size_t offset = std::string_view::npos;
};

// The code unit of the \u escape at text[i], or -1 if there is none there (no "\u"
// and four hex digits: the parser reports that itself).
int EscapedUnit(std::string_view text, std::size_t i) {
    if (i + 6 > text.size() || text[i] != '\\' || text[i + 1] != 'u') return -1;
    int unit = 0;
    for (std::size_t k = i + 2; k < i + 6; ++k) {
        const char c = text[k];
        int digit = 0;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return -1;
        }
        unit = unit * 16 + digit;
    }
    return unit;
}

bool IsHighSurrogate(int unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(int unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

ScanFault ScanText(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '"') {
                inString = false;
            } else if (c == '\\') {
                const int unit = EscapedUnit(text, i);
                if (IsHighSurrogate(unit)) {
                    if (!IsLowSurrogate(EscapedUnit(text, i + 6))) return {JsonError::LoneSurrogate, i};
                    i += 11;
                } else if (IsLowSurrogate(unit)) {
                    return {JsonError::LoneSurrogate, i};
                } else {
                    ++i;  // the escaped character; the rest of a \u escape is plain text
                }
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return {JsonError::TooDeep, i};
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return {};
}

// What RapidJSON's error code means here, in our words; text is the whole input, so
// the byte at the offset can tell a control character from a bad escape.
std::string SyntaxWhat(rapidjson::ParseErrorCode code, std::string_view text, std::size_t offset) {
    const bool nul = offset < text.size() && text[offset] == '\0';
    switch (code) {
        case rapidjson::kParseErrorDocumentEmpty:
        case rapidjson::kParseErrorValueInvalid:
            return nul ? "expected a value, found a NUL byte" : "expected a value";
        case rapidjson::kParseErrorDocumentRootNotSingular:
            return "unexpected bytes after the document";
        case rapidjson::kParseErrorObjectMissName:
            return "expected a member name in double quotes";
        case rapidjson::kParseErrorObjectMissColon:
            return "expected ':' after a member name";
        case rapidjson::kParseErrorObjectMissCommaOrCurlyBracket:
            return "expected ',' or '}' after an object member";
        case rapidjson::kParseErrorArrayMissCommaOrSquareBracket:
            return "expected ',' or ']' after an array element";
        case rapidjson::kParseErrorStringUnicodeEscapeInvalidHex:
            return "expected four hex digits after \\u";
        case rapidjson::kParseErrorStringUnicodeSurrogateInvalid:
            return "invalid surrogate pair";
        case rapidjson::kParseErrorStringEscapeInvalid:
            if (offset < text.size() && static_cast<unsigned char>(text[offset]) < 0x20) {
                return "unescaped control character in a string";
            }
            return "invalid escape in a string";
        case rapidjson::kParseErrorStringMissQuotationMark:
            return nul ? "NUL byte in a string" : "string not closed";
        case rapidjson::kParseErrorStringInvalidEncoding:
            return "invalid UTF-8 in a string";
        case rapidjson::kParseErrorNumberTooBig:
            return "number too large";
        case rapidjson::kParseErrorNumberMissFraction:
            return "expected a digit after the decimal point";
        case rapidjson::kParseErrorNumberMissExponent:
            return "expected a digit in the exponent";
        default:
            return "invalid JSON";
    }
}

JsonParseResult Failure(JsonError cause, std::size_t offset, std::string_view what) {
    JsonParseResult result;
    result.cause = cause;
    result.offset = offset;
    result.error = std::string(what) + " at byte " + std::to_string(offset);
    return result;
}

}  // namespace

JsonParseResult ParseJson(std::string_view text, int maxDepth, std::size_t offsetBase) {
    // Only the text before the scan's fault is parsed: the parser stops there at the
    // latest, and never nests past the limit. A parser error before it is the first fault.
    const ScanFault fault = ScanText(text, maxDepth);
    const std::string_view parsedText = text.substr(0, fault.offset);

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
    buffer.reserve(parsedText.size() + 4);
    buffer.append(parsedText).append(3, '\0');
    rapidjson::InsituStringStream stream(buffer.data());
    rapidjson::Reader reader;
    TreeBuilder builder(maxDepth);
    const rapidjson::ParseResult parsed = reader.Parse<kFlags>(stream, builder);

    // Where the parser stopped: at its error, or after the document (the stream reads a
    // NUL byte as its end, which would let "{}\0junk" pass). A stop before the cut is
    // the first fault; one at the cut itself is only where the parser ran out of text.
    const std::size_t stop = parsed.IsError() ? parsed.Offset() : stream.Tell();
    if (fault.cause != JsonError::None && stop >= parsedText.size()) {
        const std::string what = fault.cause == JsonError::LoneSurrogate
                                     ? "lone surrogate " + std::string(text.substr(fault.offset, 6))
                                     : "nesting deeper than " + std::to_string(maxDepth) + " levels";
        return Failure(fault.cause, offsetBase + fault.offset, what);
    }
    if (parsed.IsError()) {
        // The builder refuses to nest past the limit too, should the scan ever miss a container.
        if (builder.tooDeep()) {
            return Failure(JsonError::TooDeep, offsetBase + stop,
                           "nesting deeper than " + std::to_string(maxDepth) + " levels");
        }
        return Failure(JsonError::Syntax, offsetBase + stop, SyntaxWhat(parsed.Code(), text, stop));
    }
    if (stop != text.size()) {
        return Failure(JsonError::Syntax, offsetBase + stop, "unexpected bytes after the document");
    }
    JsonParseResult result;
    result.value = std::move(builder.root());
    return result;
}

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

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A small JSON tree that keeps object members in document order, a parser over
// RapidJSON, and a compact writer. The game's readers walk the tree; its writers
// stream tokens and write numbers in their own text form (RawNumber), because the
// save file fixes the exact form of every number.
namespace Engine {

struct JsonMember;

class JsonValue {
public:
    enum class Kind { Null, Bool, Integer, Double, String, Array, Object };

    JsonValue() = default;  // null
    static JsonValue MakeBool(bool value);
    static JsonValue MakeInteger(std::int64_t value);
    static JsonValue MakeDouble(double value);
    static JsonValue MakeString(std::string value);
    static JsonValue MakeArray();
    static JsonValue MakeObject();

    Kind kind() const { return kind_; }
    bool IsNumber() const { return kind_ == Kind::Integer || kind_ == Kind::Double; }

    // Each accessor requires the matching kind (asserted); callers test kind() first.
    bool AsBool() const;
    std::int64_t AsInteger() const;
    // An Integer or a Double as a double.
    double AsNumber() const;
    const std::string& AsString() const;
    const std::vector<JsonValue>& items() const;
    const std::vector<JsonMember>& members() const;

    // The first member with the name, or nullptr (also when this is no object).
    const JsonValue* Find(std::string_view name) const;

    void Append(JsonValue item);
    void AddMember(std::string name, JsonValue value);

private:
    Kind kind_ = Kind::Null;
    bool bool_ = false;
    std::int64_t integer_ = 0;
    double double_ = 0.0;
    std::string string_;
    std::vector<JsonValue> items_;
    std::vector<JsonMember> members_;
};

struct JsonMember {
    std::string name;
    JsonValue value;
};

// Kind names for messages ("integer", "string", ...).
std::string_view JsonKindName(JsonValue::Kind kind);

enum class JsonError {
    None,
    Syntax,         // not a JSON document (including invalid UTF-8 in a string)
    LoneSurrogate,  // a \u escape names half of a UTF-16 surrogate pair: no character
    TooDeep,        // arrays and objects nested deeper than the limit
};

struct JsonParseResult {
    std::optional<JsonValue> value;     // set on success
    JsonError cause = JsonError::None;  // why it failed
    std::size_t offset = 0;             // on failure: the byte where it went wrong, from 0
    std::string error;                  // on failure: what went wrong and where ("expected a value at byte 17")
};

inline constexpr int kJsonMaxDepth = 64;

// Parses one JSON document: the whole text, nothing after it but white space.
// Accepted beyond strict JSON: the bare words Infinity, -Infinity and NaN as doubles.
// Numbers written with ".", "e" or "E" become Double, others Integer (a whole number
// beyond the 64-bit range becomes Double). Strings must be valid UTF-8, and a \u
// escape of a surrogate must be a high one directly followed by a low one (a lone half
// could not be written back as UTF-8). Nesting deeper than maxDepth fails, so hostile
// input cannot exhaust the stack. The first fault in the text is the one reported;
// offsetBase is added to its byte offset (where text starts in the file it came from).
JsonParseResult ParseJson(std::string_view text, int maxDepth = kJsonMaxDepth, std::size_t offsetBase = 0);

// Streams compact JSON (no white space). Commas are placed automatically; the caller
// keeps the structure balanced.
class JsonWriter {
public:
    void Reserve(std::size_t bytes) { out_.reserve(bytes); }

    void StartObject();
    void EndObject();
    void StartArray();
    void EndArray();
    void Key(std::string_view name);

    void Null();
    void Bool(bool value);
    void Integer(std::int64_t value);
    // Writes number text as given (the caller owns the number form).
    void RawNumber(std::string_view text);
    void String(std::string_view value);

    const std::string& text() const { return out_; }
    std::string Take() { return std::move(out_); }

private:
    void BeforeValue();
    void AppendEscaped(std::string_view value);

    std::string out_;
    std::vector<bool> hasItems_;  // per open container: whether a comma is due
    bool afterKey_ = false;
};

}  // namespace Engine

/*
 * Turns a player record into JSON text and back, and formats numbers as text. Both directions go
 * through PlayerDataFields: writing walks its fields in order, reading looks up each JSON member
 * by name. Reading parses, checks the root and converts the members, and the first failure ends it
 * with an error and a detail.
 */
#include "core/saves/save_json.h"

#include <charconv>
#include <cmath>

#include "core/player_data_fields.h"
#include "engine/resources/json.h"

std::string_view StripUtf8Bom(std::string_view text) {
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    return text;
}

std::string SaveJson::Write(const PlayerDataClass& record) {
    Engine::JsonWriter writer;
    writer.Reserve(1024);
    writer.StartObject();
    for (const PlayerDataField& field : PlayerDataFields::All()) {
        writer.Key(field.name);
        PlayerDataFields::WriteValue(writer, record, field);
    }
    writer.EndObject();
    return writer.Take();
}

SaveJsonResult SaveJson::Read(std::string_view text) {
    SaveJsonResult result;
    const std::string_view json = StripUtf8Bom(text);
    // Offsets in messages count from the start of the text, a byte-order mark included.
    Engine::JsonParseResult parsed = Engine::ParseJson(json, Engine::kJsonMaxDepth, text.size() - json.size());
    if (!parsed.value) {
        if (parsed.cause == Engine::JsonError::LoneSurrogate) {
            // Worded so that it follows the cause's name ("lone surrogate ...") without repeating it.
            result.error = SaveJsonError::LoneSurrogate;
            result.detail = std::string(text.substr(parsed.offset, 6)) + " at byte " + std::to_string(parsed.offset) +
                            " is half of a UTF-16 surrogate pair";
        } else {
            result.error = SaveJsonError::Syntax;
            result.detail = std::move(parsed.error);
        }
        return result;
    }
    const Engine::JsonValue& root = *parsed.value;
    if (root.kind() != Engine::JsonValue::Kind::Object) {
        result.error = SaveJsonError::WrongType;
        result.detail = "the document is " + std::string(Engine::JsonKindName(root.kind())) + ", not an object";
        return result;
    }
    // Members fill this local record, which moves into the result only after the last one
    // converts, so the early return in the loop leaves result.record empty.
    PlayerDataClass record;
    std::size_t hint = 0;
    for (const Engine::JsonMember& member : root.members()) {
        const PlayerDataField* field = PlayerDataFields::FindFrom(member.name, hint);
        if (field == nullptr) continue;
        std::string error;
        if (!PlayerDataFields::ReadValue(record, *field, member.value, &error)) {
            result.error = SaveJsonError::WrongType;
            result.detail = "member \"" + member.name + "\" (" + std::string(PlayerDataFieldTypeName(field->type())) +
                            "): " + error;
            return result;
        }
    }
    result.record = std::move(record);
    return result;
}

std::string SaveJson::FormatDouble(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // to_chars in general format is printf's "%.15g" without the locale: the decimal
    // separator is always ".", whatever locale the process runs in.
    char text[40];
    // At 15 digits the longest text has 22 characters, as in -1.23456789012345e-308, so the buffer
    // suffices. to_chars writes no terminating null, hence the string is built up to end.ptr.
    const std::to_chars_result end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15);
    std::string result(text, end.ptr);
    const std::size_t exponent = result.find('e');
    if (exponent != std::string::npos) {
        result[exponent] = 'E';
    } else if (result.find('.') == std::string::npos) {
        // 1e14 comes out as plain digits and gets the ending, while 1e15 is already "1e+15" and
        // takes the branch above.
        result += ".0";
    }
    return result;
}

std::string SaveJson::FormatFloat(float value) {
    if (!std::isfinite(value)) return FormatDouble(value);
    char text[32];
    const std::to_chars_result end =
        std::to_chars(text, text + sizeof text, static_cast<double>(value), std::chars_format::general, 7);
    double rounded = 0.0;
    // Parsing the short text back gives the double nearest to it, so digits past the seventh are
    // lost: 16777216f becomes "1.677722e+07" and is returned as "16777220.0".
    std::from_chars(text, end.ptr, rounded);
    return FormatDouble(rounded);
}

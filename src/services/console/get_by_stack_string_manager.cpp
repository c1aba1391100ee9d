/*
 * Looks up a dotted path in the player record by turning the first segment's field into its save
 * text, parsing that text as JSON and walking the remaining segments through the tree. The list,
 * map and object walkers hand over to one another when the kind of value changes, with depth as
 * the index of the next unread segment. Whatever the path ends on is returned as JSON text; a
 * segment that matches nothing ends the walk with no value.
 */
#include "services/console/get_by_stack_string_manager.h"

#include <fmt/format.h>

#include <charconv>
#include <cstdint>

#include "base/log.h"
#include "core/player_data_class.h"
#include "engine/resources/json.h"

using Engine::JsonValue;

namespace {

void Write(Engine::JsonWriter& writer, const JsonValue& value) {
    switch (value.kind()) {
        case JsonValue::Kind::Null:
            writer.Null();
            break;
        case JsonValue::Kind::Bool:
            writer.Bool(value.AsBool());
            break;
        case JsonValue::Kind::Integer:
            writer.Integer(value.AsInteger());
            break;
        case JsonValue::Kind::Double:
            // fmt's default format gives the shortest digits that read back as the same double, so
            // 0.1 stays 0.1.
            writer.RawNumber(fmt::format("{}", value.AsNumber()));
            break;
        case JsonValue::Kind::String:
            writer.String(value.AsString());
            break;
        case JsonValue::Kind::Array:
            writer.StartArray();
            for (const JsonValue& item : value.items()) Write(writer, item);
            writer.EndArray();
            break;
        case JsonValue::Kind::Object:
            writer.StartObject();
            for (const auto& member : value.members()) {
                writer.Key(member.name);
                Write(writer, member.value);
            }
            writer.EndObject();
            break;
    }
}

}  // namespace

std::optional<std::string> GetByStackStringManager::GetValue(const PlayerDataClass& targetObject,
                                                             std::string_view value_stack) {
    Stacks stacks;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = value_stack.find('.', start);
        // The piece after the last dot is added even when empty, so there is at least one segment,
        // and "gem." gives "gem" and "".
        stacks.emplace_back(
            value_stack.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return GetClassValue(targetObject, stacks, 0);
}

std::optional<std::string> GetByStackStringManager::GetClassValue(const PlayerDataClass& targetObject,
                                                                  const Stacks& stacks, std::size_t depth) {
    if (depth >= stacks.size()) return std::nullopt;  // the record as a whole is no field
    const PlayerDataField* field = PlayerDataFields::Find(stacks[depth]);
    if (field == nullptr) return std::nullopt;
    const std::string text = PlayerDataFields::ToText(targetObject, *field);
    // The last segment needs no parsing: the field's text is already the answer.
    if (depth + 1 == stacks.size()) return text;
    const Engine::JsonParseResult parsed = Engine::ParseJson(text);
    if (!parsed.value) return std::nullopt;
    // The field's declared type decides here, because a map and an object with named members look
    // the same once parsed.
    if (IsDictionary(field->type())) return GetDictionaryValue(*parsed.value, stacks, depth + 1);
    if (IsList(field->type())) return GetListValue(*parsed.value, stacks, depth + 1);
    return std::nullopt;  // a plain value has no fields
}

std::optional<std::string> GetByStackStringManager::GetClassValue(const JsonValue& targetObject, const Stacks& stacks,
                                                                  std::size_t depth) {
    const JsonValue* value = &targetObject;
    for (; depth < stacks.size(); ++depth) {
        if (value->kind() != JsonValue::Kind::Object) return std::nullopt;
        value = value->Find(stacks[depth]);
        if (value == nullptr) return std::nullopt;
        // Finding the array used up this segment, so the list walker starts at the next one.
        if (IsList(*value)) return GetListValue(*value, stacks, depth + 1);
    }
    return ToText(*value);
}

std::optional<std::string> GetByStackStringManager::GetListValue(const JsonValue& targetObject, const Stacks& stacks,
                                                                 std::size_t depth) {
    const JsonValue* value = &targetObject;
    for (; depth < stacks.size(); ++depth) {
        // The element is no list, so the current segment is still unread and depth is passed on
        // unchanged. For "abilityList.0.Item1", position 0 is taken at depth 1 and Item1 is looked
        // up at depth 2.
        if (!IsList(*value)) return GetClassValue(*value, stacks, depth);
        const std::string& segment = stacks[depth];
        std::int64_t index = -1;
        const auto [end, ec] = std::from_chars(segment.data(), segment.data() + segment.size(), index);
        // The whole segment must be a number inside the list: with 3 items "2" is accepted, while
        // "3", "-1", "1x" and an empty segment give none.
        if (ec != std::errc() || end != segment.data() + segment.size() || index < 0 ||
            static_cast<std::uint64_t>(index) >= value->items().size()) {
            return std::nullopt;
        }
        value = &value->items()[static_cast<std::size_t>(index)];
    }
    return ToText(*value);
}

std::optional<std::string> GetByStackStringManager::GetDictionaryValue(const JsonValue& targetObject,
                                                                       const Stacks& stacks, std::size_t depth) {
    if (depth >= stacks.size()) return ToText(targetObject);
    const JsonValue* value = targetObject.Find(stacks[depth]);
    if (value == nullptr) return std::nullopt;
    // A missing key is answered silently, but a null entry is also logged.
    if (value->kind() == JsonValue::Kind::Null) {
        Engine::Log::Error("GetByStackStringManager: the key \"{}\" has no value; the map's keys are texts",
                           stacks[depth]);
        return std::nullopt;
    }
    if (depth + 1 == stacks.size()) return ToText(*value);
    if (IsList(*value)) return GetListValue(*value, stacks, depth + 1);
    return GetClassValue(*value, stacks, depth + 1);
}

bool GetByStackStringManager::IsDictionary(PlayerDataFieldType type) { return type == PlayerDataFieldType::TextIntMap; }

// A list type left out here could still be read whole, but a path into it would give none.
bool GetByStackStringManager::IsList(PlayerDataFieldType type) {
    return type == PlayerDataFieldType::BoolList || type == PlayerDataFieldType::TextSet ||
           type == PlayerDataFieldType::AbilityList || type == PlayerDataFieldType::FloatList;
}

bool GetByStackStringManager::IsList(const JsonValue& value) { return value.kind() == JsonValue::Kind::Array; }

std::string GetByStackStringManager::ToText(const JsonValue& value) {
    Engine::JsonWriter writer;
    Write(writer, value);
    return writer.Take();
}

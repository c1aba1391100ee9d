#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/player_data_fields.h"

class PlayerDataClass;

namespace Engine {
class JsonValue;
}  // namespace Engine

// Reads a value out of the player record by a path of field names, list positions and
// map keys separated by "." ("gem", "costumeUnlocked.2", "abilityList.0.Item1",
// "itemCount.Hammer"). The value comes back in the save file's text form (JSON), or none
// when a segment names nothing.
class GetByStackStringManager {
public:
    static std::optional<std::string> GetValue(const PlayerDataClass& targetObject, std::string_view value_stack);

private:
    using Stacks = std::vector<std::string>;
    // The record's own fields, through the field table.
    static std::optional<std::string> GetClassValue(const PlayerDataClass& targetObject, const Stacks& stacks,
                                                    std::size_t depth);
    // A value inside a field, in its save file form: an object of named members (an
    // ability slot), an array or a map.
    static std::optional<std::string> GetClassValue(const Engine::JsonValue& targetObject, const Stacks& stacks,
                                                    std::size_t depth);
    static std::optional<std::string> GetListValue(const Engine::JsonValue& targetObject, const Stacks& stacks,
                                                   std::size_t depth);
    static std::optional<std::string> GetDictionaryValue(const Engine::JsonValue& targetObject, const Stacks& stacks,
                                                         std::size_t depth);
    static bool IsDictionary(PlayerDataFieldType type);
    static bool IsList(PlayerDataFieldType type);
    static bool IsList(const Engine::JsonValue& value);
    static std::string ToText(const Engine::JsonValue& value);
};

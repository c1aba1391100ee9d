#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/player_data_class.h"

namespace Engine {
class JsonValue;
class JsonWriter;
}  // namespace Engine

// The kinds of field the player record has; the order matches PlayerDataField::Member.
enum class PlayerDataFieldType { Double, Int32, Bool, BoolList, TextSet, AbilityList, FloatList, TextIntMap };

std::string_view PlayerDataFieldTypeName(PlayerDataFieldType type);

// One field of PlayerDataClass: its name in the save file and a pointer to the member.
struct PlayerDataField {
    using Member = std::variant<double PlayerDataClass::*, std::int32_t PlayerDataClass::*, bool PlayerDataClass::*,
                                std::vector<bool> PlayerDataClass::*, OrderedStringSet PlayerDataClass::*,
                                std::vector<AbilitySlot> PlayerDataClass::*, std::vector<float> PlayerDataClass::*,
                                OrderedStringIntMap PlayerDataClass::*>;

    std::string_view name;
    Member member;

    PlayerDataFieldType type() const { return static_cast<PlayerDataFieldType>(member.index()); }
};

// The field list of the record, once: the save file's JSON writer and reader and the
// debug console all go through it. The text form of a field is its JSON value as the
// save file writes it (money "100.0", a set ["a","b"], an ability list
// [{"Item1":4,"Item2":1,"Item3":false}]).
class PlayerDataFields {
public:
    // Every field, in declaration order (the order of the save file's members).
    static std::span<const PlayerDataField> All();
    static const PlayerDataField* Find(std::string_view name);
    // Like Find, but tries the field after `hint` first: members of a save file come
    // in field order, so reading a record finds each one at the first try. `hint` is
    // updated to the index found.
    static const PlayerDataField* FindFrom(std::string_view name, std::size_t& hint);

    // Writes the field's value as JSON (the exact number forms of the save file).
    static void WriteValue(Engine::JsonWriter& writer, const PlayerDataClass& record, const PlayerDataField& field);
    // Sets the field from a JSON value. On a value of the wrong type the field is left
    // as it was, *error says why, and false is returned.
    static bool ReadValue(PlayerDataClass& record, const PlayerDataField& field, const Engine::JsonValue& value,
                          std::string* error);

    static std::string ToText(const PlayerDataClass& record, const PlayerDataField& field);
    // Parses text as a JSON value and sets the field (all or nothing).
    static bool FromText(PlayerDataClass& record, const PlayerDataField& field, std::string_view text,
                         std::string* error);
};

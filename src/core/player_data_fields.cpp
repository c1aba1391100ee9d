/*
 * Ties field names of the player record to pointers to members and converts single fields to and
 * from JSON. ReadValue and WriteValue visit the variant in a field's descriptor, and the member's
 * type selects the matching Read or Write overload at compile time. ToText and FromText wrap those
 * two with a writer and a parser, for one field's value as text. A failed read leaves the field as
 * it was and describes the problem in the error string.
 */
#include "core/player_data_fields.h"

#include <array>
#include <limits>
#include <optional>

#include "core/saves/save_json.h"
#include "engine/resources/json.h"

using Engine::JsonValue;
using Engine::JsonWriter;

namespace {

using P = PlayerDataClass;

// The array length is written out, so it has to be raised together with each added entry. A field
// of a new type also needs its own Read and Write overloads, or the visits below do not compile.
constexpr std::array<PlayerDataField, 37> kFields = {{
    {"money", &P::money},
    {"gem", &P::gem},
    {"altagra", &P::altagra},
    {"swordLevel", &P::swordLevel},
    {"hammerLevel", &P::hammerLevel},
    {"weaponFragment", &P::weaponFragment},
    {"swordDurability", &P::swordDurability},
    {"swordMaxDurability", &P::swordMaxDurability},
    {"hammerCostumeIndex", &P::hammerCostumeIndex},
    {"playerCostumeIndex", &P::playerCostumeIndex},
    {"highestSwordLevel", &P::highestSwordLevel},
    {"preservedHighestSwordLevel", &P::preservedHighestSwordLevel},
    {"preservedHighestHammerLevel", &P::preservedHighestHammerLevel},
    {"isReviewed", &P::isReviewed},
    {"skipDirection", &P::skipDirection},
    {"skipHammerDirection", &P::skipHammerDirection},
    {"canWatchRewardAndRevive", &P::canWatchRewardAndRevive},
    {"watchGoldAdCount", &P::watchGoldAdCount},
    {"watchRestoreAdCount", &P::watchRestoreAdCount},
    {"costumeUnlocked", &P::costumeUnlocked},
    {"altagraShopItemBought", &P::altagraShopItemBought},
    {"ascensionCount", &P::ascensionCount},
    {"lastAttendance", &P::lastAttendance},
    {"watchAdsToGetGemCount", &P::watchAdsToGetGemCount},
    {"canShare", &P::canShare},
    {"muteSFX", &P::muteSFX},
    {"muteBGM", &P::muteBGM},
    {"tutorialIndex", &P::tutorialIndex},
    {"questIndex", &P::questIndex},
    {"isSellTry", &P::isSellTry},
    {"initLambPoint", &P::initLambPoint},
    {"initBearPoint", &P::initBearPoint},
    {"abilityList", &P::abilityList},
    {"abilityEffects", &P::abilityEffects},
    {"constellationPoint", &P::constellationPoint},
    {"constellationBought", &P::constellationBought},
    {"hammerTransLevel", &P::hammerTransLevel},
}};

std::string Expected(std::string_view what, const JsonValue& got) {
    return "expected " + std::string(what) + ", got " + std::string(Engine::JsonKindName(got.kind()));
}

// Only the JSON kind Integer is accepted, so a number of another kind is refused rather than
// rounded. The value is held in 64 bits while it is checked, so an integer of 2147483648 is
// reported as out of range instead of changing its value in the cast.
std::optional<std::int32_t> ReadInt32(const JsonValue& value, std::string* error) {
    if (value.kind() != JsonValue::Kind::Integer) {
        *error = Expected("an integer", value);
        return std::nullopt;
    }
    const std::int64_t v = value.AsInteger();
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
        *error = "integer " + std::to_string(v) + " is outside the 32-bit range";
        return std::nullopt;
    }
    return static_cast<std::int32_t>(v);
}

bool ReadBool(const JsonValue& value, bool* out, std::string* error) {
    if (value.kind() != JsonValue::Kind::Bool) {
        *error = Expected("true or false", value);
        return false;
    }
    *out = value.AsBool();
    return true;
}

// Hands back a pointer to the elements, not a copy, so callers use it only while value exists.
// Null means the kind was wrong and error has been set.
const std::vector<JsonValue>* ReadArray(const JsonValue& value, std::string* error) {
    if (value.kind() != JsonValue::Kind::Array) {
        *error = Expected("an array", value);
        return nullptr;
    }
    return &value.items();
}

// Prefixes build up from the inside out: a text in Item1 of the third slot gives "element 2:
// Item1: expected an integer, got ...", with the index counted from 0.
std::string AtIndex(std::size_t i, const std::string& error) { return "element " + std::to_string(i) + ": " + error; }

// Each reader builds the new value aside and assigns it only when all of it is valid.
bool Read(double& field, const JsonValue& value, std::string* error) {
    if (!value.IsNumber()) {
        *error = Expected("a number", value);
        return false;
    }
    field = value.AsNumber();
    return true;
}

bool Read(std::int32_t& field, const JsonValue& value, std::string* error) {
    const std::optional<std::int32_t> v = ReadInt32(value, error);
    if (!v) return false;
    field = *v;
    return true;
}

bool Read(bool& field, const JsonValue& value, std::string* error) {
    bool v = false;
    if (!ReadBool(value, &v, error)) return false;
    field = v;
    return true;
}

bool Read(std::vector<bool>& field, const JsonValue& value, std::string* error) {
    const std::vector<JsonValue>* items = ReadArray(value, error);
    if (items == nullptr) return false;
    std::vector<bool> result(items->size());
    for (std::size_t i = 0; i < items->size(); ++i) {
        // vector<bool> packs its elements and cannot give a bool* to one of them, so each is read
        // into a local first.
        bool v = false;
        if (!ReadBool((*items)[i], &v, error)) {
            *error = AtIndex(i, *error);
            return false;
        }
        result[i] = v;
    }
    field = std::move(result);
    return true;
}

bool Read(OrderedStringSet& field, const JsonValue& value, std::string* error) {
    const std::vector<JsonValue>* items = ReadArray(value, error);
    if (items == nullptr) return false;
    OrderedStringSet result;
    for (std::size_t i = 0; i < items->size(); ++i) {
        const JsonValue& item = (*items)[i];
        if (item.kind() != JsonValue::Kind::String) {
            *error = AtIndex(i, Expected("a string", item));
            return false;
        }
        result.Add(item.AsString());  // a repeated id is held once, as in any set
    }
    // The loaded set replaces the old one rather than merging with it, and its members keep the
    // order of the array.
    field = std::move(result);
    return true;
}

bool Read(std::vector<AbilitySlot>& field, const JsonValue& value, std::string* error) {
    const std::vector<JsonValue>* items = ReadArray(value, error);
    if (items == nullptr) return false;
    std::vector<AbilitySlot> result;
    result.reserve(items->size());
    for (std::size_t i = 0; i < items->size(); ++i) {
        const JsonValue& item = (*items)[i];
        if (item.kind() != JsonValue::Kind::Object) {
            *error = AtIndex(i, Expected("an object", item));
            return false;
        }
        // Missing tuple members keep their defaults; unknown ones are ignored.
        AbilitySlot slot;
        // Members are applied in the order they are listed, so the later value wins if a name
        // comes twice. Rank and kind are checked only for type and 32-bit range here;
        // UpdateAbilityEffect skips the slots that fall outside its tables.
        for (const Engine::JsonMember& member : item.members()) {
            bool ok = true;
            if (member.name == "Item1") {
                ok = Read(slot.rank, member.value, error);
            } else if (member.name == "Item2") {
                ok = Read(slot.kind, member.value, error);
            } else if (member.name == "Item3") {
                ok = Read(slot.locked, member.value, error);
            }
            if (!ok) {
                *error = AtIndex(i, member.name + ": " + *error);
                return false;
            }
        }
        result.push_back(slot);
    }
    field = std::move(result);
    return true;
}

bool Read(std::vector<float>& field, const JsonValue& value, std::string* error) {
    const std::vector<JsonValue>* items = ReadArray(value, error);
    if (items == nullptr) return false;
    std::vector<float> result(items->size());
    for (std::size_t i = 0; i < items->size(); ++i) {
        const JsonValue& item = (*items)[i];
        if (!item.IsNumber()) {
            *error = AtIndex(i, Expected("a number", item));
            return false;
        }
        // Narrowed to single precision, the form in which UpdateAbilityEffect computes these
        // values. The list may have any length here; UpdateAbilityEffect extends one that is too
        // short.
        result[i] = static_cast<float>(item.AsNumber());
    }
    field = std::move(result);
    return true;
}

// The order of the object's members becomes the map's insertion order, so reading a map and
// writing it back keeps the order of its entries.
bool Read(OrderedStringIntMap& field, const JsonValue& value, std::string* error) {
    if (value.kind() != JsonValue::Kind::Object) {
        *error = Expected("an object", value);
        return false;
    }
    OrderedStringIntMap result;
    for (const Engine::JsonMember& member : value.members()) {
        const std::optional<std::int32_t> v = ReadInt32(member.value, error);
        if (!v) {
            *error = "\"" + member.name + "\": " + *error;
            return false;
        }
        result.Set(member.name, *v);  // a repeated key keeps its first place and its last value
    }
    field = std::move(result);
    return true;
}

// Doubles, and the floats further down, go to the writer as finished text, so SaveJson alone
// decides how a number is spelled in the save.
void Write(JsonWriter& w, double v) { w.RawNumber(SaveJson::FormatDouble(v)); }
void Write(JsonWriter& w, std::int32_t v) { w.Integer(v); }
// Without this overload a bool would promote to int32 and be written as a number, which the bool
// reader refuses.
void Write(JsonWriter& w, bool v) { w.Bool(v); }

void Write(JsonWriter& w, const std::vector<bool>& v) {
    w.StartArray();
    for (const bool b : v) w.Bool(b);
    w.EndArray();
}

void Write(JsonWriter& w, const OrderedStringSet& v) {
    w.StartArray();
    for (const std::string& s : v) w.String(s);
    w.EndArray();
}

// An empty slot is written in full as 0, 0 and false, so every slot keeps its position in the list
// when it is read back.
void Write(JsonWriter& w, const std::vector<AbilitySlot>& v) {
    w.StartArray();
    for (const AbilitySlot& slot : v) {
        w.StartObject();
        w.Key("Item1");
        w.Integer(slot.rank);
        w.Key("Item2");
        w.Integer(slot.kind);
        w.Key("Item3");
        w.Bool(slot.locked);
        w.EndObject();
    }
    w.EndArray();
}

void Write(JsonWriter& w, const std::vector<float>& v) {
    w.StartArray();
    for (const float f : v) w.RawNumber(SaveJson::FormatFloat(f));
    w.EndArray();
}

void Write(JsonWriter& w, const OrderedStringIntMap& v) {
    w.StartObject();
    for (const auto& [key, count] : v) {
        w.Key(key);
        w.Integer(count);
    }
    w.EndObject();
}

}  // namespace

// The switch has no default label, so compilers that warn about unhandled enumerators can point
// out a type added without a name. The final return covers values that match no enumerator.
std::string_view PlayerDataFieldTypeName(PlayerDataFieldType type) {
    switch (type) {
        case PlayerDataFieldType::Double:
            return "double";
        case PlayerDataFieldType::Int32:
            return "int32";
        case PlayerDataFieldType::Bool:
            return "bool";
        case PlayerDataFieldType::BoolList:
            return "list of bool";
        case PlayerDataFieldType::TextSet:
            return "set of text";
        case PlayerDataFieldType::AbilityList:
            return "list of ability slots";
        case PlayerDataFieldType::FloatList:
            return "list of float";
        case PlayerDataFieldType::TextIntMap:
            return "map of text to int32";
    }
    return "unknown";
}

// The span views a constant table with static storage, so it stays valid for the whole run, as do
// the pointers that Find and FindFrom return.
std::span<const PlayerDataField> PlayerDataFields::All() { return kFields; }

const PlayerDataField* PlayerDataFields::Find(std::string_view name) {
    for (const PlayerDataField& field : kFields) {
        if (field.name == name) return &field;
    }
    return nullptr;
}

// Searches the whole table from hint onwards and wraps round, so names asked for in table order
// match at the first comparison. Finding "money" at index 0 sets hint to 1, where "gem" is;
// finding the last field sets it to 37, which the modulo turns back into 0. An unknown name costs
// a full pass, returns null and leaves hint unchanged.
const PlayerDataField* PlayerDataFields::FindFrom(std::string_view name, std::size_t& hint) {
    for (std::size_t n = 0; n < kFields.size(); ++n) {
        const std::size_t i = (hint + n) % kFields.size();
        if (kFields[i].name == name) {
            hint = i + 1;
            return &kFields[i];
        }
    }
    return nullptr;
}

void PlayerDataFields::WriteValue(JsonWriter& writer, const PlayerDataClass& record, const PlayerDataField& field) {
    std::visit([&](auto member) { Write(writer, record.*member); }, field.member);
}

bool PlayerDataFields::ReadValue(PlayerDataClass& record, const PlayerDataField& field, const JsonValue& value,
                                 std::string* error) {
    // The readers write to error without testing it, and the nested ones read it back to add a
    // prefix, so a null from the caller is replaced by a local string.
    std::string ignored;
    if (error == nullptr) error = &ignored;
    return std::visit([&](auto member) { return Read(record.*member, value, error); }, field.member);
}

// Each call uses a fresh writer, so the text holds the bare value without the field's name, which
// is the form FromText takes.
std::string PlayerDataFields::ToText(const PlayerDataClass& record, const PlayerDataField& field) {
    JsonWriter writer;
    WriteValue(writer, record, field);
    return writer.Take();
}

bool PlayerDataFields::FromText(PlayerDataClass& record, const PlayerDataField& field, std::string_view text,
                                std::string* error) {
    Engine::JsonParseResult parsed = Engine::ParseJson(text);
    // The record is not touched when the text does not parse. Here error may still be null, since
    // ReadValue puts its substitute in place only later, hence the test.
    if (!parsed.value) {
        if (error != nullptr) *error = parsed.error;
        return false;
    }
    return ReadValue(record, field, *parsed.value, error);
}

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/player_data_class.h"

enum class SaveJsonError {
    None,
    Syntax,         // the text is no JSON document
    LoneSurrogate,  // a string escape names half a surrogate pair (no character)
    WrongType,      // valid JSON, but not an object or a member has the wrong type for its field
};

struct SaveJsonResult {
    std::optional<PlayerDataClass> record;  // set exactly when error is None
    SaveJsonError error = SaveJsonError::None;
    std::string detail;
};

// The record as the save file's JSON: one compact object, a member per field in
// declaration order, and numbers in the form the file has always used.
class SaveJson {
public:
    static std::string Write(const PlayerDataClass& record);

    // Reads a record: members that name a field set it, missing ones keep the new-record
    // value, unknown ones are ignored. A leading UTF-8 byte-order mark is skipped. Any
    // failure returns no record, never a partly filled one.
    static SaveJsonResult Read(std::string_view text);

    // A double in general format with at most 15 significant digits ("1E+20", "0.1"),
    // ".0" appended when the text has none of ".eE" (100 -> "100.0"), and the bare
    // words Infinity, -Infinity and NaN.
    static std::string FormatDouble(double value);
    // A float rounded to 7 significant digits first, then written as FormatDouble
    // writes the resulting double (1.15f -> "1.15", not "1.14999997615814").
    static std::string FormatFloat(float value);
};

// Returns text without one leading UTF-8 byte-order mark (EF BB BF), if it has one.
std::string_view StripUtf8Bom(std::string_view text);

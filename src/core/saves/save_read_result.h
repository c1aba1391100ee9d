#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/player_data_class.h"

// Why reading a save file gave no record. Each cause has its own value so that the
// log and the tools can say what is wrong with a file.
enum class SaveReadCause {
    Ok,
    FileMissing,     // no file at the path (not an error for the game: a first start)
    ReadError,       // the file exists but could not be read (not damage: it may be good)
    TooLarge,        // larger than any save can be
    NotBase64,       // encoded form: the outer text is not Base64 (or the file is unencoded)
    CipherTooShort,  // fewer than 64 bytes of salt and iv, or no cipher block after them
    NotWholeBlocks,  // the cipher text is not a whole number of 32-byte blocks
    BadPadding,      // the decrypted padding is malformed: a wrong password or a damaged file
    InnerNotBase64,  // the decrypted text is not Base64
    JsonSyntax,      // the JSON does not parse (also an encoded file read as unencoded)
    LoneSurrogate,   // a string escapes half of a UTF-16 surrogate pair: it could not be written back
    WrongType,       // the JSON is no object, or a member has the wrong type for its field
};

std::string_view SaveReadCauseName(SaveReadCause cause);

struct SaveReadResult {
    std::optional<PlayerDataClass> record;  // set exactly when cause is Ok
    SaveReadCause cause = SaveReadCause::Ok;
    std::string detail;  // a sentence for the log and the tools

    bool ok() const { return cause == SaveReadCause::Ok; }
};

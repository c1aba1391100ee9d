/*
 * Maps each cause to a fixed phrase. The returned views point at string literals, so callers may
 * keep them for as long as the program runs.
 */
#include "core/saves/save_read_result.h"

std::string_view SaveReadCauseName(SaveReadCause cause) {
    switch (cause) {
        case SaveReadCause::Ok:
            return "ok";
        case SaveReadCause::FileMissing:
            return "file missing";
        case SaveReadCause::ReadError:
            return "read error";
        case SaveReadCause::TooLarge:
            return "too large for a save";
        case SaveReadCause::NotBase64:
            return "not Base64";
        case SaveReadCause::CipherTooShort:
            return "cipher text too short";
        case SaveReadCause::NotWholeBlocks:
            return "cipher text not whole blocks";
        case SaveReadCause::BadPadding:
            return "bad padding (wrong password or damaged file)";
        case SaveReadCause::InnerNotBase64:
            return "decrypted text not Base64";
        case SaveReadCause::JsonSyntax:
            return "JSON does not parse";
        case SaveReadCause::LoneSurrogate:
            return "lone surrogate in a JSON string";
        case SaveReadCause::WrongType:
            return "JSON member of the wrong type";
    }
    // Reached only by a value outside the enumerators, such as a cast integer. With no default
    // case above, a compiler that checks switches can warn about a cause added without a phrase.
    return "unknown";
}

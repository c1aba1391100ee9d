#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/math.h"
#include "engine/widgets/input.h"

namespace Engine {

// The canvas a script's coordinates are written in: 1080 x 1920 units, origin top left, y down.
constexpr float kScriptCanvasWidth = 1080.0f;
constexpr float kScriptCanvasHeight = 1920.0f;

// Where a pointer action lands, as the script wrote it; resolved only when its frame comes,
// since objects appear and activate while the game runs.
struct ScriptTarget {
    enum class Kind : std::uint8_t {
        None,   // no target: "up" releases where the pointer is
        Point,  // canvas units, origin top left, y down
        Path,   // an object's path, without the leading slash
        Type,   // the index-th active object (from 1, depth first) with a component of the class
    };
    Kind kind = Kind::None;
    Vector2 point;
    std::string name;  // Path: the path; Type: the class name without namespace
    int index = 1;

    // As a script would write it: "540,960", "/Canvas/Popup/Ok", "@Button#2".
    std::string ToString() const;
};

enum class ScriptAction : std::uint8_t { Down, Move, Up, Tap, Key, Text, Screenshot, Quit };

// One line of a script: at the start of frame `frame` (counted from 0), do `action`.
struct ScriptEvent {
    int line = 0;
    int frame = 0;
    ScriptAction action = ScriptAction::Quit;
    ScriptTarget target;            // Down, Move, Up, Tap
    KeyCode key = KeyCode::Escape;  // Key
    std::string keyName;            // Key: as SDL names it ("Space")
    bool keyDown = false;           // Key
    std::string file;               // Screenshot
    std::string text;               // Text: UTF-8, as typed
};

struct ScriptError {
    int line = 0;
    std::string message;
};

// What a script's text says: its events in file order, or why lines could not be read.
struct ScriptReading {
    std::vector<ScriptEvent> events;
    std::vector<ScriptError> errors;

    bool ok() const { return errors.empty(); }
    // The highest frame any event names; -1 without events.
    int lastFrame() const;
};

// A canvas coordinate at two decimals at most, trailing zeros dropped: "540", "12.5".
std::string CanvasNumber(float value);

// Text as one printable line in double quotes: quotes and backslashes escaped, control
// bytes as \n, \t or \xNN, and anything past maxChars cut with "...".
std::string QuotedForLine(std::string_view text, std::size_t maxChars = 80);

}  // namespace Engine

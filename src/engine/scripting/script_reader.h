#pragma once

#include <string_view>

#include "engine/scripting/script_event.h"

namespace Engine {

// Reads a script: one event a line, "FRAME ACTION [ARGUMENT]", fields separated by blanks.
//   FRAME       the frame the event runs in, a whole number from 0 (the first frame)
//   down T      press the pointer at T        move T   move it (a held pointer drags)
//   up [T]      lift it (at T, or where it is) tap T    down, up and click in one frame
//   key NAME down|up   a key by SDL's name: Space (holds the hammer button), Escape or AC Back
//                      (back), Return, Backspace, ` (the development console), and the
//                      desktop's hotkeys S (sell), G (daily gems), A (auto), 1 to 5 (the
//                      tabs), F12 (a screenshot into Pictures)
//   text TEXT   type the UTF-8 text into the focused text field, as committed input (to the
//               end of the line)
//   screenshot FILE.png   write this frame as a PNG
//   quit        end the run
// A target T is script units "x,y" (1080 x 1920 spread over the canvas whatever its size
// at the UI scale, origin top left, y down), an object path
// ("/Canvas/Popup/Ok", the slash optional), or "@Type" / "@Type#N": the first (N-th) active
// object, depth first in sibling order, with a component of that class (named without its
// namespace). Blank lines and lines whose first non-blank character is '#' are comments; a
// '#' later in a line is part of it (as in "@Button#2"). A file name or path runs to the end
// of the line and may hold blanks.
// Pure: it reads only the text, and reports every bad line with its number.
ScriptReading ReadScript(std::string_view text);

}  // namespace Engine

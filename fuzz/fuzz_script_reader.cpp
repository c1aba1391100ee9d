// libFuzzer target for the script reader: any bytes as a script must read to events or
// to errors, never a crash, a hang or a sanitizer report; every event and error carries
// a line of the text, messages stay one line, and a target written back reads the same.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/scripting/script_reader.h"

namespace {

using namespace Engine;

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ScriptReading reading = ReadScript(text);
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;

    int previous = 0;
    for (const ScriptError& e : reading.errors) {
        Check(e.line > previous && e.line <= lines);
        previous = e.line;
        Check(!e.message.empty() && e.message.find('\n') == std::string::npos);
    }
    previous = 0;
    for (const ScriptEvent& e : reading.events) {
        Check(e.line > previous && e.line <= lines);
        previous = e.line;
        Check(e.frame >= 0 && e.frame < 2147483647);
        Check(reading.lastFrame() >= e.frame);
        if (e.action == ScriptAction::Screenshot) Check(e.file.size() > 4);
        if (e.action == ScriptAction::Key) Check(!e.keyName.empty());
        if (e.target.kind == ScriptTarget::Kind::None) continue;
        if (e.target.kind == ScriptTarget::Kind::Point) {
            Check(e.target.point.x >= 0.0f && e.target.point.x <= kScriptCanvasWidth);
            Check(e.target.point.y >= 0.0f && e.target.point.y <= kScriptCanvasHeight);
        }
        if (e.target.kind == ScriptTarget::Kind::Type) Check(e.target.index >= 1 && !e.target.name.empty());
        // What a dump or a message writes for a target reads back as the same target.
        const std::string written = e.target.ToString();
        const ScriptReading again = ReadScript("0 tap " + written);
        Check(again.ok() && again.events.size() == 1);
        Check(again.events.front().target.kind == e.target.kind);
        Check(again.events.front().target.ToString() == written);
    }
    Check(reading.ok() == reading.errors.empty());
    return 0;
}

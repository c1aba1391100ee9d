/*
 * Turns numbers, targets and arbitrary text into short strings for dumps and messages. Coordinates
 * share one formatter, so a point in a message looks like a rectangle in a dump. No state is kept
 * between calls.
 */
#include "engine/scripting/script_event.h"

#include <fmt/format.h>

#include <algorithm>

namespace Engine {
std::string CanvasNumber(float value) {
    // For a finite value the two fixed decimals guarantee a dot, which stops the zero stripping:
    // 540.00 becomes 540, not 54. -0.001 goes through -0.00 to -0 and comes out as 0.
    std::string text = fmt::format("{:.2f}", value);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text == "-0" ? "0" : text;
}

std::string ScriptTarget::ToString() const {
    switch (kind) {
        case Kind::None:
            return "";
        case Kind::Point:
            return CanvasNumber(point.x) + "," + CanvasNumber(point.y);
        case Kind::Path:
            return "/" + name;
        case Kind::Type:
            return index == 1 ? "@" + name : fmt::format("@{}#{}", name, index);
    }
    return "";
}

int ScriptReading::lastFrame() const {
    int last = -1;
    // Events stand in file order here, not by frame, so the last one need not have the highest
    // frame.
    for (const ScriptEvent& e : events) last = std::max(last, e.frame);
    return last;
}

std::string QuotedForLine(std::string_view text, std::size_t maxChars) {
    const bool cut = text.size() > maxChars;
    if (cut) text = text.substr(0, maxChars);
    std::string out = "\"";
    for (const char c : text) {
        // Where char is signed, a UTF-8 byte from 0x80 up would be negative and pass for a control
        // byte without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7f) {
            out += fmt::format("\\x{:02x}", byte);
        } else {
            out += c;
        }
    }
    out += '"';
    if (cut) out += "...";
    return out;
}

}  // namespace Engine

#pragma once

#include <string>

namespace Engine {

class GameObject;
class Runtime;

// The hierarchy as text, one line per object, depth first in sibling order (the active
// scene, then the objects kept across loads), indented two blanks per level:
//   /Canvas/Popup/Title active [Text,Shadow] rect=90,400,900,120 text="Sold!"
// the path (as a script names it); active, inactive (its own flag is off) or
// inactive-parent (an object above it is off); the classes of its components after the
// transform, without namespace; for a UI object its canvas rectangle x,y,w,h in script
// units (1080 x 1920, origin top left, y down); and the string of its Text, if it has one.
std::string DumpScene(const Runtime& runtime);
// One object and what is below it, indented from depth.
std::string DumpObject(const GameObject& object, int depth = 0);

}  // namespace Engine

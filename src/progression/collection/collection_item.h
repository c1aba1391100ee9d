#pragma once

#include <cstdint>
#include <string>

#include "base/object.h"
#include "ui/list/list_item_parent_script.h"

namespace Engine {
class GameObject;
class Image;
class LocalizedText;
}  // namespace Engine

// One entry of a collection list: a picture and a name, dark until the run reaches it.
// A touch on an entry the run has reached opens its detail dialog.
class CollectionItem : public ListItemParentScript {
public:
    static constexpr const char* kLockedNameTerm = "HammerNameLocked";

    Engine::Ref<Engine::GameObject> equippedShadow;  // the mark of the chosen hammer costume
    Engine::Ref<Engine::Image> iconImage;
    Engine::Ref<Engine::LocalizedText> nameText;

protected:
    // The entry's look: its picture, locked (black on grey) or not, and its name term.
    void Draw(const std::string& picture, bool unlocked, const std::string& nameTerm);
    // Opens the detail dialog of this entry with the pop-in; collectionType is "sword" or
    // "hammer".
    void OpenDetail(const char* collectionType) const;
};

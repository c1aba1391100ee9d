#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/object.h"

namespace Engine {
class Sprite;
}  // namespace Engine

class AltagraShopItem;

// What a touched shop item hands its detail dialog, read at the moment of the touch.
struct AscensionItemDetail_PopupArguments {
    std::shared_ptr<Engine::Sprite> iconSprite;
    std::string itemId;
    std::int32_t cost = 0;         // in altagra
    bool isPrevActivated = false;  // every prerequisite owned at the touch
    Engine::Ref<AltagraShopItem> item;
};

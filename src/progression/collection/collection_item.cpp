#include "progression/collection/collection_item.h"

#include "engine/drawing/image.h"
#include "engine/drawing/sprite.h"
#include "engine/objects/game_object.h"
#include "engine/resources/resources.h"
#include "engine/text/localized_text.h"

using namespace Engine;

void CollectionItem::Draw(const std::string& picture, bool unlocked, const std::string& nameTerm) {
    if (Image* icon = iconImage.get()) {
        icon->set_sprite(Resources::Load<Sprite>(picture));
        icon->set_color(unlocked ? Color::White() : Color{0.0f, 0.0f, 0.0f, 1.0f});
    }
    if (auto* background = GetComponent<Image>()) {
        background->set_color(unlocked ? Color::White() : Color{0.5f, 0.5f, 0.5f, 1.0f});
    }
    if (LocalizedText* name = nameText.get()) name->SetTerm(unlocked ? nameTerm : kLockedNameTerm);
}

/*
 * Holds the look and the touch result that collection entries share. Derived items choose the
 * sprite path, lock state and name term for Draw, and name their list's type for OpenDetail.
 */
#include "progression/collection/collection_item.h"

#include "core/game_scene_popup_index.h"
#include "engine/drawing/image.h"
#include "engine/drawing/sprite.h"
#include "engine/objects/game_object.h"
#include "engine/resources/resources.h"
#include "engine/text/localized_text.h"
#include "progression/collection/collection_detail_popup_args.h"
#include "ui/popup_manager.h"

using namespace Engine;

void CollectionItem::Draw(const std::string& picture, bool unlocked, const std::string& nameTerm) {
    if (Image* icon = iconImage.get()) {
        icon->set_sprite(Resources::Load<Sprite>(picture));
        // Both states set a colour, so an entry first drawn locked turns white on the redraw after
        // its unlock.
        icon->set_color(unlocked ? Color::White() : Color{0.0f, 0.0f, 0.0f, 1.0f});
    }
    if (auto* background = GetComponent<Image>()) {
        background->set_color(unlocked ? Color::White() : Color{0.5f, 0.5f, 0.5f, 1.0f});
    }
    if (LocalizedText* name = nameText.get()) name->SetTerm(unlocked ? nameTerm : kLockedNameTerm);
}

void CollectionItem::OpenDetail(const char* collectionType) const {
    if (PopupManager::instance == nullptr) return;
    // The dialog casts its argument back to exactly CollectionDetailPopupArgs; any other type
    // passed here would make it log an error and close.
    PopupManager::instance->Popup(GameScenePopupIndex::CollectionDetail_Popup,
                                  CollectionDetailPopupArgs{collectionType, myId}, true);
}

/*
 * Keeps one button's lock display in step with SaveManager::data.preservedHighestSwordLevel and
 * decides on each press whether to open the tab or raise a popup. UpdateUI and OpenTab each
 * compare the record with kUnlockAbove for themselves, so a press follows the current record even
 * if the icon has not been redrawn since it changed.
 */
#include "progression/tabs/event_shop_tab_open_button.h"

#include "core/game_scene_popup_index.h"
#include "core/saves/save_manager.h"
#include "engine/drawing/image.h"
#include "engine/objects/game_object.h"
#include "progression/tabs/event_shop_tab.h"
#include "ui/popup_manager.h"
#include "ui/standard_popups.h"

EventShopTabOpenButton* EventShopTabOpenButton::instance = nullptr;

void EventShopTabOpenButton::Awake() {
    // Whichever button wakes last holds the pointer.
    instance = this;
    RequireWire(static_cast<bool>(eventShopTab), "EventShopTabOpenButton", "eventShopTab");
    UpdateUI();
}

// Again after the save store has loaded the record, and whenever the screen comes back:
// the lock follows the best weapon ever reached, which a load can change.
void EventShopTabOpenButton::Start() { UpdateUI(); }

void EventShopTabOpenButton::OnEnable() { UpdateUI(); }

void EventShopTabOpenButton::OnDestroy() {
    // Cleared only if still its own, so destroying an older button does not drop a newer one.
    if (instance == this) instance = nullptr;
}

void EventShopTabOpenButton::UpdateUI() {
    // Strictly above: 14 stays locked, 15 opens.
    const bool open = SaveManager::data.preservedHighestSwordLevel > kUnlockAbove;
    if (Engine::Image* icon = iconImage.get()) {
        icon->set_color(open ? Engine::Color::White() : Engine::Color{0.6f, 0.6f, 0.6f, 1.0f});
    }
    if (Engine::GameObject* lock = lockedImage.get()) lock->SetActive(!open);
}

void EventShopTabOpenButton::OpenTab() {
    if (SaveManager::data.preservedHighestSwordLevel > kUnlockAbove) {
        if (EventShopTab* tab = eventShopTab.get()) tab->ShowTab();
        return;
    }
    if (PopupManager::instance) {
        PopupManager::instance->Popup(GameScenePopupIndex::EventShop_Popup,
                                      PopupTermList{"EventShopLockedTitle", "EventShopLockedContext"}, true);
    }
}

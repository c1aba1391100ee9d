/*
 * Copies an opening's arguments and callbacks from the popup manager, changing nothing when there
 * is none, and empties only the callbacks at closing.
 */
#include "ui/popup_object_parent.h"

#include "ui/popup_manager.h"

void PopupObjectParent::PopupStart() {
    const PopupManager* manager = PopupManager::instance;
    if (manager == nullptr) return;
    myArgs = manager->arguments;
    confirmEvent = manager->confirmEvent;
    declineEvent = manager->declineEvent;
}

void PopupObjectParent::PopupDestoryed() {
    confirmEvent = nullptr;
    declineEvent = nullptr;
}

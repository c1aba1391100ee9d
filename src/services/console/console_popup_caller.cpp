/*
 * Polls for the back-quote key and asks PopupManager for the console; a press while it is already
 * open does nothing, so typing a back quote there cannot reopen it.
 */
#include "services/console/console_popup_caller.h"

#include "core/game_scene_popup_index.h"
#include "engine/widgets/input.h"
#include "platform/application.h"
#include "ui/popup_manager.h"

void Console_PopupCaller::Update() {
    if (!Engine::Application::isEditor() || Engine::Application::isMobilePlatform()) return;
    if (!Engine::Input::GetKeyDown(Engine::KeyCode::BackQuote)) return;
    PopupManager* popups = PopupManager::instance;
    if (popups == nullptr || popups->IsOpen(GameScenePopupIndex::Console_Popup)) return;
    popups->Popup(GameScenePopupIndex::Console_Popup);
}

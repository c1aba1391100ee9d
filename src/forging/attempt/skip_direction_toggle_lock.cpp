/*
 * Checks each switch to on against the live record, and turns the toggle back off with an alert
 * when neither unlocking possession is there.
 */
#include "forging/attempt/skip_direction_toggle_lock.h"
#include "core/game_scene_popup_index.h"

#include "core/player_data_class.h"
#include "core/saves/save_manager.h"
#include "engine/widgets/toggle.h"
#include "rules/formula_terms.h"
#include "ui/popup_manager.h"
#include "ui/standard_popups.h"

void SkipDirectionToggleLock::Awake() {
    // A toggle wired in the scene wins over the one found on this object.
    if (!toggle) toggle = GetComponent<Engine::Toggle>();
    RequireWire(static_cast<bool>(toggle), "SkipDirectionToggleLock", "toggle");
}

void SkipDirectionToggleLock::Start() {
    Engine::Toggle* target = toggle.get();
    if (target == nullptr) return;
    target->onValueChanged.AddListener(this, &SkipDirectionToggleLock::ToggleTouched);
}

void SkipDirectionToggleLock::ToggleTouched(bool status) {
    // Switching off needs no check. This also ends the nested call at once if set_isOn(false)
    // below reports its own change.
    if (!status) return;
    const PlayerDataClass& data = SaveManager::data;
    if (OwnedCount(data, "Arcanite") != 0 || IsCostumeOwned(data, 1)) return;
    if (Engine::Toggle* target = toggle.get()) target->set_isOn(false);
    if (PopupManager::instance) {
        PopupManager::instance->Popup(GameScenePopupIndex::Alert_Popup,
                                      PopupTermList{"SkipDirectionLockedTitle", "SkipDirectionLockedContext"});
    }
}

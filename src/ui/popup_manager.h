#pragma once

#include <any>
#include <concepts>
#include <cstdint>
#include <map>
#include <optional>
#include <type_traits>
#include <vector>

#include "base/object.h"
#include "engine/objects/component.h"
#include "ui/popup_action.h"

namespace Engine {
class GameObject;
}

// A slot, given as the game's slot enumeration (GameScenePopupIndex), any other
// enumeration or a plain int32. The slots themselves are the game's; this library only
// keeps their table.
template <class T>
concept PopupSlot = std::is_enum_v<T> || std::same_as<T, std::int32_t> || std::same_as<T, int>;

// Opens and closes the dialogs of the game scene, each a scene object that exists from the
// start, hidden, in a fixed slot. Opening shows the object with a pop-in, hands the dialog
// the argument and up to two callbacks and lets it fill itself in; closing lets it clear
// itself and shrinks it away. A shade is shown under the topmost open dialog while any slot
// is open. Once per frame the back key closes the last dialog opened with
// PopupWithAutoCancel, runs the registered cancel action, or, with nothing open, asks
// whether to quit. Callers never show or hide dialog objects themselves.
class PopupManager : public Engine::Component {
public:
    static inline PopupManager* instance = nullptr;

    // Length of the pop-in and of the shrink, in seconds.
    static constexpr float kTweenDuration = 0.3f;

    std::int32_t targetIndex = -1;  // the slot of the operation in progress
    std::any arguments;             // of the most recent opening
    // The dialog object of each slot, indexed by slot value (set by the scene).
    std::vector<Engine::Ref<Engine::GameObject>> popupObjects;
    // Whether each slot is open; built at creation, one entry per slot object.
    std::vector<bool> isPopupObjectsAreOpened;
    Engine::Ref<Engine::GameObject> backPanel;  // the shade (optional)
    // The slot of the yes/no dialog that asks whether to quit when the back key finds
    // nothing to close (set by the scene).
    std::int32_t exitQuestionSlot = -1;
    std::vector<PopupAction> PauseEvent;   // run when a pausing dialog opens
    std::vector<PopupAction> ResumeEvent;  // run when the last open pausing dialog closes
    PopupAction confirmEvent;              // of the most recent opening
    PopupAction declineEvent;
    std::vector<std::int32_t> pauseTargetList;  // slots opened with pause, not yet closed
    // One entry per opening with back-key cancel (the top is the back), each holding one
    // pair: slot -> the opening's autoDirection.
    std::vector<std::map<std::int32_t, bool>> popupStack;
    std::optional<std::map<std::int32_t, bool>> tempDictionary;
    // What the back key runs to close something that is not a slot.
    PopupAction notPopupButAbleToCancelAction;

    // Opens slot index: shows its object (with the pop-in when autoDirection), stores the
    // argument and callbacks, and calls the dialog's PopupStart. Opening an open slot fills
    // it in again with the new argument and callbacks.
    void Popup(std::int32_t index, std::any _arguments = {}, bool autoDirection = true, PopupAction confirm = {},
               PopupAction decline = {});
    // Runs the pause callbacks and remembers the slot until it closes, then opens it.
    void PopupWithPause(std::int32_t index, std::any _arguments = {}, bool autoDirection = true,
                        PopupAction confirm = {}, PopupAction decline = {});
    // Opens a dialog that the back key closes.
    void PopupWithAutoCancel(std::int32_t index, std::any _arguments = {}, bool autoDirection = true,
                             PopupAction confirm = {}, PopupAction decline = {});
    // Closes slot index (always with the shrink; the flag has no effect).
    void HidePopup(std::int32_t index, bool autoDirection);
    // Closes slot targetIndex.
    void HidePopup(bool autoDirection);
    // Closes every open slot at once, without the shrink.
    void HidePopupAll();
    // The number of open slots.
    std::int32_t PopupActiveCount() const;
    void AddAutoCancel(PopupAction targetAction);
    void RemoveAutoCancel();

    template <PopupSlot S>
    void Popup(S index, std::any _arguments = {}, bool autoDirection = true, PopupAction confirm = {},
               PopupAction decline = {}) {
        Popup(SlotValue(index), std::move(_arguments), autoDirection, std::move(confirm), std::move(decline));
    }
    template <PopupSlot S>
    void PopupWithPause(S index, std::any _arguments = {}, bool autoDirection = true, PopupAction confirm = {},
                        PopupAction decline = {}) {
        PopupWithPause(SlotValue(index), std::move(_arguments), autoDirection, std::move(confirm), std::move(decline));
    }
    template <PopupSlot S>
    void PopupWithAutoCancel(S index, std::any _arguments = {}, bool autoDirection = true, PopupAction confirm = {},
                             PopupAction decline = {}) {
        PopupWithAutoCancel(SlotValue(index), std::move(_arguments), autoDirection, std::move(confirm),
                            std::move(decline));
    }
    template <PopupSlot S>
    void HidePopup(S index, bool autoDirection) {
        HidePopup(SlotValue(index), autoDirection);
    }

    // Whether a slot is open (false for a value outside the slot table).
    template <PopupSlot S>
    bool IsOpen(S index) const {
        return IsOpenAt(SlotValue(index));
    }
    // The slot whose dialog object is object or one of its ancestors; -1 if none.
    std::int32_t SlotOf(const Engine::GameObject* object) const;

    // Puts a dialog object in its slot. For scene builders: a builder that runs before the
    // popup builder registers here, and the popup builder takes the registrations
    // (TakeRegisteredPopups) to place them under the dialogs' root. Registrations made after
    // that go to the next manager to wake.
    template <PopupSlot S>
    static void RegisterPopup(S index, Engine::GameObject* popupObject) {
        RegisterPopupAt(SlotValue(index), popupObject);
    }
    static void RegisterPopupAt(std::int32_t index, Engine::GameObject* popupObject);
    struct Registration {
        std::int32_t index = -1;
        Engine::Ref<Engine::GameObject> object;
    };
    static std::vector<Registration> TakeRegisteredPopups();

    template <PopupSlot S>
    static std::int32_t SlotValue(S index) {
        return static_cast<std::int32_t>(index);
    }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool IsOpenAt(std::int32_t index) const;
    bool IsSlot(std::int32_t index) const;
    void PlaceSlot(std::int32_t index, Engine::GameObject* object);
    void RunCallbackList(std::vector<PopupAction>& list);
    void PlaceShade();
    void OnBackKey();
    static void QuitGame();

    static inline std::vector<Registration> pendingRegistrations_;
};

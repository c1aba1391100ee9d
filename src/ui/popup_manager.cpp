/*
 * Runs the open and close cycle of the dialog slots. An opening stores the argument, callbacks and
 * slot in shared members, marks the slot open and only then starts the dialog, which can read them
 * from there; a later opening overwrites them. A close clears the mark first, then lets the dialog
 * clean up, and settles the shade from the slots still open. Pausing dialogs and dialogs the back
 * key closes are tracked in two separate lists beside the open marks. Awake must have sized the
 * marks before a slot can open.
 */
#include "ui/popup_manager.h"

#include <algorithm>
#include <utility>

#include "assist/quit_application.h"
#include "base/log.h"
#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"
#include "engine/tweens/tweens.h"
#include "engine/widgets/input.h"
#include "ui/popup_object_parent.h"
#include "ui/standard_popups.h"

using namespace Engine;

void PopupManager::Awake() {
    // Set before anything else in waking, so code that runs from here on finds this manager.
    instance = this;
    // Dialogs registered after the popup builder ran still get their slots.
    for (Registration& r : TakeRegisteredPopups()) PlaceSlot(r.index, r.object.get());
    // Comes after the registrations are placed, since they can lengthen the slot table and each
    // slot needs its own mark.
    isPopupObjectsAreOpened.assign(popupObjects.size(), false);
}

void PopupManager::OnDestroy() {
    // Nothing may call into a destroyed manager (a scene change, a test's end).
    if (instance == this) instance = nullptr;
}

void PopupManager::RegisterPopupAt(std::int32_t index, GameObject* popupObject) {
    pendingRegistrations_.push_back({index, popupObject});
}

std::vector<PopupManager::Registration> PopupManager::TakeRegisteredPopups() {
    std::vector<Registration> taken = std::move(pendingRegistrations_);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly before the next
    // registrations.
    pendingRegistrations_.clear();
    std::erase_if(taken, [](const Registration& r) { return !r.object; });
    return taken;
}

void PopupManager::PlaceSlot(std::int32_t index, GameObject* object) {
    if (index < 0 || object == nullptr) return;
    // Grows the table to reach the index: slot 5 in a table of 3 makes it 6 long, with slots 3 and
    // 4 empty. An object already in the slot is replaced.
    if (static_cast<std::size_t>(index) >= popupObjects.size()) popupObjects.resize(index + 1);
    popupObjects[index] = object;
}

// Checks both tables, because the marks are sized in Awake while the slot table is public and can
// change length by itself. A valid slot may still hold no object.
bool PopupManager::IsSlot(std::int32_t index) const {
    return index >= 0 && static_cast<std::size_t>(index) < popupObjects.size() &&
           static_cast<std::size_t>(index) < isPopupObjectsAreOpened.size();
}

bool PopupManager::IsOpenAt(std::int32_t index) const { return IsSlot(index) && isPopupObjectsAreOpened[index]; }

std::int32_t PopupManager::SlotOf(const GameObject* object) const {
    // Climbs from the object towards the root, so with nested dialogs the nearest enclosing one is
    // found.
    for (const Transform* t = object != nullptr ? object->transform() : nullptr; t != nullptr; t = t->parent()) {
        for (std::size_t i = 0; i < popupObjects.size(); ++i) {
            if (popupObjects[i].get() == t->gameObject()) return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

void PopupManager::Popup(std::int32_t index, std::any _arguments, bool autoDirection, PopupAction confirm,
                         PopupAction decline) {
    // An empty slot would raise the shade over the whole screen with nothing to answer.
    GameObject* object = IsSlot(index) ? popupObjects[index].get() : nullptr;
    if (object == nullptr) {
        Log::Warning("Popup: no dialog in slot {}", index);
        return;
    }
    if (backPanel) backPanel->SetActive(true);
    arguments = std::move(_arguments);
    targetIndex = index;

    object->SetActive(true);
    Transform* t = object->transform();
    // Stops a shrink still running from a close, so the dialog stays shown.
    KillTweensOf(t, false);
    if (autoDirection) {
        DOScale(t, Vector3::One(), kTweenDuration).SetEase(Ease::OutBack);
    } else {
        // Without the pop-in a dialog closed a moment ago would stay shrunk to nothing.
        t->set_localScale(Vector3::One());
    }
    // The callbacks and the open mark must be in place before PopupStart below, because the dialog
    // may read them or even close itself from there.
    confirmEvent = std::move(confirm);
    declineEvent = std::move(decline);
    isPopupObjectsAreOpened[index] = true;
    PlaceShade();

    if (auto* dialog = object->GetComponent<PopupObjectParent>()) dialog->PopupStart();
}

void PopupManager::PopupWithPause(std::int32_t index, std::any _arguments, bool autoDirection, PopupAction confirm,
                                  PopupAction decline) {
    RunCallbackList(PauseEvent);
    // Listed before the opening, so a dialog that closes itself during its start already finds its
    // entry to remove.
    pauseTargetList.push_back(index);
    Popup(index, std::move(_arguments), autoDirection, std::move(confirm), std::move(decline));
}

void PopupManager::PopupWithAutoCancel(std::int32_t index, std::any _arguments, bool autoDirection, PopupAction confirm,
                                       PopupAction decline) {
    targetIndex = index;
    tempDictionary = std::map<std::int32_t, bool>{{index, autoDirection}};
    // Pushed before the opening, so that a further dialog opened from this one's start lands above
    // it and is closed first by the back key.
    popupStack.push_back(*tempDictionary);
    Popup(index, std::move(_arguments), autoDirection, std::move(confirm), std::move(decline));
}

void PopupManager::HidePopup(std::int32_t index, bool /*autoDirection*/) {
    targetIndex = index;
    HidePopup(false);
}

void PopupManager::HidePopup(bool /*autoDirection*/) {
    // A copy, because the resume callbacks and the dialog's clear may open another dialog, which
    // changes targetIndex.
    const std::int32_t s = targetIndex;
    if (!pauseTargetList.empty()) {
        if (auto it = std::find(pauseTargetList.begin(), pauseTargetList.end(), s); it != pauseTargetList.end()) {
            pauseTargetList.erase(it);
        }
        // Reached only if some pausing dialog was open, so closing an ordinary dialog in an
        // unpaused game runs no resume callbacks. With slots 2 and 3 both pausing, closing 3
        // leaves 2 listed and the game paused.
        if (pauseTargetList.empty()) RunCallbackList(ResumeEvent);
    }
    if (!IsSlot(s)) {
        Log::Warning("HidePopup: no dialog in slot {}", s);
        return;
    }
    // Cleared before the count below, which must not include this slot. A dialog opened by the
    // clear is counted, and so keeps the shade up.
    isPopupObjectsAreOpened[s] = false;
    GameObject* object = popupObjects[s].get();
    if (object != nullptr) {
        if (auto* dialog = object->GetComponent<PopupObjectParent>()) dialog->PopupDestoryed();
    }
    if (PopupActiveCount() == 0) {
        if (backPanel) backPanel->SetActive(false);
    } else {
        PlaceShade();
    }

    // The dialog's clear may have destroyed or replaced things; read the slot again.
    object = popupObjects[s].get();
    if (object == nullptr) return;
    Transform* t = object->transform();
    KillTweensOf(t, false);
    // Held as a Ref because the object may be destroyed before the shrink ends; the completion
    // then does nothing.
    Ref<GameObject> shrinking = object;
    DOScale(t, Vector3::Zero(), kTweenDuration).SetEase(Ease::InBack).OnComplete([shrinking] {
        if (shrinking) shrinking->SetActive(false);
    });
}

void PopupManager::HidePopupAll() {
    for (std::size_t i = 0; i < isPopupObjectsAreOpened.size(); ++i) {
        if (!isPopupObjectsAreOpened[i]) continue;
        GameObject* object = popupObjects[i].get();
        if (object != nullptr) {
            if (auto* dialog = object->GetComponent<PopupObjectParent>()) dialog->PopupDestoryed();
            object = popupObjects[i].get();
        }
        if (object != nullptr) {
            KillTweensOf(object->transform(), false);
            // The same end state as a finished shrink, so the next pop-in again grows from
            // nothing.
            object->transform()->set_localScale(Vector3::Zero());
            object->SetActive(false);
        }
        isPopupObjectsAreOpened[i] = false;
    }
    if (backPanel) backPanel->SetActive(false);
    if (!pauseTargetList.empty()) {
        // Emptied before the callbacks run, so a pausing dialog that one of them opens keeps its
        // entry. They run once, however many slots had paused.
        pauseTargetList.clear();
        RunCallbackList(ResumeEvent);
    }
}

std::int32_t PopupManager::PopupActiveCount() const {
    return static_cast<std::int32_t>(std::count(isPopupObjectsAreOpened.begin(), isPopupObjectsAreOpened.end(), true));
}

void PopupManager::AddAutoCancel(PopupAction targetAction) { notPopupButAbleToCancelAction = std::move(targetAction); }

void PopupManager::RemoveAutoCancel() { notPopupButAbleToCancelAction = nullptr; }

// Runs the actions in list order and removes those without a living owner as it meets them. This
// includes actions made without an owner, so an entry needs one to run at all. After a removal the
// index stays, as the next action has moved into its place.
void PopupManager::RunCallbackList(std::vector<PopupAction>& list) {
    for (std::size_t i = 0; i < list.size();) {
        if (!list[i].HasOwner()) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const PopupAction action = list[i];  // the call may change the list
        action();
        ++i;
    }
}

void PopupManager::PlaceShade() {
    // The shade goes right under the topmost open dialog that shares its parent, so that it
    // dims and blocks everything below the dialog that is answered now.
    GameObject* shade = backPanel.get();
    if (shade == nullptr || !shade->activeSelf()) return;
    Transform* parent = shade->transform()->parent();
    Transform* top = nullptr;
    for (std::size_t i = 0; i < popupObjects.size() && i < isPopupObjectsAreOpened.size(); ++i) {
        GameObject* object = popupObjects[i].get();
        // Sibling indices compare only under one parent, so dialogs elsewhere are left out.
        if (!isPopupObjectsAreOpened[i] || object == nullptr || object->transform()->parent() != parent) continue;
        if (top == nullptr || object->transform()->GetSiblingIndex() > top->GetSiblingIndex())
            top = object->transform();
    }
    if (top == nullptr) return;
    const int shadeIndex = shade->transform()->GetSiblingIndex();
    const int dialogIndex = top->GetSiblingIndex();
    // Taking the shade out shifts later siblings down by one. From 1 with the dialog at 4, the
    // dialog drops to 3 and the shade goes in at 3, right below it. From 6 the dialog stays at 4,
    // and the shade takes 4 and pushes it to 5.
    shade->transform()->SetSiblingIndex(shadeIndex < dialogIndex ? dialogIndex - 1 : dialogIndex);
}

void PopupManager::Update() {
    if (Input::GetKeyDown(KeyCode::Escape)) OnBackKey();
}

void PopupManager::OnBackKey() {
    // Counted before anything closes: if the press closes the only open dialog, the count is still
    // 1 and the exit question stays away. An open dialog without back-key cancel also holds the
    // question back.
    std::int32_t count = PopupActiveCount();
    if (!popupStack.empty()) {
        tempDictionary = std::move(popupStack.back());
        popupStack.pop_back();
        for (const auto& [slot, autoDirection] : *tempDictionary) {
            (void)autoDirection;
            targetIndex = slot;
            HidePopup(false);
        }
        tempDictionary.reset();
    }
    if (notPopupButAbleToCancelAction && notPopupButAbleToCancelAction.HasOwner()) {
        // The copy keeps the callback alive if the action removes or replaces the registration
        // while it runs, and serves for the comparison afterwards.
        const PopupAction action = notPopupButAbleToCancelAction;
        action();
        ++count;
        // An action that registered a different one during its call keeps that one.
        if (notPopupButAbleToCancelAction == action) notPopupButAbleToCancelAction = nullptr;
    }
    if (count > 0) return;

    Log::Info("남은 팝업이 없을 떄 뒤로가기를 구현해주세요!");
    if (!IsSlot(exitQuestionSlot)) {
        Log::Error("PopupManager has no yes/no dialog for the exit question; set exitQuestionSlot in the scene");
        return;
    }
    // The question is itself opened with back-key cancel, so a second press closes it instead of
    // quitting; only its confirm action quits.
    PopupWithAutoCancel(exitQuestionSlot, PopupTermList{"ExitGameTitle", "ExitGameContext"}, true,
                        PopupAction(this, &PopupManager::QuitGame), nullptr);
}

void PopupManager::QuitGame() { Brannoc::Assist::QuitApplication::Quit(); }

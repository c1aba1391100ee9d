/*
 * Highlights one control by dimming everything else and waiting for its press. SetStatus first
 * undoes any earlier highlight, then SwitchOn places a pooled overlay and asks the tutorial
 * manager for a routine that calls Lift a frame later. Lift moves the control into the overlay and
 * hooks its button; the press goes back to the manager, which chooses what to switch next.
 * TakeDown reverses the moves from the positions Lift recorded, so the hierarchy must be restored
 * before the overlay is given up.
 */
#include "ui/tutorial/cursor_endpoint.h"

#include <algorithm>
#include <cstddef>

#include "assist/resource_object_pooler.h"
#include "base/log.h"
#include "base/math.h"
#include "engine/drawing/image.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/transform.h"
#include "engine/widgets/button.h"
#include "ui/tutorial/tutorial_manager.h"

namespace Brannoc::Reflection::UI::Tutorial {

using Engine::GameObject;
using Engine::Transform;
using Engine::Vector3;

namespace {

// Moves object under parent, keeping its world placement, to sibling position index.
void MoveTo(Transform* object, Transform* parent, int index) {
    // The parent comes first because the index counts among the new parent's children.
    object->SetParent(parent, true);
    object->SetSiblingIndex(index);
}

}  // namespace

void CursorEndpoint::Awake() {
    // A target of the group being played is left to the manager; switching it off here could undo
    // a switch-on already made.
    if (!InGroup(TutorialManager::targetGroupId)) SetStatus(false);
}

bool CursorEndpoint::InGroup(std::string_view groupId) const {
    return std::find(groupIds.begin(), groupIds.end(), groupId) != groupIds.end();
}

bool CursorEndpoint::pressActionHooked() const { return hookedButton_ && hookedListener_ != 0; }

void CursorEndpoint::SetStatus(bool status) {
    gameObject()->SetActive(true);
    // Resolved before TakeDown and SwitchOn, which both read it, and kept from then on.
    if (!parentObject) parentObject = transform()->parent();
    // A press action left on a control that is no longer highlighted would start or stop a
    // tutorial at the control's next ordinary press.
    Unhook();
    // Runs for a switch-on too: a target already on gives up its first overlay before taking
    // another, so Lift records the objects' own places and not the old overlay.
    TakeDown();
    ShowCursor(status);
    if (status) SwitchOn();
}

void CursorEndpoint::ShowCursor(bool status) {
    if (Engine::Image* image = cursorImage.get()) image->set_enabled(status);
    if (GameObject* wave = waveAnimationObject.get()) wave->SetActive(status);
    for (const Engine::Ref<GameObject>& shown : shownWithCursor) {
        if (GameObject* object = shown.get()) object->SetActive(status);
    }
}

void CursorEndpoint::SwitchOn() {
    Transform* target = parentObject.get();
    if (target == nullptr) {
        Engine::Log::Error("CursorEndpoint {}: no control to highlight (set parentObject, or put the cursor inside it)",
                           gameObject()->name());
        return;
    }
    auto* pool = Assist::ResourceObjectPooler::instance;
    if (pool == nullptr) {
        Engine::Log::Error("CursorEndpoint {}: no ResourceObjectPooler in the scene for the tutorial overlay",
                           gameObject()->name());
        return;
    }
    GameObject* overlay = pool->Instantiate(kFadeTemplate);
    if (overlay == nullptr) return;  // the pool has said what is missing
    fadeObject = overlay;

    Transform* fade = overlay->transform();
    // Centred and sized under the root first; the later move keeps the world placement, so the
    // overlay stays centred on the root and not on the control's parent.
    fade->SetParent(transform()->root(), true);
    fade->set_localScale(Vector3::One());
    fade->set_localPosition(Vector3::Zero());
    if (Engine::RectTransform* rect = overlay->rectTransform()) rect->set_sizeDelta({kFadeSize, kFadeSize});

    // Just below the control: the control moves one place later and draws above it.
    MoveTo(fade, target->parent(), target->GetSiblingIndex());
    fade->set_localScale(Vector3::One());

    // Numbers this switch-on, so that Lift can tell its own routine from one started earlier.
    ++switchOns_;
    TutorialManager* manager = TutorialManager::instance;
    if (manager == nullptr) {
        Engine::Log::Error("CursorEndpoint {}: no TutorialManager to lift the control above the overlay",
                           gameObject()->name());
        return;
    }
    manager->StartRoutine(TutorialManager::LiftAfterFrame(this, switchOns_));
}

void CursorEndpoint::TakeDown() {
    GameObject* overlay = fadeObject.get();
    // Cleared at once, so a lift still waiting for its frame finds no overlay and does nothing.
    fadeObject = nullptr;
    Transform* target = parentObject.get();
    if (overlay == nullptr) {
        // The overlay went with its scene; whatever was lifted above it went too.
        liftedAbove_.clear();
        return;
    }
    Transform* fade = overlay->transform();
    Transform* fadeParent = fade->parent();
    const int fadeIndex = fade->GetSiblingIndex();
    // The control was lifted last, so it returns first. With the overlay at index 2, the control
    // takes 2 again and pushes the overlay to 3.
    if (target != nullptr) MoveTo(target, fadeParent, fadeIndex);
    // Back where each came from, last lifted first, so the recorded positions hold.
    for (std::size_t i = liftedAbove_.size(); i-- > 0;) {
        const LiftedObject& lifted = liftedAbove_[i];
        GameObject* object = lifted.object.get();
        if (object == nullptr) continue;
        Transform* from = lifted.from.get();
        // An object whose old parent is gone goes beside the control; left under the overlay, it
        // would leave with it.
        MoveTo(object->transform(), from != nullptr ? from : fadeParent, lifted.siblingIndex);
    }
    liftedAbove_.clear();
    fade->set_localScale(Vector3::One());
    auto* pool = Assist::ResourceObjectPooler::instance;
    // An overlay that no pool takes back is destroyed, so it cannot stay over the screen.
    if (pool == nullptr || !pool->ReturnTheObject(overlay)) Engine::Destroy(overlay);
}

void CursorEndpoint::Lift(std::uint64_t switchOn) {
    GameObject* overlay = fadeObject.get();
    Transform* target = parentObject.get();
    // The manager may switch a target on, off and on again within one evaluation. Two routines
    // then wait, with numbers 1 and 2; switchOns_ is 2, so only the second lifts.
    if (overlay == nullptr || target == nullptr || switchOn != switchOns_) return;

    Transform* fade = overlay->transform();
    for (const Engine::Ref<GameObject>& above : aboveFadeObjects) {
        GameObject* object = above.get();
        // An object listed twice is already under the overlay the second time; recording it again
        // would name the overlay as its home.
        if (object == nullptr || object->transform()->IsChildOf(fade)) continue;
        liftedAbove_.push_back({object, object->transform()->parent(), object->transform()->GetSiblingIndex()});
        object->transform()->SetParent(fade, true);
    }
    target->SetParent(fade, true);
    target->set_localScale(Vector3::One());

    // Whether the control can be pressed, whatever its object's state: a target in a
    // closed panel waits for the panel to open.
    auto* button = target->GetComponent<Engine::Button>();
    if (button != nullptr && button->interactable() && button->enabled()) {
        Hook(button);
        return;
    }
    Engine::Log::Info("Tutorial \"{}\" ends: {} cannot be pressed", TutorialManager::targetGroupId,
                      target->gameObject()->name());
    // Takes the same path as a press: the manager switches the current group off, and TakeDown
    // undoes this lift, so no overlay waits for a press that cannot come.
    OnPressEnd();
}

void CursorEndpoint::Hook(Engine::Button* button) {
    Unhook();
    if (!nextTutorialId.empty()) {
        hookedListener_ = button->onClick.AddListener(this, &CursorEndpoint::OnPressPlayNext);
    } else if (isEndClickPoint) {
        hookedListener_ = button->onClick.AddListener(this, &CursorEndpoint::OnPressEnd);
    } else {
        hookedListener_ = button->onClick.AddListener(this, &CursorEndpoint::OnPressReevaluate);
    }
    hookedButton_ = button;
}

void CursorEndpoint::Unhook() {
    // The button may have been destroyed since; then there is no listener to remove, only the
    // record to clear.
    if (Engine::Button* button = hookedButton_.get(); button != nullptr && hookedListener_ != 0) {
        button->onClick.RemoveListener(hookedListener_);
    }
    hookedButton_ = nullptr;
    hookedListener_ = 0;
}

void CursorEndpoint::OnPressPlayNext() {
    // Unhooked before the manager acts, so one hook answers one press.
    Unhook();
    if (TutorialManager* manager = TutorialManager::instance) manager->PlayTutorial(nextTutorialId);
}

void CursorEndpoint::OnPressEnd() {
    Unhook();
    if (TutorialManager* manager = TutorialManager::instance) manager->StopTutorial();
}

void CursorEndpoint::OnPressReevaluate() {
    Unhook();
    // The group is evaluated a frame later, so targets that this press shows or hides at once
    // count in the new choice.
    if (TutorialManager* manager = TutorialManager::instance) manager->StartRoutine(manager->ReplayAfterFrame());
}

}  // namespace Brannoc::Reflection::UI::Tutorial
